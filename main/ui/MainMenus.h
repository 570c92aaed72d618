#pragma once

#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "main/CommandStates.h"

class QAction;
class QActionGroup;
class QKeySequence;
class QMainWindow;
class QMenu;
class QToolBar;

namespace nelvo::main {

// The main window's menu bar and its three toolbars, built from the menu
// tables and bound to the command states: an action shows its command's
// state, and a command without a handler stays disabled rather than doing
// nothing when clicked.
class MainMenus final : public QObject {
public:
  using Handler = std::function<void()>;

  MainMenus(QMainWindow& window, CommandStates& states);

  // Binds a command to its handler; a checkable item's state already holds
  // its new check when the handler runs.
  void SetHandler(const std::string& command, Handler handler);
  // Shows every command's state on its items and buttons; a change of one
  // state shows by itself, a new handler (enabling its command) here.
  void Sync();

  QAction* Action(const std::string& name) const;
  QMenu* Menu(const std::string& name) const;
  QToolBar* Toolbar(const std::string& name) const;
  // A toolbar button by its object name ("tbAnimate"), or null.
  QAction* Button(const std::string& name) const;

  // While another window is active the four single-letter view shortcuts
  // are taken away, and given back on activation.
  void FormDeactivate();
  void FormActivate();

private:
  QAction* addItem(QMenu& menu, const struct TMenuEntry& entry);
  void run(const std::string& command, QAction* source);
  // One command's state on its menu item and on every button showing it.
  void showState(const std::string& item);
  void showItem(const std::string& name, QAction& action) const;
  void showButton(QAction& action, const struct TToolButtonDef& def) const;

  QMainWindow& window_;
  CommandStates& states_;
  std::map<std::string, Handler> handlers_;
  std::map<std::string, QAction*> actions_;
  std::map<std::string, QMenu*> menus_;
  std::map<std::string, QActionGroup*> groups_;
  std::map<std::string, QToolBar*> toolbars_;
  // Toolbar buttons: each with the command whose state it shows.
  std::map<QAction*, std::string> buttonStates_;
  // The same buttons in toolbar order, so that a sync need not search the
  // toolbars for them; the definitions are the static table's.
  std::vector<std::pair<QAction*, const struct TToolButtonDef*>> buttons_;
  std::array<QString, 4> mShortCuts_;
  bool shortcutsRemoved_ = false;
};

}  // namespace nelvo::main

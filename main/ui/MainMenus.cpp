/*
 * Builds the menus and toolbars from static tables and keeps their actions in step with
 * CommandStates. A click goes to run, which stores a checkable action's new check in the states
 * and then calls the bound handler; a changed state comes back through the listener to showState,
 * which refreshes the item and its buttons. Everything is looked up by the tables' names, and a
 * handler may be bound at any time after construction, since SetHandler syncs the display.
 */
#include "main/ui/MainMenus.h"

#include <QAction>
#include <QActionGroup>
#include <QMainWindow>
#include <QPointer>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "main/MenuTable.h"
#include "platform/Translate.h"

namespace nelvo::main {

namespace {

QString t(const std::string& text) {
  return QString::fromStdString(platform::tr(text.c_str()));
}

}  // namespace

// Menus are built before toolbars because each button asks its menu item, through Action, whether
// it is checkable; a button whose item is not found stays uncheckable.
MainMenus::MainMenus(QMainWindow& window, CommandStates& states)
    : QObject(&window), window_(window), states_(states) {
  ApplyDefaultMenuStates(states_);
  for (const TMenuDef& def : MainMenuTable()) {
    QMenu* menu = window_.menuBar()->addMenu(t(def.caption));
    menu->setObjectName(QString::fromStdString(def.name));
    menus_[def.name] = menu;
    // A stack of the menus being filled, with new entries going to the last. For Item,
    // SubmenuBegin, Item, SubmenuEnd, Item, the second item lands in the submenu and the third in
    // the top menu again. Begins and ends in the table must balance, as back() needs a non-empty
    // stack.
    std::vector<QMenu*> open{menu};
    for (const TMenuEntry& entry : def.entries) {
      switch (entry.kind) {
        case TMenuEntry::Item:
          addItem(*open.back(), entry);
          break;
        case TMenuEntry::Separator:
          open.back()->addSeparator();
          break;
        case TMenuEntry::SubmenuBegin: {
          QMenu* sub = open.back()->addMenu(t(entry.caption));
          sub->setObjectName(QString::fromStdString(entry.name));
          sub->menuAction()->setObjectName(QString::fromStdString(entry.name));
          // A submenu is entered in both maps: here so that its visibility, enabling and caption
          // follow a command state, and in menus_ so that showItem can tell it from a plain item.
          actions_[entry.name] = sub->menuAction();
          menus_[entry.name] = sub;
          open.push_back(sub);
          break;
        }
        case TMenuEntry::SubmenuEnd:
          open.pop_back();
          break;
      }
    }
  }
  const std::pair<const char*, const char*> switches[] = {{"mnuViewStandardToolbar", "tbwStandard"},
                                                          {"mnuViewViewToolBar", "tbwView"},
                                                          {"mnuViewZoomToolbar", "tbwZoom"}};
  for (const TToolbarDef& def : ToolbarTable()) {
    QToolBar* bar = new QToolBar(t(def.caption), &window_);
    bar->setObjectName(QString::fromStdString(def.name));
    window_.addToolBar(Qt::TopToolBarArea, bar);
    toolbars_[def.name] = bar;
    for (const TToolButtonDef& b : def.buttons) {
      QAction* action = bar->addAction(t(b.caption));
      action->setObjectName(QString::fromStdString(b.name));
      action->setToolTip(t(b.hint.empty() ? b.caption : b.hint));
      const QAction* item = Action(b.state);
      action->setCheckable(item && item->isCheckable());
      // A button may run one command and show the state of another, so the state's name is kept
      // apart from the command captured below.
      buttonStates_[action] = b.state;
      buttons_.emplace_back(action, &b);
      const std::string command = b.command;
      connect(action, &QAction::triggered, this, [this, command, action] { run(command, action); });
    }
  }
  // The toolbar switches are the menus' own: each flips its toolbar.
  for (const auto& [item, bar] : switches) {
    // Throws std::out_of_range when the table lacks the toolbar. The handler can read the check
    // from the states because run stores it before calling.
    QToolBar* toolbar = toolbars_.at(bar);
    SetHandler(item, [this, item, toolbar] { toolbar->setVisible(states_.Get(item).Checked); });
  }
  // Whoever changes a command's state, its items and buttons show it at
  // once. The states may outlive the menus: the listener checks they stand.
  states_.Listen([menus = QPointer<MainMenus>(this)](const std::string& item) {
    if (menus) {
      menus->showState(item);
    }
  });
  Sync();
}

QAction* MainMenus::addItem(QMenu& menu, const TMenuEntry& entry) {
  QAction* action = menu.addAction(t(entry.caption));
  action->setObjectName(QString::fromStdString(entry.name));
  action->setCheckable(entry.checkable);
  if (!entry.group.empty()) {
    // A reference to the map's slot: a new group name yields a null slot, which the first entry
    // fills, and later entries with that name join the same group.
    QActionGroup*& group = groups_[entry.group];
    if (group == nullptr) {
      group = new QActionGroup(this);
      group->setExclusive(true);
    }
    group->addAction(action);
  }
  if (!entry.shortcut.empty()) {
    action->setShortcut(QKeySequence(QString::fromStdString(entry.shortcut)));
  }
  if (!entry.hint.empty()) {
    action->setToolTip(t(entry.hint));
    action->setStatusTip(t(entry.hint));
  }
  actions_[entry.name] = action;
  const std::string command = entry.name;
  connect(action, &QAction::triggered, this, [this, command, action] { run(command, action); });
  return action;
}

void MainMenus::run(const std::string& command, QAction* source) {
  // A command with no handler, or an empty one, stops here before its checked state is touched.
  const auto it = handlers_.find(command);
  if (it == handlers_.end() || !it->second) {
    return;
  }
  // Qt has already flipped the action when triggered arrives, so isChecked is the new value:
  // clicking an unchecked item stores true, and the handler then reads true.
  if (source->isCheckable()) {
    // A toolbar button flips its menu item's check as the item does.
    const auto button = buttonStates_.find(source);
    const std::string& state = button == buttonStates_.end() ? command : button->second;
    states_.SetChecked(state, source->isChecked());
  }
  const Handler handler = it->second;  // the handler may rebind itself
  handler();
}

void MainMenus::SetHandler(const std::string& command, Handler handler) {
  handlers_[command] = std::move(handler);
  Sync();
}

void MainMenus::showItem(const std::string& name, QAction& action) const {
  const TCommandState s = states_.Get(name);
  const bool isSubmenu = menus_.count(name) != 0;
  action.setVisible(s.Visible);
  // A submenu needs no handler to be enabled, since it opens rather than runs something.
  action.setEnabled(s.Enabled && (isSubmenu || handlers_.count(name) != 0));
  if (action.isCheckable()) {
    // setChecked emits toggled but not triggered, so showing a state does not start the command
    // through run.
    action.setChecked(s.Checked);
  }
  // An empty caption keeps the text already shown. A caption from the states is set as it stands,
  // without passing through t().
  if (!s.Caption.empty()) {
    action.setText(QString::fromStdString(s.Caption));
  }
}

void MainMenus::showButton(QAction& action, const TToolButtonDef& def) const {
  const TCommandState s = states_.Get(def.state);
  action.setVisible(s.Visible);
  action.setEnabled(s.Enabled && handlers_.count(def.command) != 0);
  if (action.isCheckable()) {
    action.setChecked(s.Checked);
  }
}

void MainMenus::showState(const std::string& item) {
  if (QAction* action = Action(item)) {
    showItem(item, *action);
    // In a radio group the toolkit moves the mark by itself, also off a
    // member whose state has not changed: every member shows its own again.
    if (QActionGroup* group = action->actionGroup()) {
      for (QAction* member : group->actions()) {
        if (member != action) {
          showItem(member->objectName().toStdString(), *member);
        }
      }
    }
  }
  // Several buttons can show the same state, so the search goes on after a match.
  for (const auto& [action, def] : buttons_) {
    if (def->state == item) {
      showButton(*action, *def);
    }
  }
}

void MainMenus::Sync() {
  for (const auto& [name, action] : actions_) {
    showItem(name, *action);
  }
  for (const auto& [action, def] : buttons_) {
    showButton(*action, *def);
  }
}

QAction* MainMenus::Action(const std::string& name) const {
  const auto it = actions_.find(name);
  return it == actions_.end() ? nullptr : it->second;
}

QMenu* MainMenus::Menu(const std::string& name) const {
  const auto it = menus_.find(name);
  return it == menus_.end() ? nullptr : it->second;
}

QToolBar* MainMenus::Toolbar(const std::string& name) const {
  const auto it = toolbars_.find(name);
  return it == toolbars_.end() ? nullptr : it->second;
}

QAction* MainMenus::Button(const std::string& name) const {
  const QString wanted = QString::fromStdString(name);
  for (const auto& button : buttons_) {
    if (button.first->objectName() == wanted) {
      return button.first;
    }
  }
  return nullptr;
}

// The flag makes a second call harmless: without it, the shortcuts already emptied would be saved
// over the real ones and lost. Each guarded name must exist among the actions, or at() throws.
void MainMenus::FormDeactivate() {
  if (shortcutsRemoved_) {
    return;
  }
  for (std::size_t i = 0; i < mShortCuts_.size(); ++i) {
    QAction* action = actions_.at(kGuardedShortcutItems[i]);
    mShortCuts_[i] = action->shortcut().toString();
    action->setShortcut(QKeySequence());
  }
  shortcutsRemoved_ = true;
}

// Does nothing unless FormDeactivate ran before. At the first activation the saved texts are still
// empty, and restoring them would wipe the shortcuts set from the table.
void MainMenus::FormActivate() {
  if (!shortcutsRemoved_) {
    return;
  }
  for (std::size_t i = 0; i < mShortCuts_.size(); ++i) {
    actions_.at(kGuardedShortcutItems[i])->setShortcut(QKeySequence(mShortCuts_[i]));
  }
  shortcutsRemoved_ = false;
}

}  // namespace nelvo::main

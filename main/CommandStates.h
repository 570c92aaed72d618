#pragma once

#include <map>
#include <string>

#include "main/ListenerList.h"

namespace nelvo::main {

// The state of one command: what its menu item, toolbar button and panel
// button all show, so none of them disagrees.
struct TCommandState {
  bool Visible = true;
  bool Enabled = true;
  bool Checked = false;
  std::string Caption;
};

// The commands by their menu item's name ("mnuUseSerialPort"). An item not
// yet asked for is visible, enabled and unchecked.
//
// Every change goes through a setter and is told to the listeners at once,
// whoever made it (a menu command, a mode change from a status report, the
// connect button), so whatever shows a command never lags behind it.
class CommandStates {
public:
  // Hears the name of an item whose state has just changed.
  using Listener = ListenerList<const std::string&>::Listener;

  TCommandState Get(const std::string& item) const;

  void SetVisible(const std::string& item, bool visible);
  void SetEnabled(const std::string& item, bool enabled);
  void SetChecked(const std::string& item, bool checked);
  void SetCaption(const std::string& item, const std::string& caption);

  // The number names the listener for Unlisten.
  int Listen(Listener listener);
  void Unlisten(int id);

private:
  template <typename Field, typename Value>
  void set(const std::string& item, Field TCommandState::*field, const Value& value);

  std::map<std::string, TCommandState> states_;
  ListenerList<const std::string&> listeners_;
};

}  // namespace nelvo::main

#pragma once

#include <map>
#include <string>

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
class CommandStates {
public:
  TCommandState& operator[](const std::string& item) { return states_[item]; }
  TCommandState Get(const std::string& item) const;

private:
  std::map<std::string, TCommandState> states_;
};

inline TCommandState CommandStates::Get(const std::string& item) const {
  const auto it = states_.find(item);
  return it == states_.end() ? TCommandState{} : it->second;
}

}  // namespace nelvo::main

/*
 * Keeps one state per command name and tells the listeners when a field really changes. The four
 * setters share one template, which stores the value before telling anyone, so a listener that
 * calls Get sees the new state.
 */
#include "main/CommandStates.h"

#include <utility>

namespace nelvo::main {

// An unknown name yields the defaults without being added to the map.
TCommandState CommandStates::Get(const std::string& item) const {
  const auto it = states_.find(item);
  return it == states_.end() ? TCommandState{} : it->second;
}

template <typename Field, typename Value>
void CommandStates::set(const std::string& item, Field TCommandState::*field, const Value& value) {
  // A new name starts with the defaults, so first setting Visible to true tells nobody.
  TCommandState& state = states_[item];
  if (state.*field == value) {
    return;
  }
  state.*field = value;
  listeners_.Tell(item);
}

void CommandStates::SetVisible(const std::string& item, bool visible) {
  set(item, &TCommandState::Visible, visible);
}

void CommandStates::SetEnabled(const std::string& item, bool enabled) {
  set(item, &TCommandState::Enabled, enabled);
}

void CommandStates::SetChecked(const std::string& item, bool checked) {
  set(item, &TCommandState::Checked, checked);
}

void CommandStates::SetCaption(const std::string& item, const std::string& caption) {
  set(item, &TCommandState::Caption, caption);
}

int CommandStates::Listen(Listener listener) {
  return listeners_.Add(std::move(listener));
}

void CommandStates::Unlisten(int id) {
  listeners_.Remove(id);
}

}  // namespace nelvo::main

#include "main/CommandStates.h"

namespace nelvo::main {

TCommandState CommandStates::Get(const std::string& item) const {
  const auto it = states_.find(item);
  return it == states_.end() ? TCommandState{} : it->second;
}

template <typename Field, typename Value>
void CommandStates::set(const std::string& item, Field TCommandState::*field, const Value& value) {
  TCommandState& state = states_[item];
  if (state.*field == value) {
    return;
  }
  state.*field = value;
  // A listener may add or drop listeners: walk a copy.
  const std::vector<std::pair<int, Listener>> listeners = listeners_;
  for (const auto& [id, listener] : listeners) {
    if (listener) {
      listener(item);
    }
  }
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
  listeners_.emplace_back(++nextId_, std::move(listener));
  return nextId_;
}

void CommandStates::Unlisten(int id) {
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace nelvo::main

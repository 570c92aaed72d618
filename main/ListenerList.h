#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace nelvo::main {

// Listeners that all hear the same news, each named by the number Add gave
// it, for Remove.
template <typename... Args>
class ListenerList {
public:
  using Listener = std::function<void(Args...)>;

  int Add(Listener listener) {
    listeners_.emplace_back(nextId_, std::move(listener));
    return nextId_++;
  }
  void Remove(int id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
  }
  void Clear() { listeners_.clear(); }

  // A listener may add or drop listeners: a copy is walked.
  void Tell(const Args&... args) const {
    const std::vector<std::pair<int, Listener>> listeners = listeners_;
    for (const auto& [id, listener] : listeners) {
      if (listener) {
        listener(args...);
      }
    }
  }

private:
  std::vector<std::pair<int, Listener>> listeners_;
  int nextId_ = 0;
};

}  // namespace nelvo::main

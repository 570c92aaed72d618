#pragma once

#include <memory>

#include "machine/controller/NelvoController.h"
#include "main/ListenerList.h"

namespace nelvo::main {

// The sole owner of the window's controller (mAC). Whoever keeps a pointer
// to it listens here: before a controller goes, its handlers are cleared
// and every listener hears null, so nothing calls a freed controller; the
// new one is announced after it was stored.
class ControllerHolder {
public:
  using Listener = ListenerList<machine::TNelvoController*>::Listener;

  ControllerHolder() = default;
  ~ControllerHolder();
  ControllerHolder(const ControllerHolder&) = delete;
  ControllerHolder& operator=(const ControllerHolder&) = delete;

  machine::TNelvoController* Get() const { return controller_.get(); }
  explicit operator bool() const { return controller_ != nullptr; }
  machine::TNelvoController* operator->() const { return controller_.get(); }
  // False while no controller is held.
  bool Connected() const { return controller_ && controller_->Connected(); }
  bool Automatic() const { return controller_ && controller_->mGetAuto(); }

  // Frees the current controller (if any) and holds next.
  void Replace(std::unique_ptr<machine::TNelvoController> next);
  void Reset() { Replace(nullptr); }
  // Unhooks the controller's events from the window, which may then free
  // what they reach before the controller itself goes.
  void ClearHandlers();
  // The number names the listener for Unlisten.
  int Listen(Listener listener);
  void Unlisten(int id);

private:
  std::unique_ptr<machine::TNelvoController> controller_;
  ListenerList<machine::TNelvoController*> listeners_;
};

}  // namespace nelvo::main

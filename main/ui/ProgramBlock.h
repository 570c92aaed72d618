#pragma once

#include <functional>
#include <memory>

#include "main/MainContext.h"
#include "platform/EventLoop.h"

class QApplication;

namespace nelvo::main {

class TfrmAbout;
class TTfrmCnc;
class WindowSet;

// The program block of NelvoDesk: the splash, the main window and then the other
// long-lived windows, the 500 ms the splash stays, the connect command when
// the settings ask for it, and the message loop. The window goes after the
// loop has returned.
class ProgramBlock {
public:
  ProgramBlock(QApplication& app, platform::EventLoop& loop, MainContext& context);
  ~ProgramBlock();
  ProgramBlock(const ProgramBlock&) = delete;
  ProgramBlock& operator=(const ProgramBlock&) = delete;

  // Steps 1 to 5; created runs right after the main window stands.
  void Start(const std::function<void(TTfrmCnc&)>& created = {});
  // Step 6; the loop's result.
  int Exec();

  TTfrmCnc& Window() const { return *window_; }
  WindowSet& Windows() const { return *windows_; }

private:
  QApplication& app_;
  platform::EventLoop& loop_;
  MainContext& context_;
  std::unique_ptr<TTfrmCnc> window_;
  std::unique_ptr<WindowSet> windows_;
  std::unique_ptr<TfrmAbout> splash_;
};

}  // namespace nelvo::main

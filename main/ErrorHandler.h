#pragma once

#include <exception>
#include <functional>
#include <string>

#include "main/MainActions.h"
#include "platform/MemoSink.h"

namespace nelvo::main {

// The program's last-resort exception handler (ApplicationEvents1Exception):
// whatever escapes a handler, a timer or a posted call ends the load, stops
// the machine (manual mode, disconnected) and is shown, written to the memo
// and appended to the error log. Runs on the user-interface thread.
//
// Its dialogs are modal while the timers keep running, so a timer that keeps
// raising would stack dialogs: while one of its dialogs is open, a further
// exception gets its memo and log lines only.
class ErrorHandler {
public:
  struct Links {
    TMainActions& actions;
    platform::TMemoSink& memo;
    // The error dialog (Abort, Retry, Ignore; the answer is not used).
    std::function<void(const std::string& text)> showError;
    // The application's standard display of an exception.
    std::function<void(const std::string& message)> showException;
    // Empty: the log beside the executable.
    std::string logPath;
  };

  explicit ErrorHandler(Links links) : links_(std::move(links)) {}

  void Handle(std::exception_ptr error);
  void Handle(const std::string& message);

  static std::string MessageOf(std::exception_ptr error);
  bool DialogOpen() const { return dialogOpen_; }

private:
  void memo(const std::string& message);
  // To the error log, or to standard error when the log cannot be written.
  void log(const std::string& message);
  void show(const std::function<void(const std::string&)>& dialog, const std::string& text);

  Links links_;
  bool dialogOpen_ = false;
};

}  // namespace nelvo::main

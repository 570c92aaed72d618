/*
 * Turns an exception into a text and reports it by dialog, memo and log while putting the machine
 * into manual mode and disconnecting it. MessageOf supplies the text, and show keeps dialogOpen_
 * set for as long as a dialog runs, which is what Handle tests on entry.
 */
#include "main/ErrorHandler.h"

#include <iostream>

#include "platform/ErrorLog.h"
#include "platform/Translate.h"

namespace nelvo::main {

using platform::tr;

// A null pointer and an exception not derived from std::exception both fall through to the fixed
// text.
std::string ErrorHandler::MessageOf(std::exception_ptr error) {
  try {
    if (error) {
      std::rethrow_exception(error);
    }
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
  }
  return "Unknown exception";
}

void ErrorHandler::Handle(std::exception_ptr error) {
  Handle(MessageOf(error));
}

void ErrorHandler::memo(const std::string& message) {
  links_.memo.addLine(tr("NELVO appliation exception"));
  links_.memo.addLine(tr("Error ") + message);
}

void ErrorHandler::log(const std::string& message) {
  const bool logged = links_.logPath.empty() ? platform::AppendErrorLog(message)
                                             : platform::AppendErrorLog(links_.logPath, message);
  if (!logged) {
    std::cerr << "NelvoDesk error: " << message << '\n';
  }
}

void ErrorHandler::show(const std::function<void(const std::string&)>& dialog,
                        const std::string& text) {
  // Without a dialog the flag stays clear and Handle simply goes on.
  if (!dialog) {
    return;
  }
  dialogOpen_ = true;
  try {
    dialog(text);
  } catch (...) {
    // Left set, the flag would send later errors down the memo-and-log path for good.
    dialogOpen_ = false;
    throw;
  }
  dialogOpen_ = false;
}

void ErrorHandler::Handle(const std::string& message) {
  if (dialogOpen_) {
    memo(message);
    log(message);
    return;
  }
  // The load reads the controller each round; it ends before the machine is
  // stopped under it.
  Invoke(links_.actions.StopLoad);
  show(links_.showError,
       tr("ERROR: ") + message + "\n" + tr("Connection to NELVO controller closed"));
  memo(message);
  Invoke(links_.actions.SetManualMode);
  Invoke(links_.actions.SetDisconnected);
  log(message);
  show(links_.showException, message);
}

}  // namespace nelvo::main

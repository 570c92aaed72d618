/*
 * Catches whatever escapes an event handler, passes it on as an exception_ptr or, with no handler
 * set, prints a line to stderr, and returns false for that event.
 */
#include "main/ui/NelvoApplication.h"

#include <iostream>

namespace nelvo::main {

NelvoApplication::NelvoApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName("NELVO CNC");
}

bool NelvoApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    if (handler_) {
      handler_(std::current_exception());
    } else {
      std::cerr << "NelvoDesk: unhandled exception in an event handler\n";
    }
  }
  return false;
}

}  // namespace nelvo::main

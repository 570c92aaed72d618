#include "main/ShutdownSequence.h"

#include <exception>
#include <iostream>

#include "platform/Translate.h"

namespace nelvo::main {

using platform::tr;

void ShutdownSequence::Add(std::string name, std::function<void()> step) {
  names_.push_back(std::move(name));
  steps_.push_back(std::move(step));
}

int ShutdownSequence::Run() {
  int failed = 0;
  for (std::size_t i = 0; i < steps_.size(); ++i) {
    if (!steps_[i]) {
      continue;
    }
    std::string message;
    try {
      steps_[i]();
      continue;
    } catch (const std::exception& e) {
      message = e.what();
    } catch (...) {
      message = "Unknown exception";
    }
    ++failed;
    if (show_) {
      show_(message);
    } else {
      std::cerr << "NelvoDesk: " << names_[i] << ": " << message << '\n';
    }
  }
  steps_.clear();
  return failed;
}

std::string ExitGuard::ExitText() {
  return tr("Please stop current running program ") + "\r" +
         tr("and disconnect NELVO CNC controller ");
}

std::string ExitGuard::CloseText() {
  return tr("Please stop current running program and then") + "\r" +
         tr("disconnect NELVO CNC controller before closing NELVODesk");
}

bool ExitGuard::refuse(const std::string& text) const {
  if (!connected_ || !connected_()) {
    return false;
  }
  if (inform_) {
    inform_(tr("Information"), text);
  }
  return true;
}

bool ExitGuard::mnuExitClick() const {
  return !refuse(ExitText());
}

bool ExitGuard::FormCloseQuery() const {
  return !refuse(CloseText());
}

}  // namespace nelvo::main

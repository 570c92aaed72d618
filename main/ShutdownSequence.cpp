/*
 * Collects exit steps, runs them in order while gathering what fails, and reports the result once;
 * ExitGuard separately decides whether closing may begin at all. Add and AddFailure fill the lists
 * before Run, which empties them again, so a second Run without new entries does nothing and
 * returns 0.
 */
#include "main/ShutdownSequence.h"

#include <algorithm>
#include <exception>
#include <iostream>
#include <string_view>

#include "platform/ErrorReport.h"
#include "platform/Translate.h"

namespace nelvo::main {

using platform::tr;

void ShutdownSequence::Add(std::string name, std::function<void()> step) {
  names_.push_back(std::move(name));
  steps_.push_back(std::move(step));
}

int ShutdownSequence::Run() {
  std::vector<std::string> failures = std::move(failures_);
  failures_.clear();
  {
    // The savers report a file they cannot write instead of raising; in
    // the one message at the end those reports stand beside the raised ones.
    platform::ReportGatherer gather;
    // The loop walks steps_ itself, so a step must not call Add, which could move the vector under
    // it.
    for (const std::function<void()>& step : steps_) {
      if (!step) {
        continue;
      }
      try {
        step();
      } catch (const std::exception& e) {
        gather.Add(e.what());
      } catch (...) {
        gather.Add("Unknown exception");
      }
    }
    // Taken while the gatherer still exists, and appended after the failures that were known
    // before the steps.
    for (std::string& text : gather.Take()) {
      failures.push_back(std::move(text));
    }
  }
  steps_.clear();
  if (failures.empty()) {
    return 0;
  }
  if (show_) {
    show_(FailureText(failures));
  } else {
    for (const std::string& failure : failures) {
      std::cerr << "NelvoDesk: " << failure << '\n';
    }
  }
  // Repeats count here although FailureText merges them: two equal failures return 2 but show one
  // line.
  return static_cast<int>(failures.size());
}

std::string ShutdownSequence::FailureText(const std::vector<std::string>& failures) {
  // Two savers of one file that fail alike are one line to the operator.
  std::string text = tr("Not everything could be saved at exit:");
  // The views point into failures, which stays unchanged for the whole call.
  std::vector<std::string_view> shown;
  for (const std::string& failure : failures) {
    if (std::find(shown.begin(), shown.end(), failure) == shown.end()) {
      shown.push_back(failure);
      text += "\n" + failure;
    }
  }
  return text;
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
  // An unset callback counts as not connected, so closing is allowed.
  if (!connected_ || !connected_()) {
    return false;
  }
  // Only the message depends on inform_; without it the close is still refused, silently.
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

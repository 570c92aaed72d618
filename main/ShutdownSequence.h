#pragma once

#include <functional>
#include <string>
#include <vector>

namespace nelvo::main {

// FormDestroy: the window's objects saved and freed in their order. Each
// step runs under its own guard, so a failing settings write neither skips
// the planner's settings nor leaves the key poller running. Every failure,
// raised or reported by a saver, is shown in one message at the end, one
// line each, so every file that kept the operator's changes out is named.
class ShutdownSequence {
public:
  using Show = std::function<void(const std::string& message)>;

  explicit ShutdownSequence(Show show) : show_(std::move(show)) {}

  // Steps run in the order added; empty steps are skipped.
  void Add(std::string name, std::function<void()> step);
  // A failure met before the steps, shown with theirs (another window's
  // save at exit).
  void AddFailure(std::string text) { failures_.push_back(std::move(text)); }
  // Runs every step once; returns how many failures were met.
  int Run();
  // The message of the failures: a heading and one line each.
  static std::string FailureText(const std::vector<std::string>& failures);

  const std::vector<std::string>& Names() const { return names_; }

private:
  Show show_;
  std::vector<std::string> failures_;
  std::vector<std::string> names_;
  std::vector<std::function<void()>> steps_;
};

// mnuExitClick and FormCloseQuery: neither exit nor close while a
// controller is connected.
class ExitGuard {
public:
  using Inform = std::function<void(const std::string& caption, const std::string& text)>;

  ExitGuard(std::function<bool()> connected, Inform inform)
      : connected_(std::move(connected)), inform_(std::move(inform)) {}

  // True when the window may be closed; shows why not otherwise.
  bool mnuExitClick() const;
  bool FormCloseQuery() const;

  static std::string ExitText();
  static std::string CloseText();

private:
  bool refuse(const std::string& text) const;

  std::function<bool()> connected_;
  Inform inform_;
};

}  // namespace nelvo::main

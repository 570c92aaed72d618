#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace nelvo::machine {
class TCncParams;
}

namespace nelvo::main {

// The dialogs of the machine-setup commands and of the tool change. The
// window binds them to its modal dialogs; tests answer them. Every
// operation of the base answers as if the operator cancelled.
class SetupPort {
public:
  virtual ~SetupPort() = default;

  // The work-zero correction dialog for axisLetter ("X"), the value field
  // showing "+00000" and workPiece preselected. True when closed with "OK";
  // then workPiece and valueText hold the operator's choice.
  virtual bool AskWorkZero(const std::string& /*axisLetter*/, int32_t& /*workPiece*/,
                           std::string& /*valueText*/) {
    return false;
  }
  // The tool selection dialog over the tool list; true on OK with tool the
  // selected row.
  virtual bool AskTool(const machine::TCncParams& /*params*/, int32_t& /*tool*/) { return false; }
  // A message box with the caption "Information".
  virtual void ShowInformation(const std::string& /*text*/) {}
  // The Next/Cancel dialog with lines; true for Next.
  virtual bool AskNextCancel(const std::vector<std::string>& /*lines*/) { return false; }
  // TdlgToolChange with lines in its memo, opened modally from the window's
  // own message queue, never inside the caller's event: the controller's
  // timers must go on firing while it is open. answer gets true when it
  // closed with its start button.
  virtual void OpenToolChange(std::vector<std::string> /*lines*/,
                              std::function<void(bool start)> answer) {
    answer(false);
  }
  // Closes the tool-change dialog when it is open.
  virtual void CloseToolChange() {}
};

}  // namespace nelvo::main

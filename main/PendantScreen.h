#pragma once

#include <string>

namespace nelvo::main {

// Keys the pendant types into the window that has the focus.
enum class TTypedKey { Up, Down, Tab, BackTab, Escape, Enter };

// Panel buttons the pendant's keys press.
enum class TPanelButton { ToolPos, R0, Pause, Start, Stop, Restart, Spindle };

// The window side of the pendant's keys and commands: the dialogs its keys
// steer, the keys it types, the panel buttons it presses and its own
// windows. Every operation of the base does nothing, so a test overrides
// only what it watches.
class PendantScreen {
public:
  virtual ~PendantScreen() = default;

  // The work-piece zero picker.
  virtual bool PickerVisible() const { return false; }
  virtual void PickerPrevious() {}
  virtual void PickerNext() {}
  virtual void PickerCancel() {}
  virtual void PickerOk() {}
  virtual void ShowPicker() {}
  // The program-open file dialog is showing.
  virtual bool FileDialogOpen() const { return false; }
  // The tool selection dialog.
  virtual bool ToolSelVisible() const { return false; }
  virtual void ToolSelOk() {}
  virtual void ToolSelCancel() {}
  // A press and release of key, sent to the focus widget.
  virtual void TypeKey(TTypedKey /*key*/) {}
  virtual void ClickPanel(TPanelButton /*button*/) {}
  virtual void OpenProgramFile() {}
  // The connect command's caption changed: the toolbar button's hint
  // follows it.
  virtual void SetConnectHint(const std::string& /*hint*/) {}
  // The pendant test window on comPort, modal; connected while it shows.
  virtual void RunTestWindow(const std::string& /*comPort*/) {}
  // The pendant's version window, modal.
  virtual void ShowAbout() {}
};

}  // namespace nelvo::main

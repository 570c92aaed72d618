#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "main/ConnectionModes.h"
#include "main/SetupPort.h"
#include "main/StatusViewPort.h"
#include "main/WorkZeroPicker.h"

namespace nelvo::main {

// The machine-setup commands of the panel: work-piece zero per axis, the
// manual tool change, the reference run and the tool chuck. Tool change and
// reference run write or keep a small program in the application-data
// folder and load it like any other, so the interpreter's sequences and the
// normal feeding carry them out.
class SetupCommands : public WorkZeroSetter {
public:
  struct Links {
    ControllerHolder& mAC;
    machine::TCncParams& params;
    MainContext& context;
    PanelPort& panel;
    ModesPort& screen;
    ConnectionModes& modes;
    TMainActions& actions;
    SetupPort& port;
    StatusViewPort& view;
    // Whether a load may start now (it explains itself when not).
    std::function<bool()> isReadyForFileOpen;
    // Loads a program from startIndex with the debugging state; 0 loaded.
    std::function<int32_t(const std::string& fileName, int32_t startIndex)> OpenCncFile;
    // Where the setup programs live, with its trailing "/".
    std::string dir;
  };

  explicit SetupCommands(Links links) : links_(std::move(links)) {}

  // The panel's set-work-zero events, axis 0..3 (x, y, z, a).
  void BtnSetWClick(int axis, bool SetZero);
  void BtnSetWxClick(bool SetZero) { BtnSetWClick(0, SetZero); }
  void BtnSetWyClick(bool SetZero) { BtnSetWClick(1, SetZero); }
  void BtnSetWzClick(bool SetZero) { BtnSetWClick(2, SetZero); }
  void BtnSetWaCllick(bool SetZero) { BtnSetWClick(3, SetZero); }

  // One axis of zero point workPiece, value above the tool's correction.
  void SetW(int axis, int32_t workPiece, double value);
  void SetWx(int32_t workPiece, double value) override { SetW(0, workPiece, value); }
  void SetWy(int32_t workPiece, double value) override { SetW(1, workPiece, value); }
  void SetWz(int32_t workPiece, double value) override { SetW(2, workPiece, value); }
  void SetWa(int32_t workPiece, double value) { SetW(3, workPiece, value); }

  void BtnToolPosClick();
  void btnR0Click();
  void btnLockUnlockToolClick();

  // A zero-point value as the operator types it, with "." or ","; false for
  // a text that is no number.
  static bool ReadValue(const std::string& text, double& value);

private:
  // Loads the reference run; false when it cannot run.
  bool loadReferenceRun();

  Links links_;
};

}  // namespace nelvo::main

#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "core/CVector.h"
#include "core/VectorRecords.h"
#include "machine/settings/ControllerInfo.h"
#include "platform/IniFile.h"

namespace nelvo::core {
class TCToolList;
}
namespace nelvo::interp {
class TCncProcessor;
class TLAHBuffer;
}  // namespace nelvo::interp
namespace nelvo::view {
class TView3D;
}

namespace nelvo::machine {

inline constexpr int MaxAuxAxis = 4;
inline constexpr uint8_t G00_Mode = 0;
inline constexpr uint8_t G01_Mode = 1;
inline constexpr int32_t MAX_TOOL_COUNT = 64;
inline constexpr int32_t MAX_TURRET_COUNT = 4;

// The serial link to the controller. The baud rate is only kept to be
// written back: the link always runs at 115200.
struct ComParams {
  std::string ComPort;  // the settings name, "COM5"
  int32_t Baudrate = 0;
};

struct TTurretInfo {
  bool ManualTurret = false;  // tools of this turret are changed by hand
  int32_t ToolCount = 0;      // tool places
};

struct TSimulatorInfo {
  std::string Port;  // the settings name handed to NelvoSim, "COM2"
};

// The program-wide machine parameters of the desktop program: ports,
// auxiliary resolution, turret table, running positions of the output
// generator, the cursor keys, a few user-interface switches, and references
// to the interpreter, tool table, planner and view, which the main window
// sets and which are never used here.
//
// Tool places count from 0 across the turrets in turret order: turret 0
// holds 0 .. Turret[0].ToolCount - 1, turret 1 the next places, and so on.
//
// Only Cursor and CursorChanged are shared: the key poller thread writes
// them while the user-interface thread reads and clears them. Everything
// else belongs to the user-interface thread.
class TCncParams {
public:
  TCncParams();
  ~TCncParams();
  TCncParams(const TCncParams&) = delete;
  TCncParams& operator=(const TCncParams&) = delete;

  // A value that cannot be taken gets its key's default and a report, and
  // the read goes on. Result 0, or -1 when anything fell back.
  int ReadIni(const platform::IniFile& Ini);
  int WriteIni(platform::IniFile& Ini) const;

  // 1 for a turret outside 0..3 or more than MAX_TOOL_COUNT places, which
  // leaves the table as it is; else 0.
  int SetTurretToolCount(int32_t TurretNo, int32_t ToolCount);
  // 1 for a turret outside 0..3 or when all turrets together hold more than
  // MAX_TOOL_COUNT places; else 0.
  int SetTurretMode(int32_t TurretNo, bool ManualControl);
  int32_t TurretCount() const { return mTurretCount; }
  // Above MAX_TURRET_COUNT becomes MAX_TURRET_COUNT.
  void mSetTurretCount(int32_t count);
  // The turret holding tool place aTool, searching all four turrets; 0 when
  // none does. A negative place raises "mTool out of bounds, value of Tool=".
  int32_t GetTurretIndex(int32_t aTool) const;
  // Whether the turret holding the place, among the turrets in use, is
  // changed by hand; true when none holds it.
  bool GetTurretMode(int32_t ToolNumber) const;

  ComParams& ComSettings() { return mComSettings; }
  const ComParams& ComSettings() const { return mComSettings; }
  TSimulatorInfo& SimulatorInfo() { return mSimulatorInfo; }
  const TSimulatorInfo& SimulatorInfo() const { return mSimulatorInfo; }
  // The devices behind the stored port names ("COM5" -> "/dev/ttyS4" unless
  // the application folder's "ports/COM5" points elsewhere); empty for a
  // name that is no port.
  std::string ComPortDevice() const;
  std::string SimulatorPortDevice() const;

  core::TCVector& C0() { return mC0; }
  core::TCVector& C0Aux() { return mC0Aux; }
  core::TCVector& C0Current() { return mC0Current; }
  core::TCVector& ResolutionAux() { return mResolutionAux; }  // mm per step
  const core::TCVector& ResolutionAux() const { return mResolutionAux; }
  int32_t ToolCount() const { return mToolCount; }
  int32_t CurrentTool() const { return mCurrentTool; }
  void SetCurrentTool(int32_t value) { mCurrentTool = value; }
  int32_t Axis() const { return mAxis; }
  void SetAxis(int32_t value) { mAxis = value; }
  bool HandWheelInstalled() const { return mHandwheelInstalled; }
  void SetHandWheelInstalled(bool value) { mHandwheelInstalled = value; }
  bool WithLAHB() const { return mWithLAHB; }
  void SetWithLAHB(bool value) { mWithLAHB = value; }
  bool Animation() const { return mAnimAtion; }
  void SetAnimation(bool value) { mAnimAtion = value; }
  bool HighSpeed() const { return mHighSpeed; }
  bool CloseAfterCompilation() const { return mCloseAfterCompilation; }
  void SetCloseAfterCompilation(bool value) { mCloseAfterCompilation = value; }

  core::TCToolList* ToolList() const { return mToolList; }
  void SetToolList(core::TCToolList* value) { mToolList = value; }
  interp::TLAHBuffer* Lahbuffer() const { return mLAHBuffer; }
  void SetLahbuffer(interp::TLAHBuffer* value) { mLAHBuffer = value; }
  view::TView3D* View3D() const { return mView3D; }
  void SetView3D(view::TView3D* value) { mView3D = value; }
  // The previous controller status, compared with each new report.
  TControllerInfo& OldCI() { return *mOldControllerInfo; }

  // Cursor-key directions per axis, from the key poller thread.
  std::array<std::atomic<int32_t>, 4> Cursor{};
  std::atomic<bool> CursorChanged{true};
  int32_t CurrentProgramLine = 0;  // next command-list item for the feeding timer
  bool StartAuto = false;
  double AutoFeed = 0;            // programmed feed as the output generator tracks it
  uint8_t mode = G01_Mode;        // feed mode of the output generator
  core::TInt32Vector SaveCursor;  // not used
  bool M68_TOOL_LOCKED = false;   // not used
  // Stepper signal levels, kept in the file for the drive hardware.
  uint8_t IMaxActiveHigh = 0;
  uint8_t HalfStepActiveHigh = 0;
  uint8_t EnableActiveHigh = 0;
  uint8_t FullStepOn = 0;
  std::array<TTurretInfo, MAX_TURRET_COUNT> Turret{};
  int32_t FAux = 0;  // last auxiliary feed of the output generator
  interp::TCncProcessor* Proc = nullptr;

private:
  bool ReadTurrets(const platform::IniFile& Ini);

  core::TCVector mC0{-9999.0};  // not known yet
  core::TCVector mC0Aux;
  core::TCVector mC0Current;
  int32_t mToolCount = 0;
  ComParams mComSettings;
  int32_t mCurrentTool = 0;
  core::TCToolList* mToolList = nullptr;
  core::TCVector mResolutionAux{0.01};
  int32_t mTurretCount = 1;
  TSimulatorInfo mSimulatorInfo;
  bool mCloseAfterCompilation = false;
  int32_t mAxis = -1;
  bool mHandwheelInstalled = true;
  bool mWithLAHB = true;
  interp::TLAHBuffer* mLAHBuffer = nullptr;
  bool mAnimAtion = false;
  bool mHighSpeed = false;
  view::TView3D* mView3D = nullptr;
  std::unique_ptr<TControllerInfo> mOldControllerInfo;
};

}  // namespace nelvo::machine

#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "panels/ControlLooks.h"
#include "platform/IniFile.h"
#include "view/Colors.h"

namespace nelvo::machine {
class TCncParams;
}

namespace nelvo::panels {

// Every control of the machine control panel whose look the state decides.
enum class TMcdControl : uint8_t {
  sbtnM10, btnR0, Button7, BtnSetWx, BtnSetWy, BtnSetWz, btnSetWw, btnColdBoot, btnConnect,
  btnM08, btnM0, btnM03, btnM04, btnM68, BtnProgramStart, btnPause, BtnProgramStop, btnRestart,
  btnSimulation, BtnToolPos, btnFastFeedback, btnManCon, btnJog0, btnJog1, btnJog2, btnJogMode,
  btnG54, btnG55, btnG56, btnG57, btnG58, btnG59, btnG59_1, btnG59_2, btnG59_3,
  lblToolInfo, sttState, sttMode, lblFeedLcd, lblSpeedLcd, lblFeedLcdUnit, lblSpeedLcdUnit,
  lblTool, lblMode, stMode, lblFeed, lblSpeed, sbFeed, sbSpeed, lblFeedSB, lblSpeedSB,
  lblFeedSBUnit, lblSpeedSBUnit, mXvalue, mYvalue, mZvalue, mAValue, lblXValue, lblYValue,
  lblZValue, lblWValue, lblXUnit, lblYUnit, lblZUnit, lblWUnit,
  Count
};

constexpr int McdControlCount = static_cast<int>(TMcdControl::Count);

using TMcdControlLook = TControlLook;

// Picture and hint of a function button for the states 0, 1 and 2; state 0
// disables the button and keeps its hint.
struct TPictureStates {
  int picture[3];
  const char* hint[3];
};

enum class TOperationMode : uint8_t { OpMANUAL, OpAUTOMATIC };

// The machine control panel without its window: the state bytes, what every
// control shows and the settings of its colours. The window listens to
// OnChanged, which fires once per control whose look really changed.
class TMachineControlState {
public:
  static constexpr const char* Section = "MachineControlDisplay";
  static constexpr int WorkOffsetCount = 9;

  // The state of a freshly built panel, already past its first setter calls.
  TMachineControlState();

  std::function<void(TMcdControl)> OnChanged;

  const TMcdControlLook& Look(TMcdControl control) const { return mLooks[control]; }
  static TMcdControl WorkOffsetButton(int number) {
    return static_cast<TMcdControl>(static_cast<int>(TMcdControl::btnG54) + number);
  }
  // The work-piece number of a work-offset button, -1 for any other control.
  static int WorkOffsetNumber(TMcdControl control);

  void SetAxisValue(int index, const std::string& text);
  void SetJogModeCaption(const std::string& caption);
  // The feed and spindle-speed read-outs, formatted by the caller.
  void SetFeedText(const std::string& text);
  void SetSpeedText(const std::string& text);
  // The current-tool caption.
  void SetToolCaption(const std::string& caption);
  void SetStateJogMode(bool enabled, uint8_t mode);
  void SetFastFeedbackState(uint8_t state);
  void SetFastFeedbackEnabled(bool enabled);
  // The pause button's caption, "Run" or "Pause" as the board reports.
  void SetRunCaption(const std::string& caption);
  // Index into the connect button's pictures: 0 disconnected, 1 connected.
  void SetConnectPicture(int index);
  // The simulation, tool, reference and machine-zero buttons, enabled by
  // the connect before the board's first report sets the manual mode.
  void EnableMachineButtons();

  void SetManualMode();
  void SetAutomaticMode();
  void SetDisconnected();

  void SetStateM03(uint8_t state);
  void SetStateM04(uint8_t state);
  void SetStateM08(uint8_t state);
  void SetStateM10(uint8_t state);
  void SetStateM68(uint8_t state);
  void SetStateR0(uint8_t state);
  void SetActiveWorkpiece(int number);
  // A slider moved by the operator or by the panel.
  void SetSliderPosition(TMcdControl slider, int position);

  // Whether a click on a work-offset button reaches its handler: the
  // automatic mode unbinds the buttons, the manual mode binds them again.
  bool WorkOffsetsBound() const { return mWorkOffsetsBound; }
  TOperationMode OpMode() const { return mOpMode; }

  uint8_t M03State() const { return mM03State; }
  uint8_t M04State() const { return mM04State; }
  uint8_t M08State() const { return mM08State; }
  uint8_t M10State() const { return mM10State; }
  uint8_t M68State() const { return mM68State; }
  uint8_t R0State() const { return MR0State; }
  uint8_t FeedBackState() const { return mFeedBackState; }
  int JogMode() const { return mJogMode; }
  // The tick before which the reference button keeps its group.
  uint64_t BtnR0Time() const { return mBtnR0Time; }

  machine::TCncParams* CncParams() const { return mCncParams; }
  void SetCncParams(machine::TCncParams* params) { mCncParams = params; }

  // Text colours: stored, and put on the read-out at once.
  view::TColor XValueColor() const { return mValueColors[0]; }
  view::TColor YValueColor() const { return mValueColors[1]; }
  view::TColor ZValueColor() const { return mValueColors[2]; }
  view::TColor AValueColor() const { return mValueColors[3]; }
  view::TColor LblSpeedColor() const { return mValueColors[4]; }
  view::TColor LblFeedColor() const { return mValueColors[5]; }
  void SetXValueColor(view::TColor c) { SetValueColor(0, c); }
  void SetYValueColor(view::TColor c) { SetValueColor(1, c); }
  void SetZValueColor(view::TColor c) { SetValueColor(2, c); }
  void SetAValueColor(view::TColor c) { SetValueColor(3, c); }
  void SetLblSpeedColor(view::TColor c) { SetValueColor(4, c); }
  void SetLblFeedColor(view::TColor c) { SetValueColor(5, c); }
  // Background colours live on the read-outs themselves.
  view::TColor XValueBkColor() const { return Look(TMcdControl::mXvalue).bkColor; }
  view::TColor YValueBkColor() const { return Look(TMcdControl::mYvalue).bkColor; }
  view::TColor ZValueBkColor() const { return Look(TMcdControl::mZvalue).bkColor; }
  view::TColor AValueBkColor() const { return Look(TMcdControl::mAValue).bkColor; }
  view::TColor LblSpeedBkColor() const { return Look(TMcdControl::lblSpeed).bkColor; }
  view::TColor LblFeedBkColor() const { return Look(TMcdControl::lblFeed).bkColor; }
  void SetXValueBkColor(view::TColor c) { SetBkColor(TMcdControl::mXvalue, c); }
  void SetYValueBkColor(view::TColor c) { SetBkColor(TMcdControl::mYvalue, c); }
  void SetZValueBkColor(view::TColor c) { SetBkColor(TMcdControl::mZvalue, c); }
  void SetAValueBkColor(view::TColor c) { SetBkColor(TMcdControl::mAValue, c); }
  void SetLblSpeedBkColor(view::TColor c) { SetBkColor(TMcdControl::lblSpeed, c); }
  void SetLblFeedBkColor(view::TColor c) { SetBkColor(TMcdControl::lblFeed, c); }

  // A value that is no colour takes its key's default, is reported once and
  // turns the X read-out's text lime; the keys after it are still read.
  int ReadIni(const platform::IniFile& ini);
  int WriteIni(platform::IniFile& ini) const;

private:
  template <typename F>
  void Change(TMcdControl control, F&& edit);
  void SetEnabled(std::initializer_list<TMcdControl> controls, bool enabled);
  void SetValueColor(int index, view::TColor color);
  void SetBkColor(TMcdControl control, view::TColor color);
  void SetPictureState(TMcdControl button, uint8_t& stored, uint8_t state,
                       const TPictureStates& looks);

  TControlLooks<TMcdControl, McdControlCount> mLooks;
  uint8_t mM08State = 255;
  uint8_t mM10State = 255;
  uint8_t mFeedBackState = 255;
  uint8_t mM03State = 255;
  uint8_t mM04State = 255;
  uint8_t mM68State = 255;
  uint8_t MR0State = 255;
  machine::TCncParams* mCncParams = nullptr;
  // X, Y, Z, A, speed, feed.
  std::array<view::TColor, 6> mValueColors{view::clLime, view::clLime, view::clLime,
                                           view::clLime, view::clLime, view::clLime};
  uint64_t mBtnR0Time = 0;
  TOperationMode mOpMode = TOperationMode::OpMANUAL;
  int mJogMode = 0;
  bool mWorkOffsetsBound = true;
};

}  // namespace nelvo::panels

/*
 * Declares the panel's control list and the class that holds a look for each entry. The setters
 * take the machine's mode, switch states and slider positions; a listener set in OnChanged is told
 * which control changed and reads the result through Look. Enumerators double as indexes into
 * mLooks, whose size comes from Count.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>

#include "panels/ControlLooks.h"

namespace nelvo::panels {

// The controls of the advanced panel whose look its setters decide.
enum class TAmcdControl : uint8_t {
  mXvalue, mYvalue, mZvalue, mAValue, lblXUnit, lblYUnit, lblZUnit, Label3, lblXValue,
  lblYValue, lblZValue, lblAValue, lblFeedLcd, lblSpeedLcd, lblFeedLcdUnit, lblSpeedLcdUnit,
  lblToolInfo, sttMode, sttState, lblFeed, lblSpeed, lblMode, stMode, lblTool, sbFeed, sbSpeed,
  lblFeedSB, lblSpeedSB, lblFeedSBUnit, lblSpeedSBUnit,
  btnManual, btnLockTool, btnConnect, btnM03, btnM08, btnVacuum, btnJog0_01, btnJog0_1, btnJog1,
  btnSetWa, btnProgramStop, btnSetWx, btnSetWy, btnSetWz, btnColdBoot, btnSimulation, btnM0,
  btnLockUnlockTool, btnAuto, btnFastFeedback, btnSimulate, btnPause, btnProgramStart,
  btnRestart, btnR0, btnToolPos,
  // Must stay last: its value is the number of looks, so an enumerator added after it would index
  // past the array.
  Count
};

constexpr int AmcdControlCount = static_cast<int>(TAmcdControl::Count);

// The second machine control panel without its window. Its texts are not
// translated and it keeps no settings.
class TAdvancedMachineControlState {
public:
  TAdvancedMachineControlState();

  // May stay empty; Change tests it before calling.
  std::function<void(TAmcdControl)> OnChanged;

  // The reference is to the stored look, so later setters change what it shows; copy it to compare
  // old with new.
  const TControlLook& Look(TAmcdControl control) const { return mLooks[control]; }

  // Only records the state; no look changes and OnChanged is not called.
  void SetFastFeedbackState(uint8_t state) { mFeedBackState = state; }
  void SetM03(uint8_t state);
  void SetM08(uint8_t state);
  void SetM10(uint8_t state);
  void SetManualMode();
  void SetAutomaticMode();
  void SetDisconnected();
  void SetSliderPosition(TAmcdControl slider, int position);

  uint8_t M03State() const { return mM03State; }
  uint8_t M08State() const { return mM08State; }
  uint8_t M10State() const { return mM10State; }
  uint8_t FeedBackState() const { return mFeedBackState; }

private:
  template <typename F>
  void Change(TAmcdControl control, F&& edit);
  void SetEnabled(std::initializer_list<TAmcdControl> controls, bool enabled);
  void SetSwitch(TAmcdControl button, uint8_t& stored, uint8_t state, const char* onHint,
                 const char* offHint);
  void SetCaptionsEnabled(bool enabled);
  void SetReadOutColors(std::initializer_list<TAmcdControl> positions, view::TColor positionColor,
                        view::TColor feedAndSpeed);

  TControlLooks<TAmcdControl, AmcdControlCount> mLooks;
  // 255 differs from the 0 the constructor passes, so SetSwitch does not drop that first call as a
  // repeat.
  uint8_t mM08State = 255;
  uint8_t mM10State = 255;
  uint8_t mFeedBackState = 255;
  uint8_t mM03State = 255;
};

}  // namespace nelvo::panels

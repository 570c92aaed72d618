/*
 * Keeps the looks of the panel's controls and derives them from the machine's mode and switch
 * states. The mode setters first pass the three switches through SetSwitch, then enable or disable
 * groups of controls and, where needed, set colours and texts. Each of these edits ends in Change,
 * which stores the new look and calls OnChanged only if the look differs. One mode change
 * therefore reaches the listener as a series of single-control calls, and during them it can see
 * the panel half switched.
 */
#include "panels/AdvancedMachineControlState.h"

#include <utility>

namespace nelvo::panels {

namespace {

using A = TAmcdControl;

constexpr view::TColor DisconnectedPositions = 0x009600;
constexpr view::TColor DisconnectedFeed = 0xC80000;

struct TDesign {
  A control;
  const char* text;
};

// Controls not listed here start with the empty text of a default TControlLook, as the buttons
// other than btnSetWa do.
constexpr TDesign Design[] = {
    {A::mXvalue, "+8888.888"},     {A::mYvalue, "+8888.888"},   {A::mZvalue, "+8888.888"},
    {A::mAValue, "+8888.888"},     {A::lblXUnit, "mm"},         {A::lblYUnit, "mm"},
    {A::lblZUnit, "mm"},           {A::Label3, "mm"},           {A::lblXValue, "X"},
    {A::lblYValue, "X"},           {A::lblZValue, "X"},         {A::lblAValue, "X"},
    {A::lblFeedLcd, "Feed"},       {A::lblSpeedLcd, "Speed"},   {A::lblFeedLcdUnit, "[mm/min]"},
    {A::lblSpeedLcdUnit, "[1/min]"}, {A::lblToolInfo, "Tool"},  {A::sttMode, "Mode"},
    {A::sttState, "State"},        {A::lblFeed, "88888"},       {A::lblSpeed, "88888"},
    {A::lblMode, "---"},           {A::stMode, "---"},          {A::lblTool, " ---"},
    {A::lblFeedSB, "Feed"},        {A::lblSpeedSB, "Speed"},    {A::lblFeedSBUnit, "[%]"},
    {A::lblSpeedSBUnit, "[%]"},    {A::btnSetWa, "Set Wa"}};

}  // namespace

TAdvancedMachineControlState::TAdvancedMachineControlState() {
  for (const TDesign& d : Design) {
    mLooks.Design(d.control).text = d.text;
  }
  mLooks.Design(A::lblTool).hint = "open tools";
  mLooks.Design(A::btnSimulation).hint = "press button to enable simulation";
  mLooks.Design(A::btnM0).hint = "set machine zero point manually";
  mLooks.Design(A::btnLockUnlockTool).hint = "Lock/Unlock tool chuck";
  // These run while OnChanged is still empty, so they disable the three buttons without a
  // callback.
  SetM08(0);
  SetM10(0);
  SetM03(0);
  SetFastFeedbackState(0);
}

// The look is stored before OnChanged runs, so a listener reading Look gets the new one. An edit
// that leaves the look equal is silent.
template <typename F>
void TAdvancedMachineControlState::Change(TAmcdControl control, F&& edit) {
  if (mLooks.Change(control, std::forward<F>(edit)) && OnChanged) {
    OnChanged(control);
  }
}

void TAdvancedMachineControlState::SetEnabled(std::initializer_list<TAmcdControl> controls,
                                              bool enabled) {
  for (A c : controls) {
    Change(c, [&](TControlLook& l) { l.enabled = enabled; });
  }
}

// State 0 disables the button and keeps its hint, 1 enables it with onHint, 2 enables it with
// offHint. A higher state is stored but leaves the look alone.
void TAdvancedMachineControlState::SetSwitch(TAmcdControl button, uint8_t& stored, uint8_t state,
                                             const char* onHint, const char* offHint) {
  // A repeated state does nothing, even if SetEnabled has altered the button since.
  if (state == stored) {
    return;
  }
  // Stored before the edit, so a listener called from Change already reads the new state through
  // M03State and its siblings.
  stored = state;
  if (state > 2) {
    return;
  }
  Change(button, [&](TControlLook& l) {
    l.enabled = state != 0;
    if (state != 0) {
      l.hint = state == 1 ? onHint : offHint;
    }
  });
}

void TAdvancedMachineControlState::SetM03(uint8_t state) {
  SetSwitch(A::btnM03, mM03State, state, "press button to switch Spindle off",
            "press button to switch Spindle on");
}

void TAdvancedMachineControlState::SetM08(uint8_t state) {
  SetSwitch(A::btnM08, mM08State, state, "press button to switch off cooling",
            "press button to switch on cooling");
}

void TAdvancedMachineControlState::SetM10(uint8_t state) {
  SetSwitch(A::btnVacuum, mM10State, state, "press button to switch off vacuum cleaner",
            "press button to switch on vacuum cleaner");
}

void TAdvancedMachineControlState::SetCaptionsEnabled(bool enabled) {
  SetEnabled({A::lblXUnit, A::lblYUnit, A::lblZUnit, A::lblFeedSB, A::lblSpeedSB, A::lblFeedSBUnit,
              A::lblSpeedSBUnit, A::lblSpeedLcd, A::lblFeedLcd, A::lblSpeedLcdUnit,
              A::lblFeedLcdUnit, A::sttState, A::sttMode, A::lblXValue, A::lblYValue, A::lblZValue,
              A::lblTool, A::lblToolInfo},
             enabled);
}

// Feed and speed share one colour and are recoloured on each call; the caller picks the positions,
// which lets SetDisconnected leave out mAValue.
void TAdvancedMachineControlState::SetReadOutColors(std::initializer_list<TAmcdControl> positions,
                                                    view::TColor positionColor,
                                                    view::TColor feedAndSpeed) {
  for (A c : positions) {
    Change(c, [&](TControlLook& l) { l.textColor = positionColor; });
  }
  for (A c : {A::lblSpeed, A::lblFeed}) {
    Change(c, [&](TControlLook& l) { l.textColor = feedAndSpeed; });
  }
}

void TAdvancedMachineControlState::SetManualMode() {
  // State 2 enables each switch button with its hint to switch on. btnM08 depends on this call
  // alone, since it is not in the list enabled below.
  SetM08(2);
  SetM10(2);
  SetM03(2);
  SetFastFeedbackState(0);
  SetEnabled({A::btnManual, A::btnAuto, A::btnVacuum, A::btnM03, A::btnColdBoot, A::btnSimulation,
              A::stMode, A::lblMode, A::sbFeed, A::sbSpeed, A::btnSetWx, A::btnSetWy, A::btnSetWz,
              A::btnToolPos, A::btnM0, A::btnR0, A::btnLockUnlockTool, A::lblSpeed, A::lblFeed},
             true);
  SetEnabled({A::btnProgramStart, A::btnPause, A::btnProgramStop, A::btnFastFeedback}, false);
  SetCaptionsEnabled(true);
  SetReadOutColors({A::mXvalue, A::mYvalue, A::mZvalue, A::mAValue}, view::clLime, view::clBlue);
  Change(A::lblMode, [](TControlLook& l) { l.text = "man"; });
}

// Captions, read-out colours, the lblMode text and the feedback state are left as earlier calls
// set them.
void TAdvancedMachineControlState::SetAutomaticMode() {
  SetM08(2);
  SetM10(2);
  SetM03(2);
  SetEnabled({A::btnManual, A::btnAuto, A::btnVacuum, A::btnM03, A::btnColdBoot, A::btnSimulation,
              A::stMode, A::lblMode, A::sbFeed, A::sbSpeed, A::btnProgramStart, A::btnPause,
              A::btnProgramStop, A::btnFastFeedback, A::lblSpeed, A::lblFeed},
             true);
  SetEnabled({A::btnSetWx, A::btnSetWy, A::btnSetWz, A::btnToolPos, A::btnM0, A::btnR0,
              A::btnLockUnlockTool},
             false);
}

void TAdvancedMachineControlState::SetDisconnected() {
  SetM08(0);
  SetM10(0);
  SetM03(0);
  SetEnabled({A::btnManual, A::btnAuto, A::btnVacuum, A::btnM03, A::btnColdBoot, A::btnSimulation,
              A::stMode, A::lblMode, A::sbFeed, A::sbSpeed, A::btnSetWx, A::btnSetWy, A::btnSetWz,
              A::btnToolPos, A::btnM0, A::btnR0, A::btnLockUnlockTool, A::btnProgramStart,
              A::btnPause, A::btnProgramStop, A::btnFastFeedback, A::btnRestart},
             false);
  SetCaptionsEnabled(false);
  // The fourth axis keeps what it showed.
  SetReadOutColors({A::mXvalue, A::mYvalue, A::mZvalue}, DisconnectedPositions, DisconnectedFeed);
  // This second pass over lblSpeed and lblFeed is a separate edit from the colouring above, so one
  // disconnect can raise OnChanged twice for each.
  for (A c : {A::lblSpeed, A::lblFeed}) {
    Change(c, [](TControlLook& l) { l.text = "00000"; });
  }
  for (A c : {A::mXvalue, A::mYvalue, A::mZvalue}) {
    Change(c, [](TControlLook& l) { l.text = "0000.0000"; });
  }
  SetSliderPosition(A::sbFeed, 0);
  SetSliderPosition(A::sbSpeed, 0);
  Change(A::lblMode, [](TControlLook& l) { l.text = "off"; });
  Change(A::stMode, [](TControlLook& l) { l.text = "---"; });
}

// The position is stored as given, without a clamp to the slider range.
void TAdvancedMachineControlState::SetSliderPosition(TAmcdControl slider, int position) {
  Change(slider, [&](TControlLook& l) { l.position = position; });
}

}  // namespace nelvo::panels

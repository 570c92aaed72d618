/*
 * Keeps what each control of the machine control panel shows and changes it when the machine's
 * state or mode changes. The constructor writes the design looks straight into mLooks; from then
 * on the setters edit a look through Change, which calls OnChanged when the look differs
 * afterwards. The three mode methods first set the function buttons through the SetState methods,
 * then correct whole groups of controls with SetEnabled. Text colours are kept twice, in
 * mValueColors as the chosen setting and in the look as what is shown now, so a disconnect can
 * grey the read-outs without losing the setting. ReadIni and WriteIni move the colours to and from
 * the ini file.
 */
#include "panels/MachineControlState.h"

#include <string_view>

#include "machine/settings/SettingsReport.h"
#include "platform/Clock.h"
#include "platform/Translate.h"

namespace nelvo::panels {

namespace {

using C = TMcdControl;

// All three channels are equal, so the value is the same grey in RGB and in BGR byte order.
constexpr view::TColor DisconnectedGrey = 0x7F7F7F;

// One row of the design table; an empty hint means the control gets none from here.
struct TDesign {
  C control;
  const char* text;
  const char* hint;
};

// Design captions and hints; hints are translated when the panel is built.
constexpr TDesign Design[] = {
    {C::Button7, "Button2", ""},
    {C::BtnSetWx, "", "set Wx"},
    {C::BtnSetWy, "", "set Wy"},
    {C::BtnSetWz, "", "set Wz"},
    {C::btnSetWw, "", "set Wa"},
    {C::btnColdBoot, "Reset", "reset NELVO CNC control"},
    {C::btnConnect, "", "connect to NELVO CNC control"},
    {C::btnM08, "", "Cooling system"},
    {C::btnM0, "", "set machine zero point manually"},
    {C::btnM03, "", "Spindle On/Off"},
    {C::btnM04, "", "Spindle On/Off"},
    {C::btnM68, "", "Lock/Unlock tool chuck"},
    {C::BtnProgramStart, "", "start program"},
    {C::btnPause, "", "pause program"},
    {C::BtnProgramStop, "", "abort program"},
    {C::btnRestart, "", "restart program"},
    {C::btnSimulation, "", "press button to enable simulation"},
    {C::BtnToolPos, "", "change tool"},
    {C::btnFastFeedback, "", "Enable/Disable animation"},
    {C::btnManCon, "", "set machine zero point manually"},
    {C::btnJog0, "", "set machine zero point manually"},
    {C::btnJog1, "", "set machine zero point manually"},
    {C::btnJog2, "", "set machine zero point manually"},
    {C::btnJogMode, "", "set Wz"},
    {C::lblToolInfo, "Tool", ""},
    {C::sttState, "State", ""},
    {C::sttMode, "Mode", ""},
    {C::lblFeedLcd, "Feed", ""},
    {C::lblSpeedLcd, "Speed", ""},
    {C::lblFeedLcdUnit, "mm/min", ""},
    {C::lblSpeedLcdUnit, "1/min", ""},
    {C::lblTool, " ---", "open tools"},
    {C::lblMode, "---", ""},
    {C::stMode, "---", ""},
    {C::lblFeed, "88888", ""},
    {C::lblSpeed, "88888", ""},
    {C::lblFeedSB, "Feed", ""},
    {C::lblSpeedSB, "Speed", ""},
    {C::lblFeedSBUnit, "[%]", ""},
    {C::lblSpeedSBUnit, "[%]", ""},
    {C::mXvalue, "+8888.8888", ""},
    {C::mYvalue, "+8888.8888", ""},
    {C::mZvalue, "+8888.8888", ""},
    {C::mAValue, "+8888.8888", ""},
    {C::lblXValue, "X", ""},
    {C::lblYValue, "Y", ""},
    {C::lblZValue, "Z", ""},
    {C::lblWValue, "A", ""},
    {C::lblXUnit, "mm", ""},
    {C::lblYUnit, "mm", ""},
    {C::lblZUnit, "mm", ""},
    {C::lblWUnit, "mm", ""},
};

// The order is shared with mValueColors and with TColorKey::readOut: the four axes at 0 to 3,
// speed at 4, feed at 5. Reordering one of them alone would put colours on the wrong read-out.
constexpr C ReadOuts[] = {C::mXvalue, C::mYvalue, C::mZvalue, C::mAValue, C::lblSpeed, C::lblFeed};

// Labels that the manual mode enables and a disconnect disables as a group; the automatic mode
// leaves them alone.
constexpr C CaptionLabels[] = {
    C::lblXUnit,  C::lblYUnit,      C::lblZUnit,       C::lblWUnit,       C::lblFeedSB,
    C::lblSpeedSB, C::lblFeedSBUnit, C::lblSpeedSBUnit, C::lblSpeedLcd,    C::lblFeedLcd,
    C::lblSpeedLcdUnit, C::lblFeedLcdUnit, C::sttState, C::sttMode,        C::lblXValue,
    C::lblYValue, C::lblZValue,     C::lblWValue,      C::lblTool,        C::lblToolInfo};

// Ties an ini key to one colour of one read-out, so that ReadIni and WriteIni walk the same table
// and cannot drift apart.
struct TColorKey {
  const char* key;
  bool text;      // a stored text colour, else a read-out's background
  int readOut;    // index into ReadOuts
};

// Read and written in this order.
constexpr TColorKey ColorKeys[] = {
    {"xValueColor", true, 0},   {"yValueColor", true, 1},     {"zValueColor", true, 2},
    {"aValueColor", true, 3},   {"xValueBkColor", false, 0},  {"yValueBkColor", false, 1},
    {"zValueBkColor", false, 2}, {"aValueBkColor", false, 3}, {"lblSpeedColor", true, 4},
    {"lblSpeedBkColor", false, 4}, {"lblFeedColor", true, 5}, {"lblFeedBkColor", false, 5}};

// Looks for ASCII letters only. "1/min" has some and is translated; "+8888.8888", "[%]", " ---"
// and an empty text have none and are used as written.
bool HasLetter(std::string_view text) {
  for (char c : text) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
      return true;
    }
  }
  return false;
}

}  // namespace

TMachineControlState::TMachineControlState() {
  for (const TDesign& d : Design) {
    TMcdControlLook& look = mLooks.Design(d.control);
    // Words are translated; digits, signs and dashes stay as they are.
    look.text = HasLetter(d.text) ? platform::tr(d.text) : d.text;
    // An empty hint is not handed to tr, and the look keeps the hint it already has.
    if (*d.hint != 0) {
      look.hint = platform::tr(d.hint);
    }
  }
  for (C c : ReadOuts) {
    mLooks.Design(c).textColor = view::clLime;
    mLooks.Design(c).bkColor = view::clBlack;
  }
  // The feed and speed read-outs are blue until a mode colours them.
  mLooks.Design(C::lblFeed).textColor = view::clBlue;
  mLooks.Design(C::lblSpeed).textColor = view::clBlue;
  // These start disabled. The manual mode enables btnColdBoot and sbSpeed; the automatic mode
  // enables those two and the start, pause and stop buttons as well.
  for (C c : {C::btnColdBoot, C::BtnProgramStart, C::btnPause, C::BtnProgramStop, C::btnRestart,
              C::sbSpeed}) {
    mLooks.Design(c).enabled = false;
  }
  // Group 2 is also what SetActiveWorkpiece gives the buttons that are not active.
  mLooks.Design(C::btnG54).group = 2;
  // The design pictures of the two buttons whose pictures the setters change.
  mLooks.Design(C::btnConnect).picture = 0;
  mLooks.Design(C::btnJogMode).picture = 0;
  // The state bytes start at 255, so these calls with 0 pass the test for an unchanged state and
  // really set the looks. OnChanged is still empty here, so nobody is notified. The bytes for M68
  // and R0 stay 255 until their setters are first called.
  SetStateM08(0);
  SetStateM10(0);
  SetStateM03(0);
  SetStateM04(0);
  SetFastFeedbackState(0);
}

// Relies on the nine work-offset buttons standing together in TMcdControl, from btnG54 on. btnG55
// gives 1 and btnG59_3 gives 8; lblToolInfo, the next enumerator, would give 9 and so returns -1.
int TMachineControlState::WorkOffsetNumber(TMcdControl control) {
  const int n = static_cast<int>(control) - static_cast<int>(C::btnG54);
  return n >= 0 && n < WorkOffsetCount ? n : -1;
}

// Every edit of a look after the design stage goes through here, which keeps the notification in
// one place. The listener runs after the edit, so it can read the new look. The template is
// private and defined in this source file, so its callers have to be here too.
template <typename F>
void TMachineControlState::Change(TMcdControl control, F&& edit) {
  if (mLooks.Change(control, std::forward<F>(edit)) && OnChanged) {
    OnChanged(control);
  }
}

void TMachineControlState::SetEnabled(std::initializer_list<TMcdControl> controls, bool enabled) {
  for (C c : controls) {
    Change(c, [&](TMcdControlLook& l) { l.enabled = enabled; });
  }
}

// Stores the colour as the setting and shows it at once, also while the read-outs are greyed. The
// index counts in both mValueColors and ReadOuts and must be 0 to 5.
void TMachineControlState::SetValueColor(int index, view::TColor color) {
  mValueColors[static_cast<size_t>(index)] = color;
  Change(ReadOuts[index], [&](TMcdControlLook& l) { l.textColor = color; });
}

void TMachineControlState::SetBkColor(TMcdControl control, view::TColor color) {
  Change(control, [&](TMcdControlLook& l) { l.bkColor = color; });
}

void TMachineControlState::SetAxisValue(int index, const std::string& text) {
  // ReadOuts goes on with speed and feed at 4 and 5; the limit of 3 keeps an axis text out of
  // them.
  if (index < 0 || index > 3) {
    return;
  }
  Change(ReadOuts[index], [&](TMcdControlLook& l) { l.text = text; });
}

void TMachineControlState::SetJogModeCaption(const std::string& caption) {
  Change(C::stMode, [&](TMcdControlLook& l) { l.text = caption; });
}

void TMachineControlState::SetFeedText(const std::string& text) {
  Change(C::lblFeed, [&](TMcdControlLook& l) { l.text = text; });
}

void TMachineControlState::SetSpeedText(const std::string& text) {
  Change(C::lblSpeed, [&](TMcdControlLook& l) { l.text = text; });
}

void TMachineControlState::SetToolCaption(const std::string& caption) {
  Change(C::lblTool, [&](TMcdControlLook& l) { l.text = caption; });
}

// The mode is stored in any case, but the picture depends on the button's own enabled flag at this
// moment: the mode's picture when enabled, picture 4 when not.
void TMachineControlState::SetStateJogMode(bool /*enabled*/, uint8_t mode) {
  mJogMode = mode;
  Change(C::btnJogMode, [&](TMcdControlLook& l) { l.picture = l.enabled ? mode : 4; });
}

// States 0 and 1 are picture indexes themselves; a higher state is stored and selects -1 as the
// picture.
void TMachineControlState::SetFastFeedbackState(uint8_t state) {
  mFeedBackState = state;
  Change(C::btnFastFeedback, [&](TMcdControlLook& l) { l.picture = state <= 1 ? state : -1; });
}

void TMachineControlState::SetFastFeedbackEnabled(bool enabled) {
  SetEnabled({C::btnFastFeedback}, enabled);
}

void TMachineControlState::SetRunCaption(const std::string& caption) {
  Change(C::btnPause, [&](TMcdControlLook& l) { l.text = caption; });
}

void TMachineControlState::SetConnectPicture(int index) {
  Change(C::btnConnect, [&](TMcdControlLook& l) { l.picture = index; });
}

// Touches the enabled flags alone; the stored state bytes and the operation mode stay as they are.
void TMachineControlState::EnableMachineButtons() {
  SetEnabled({C::btnSimulation, C::BtnToolPos, C::btnR0, C::btnM0}, true);
}

// Puts the panel into manual operation: function buttons on offer, program control and jog-dial
// buttons off. SetEnabled has to follow the SetState calls, because those return early when the
// state byte is unchanged and would then leave a button's enabled flag as it was.
void TMachineControlState::SetManualMode() {
  mOpMode = TOperationMode::OpMANUAL;
  SetStateM08(2);
  SetStateM10(2);
  SetStateM03(2);
  SetStateR0(1);
  SetFastFeedbackState(0);
  SetEnabled({C::BtnSetWx, C::BtnSetWy, C::BtnSetWz, C::btnSetWw, C::BtnToolPos, C::btnM0,
              C::btnM68, C::btnM03, C::btnM04, C::btnColdBoot, C::btnSimulation, C::stMode,
              C::lblMode, C::sbFeed, C::sbSpeed, C::lblSpeed, C::lblFeed, C::btnJogMode},
             true);
  for (C c : CaptionLabels) {
    SetEnabled({c}, true);
  }
  SetEnabled({C::BtnProgramStart, C::btnPause, C::BtnProgramStop, C::btnFastFeedback,
              C::btnManCon, C::btnJog0, C::btnJog1, C::btnJog2},
             false);
  // Brings back the chosen text colours after SetDisconnected has greyed them. This is also where
  // text colours read by ReadIni first show, and where the blue of the design gives way for speed
  // and feed.
  for (int i = 0; i < 6; ++i) {
    Change(ReadOuts[i], [&](TMcdControlLook& l) { l.textColor = mValueColors[i]; });
  }
  Change(C::lblMode, [](TMcdControlLook& l) { l.text = platform::tr("man"); });
  mWorkOffsetsBound = true;
}

// Leaves the operator the running program's controls: spindle, feed and speed, start, pause and
// stop. Setting axes, tool change, chuck and jogging are disabled, state 0 disables the reference
// button, and clicks on work offsets are unbound.
void TMachineControlState::SetAutomaticMode() {
  mOpMode = TOperationMode::OpAUTOMATIC;
  SetStateM08(2);
  SetStateM10(2);
  SetStateM03(2);
  SetStateM04(2);
  SetStateR0(0);
  SetEnabled({C::BtnSetWx, C::BtnSetWy, C::BtnSetWz, C::btnSetWw, C::BtnToolPos, C::btnM0,
              C::btnM68, C::btnJogMode, C::btnManCon, C::btnJog0, C::btnJog1, C::btnJog2},
             false);
  SetEnabled({C::btnM03, C::btnM04, C::btnColdBoot, C::btnSimulation, C::stMode, C::lblMode,
              C::sbFeed, C::sbSpeed, C::lblSpeed, C::lblFeed, C::BtnProgramStart, C::btnPause,
              C::BtnProgramStop, C::btnFastFeedback},
             true);
  Change(C::lblMode, [](TMcdControlLook& l) { l.text = platform::tr("auto"); });
  mWorkOffsetsBound = false;
}

void TMachineControlState::SetDisconnected() {
  mOpMode = TOperationMode::OpMANUAL;
  SetStateM08(0);
  SetStateM10(0);
  SetStateM03(0);
  SetStateM04(0);
  SetStateR0(1);
  SetEnabled({C::BtnSetWx, C::BtnSetWy, C::BtnSetWz, C::btnSetWw, C::BtnToolPos, C::btnM0,
              C::btnM68, C::btnM03, C::btnM04, C::btnColdBoot, C::btnSimulation, C::stMode,
              C::lblMode, C::sbFeed, C::sbSpeed, C::BtnProgramStart, C::btnPause,
              C::BtnProgramStop, C::btnFastFeedback, C::btnManCon, C::btnJog0, C::btnJog1,
              C::btnJog2, C::btnRestart},
             false);
  for (C c : CaptionLabels) {
    SetEnabled({c}, false);
  }
  // Grey is written to the looks directly, not with SetValueColor, so mValueColors keeps the
  // operator's colours for the next SetManualMode. The first four read-outs are axes and get
  // "0000.0000", speed and feed get "00000".
  for (int i = 0; i < 6; ++i) {
    Change(ReadOuts[i], [&](TMcdControlLook& l) {
      l.textColor = DisconnectedGrey;
      l.text = i < 4 ? "0000.0000" : "00000";
    });
  }
  SetSliderPosition(C::sbFeed, 0);
  SetSliderPosition(C::sbSpeed, 0);
  Change(C::lblMode, [](TMcdControlLook& l) { l.text = platform::tr("off"); });
  Change(C::stMode, [](TMcdControlLook& l) { l.text = "---"; });
  SetConnectPicture(0);
}

// Shared by M03, M04, M08 and M68; stored is the caller's state byte and is updated here. A state
// above 2 is remembered but leaves the look alone, so the next valid state still counts as a
// change. For example, M03 going from 0 to 2 enables the button, shows picture 13 and offers to
// switch the spindle on.
void TMachineControlState::SetPictureState(TMcdControl button, uint8_t& stored, uint8_t state,
                                           const TPictureStates& looks) {
  if (state == stored) {
    return;
  }
  stored = state;
  if (state > 2) {
    return;
  }
  Change(button, [&](TMcdControlLook& l) {
    l.enabled = state != 0;
    l.picture = looks.picture[state];
    // State 0 has an empty text in the tables, so the hint is left as it is instead of being
    // cleared.
    if (state != 0) {
      l.hint = platform::tr(looks.hint[state]);
    }
  });
}

namespace {
// In these tables state 1 means on and state 2 off, as the hints offer the opposite action. A
// disabled spindle or cooling button shows the same picture as one that is off.
constexpr TPictureStates SpindleLooks{
    {13, 12, 13}, {"", "press button to switch Spindle off", "press button to switch Spindle on"}};
constexpr TPictureStates CoolingLooks{
    {9, 8, 9}, {"", "press button to switch off cooling", "press button to switch on cooling"}};
// Here the disabled state shares its picture with state 1, the unlocked chuck whose hint offers to
// lock the tool.
constexpr TPictureStates ChuckLooks{
    {4, 4, 5}, {"", "press button to lock tool", "press button to unlock tool"}};
}  // namespace

void TMachineControlState::SetStateM03(uint8_t state) {
  SetPictureState(C::btnM03, mM03State, state, SpindleLooks);
}

void TMachineControlState::SetStateM04(uint8_t state) {
  SetPictureState(C::btnM04, mM04State, state, SpindleLooks);
}

void TMachineControlState::SetStateM08(uint8_t state) {
  SetPictureState(C::btnM08, mM08State, state, CoolingLooks);
}

void TMachineControlState::SetStateM68(uint8_t state) {
  SetPictureState(C::btnM68, mM68State, state, ChuckLooks);
}

// Shows on and off by group and down instead of by a picture, so it cannot use SetPictureState. A
// state above 2 is stored and changes nothing on the button.
void TMachineControlState::SetStateM10(uint8_t state) {
  if (state == mM10State) {
    return;
  }
  mM10State = state;
  Change(C::sbtnM10, [&](TMcdControlLook& l) {
    if (state == 0) {
      l.enabled = false;
      l.group = 1;
    } else if (state == 1) {
      l.enabled = true;
      l.group = 1;
      l.down = true;
      l.hint = platform::tr("press button to switch off vacuum cleaner");
    } else if (state == 2) {
      l.enabled = true;
      l.group = 0;
      l.down = false;
      l.hint = platform::tr("press button to switch on vacuum cleaner");
    }
  });
}

// There is no early return for an unchanged state: state 2 depends on the clock, so each repeated
// report must reach its branch. State 0 also clears mBtnR0Time, which lets the first report of the
// next run pass the time test at once.
void TMachineControlState::SetStateR0(uint8_t state) {
  MR0State = state;
  Change(C::btnR0, [&](TMcdControlLook& l) {
    if (state == 0) {
      l.enabled = false;
      mBtnR0Time = 0;
      l.hint = platform::tr("press button to perform referencing");
    } else if (state == 1) {
      l.enabled = true;
      l.group = 0;
      l.down = false;
    } else if (state == 2) {
      l.enabled = true;
      l.down = true;
      // The group changes at most once a second while the run is reported.
      const uint64_t now = platform::GetTickCount();
      if (now > mBtnR0Time) {
        l.group = l.group == 1 ? 2 : 3;
        mBtnR0Time = now + 1000;
      }
    }
  });
}

// The down flags of all nine buttons are settled before a group changes, so a button can be
// reported once in each pass. A number outside 0 to 8 leaves no button down and puts all of them
// in group 2.
void TMachineControlState::SetActiveWorkpiece(int number) {
  for (int i = 0; i < WorkOffsetCount; ++i) {
    Change(WorkOffsetButton(i), [&](TMcdControlLook& l) { l.down = i == number; });
  }
  for (int i = 0; i < WorkOffsetCount; ++i) {
    Change(WorkOffsetButton(i), [&](TMcdControlLook& l) { l.group = i == number ? 1 : 2; });
  }
}

void TMachineControlState::SetSliderPosition(TMcdControl slider, int position) {
  Change(slider, [&](TMcdControlLook& l) { l.position = position; });
}

int TMachineControlState::ReadIni(const platform::IniFile& ini) {
  for (const TColorKey& k : ColorKeys) {
    const view::TColor fallback = k.text ? view::clLime : view::clBlack;
    const std::string defaultText = view::ColorToString(fallback);
    view::TColor color = fallback;
    if (!view::TryStringToColor(ini.ReadString(Section, k.key, defaultText), color)) {
      machine::ReportInvalidSetting(ini, Section, k.key, defaultText);
      // Set again after the failed conversion, so that the default is what gets stored below.
      color = fallback;
      Change(C::mXvalue, [](TMcdControlLook& l) { l.textColor = view::clLime; });
    }
    // A text colour is only stored here and shows with the next SetManualMode; a background has no
    // second store and goes onto the read-out at once.
    if (k.text) {
      mValueColors[static_cast<size_t>(k.readOut)] = color;
    } else {
      SetBkColor(ReadOuts[k.readOut], color);
    }
  }
  return 0;
}

int TMachineControlState::WriteIni(platform::IniFile& ini) const {
  for (const TColorKey& k : ColorKeys) {
    // Text colours come from mValueColors, not from the looks, so the grey of a disconnected panel
    // is not saved as a setting.
    const view::TColor color = k.text ? mValueColors[static_cast<size_t>(k.readOut)]
                                      : Look(ReadOuts[k.readOut]).bkColor;
    ini.WriteString(Section, k.key, view::ColorToString(color));
  }
  return 0;
}

}  // namespace nelvo::panels

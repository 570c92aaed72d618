/*
 * Declares a panel that ties a state object to a table of widgets. The setters only forward to the
 * state, whose change hook brings the result to the screen, so no setter touches a widget itself.
 * The click and change methods go the other way and hand the matching widget to a caller's event.
 * Both sides name their widgets by TAmcdControl, which is also the index into the table.
 */
#pragma once

#include <QFrame>
#include <array>
#include <functional>
#include <span>

#include "panels/AdvancedMachineControlState.h"

class QLabel;
class QProgressBar;
class QScrollBar;

namespace nelvo::panels {

class TEButton;

// The second machine control panel, on bitmap buttons and check boxes.
// Nothing in the program creates it; like the first panel it only raises
// events and shows what its setters decide.
class TAdvancedMachineControlDisplay : public QFrame {
  Q_OBJECT

public:
  using TEvent = std::function<void(QObject* sender)>;

  explicit TAdvancedMachineControlDisplay(QWidget* parent = nullptr);
  ~TAdvancedMachineControlDisplay() override;

  // Each may stay empty; Raise then does nothing. The sender passed along is the widget of the
  // control named in the raising method.
  TEvent onFeedChanged, onSpeedChanged, onBtnConnect, onBtnM00, onBtnM03, onBtnM08, onBtnR00,
      onBtnVacuum, onBtnManual, onBtnAutomatic, onBtnSetWx, onBtnSetWy, onBtnSetWz, onBtnSetWa,
      onBtnProgramStart, onBtnProgramPause, onBtnProgramStop, onBtnRestart, onBtnColdBoot,
      onBtnSimulation, onBtnTool, onMnuTool, onBtnFastFeedBack, OnBtnLockUnlockTool;

  // Changes made through this reference are shown too, since the hook belongs to the state and not
  // to the setters below.
  TAdvancedMachineControlState& State() { return mState; }
  // The value is used as an index without a check, so it must be a real control and not Count. The
  // result is null where no widget was filed.
  QWidget* Control(TAmcdControl control) const { return mControls[static_cast<size_t>(control)]; }
  QLabel* Label(TAmcdControl control) const;
  QScrollBar* Slider(TAmcdControl control) const;

  void SetFastFeedbackState(uint8_t s) { mState.SetFastFeedbackState(s); }
  void SetM03(uint8_t s) { mState.SetM03(s); }
  void SetM08(uint8_t s) { mState.SetM08(s); }
  void SetM10(uint8_t s) { mState.SetM10(s); }
  void SetManualMode() { mState.SetManualMode(); }
  void SetAutomaticMode() { mState.SetAutomaticMode(); }
  void SetDisconnected() { mState.SetDisconnected(); }
  uint8_t M03State() const { return mState.M03State(); }
  uint8_t M08State() const { return mState.M08State(); }
  uint8_t M10State() const { return mState.M10State(); }

  // These methods are public, so code can raise an event without any mouse input. They leave the
  // state as it is; showing a result is up to the event's handler, through the setters.
  void sbFeedChanged() { Raise(onFeedChanged, TAmcdControl::sbFeed); }
  void sbSpeedChanged() { Raise(onSpeedChanged, TAmcdControl::sbSpeed); }
  void btnConnectClick() { Raise(onBtnConnect, TAmcdControl::btnConnect); }
  void btnM08Click() { Raise(onBtnM08, TAmcdControl::btnM08); }
  void btnVacuumClick() { Raise(onBtnVacuum, TAmcdControl::btnVacuum); }
  void btnManualClick() { Raise(onBtnManual, TAmcdControl::btnManual); }
  void btnFastFeedbackClick() { Raise(onBtnFastFeedBack, TAmcdControl::btnFastFeedback); }
  void btnLockUnlockToolClick() { Raise(OnBtnLockUnlockTool, TAmcdControl::btnLockUnlockTool); }
  void btnAutoClick() { Raise(onBtnAutomatic, TAmcdControl::btnAuto); }
  void BtnSetWxClick() { Raise(onBtnSetWx, TAmcdControl::btnSetWx); }
  void BtnSetWyClick() { Raise(onBtnSetWy, TAmcdControl::btnSetWy); }
  void BtnSetWzClick() { Raise(onBtnSetWz, TAmcdControl::btnSetWz); }
  void BtnProgramStopClick() { Raise(onBtnProgramStop, TAmcdControl::btnProgramStop); }
  void btnProgramStartClick() { Raise(onBtnProgramStart, TAmcdControl::btnProgramStart); }
  void btnR0Click() { Raise(onBtnR00, TAmcdControl::btnR0); }
  void btnM03Click() { Raise(onBtnM03, TAmcdControl::btnM03); }
  void btnRestartClick() { Raise(onBtnRestart, TAmcdControl::btnRestart); }
  void btnSetWaClick() { Raise(onBtnSetWa, TAmcdControl::btnSetWa); }
  void btnSimulationClick() { Raise(onBtnSimulation, TAmcdControl::btnSimulation); }
  void btnColdBootClick() { Raise(onBtnColdBoot, TAmcdControl::btnColdBoot); }
  // The tool label raises onMnuTool; onBtnTool belongs to btnToolPos.
  void lblToolClick() { Raise(onMnuTool, TAmcdControl::lblTool); }
  void btnPauseClick() { Raise(onBtnProgramPause, TAmcdControl::btnPause); }
  void BtnToolPosClick() { Raise(onBtnTool, TAmcdControl::btnToolPos); }
  // After this call the panel receives all mouse input until sbFeedMouseLeave, so the two must be
  // called as a pair.
  void sbFeedMouseEnter() { grabMouse(); }
  void sbFeedMouseLeave() { releaseMouse(); }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void Build();
  void BuildReadOuts(QWidget* panel2);
  void BuildButtons();
  void Apply(TAmcdControl control);
  void Raise(const TEvent& event, TAmcdControl control);
  // One entry of a button table; PlaceJets derives the position from the entry's index.
  struct TJetSpec {
    TAmcdControl control;
    const char* caption;
    bool check;  // a check box, else a button
  };
  void PlaceJets(std::span<const TJetSpec> specs, QWidget* parent, QColor colour);
  template <typename W>
  W* Jet(TAmcdControl control, QWidget* parent, int x, int y, const char* caption,
         QColor colour);

  TAdvancedMachineControlState mState;
  // Not owned: Qt deletes the widgets through their parents. The braces set every entry to null,
  // so a lookup before Build finishes gives null and not garbage.
  std::array<QWidget*, AmcdControlCount> mControls{};
};

}  // namespace nelvo::panels

/*
 * Declares the widget that joins a TMachineControlState holding the values, a table of child
 * widgets looked up by TMcdControl, and a set of callbacks for the owner to fill. Calls from
 * outside go inward through one-line setters that only forward to the state; none of them touches
 * a widget itself. Operator actions go the other way, through the click and change handlers. The
 * inline getters of values read back from the same state, so this class has no second copy to keep
 * in step.
 */
#pragma once

#include <QFrame>
#include <array>
#include <functional>
#include <string>

#include "panels/MachineControlState.h"

class QGroupBox;
class QLabel;
class QProgressBar;
class QScrollBar;
class QToolButton;

namespace nelvo::panels {

using TBtnEvent = std::function<void(QObject* sender)>;
using TBtnWxEvent = std::function<void(QObject* sender, bool setZero)>;
using TBtnSetG54Event = std::function<void(QObject* sender, int workPieceNumber)>;

// The operator's machine control panel. It holds no machine logic: buttons
// raise the events below, and the main window's calls of the setters decide
// what is shown, through the panel's state.
class TMachineControlDisplay : public QFrame {
  Q_OBJECT

public:
  explicit TMachineControlDisplay(QWidget* parent = nullptr);
  ~TMachineControlDisplay() override;

  // Each event is a plain std::function with one target, so assigning again replaces the earlier
  // one. An event is empty until assigned, and calling an empty std::function throws
  // std::bad_function_call, so test it before any direct call.
  TBtnEvent onFeedChanged, onSpeedChanged, onBtnConnect, onBtnM00, onBtnM03, onBtnM04, onBtnM08,
      onBtnM10, onBtnR0, onBtnVacuum, onBtnManual, onBtnAutomatic;
  TBtnWxEvent onBtnSetWx;
  TBtnSetG54Event OnBtnG54;
  TBtnWxEvent onBtnSetWy, onBtnSetWz, onBtnSetWw;
  TBtnEvent onBtnProgramStart, onBtnProgramPause, onBtnProgramStop, onBtnRestart, onBtnColdBoot,
      onBtnSimulation, onBtnTool, onMnuTool, onBtnFastFeedBack, OnBtnM68, OnJogModeChanged;

  // Hands out the live state, not a copy: a change made through this reference acts on the same
  // object the setters below write to.
  TMachineControlState& State() { return mState; }
  const TMachineControlState& State() const { return mState; }

  // The enumerator's value is the index, so value 5 reads mControls[5]. There is no range check:
  // the value must lie below McdControlCount. A slot that was not filled gives null.
  QWidget* Control(TMcdControl control) const { return mControls[static_cast<size_t>(control)]; }
  QToolButton* Button(TMcdControl control) const;
  QLabel* Label(TMcdControl control) const;
  QScrollBar* Slider(TMcdControl control) const;
  QProgressBar* pbFeed() const { return mPbFeed; }
  QProgressBar* pbSpeed() const { return mPbSpeed; }

  // The caller formats the number; an index other than 0..3 is ignored.
  void SetAxisValue(int index, const std::string& text) { mState.SetAxisValue(index, text); }
  void SetJogModeCaption(const std::string& caption) { mState.SetJogModeCaption(caption); }
  void SetFeedText(const std::string& text) { mState.SetFeedText(text); }
  void SetSpeedText(const std::string& text) { mState.SetSpeedText(text); }
  // A caption too long for its label shows its start, elided at the end,
  // and the whole caption as its hint.
  void SetToolCaption(const std::string& caption) { mState.SetToolCaption(caption); }
  void SetStateJogMode(bool enabled, uint8_t mode) { mState.SetStateJogMode(enabled, mode); }
  void SetFastFeedbackState(uint8_t state) { mState.SetFastFeedbackState(state); }
  void SetFastFeedbackEnabled(bool enabled) { mState.SetFastFeedbackEnabled(enabled); }
  void SetRunCaption(const std::string& caption) { mState.SetRunCaption(caption); }
  void SetConnectPicture(int index) { mState.SetConnectPicture(index); }
  void EnableMachineButtons() { mState.EnableMachineButtons(); }
  void SetManualMode() { mState.SetManualMode(); }
  void SetAutomaticMode() { mState.SetAutomaticMode(); }
  void SetDisconnected() { mState.SetDisconnected(); }
  void SetStateM03(uint8_t s) { mState.SetStateM03(s); }
  void SetStateM04(uint8_t s) { mState.SetStateM04(s); }
  void SetStateM08(uint8_t s) { mState.SetStateM08(s); }
  void SetStateM10(uint8_t s) { mState.SetStateM10(s); }
  void SetStateM68(uint8_t s) { mState.SetStateM68(s); }
  // R0 has a setter but no matching getter in this class; its state has to be read through
  // State().
  void SetStateR0(uint8_t s) { mState.SetStateR0(s); }
  void SetActiveWorkpiece(int number) { mState.SetActiveWorkpiece(number); }
  uint8_t M03State() const { return mState.M03State(); }
  uint8_t M04State() const { return mState.M04State(); }
  uint8_t M08State() const { return mState.M08State(); }
  uint8_t M10State() const { return mState.M10State(); }
  uint8_t M68State() const { return mState.M68State(); }
  machine::TCncParams* CncParams() const { return mState.CncParams(); }
  void SetCncParams(machine::TCncParams* params) { mState.SetCncParams(params); }
  // The read-outs' colours, which the settings dialog edits.
  view::TColor XValueColor() const { return mState.XValueColor(); }
  void SetXValueColor(view::TColor c) { mState.SetXValueColor(c); }
  view::TColor YValueColor() const { return mState.YValueColor(); }
  void SetYValueColor(view::TColor c) { mState.SetYValueColor(c); }
  view::TColor ZValueColor() const { return mState.ZValueColor(); }
  void SetZValueColor(view::TColor c) { mState.SetZValueColor(c); }
  view::TColor AValueColor() const { return mState.AValueColor(); }
  void SetAValueColor(view::TColor c) { mState.SetAValueColor(c); }
  view::TColor LblSpeedColor() const { return mState.LblSpeedColor(); }
  void SetLblSpeedColor(view::TColor c) { mState.SetLblSpeedColor(c); }
  view::TColor LblFeedColor() const { return mState.LblFeedColor(); }
  void SetLblFeedColor(view::TColor c) { mState.SetLblFeedColor(c); }
  view::TColor XValueBkColor() const { return mState.XValueBkColor(); }
  void SetXValueBkColor(view::TColor c) { mState.SetXValueBkColor(c); }
  view::TColor YValueBkColor() const { return mState.YValueBkColor(); }
  void SetYValueBkColor(view::TColor c) { mState.SetYValueBkColor(c); }
  view::TColor ZValueBkColor() const { return mState.ZValueBkColor(); }
  void SetZValueBkColor(view::TColor c) { mState.SetZValueBkColor(c); }
  view::TColor AValueBkColor() const { return mState.AValueBkColor(); }
  void SetAValueBkColor(view::TColor c) { mState.SetAValueBkColor(c); }
  view::TColor LblSpeedBkColor() const { return mState.LblSpeedBkColor(); }
  void SetLblSpeedBkColor(view::TColor c) { mState.SetLblSpeedBkColor(c); }
  view::TColor LblFeedBkColor() const { return mState.LblFeedBkColor(); }
  void SetLblFeedBkColor(view::TColor c) { mState.SetLblFeedBkColor(c); }
  // A derived panel can override this pair. An override that does not call the base version leaves
  // the state's own settings out of the file. The result is the state's, passed on unchanged.
  virtual int WriteIni(platform::IniFile& ini) { return mState.WriteIni(ini); }
  virtual int ReadIni(const platform::IniFile& ini) { return mState.ReadIni(ini); }

  // Click and change handlers; the main window's keys call some directly.
  void sbFeedChanged();
  void sbSpeedChanged();
  void btnConnectClick();
  void btnM03Click();
  void btnM04Click();
  void btnM08Click();
  void sbtnM10Click();
  // Distinct from sBtnR0Click below; the two names differ only in their prefix, so check which one
  // a connection means.
  void btnR0Click();
  void sBtnR0Click();
  void btnVacuumClick();
  void btnManualClick();
  void btnFreeClick();
  void BtnSetWxClick();
  void BtnSetWyClick();
  void BtnSetWzClick();
  void btnSetWwClick();
  void mXvalueClick();
  void mYvalueClick();
  void mZvalueClick();
  void mAValueClick();
  void btnProgramStartClick();
  void btnPauseClick();
  void BtnProgramStopClick();
  void btnRestartClick();
  void btnColdBootClick();
  void btnSimulationClick();
  void BtnToolPosClick();
  void lblToolClick();
  void btnFastFeedbackClick();
  void btnM68Click();
  void btnJogModeClick();
  // Unlike the other handlers this one is given the sender, which lets several buttons share it
  // and still be told apart.
  void btnG54Click(QObject* sender);
  void sbFeedMouseEnter();
  void sbFeedMouseLeave();

protected:
  // Qt calls this before the watched object gets the event, for every object that has this panel
  // installed as its filter. Returning true stops the event there, so an event that is merely
  // observed must yield false.
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void Build();
  QToolButton* MakeButton(TMcdControl control, QWidget* parent, int x, int y, bool speed);
  static void ShowFitted(QLabel& label, const QString& text, const QString& hint);
  static void ShowCaption(QToolButton& button, const QString& caption);
  QLabel* MakeLabel(TMcdControl control, QWidget* parent, int x, int y, int w, int h,
                    bool sunken = false);
  void Apply(TMcdControl control);
  void ButtonClicked(TMcdControl control);
  // The overload follows the event's type. TBtnSetG54Event fits neither, as its second argument is
  // a number and not a flag.
  void Raise(const TBtnEvent& event, TMcdControl control);
  void Raise(const TBtnWxEvent& event, TMcdControl control, bool setZero);

  // Held by value, so it is destroyed before the QWidget base deletes the child widgets. Nothing
  // that runs while those children go may use it.
  TMachineControlState mState;
  // Indexed by TMcdControl. The empty braces set every slot to null, so an unfilled one can be
  // recognised.
  std::array<QWidget*, McdControlCount> mControls{};
  // Uses the same index as mControls and starts out as null pixmaps.
  std::array<QPixmap, McdControlCount> mDesignPictures{};
  // The bars have pointers of their own, read by pbFeed and pbSpeed without a TMcdControl.
  QProgressBar* mPbFeed = nullptr;
  QProgressBar* mPbSpeed = nullptr;
};

}  // namespace nelvo::panels

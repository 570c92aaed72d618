/*
 * Draws a machine control panel from a state object and turns the user's input into callbacks for
 * the owner. Build creates the widgets and files them in mControls by TMcdControl; after that,
 * mState reports a changed control through OnChanged, and Apply copies its look onto the widget.
 * Input runs the other way: button clicks pass through ButtonClicked, clicks on read-outs through
 * eventFilter and slider moves through a lambda, and the handlers raise the owner's callbacks.
 * Change a look through mState, since the next Apply overwrites what was set on the widget itself.
 */
#include "panels/ui/MachineControlDisplay.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

#include "panels/ui/OverrideSlider.h"
#include "panels/ui/PanelPictures.h"
#include "panels/ui/controls/QtPixels.h"
#include "platform/Translate.h"

namespace nelvo::panels {

namespace {

using C = TMcdControl;

constexpr int Btn = 34;  // button pitch in the button grid

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Apply gives these labels the text and background colours held in the state; the other labels
// keep the palette they have.
bool IsReadOut(C c) {
  return c == C::mXvalue || c == C::mYvalue || c == C::mZvalue || c == C::mAValue ||
         c == C::lblFeed || c == C::lblSpeed;
}

// The image list each state-driven picture indexes; buttons not listed keep
// their design picture.
const char* PictureList(C c) {
  switch (c) {
    case C::btnM03:
    case C::btnM04:
    case C::btnM08:
    case C::btnM68:
    case C::btnConnect:
      return "imlMCD";
    case C::btnFastFeedback:
      return "ImageList2";
    case C::btnJogMode:
      return "ilJogMode";
    default:
      // Apply takes a null list as the sign to use the control's entry in mDesignPictures.
      return nullptr;
  }
}

}  // namespace

TMachineControlDisplay::TMachineControlDisplay(QWidget* parent) : QFrame(parent) {
  setObjectName("MachineControlDisplay");
  // Build comes first because Apply needs the widgets. The loop then brings the panel to the
  // state's starting look, as OnChanged reports later changes and not what the state already
  // holds.
  Build();
  mState.OnChanged = [this](TMcdControl c) { Apply(c); };
  for (int i = 0; i < McdControlCount; ++i) {
    Apply(static_cast<C>(i));
  }
}

TMachineControlDisplay::~TMachineControlDisplay() {
  // This runs while OnChanged is still set, so a change it reports can still be drawn. The
  // callback holds this panel's pointer and is cleared afterwards, so no later change of the state
  // can reach Apply during destruction.
  mState.SetFastFeedbackState(4);
  mState.OnChanged = nullptr;
}

// Gives null when the control is a widget of another class: Button(C::sbFeed) is null because that
// control is a scroll bar. Label and Slider work the same way.
QToolButton* TMachineControlDisplay::Button(TMcdControl control) const {
  return qobject_cast<QToolButton*>(Control(control));
}

QLabel* TMachineControlDisplay::Label(TMcdControl control) const {
  return qobject_cast<QLabel*>(Control(control));
}

QScrollBar* TMachineControlDisplay::Slider(TMcdControl control) const {
  return qobject_cast<QScrollBar*>(Control(control));
}

// With speed set the button can stay down, and Apply then sets its checked state from the look.
// The entry in mControls is what Apply draws on and what the callbacks later pass as sender.
QToolButton* TMachineControlDisplay::MakeButton(TMcdControl control, QWidget* parent, int x,
                                                int y, bool speed) {
  auto* b = new QToolButton(parent);
  b->setGeometry(x, y, Btn - 2, Btn - 2);
  b->setIconSize(QSize(24, 24));
  b->setCheckable(speed);
  b->setAutoRaise(false);
  mControls[static_cast<size_t>(control)] = b;
  connect(b, &QToolButton::clicked, this, [this, control] { ButtonClicked(control); });
  return b;
}

// A QLabel has no clicked signal, so a label that should react to the mouse also needs the panel's
// event filter, as lblTool and the four coordinate values get in Build.
QLabel* TMachineControlDisplay::MakeLabel(TMcdControl control, QWidget* parent, int x, int y,
                                          int w, int h, bool sunken) {
  auto* l = new QLabel(parent);
  l->setGeometry(x, y, w, h);
  if (sunken) {
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setAlignment(Qt::AlignCenter);
  }
  mControls[static_cast<size_t>(control)] = l;
  return l;
}

void TMachineControlDisplay::Build() {
  setFrameStyle(QFrame::NoFrame);
  setMinimumSize(330, 560);
  auto* panel2 = new QFrame(this);
  panel2->setObjectName("Panel2");
  panel2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  panel2->setGeometry(0, 0, 330, 262);

  MakeLabel(C::lblToolInfo, panel2, 8, 8, 40, 18);
  MakeLabel(C::lblTool, panel2, 50, 6, 100, 20, true)->installEventFilter(this);
  MakeLabel(C::sttState, panel2, 8, 32, 40, 18);
  MakeLabel(C::stMode, panel2, 50, 30, 100, 20, true);
  MakeLabel(C::sttMode, panel2, 8, 56, 40, 18);
  MakeLabel(C::lblMode, panel2, 50, 54, 100, 20, true);
  MakeLabel(C::lblFeedLcd, panel2, 160, 8, 44, 18);
  MakeLabel(C::lblFeed, panel2, 206, 6, 64, 20, true);
  MakeLabel(C::lblFeedLcdUnit, panel2, 274, 8, 52, 18);
  MakeLabel(C::lblSpeedLcd, panel2, 160, 32, 44, 18);
  MakeLabel(C::lblSpeed, panel2, 206, 30, 64, 20, true);
  MakeLabel(C::lblSpeedLcdUnit, panel2, 274, 32, 52, 18);

  auto* coords = new QGroupBox(panel2);
  coords->setObjectName("GroupBoxControlCoords");
  coords->setGeometry(4, 80, 222, 176);
  const C values[] = {C::mXvalue, C::mYvalue, C::mZvalue, C::mAValue};
  const C names[] = {C::lblXValue, C::lblYValue, C::lblZValue, C::lblWValue};
  const C units[] = {C::lblXUnit, C::lblYUnit, C::lblZUnit, C::lblWUnit};
  for (int i = 0; i < 4; ++i) {
    // The rows are 40 pixels apart, so y is 12, 52, 92 and 132, and the last value, 32 high, ends
    // at 164 in a box 176 high.
    const int y = 12 + i * 40;
    MakeLabel(names[i], coords, 8, y + 6, 16, 20);
    QLabel* value = MakeLabel(values[i], coords, 26, y, 150, 32);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont font = value->font();
    font.setPixelSize(20);
    font.setBold(true);
    value->setFont(font);
    value->installEventFilter(this);
    MakeLabel(units[i], coords, 182, y + 6, 30, 20);
  }

  auto* cursor = new QGroupBox(panel2);
  cursor->setObjectName("GroupBoxControlCursor");
  cursor->setGeometry(230, 80, 96, 176);
  const C sliders[] = {C::sbFeed, C::sbSpeed};
  const C captions[] = {C::lblFeedSB, C::lblSpeedSB};
  const C percents[] = {C::lblFeedSBUnit, C::lblSpeedSBUnit};
  for (int i = 0; i < 2; ++i) {
    // The feed column starts at 6 and the speed column at 52; with labels 42 wide the second one
    // ends at 94 of the box's 96 pixels.
    const int x = 6 + i * 46;
    MakeLabel(captions[i], cursor, x, 6, 42, 18);
    const TOverrideSlider made = MakeOverrideSlider(cursor, x, 26, 124, i == 0 ? 2000 : 20000);
    QScrollBar* sb = made.slider;
    mControls[static_cast<size_t>(sliders[i])] = sb;
    // A copy for the lambda to capture, since the loop's i and the sliders array are gone by the
    // time the slider moves.
    const C slider = sliders[i];
    connect(sb, &QScrollBar::valueChanged, this, [this, slider](int value) {
      // The position is stored before the callback runs, so an owner that reads the state there
      // finds the new value. A position set through mState also comes by here, because Apply moves
      // the slider, so it raises the feed or speed callback just as a drag does.
      mState.SetSliderPosition(slider, value);
      slider == C::sbFeed ? sbFeedChanged() : sbSpeedChanged();
    });
    (i == 0 ? mPbFeed : mPbSpeed) = made.bar;
    MakeLabel(percents[i], cursor, x, 152, 42, 18);
  }

  auto* gbMain = new QGroupBox(this);
  gbMain->setObjectName("gbMain");
  gbMain->setGeometry(0, 266, 330, 152);
  // C::Count ends a row early: the first three rows hold seven buttons and the last holds four. A
  // new button goes before the first C::Count of its row.
  const C rows[4][8] = {
      {C::btnConnect, C::btnColdBoot, C::btnSimulation, C::btnFastFeedback, C::btnR0, C::btnM0,
       C::btnManCon, C::Count},
      {C::btnM03, C::btnM04, C::btnM08, C::sbtnM10, C::btnM68, C::BtnToolPos, C::btnJogMode,
       C::Count},
      {C::BtnProgramStart, C::btnPause, C::BtnProgramStop, C::btnRestart, C::btnJog0, C::btnJog1,
       C::btnJog2, C::Count},
      {C::BtnSetWx, C::BtnSetWy, C::BtnSetWz, C::btnSetWw, C::Count, C::Count, C::Count,
       C::Count}};
  for (int r = 0; r < 4; ++r) {
    for (int k = 0; k < 8 && rows[r][k] != C::Count; ++k) {
      const C c = rows[r][k];
      // Columns are 42 pixels apart and rows 34, so btnRestart in row 2, column 3 lands at x 134,
      // y 76. In this grid btnR0 and sbtnM10 are the two checkable buttons.
      MakeButton(c, gbMain, 8 + k * (Btn + 8), 8 + r * Btn, c == C::btnR0 || c == C::sbtnM10);
    }
  }
  auto* button7 = new QPushButton(gbMain);
  // Fills the free space after the four buttons of the last row, from x 176 at y 110, with a width
  // of 118. It is a QPushButton, so Apply gives it its text in a branch of its own.
  button7->setGeometry(8 + 4 * (Btn + 8), 8 + 3 * Btn, 3 * Btn + 16, Btn - 2);
  mControls[static_cast<size_t>(C::Button7)] = button7;

  auto* gbG54 = new QGroupBox(this);
  gbG54->setObjectName("gbG54");
  gbG54->setGeometry(0, 422, 330, 138);
  // The loop below reads one name for each work offset, so this list must not be shorter than
  // WorkOffsetCount.
  const char* offsetNames[] = {"G54", "G55", "G56", "G57", "G58", "G59", "G59.1", "G59.2", "G59.3"};
  for (int i = 0; i < TMachineControlState::WorkOffsetCount; ++i) {
    QToolButton* b = MakeButton(TMachineControlState::WorkOffsetButton(i), gbG54,
                                8 + (i % 5) * 64, 8 + (i / 5) * 64, true);
    // MakeButton has made the button 32 pixels square, so the size is set again to leave room for
    // the name under the picture. Five buttons fit in a row: G59.1 has i = 6, which gives column 1
    // of row 1, at 72, 72.
    b->setGeometry(8 + (i % 5) * 64, 8 + (i / 5) * 64, 58, 58);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setText(offsetNames[i]);
    mDesignPictures[static_cast<size_t>(TMachineControlState::WorkOffsetButton(i))] =
        ImageListFrame("imlG54", i);
  }

  // Design pictures of the buttons whose picture no setter changes.
  const std::pair<C, int> machinePictures[] = {{C::BtnProgramStart, 2}, {C::btnPause, 3},
                                               {C::BtnProgramStop, 6}, {C::btnRestart, 7},
                                               {C::BtnToolPos, 10},     {C::btnSimulation, 11}};
  // These loops fill mDesignPictures and leave the buttons alone; the icons appear when the
  // constructor calls Apply for the controls after Build.
  for (const auto& [c, index] : machinePictures) {
    mDesignPictures[static_cast<size_t>(c)] = ImageListFrame("imlMCD", index);
  }
  const std::pair<C, const char*> textPictures[] = {
      {C::BtnSetWx, "Wx"}, {C::BtnSetWy, "Wy"},   {C::BtnSetWz, "Wz"},   {C::btnSetWw, "Wa"},
      {C::btnR0, "R0"},    {C::sbtnM10, "M10"},   {C::btnM0, "M0"},      {C::btnManCon, "MC"},
      {C::btnJog0, "J0"},  {C::btnJog1, "J1"},    {C::btnJog2, "J2"},    {C::btnColdBoot, "RST"}};
  for (const auto& [c, text] : textPictures) {
    mDesignPictures[static_cast<size_t>(c)] = TextPicture(text);
  }
}

// Copies the look of one control from the state to its widget, with a branch for each class of
// widget. A control without a widget is skipped, which lets the constructor go through the whole
// enum.
void TMachineControlDisplay::Apply(TMcdControl control) {
  QWidget* w = Control(control);
  if (w == nullptr) {
    return;
  }
  const TMcdControlLook& look = mState.Look(control);
  w->setEnabled(look.enabled);
  w->setToolTip(Q(look.hint));
  w->setProperty("groupIndex", look.group);
  if (auto* b = qobject_cast<QToolButton*>(w)) {
    const char* list = PictureList(control);
    const QPixmap picture = list != nullptr ? ImageListFrame(list, look.picture)
                                            : mDesignPictures[static_cast<size_t>(control)];
    b->setIcon(QIcon(picture));
    // The pause button alone takes its caption from the state; the work offset buttons keep the
    // names they got in Build.
    if (control == C::btnPause) {
      ShowCaption(*b, Q(look.text));
    }
    if (b->isCheckable()) {
      // setChecked does not emit clicked, so drawing the state here cannot come back as a click in
      // ButtonClicked.
      b->setChecked(look.down);
    }
  } else if (auto* l = qobject_cast<QLabel*>(w)) {
    if (control == C::lblTool) {
      // Passes the hint along because ShowFitted may put the full text in its place, and must
      // restore the state's hint once the text fits again.
      ShowFitted(*l, Q(look.text), Q(look.hint));
    } else {
      l->setText(Q(look.text));
    }
    if (IsReadOut(control)) {
      QPalette p = l->palette();
      // All three groups get the same colours, so a read-out looks the same when the window loses
      // the focus or the label is disabled.
      for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::WindowText, ToQColor(look.textColor));
        p.setColor(group, QPalette::Window, ToQColor(look.bkColor));
      }
      l->setPalette(p);
      // Without this the label would not paint its Window colour, and bkColor would not show.
      l->setAutoFillBackground(true);
    }
  } else if (auto* sb = qobject_cast<QScrollBar*>(w)) {
    sb->setValue(look.position);  // emits valueChanged only on a real change
  } else if (auto* pb = qobject_cast<QPushButton*>(w)) {
    pb->setText(Q(look.text));
  }
}

// A button with a caption shows it under a smaller picture, in a font that
// fits the button; without one the picture fills the button again.
void TMachineControlDisplay::ShowCaption(QToolButton& button, const QString& caption) {
  button.setText(caption);
  if (caption.isEmpty()) {
    // The small caption font may stay set, because a button in this style draws no text.
    button.setToolButtonStyle(Qt::ToolButtonIconOnly);
    button.setIconSize(QSize(24, 24));
    return;
  }
  QFont font = button.font();
  font.setPixelSize(9);
  button.setFont(font);
  button.setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  button.setIconSize(QSize(14, 14));
}

// A caption too wide for its label shows its start, elided at the end and
// aligned left, and the whole caption as its hint.
void TMachineControlDisplay::ShowFitted(QLabel& label, const QString& text, const QString& hint) {
  const QFontMetrics metrics = label.fontMetrics();
  // The contents rectangle already leaves out the frame. For lblTool, 100 wide with a one-pixel
  // frame and no margin, the room is 98: a text 98 wide is centred whole, one of 99 is elided.
  const int room = label.contentsRect().width() - 2 * label.margin();
  if (metrics.horizontalAdvance(text) <= room) {
    label.setText(text);
    label.setAlignment(Qt::AlignCenter);
    label.setToolTip(hint);
    return;
  }
  label.setText(metrics.elidedText(text, Qt::ElideRight, room));
  label.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  label.setToolTip(text);
}

void TMachineControlDisplay::ButtonClicked(TMcdControl control) {
  // Speed buttons show what the state says, not what the toolkit's click
  // toggled; the main window's answer to the event moves the state.
  Apply(control);
  switch (control) {
    case C::btnConnect: return btnConnectClick();
    case C::btnM03: return btnM03Click();
    case C::btnM04: return btnM04Click();
    case C::btnM08: return btnM08Click();
    case C::sbtnM10: return sbtnM10Click();
    case C::btnR0: return btnR0Click();
    case C::BtnSetWx: return BtnSetWxClick();
    case C::BtnSetWy: return BtnSetWyClick();
    case C::BtnSetWz: return BtnSetWzClick();
    case C::btnSetWw: return btnSetWwClick();
    case C::btnColdBoot: return btnColdBootClick();
    case C::btnM68: return btnM68Click();
    case C::BtnProgramStart: return btnProgramStartClick();
    case C::btnPause: return btnPauseClick();
    case C::BtnProgramStop: return BtnProgramStopClick();
    case C::btnRestart: return btnRestartClick();
    case C::btnSimulation: return btnSimulationClick();
    case C::BtnToolPos: return BtnToolPosClick();
    case C::btnFastFeedback: return btnFastFeedbackClick();
    case C::btnJogMode: return btnJogModeClick();
    default:
      break;
  }
  // Reached by buttons that have no case above. A number of 0 or more marks a work offset button,
  // and its click goes no further while WorkOffsetsBound() is false.
  if (TMachineControlState::WorkOffsetNumber(control) >= 0 && mState.WorkOffsetsBound()) {
    btnG54Click(Control(control));
  }
}

// Makes labels clickable. A click counts when the left button is released inside the label, so the
// user can call it off by moving away first. The event still goes on to the label afterwards.
bool TMachineControlDisplay::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    auto* w = qobject_cast<QWidget*>(watched);
    // A filter sees the event before the widget can refuse it for being disabled, so isEnabled()
    // has to be asked here. The position is relative to the label, as rect() is.
    if (w != nullptr && w->isEnabled() && w->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
      if (w == Control(C::mXvalue)) mXvalueClick();
      if (w == Control(C::mYvalue)) mYvalueClick();
      if (w == Control(C::mZvalue)) mZvalueClick();
      if (w == Control(C::mAValue)) mAValueClick();
      if (w == Control(C::lblTool)) lblToolClick();
    }
  }
  return QFrame::eventFilter(watched, event);
}

// An unset callback makes the click do nothing more. The sender is the control's own widget, so an
// owner can use one handler for several controls and compare senders.
void TMachineControlDisplay::Raise(const TBtnEvent& event, TMcdControl control) {
  if (event) {
    event(Control(control));
  }
}

// Two controls share each of these callbacks, and setZero tells them apart: the button BtnSetWx
// passes false, while a click on the X value passes true.
void TMachineControlDisplay::Raise(const TBtnWxEvent& event, TMcdControl control, bool setZero) {
  if (event) {
    event(Control(control), setZero);
  }
}

void TMachineControlDisplay::sbFeedChanged() { Raise(onFeedChanged, C::sbFeed); }
void TMachineControlDisplay::sbSpeedChanged() { Raise(onSpeedChanged, C::sbSpeed); }
void TMachineControlDisplay::btnConnectClick() { Raise(onBtnConnect, C::btnConnect); }
void TMachineControlDisplay::btnM03Click() { Raise(onBtnM03, C::btnM03); }
void TMachineControlDisplay::btnM04Click() { Raise(onBtnM04, C::btnM04); }
void TMachineControlDisplay::btnM08Click() { Raise(onBtnM08, C::btnM08); }
void TMachineControlDisplay::sbtnM10Click() { Raise(onBtnM10, C::sbtnM10); }
void TMachineControlDisplay::btnR0Click() { Raise(onBtnR0, C::btnR0); }
// Raises the same callback with the same sender as btnR0Click, so the owner sees no difference
// between the two.
void TMachineControlDisplay::sBtnR0Click() { Raise(onBtnR0, C::btnR0); }
// These three stand for no control of the panel, so the panel is the sender.
void TMachineControlDisplay::btnVacuumClick() {
  if (onBtnVacuum) onBtnVacuum(this);
}
void TMachineControlDisplay::btnManualClick() {
  if (onBtnManual) onBtnManual(this);
}
// The callback raised here is onBtnAutomatic, so that is the one an owner must set to hear of this
// click.
void TMachineControlDisplay::btnFreeClick() {
  if (onBtnAutomatic) onBtnAutomatic(this);
}
void TMachineControlDisplay::BtnSetWxClick() { Raise(onBtnSetWx, C::BtnSetWx, false); }
void TMachineControlDisplay::BtnSetWyClick() { Raise(onBtnSetWy, C::BtnSetWy, false); }
void TMachineControlDisplay::BtnSetWzClick() { Raise(onBtnSetWz, C::BtnSetWz, false); }
void TMachineControlDisplay::btnSetWwClick() { Raise(onBtnSetWw, C::btnSetWw, false); }
void TMachineControlDisplay::mXvalueClick() { Raise(onBtnSetWx, C::mXvalue, true); }
void TMachineControlDisplay::mYvalueClick() { Raise(onBtnSetWy, C::mYvalue, true); }
void TMachineControlDisplay::mZvalueClick() { Raise(onBtnSetWz, C::mZvalue, true); }
void TMachineControlDisplay::mAValueClick() { Raise(onBtnSetWw, C::mAValue, true); }
void TMachineControlDisplay::btnProgramStartClick() {
  Raise(onBtnProgramStart, C::BtnProgramStart);
}
void TMachineControlDisplay::btnPauseClick() { Raise(onBtnProgramPause, C::btnPause); }
void TMachineControlDisplay::BtnProgramStopClick() { Raise(onBtnProgramStop, C::BtnProgramStop); }
void TMachineControlDisplay::btnRestartClick() { Raise(onBtnRestart, C::btnRestart); }
void TMachineControlDisplay::btnColdBootClick() { Raise(onBtnColdBoot, C::btnColdBoot); }
void TMachineControlDisplay::btnSimulationClick() { Raise(onBtnSimulation, C::btnSimulation); }
void TMachineControlDisplay::BtnToolPosClick() { Raise(onBtnTool, C::BtnToolPos); }
// A click on the tool label raises onMnuTool, while the button BtnToolPos raises onBtnTool, so an
// owner can answer the two differently.
void TMachineControlDisplay::lblToolClick() { Raise(onMnuTool, C::lblTool); }
void TMachineControlDisplay::btnFastFeedbackClick() {
  Raise(onBtnFastFeedBack, C::btnFastFeedback);
}
void TMachineControlDisplay::btnM68Click() { Raise(OnBtnM68, C::btnM68); }
void TMachineControlDisplay::btnJogModeClick() { Raise(OnJogModeChanged, C::btnJogMode); }

// Selects a work offset, in manual mode alone. In another mode the click changes nothing, and
// ButtonClicked has already put the button back to what the state says.
void TMachineControlDisplay::btnG54Click(QObject* sender) {
  if (mState.OpMode() != TOperationMode::OpMANUAL) {
    return;
  }
  int number = -1;
  for (int i = 0; i < TMachineControlState::WorkOffsetCount; ++i) {
    // The offset is found by comparing pointers, so the sender must be the widget kept in
    // mControls; with any other sender the number stays -1 and the call ends below.
    if (sender == Control(TMachineControlState::WorkOffsetButton(i))) {
      number = i;
    }
  }
  if (number < 0 || !OnBtnG54) {
    return;
  }
  // The owner is told first, while the state still holds the old offset, and the state follows
  // whatever the owner did. A click on G56 passes 2 and then makes 2 the active workpiece. Without
  // a callback the active workpiece does not change either.
  OnBtnG54(sender, number);
  mState.SetActiveWorkpiece(number);
}

// From here on the panel receives all mouse events, even those over other widgets, until
// sbFeedMouseLeave releases them, so the two calls belong in pairs.
void TMachineControlDisplay::sbFeedMouseEnter() { grabMouse(); }
void TMachineControlDisplay::sbFeedMouseLeave() { releaseMouse(); }

}  // namespace nelvo::panels

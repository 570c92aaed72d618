/*
 * Builds a machine control panel at fixed pixel positions and keeps its widgets in step with
 * mState. The build step files each widget that has a TAmcdControl in mControls, and later steps
 * find it there by that value. Changes flow outward from the state: OnChanged calls Apply, which
 * copies the control's look to its widget. Input flows the other way: slider moves, the wired
 * clicks and a click on the tool label end in Raise, which calls the matching event if one is set.
 * The widgets must exist before the first Apply, so the constructor builds first.
 */
#include "panels/ui/AdvancedMachineControlDisplay.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

#include "panels/ui/OverrideSlider.h"
#include "panels/ui/PanelPictures.h"
#include "panels/ui/controls/QtPixels.h"
#include "panels/ui/controls/EButton.h"
#include "panels/ui/controls/JetControl.h"

namespace nelvo::panels {

namespace {

using A = TAmcdControl;

constexpr int JetWidth = 72;
constexpr int JetHeight = 26;

// A rounded face in one colour, the corners transparent so clicks there
// fall through as the bitmap controls want.
QImage Face(QColor colour) {
  QImage face(JetWidth, JetHeight, QImage::Format_ARGB32);
  // A new QImage holds undefined pixels, so it is cleared before the face is drawn.
  face.fill(Qt::transparent);
  QPainter p(&face);
  // Without smoothing there are no half-transparent edge pixels: each pixel either belongs to the
  // face or is fully transparent.
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(colour.darker(160));
  p.setBrush(colour);
  // The outline runs along the rectangle's far edges, one pixel past its size. The size less 1
  // therefore puts the last line on column 71 of 72 and row 25 of 26, still inside the image.
  p.drawRoundedRect(QRect(0, 0, JetWidth - 1, JetHeight - 1), 6, 6);
  return face;
}

// Picks out the labels that show live values. Apply gives these their own text and background
// colours; the other labels keep the normal palette.
bool IsReadOut(A c) {
  return c == A::mXvalue || c == A::mYvalue || c == A::mZvalue || c == A::mAValue ||
         c == A::lblFeed || c == A::lblSpeed;
}

}  // namespace

TAdvancedMachineControlDisplay::TAdvancedMachineControlDisplay(QWidget* parent) : QFrame(parent) {
  setObjectName("AdvancedMachineControlDisplay");
  Build();
  // The hook is set only after Build, when there are widgets to update. The loop below then shows
  // the starting looks once, since changes are reported only from here on.
  mState.OnChanged = [this](TAmcdControl c) { Apply(c); };
  for (int i = 0; i < AmcdControlCount; ++i) {
    Apply(static_cast<A>(i));
  }
}

TAdvancedMachineControlDisplay::~TAdvancedMachineControlDisplay() {
  // This runs while the hook is still set. Changes it reports can still be shown, because the
  // child widgets live until the base class destructor deletes them. The hook captures this, so it
  // is dropped straight afterwards.
  mState.SetFastFeedbackState(4);
  mState.OnChanged = nullptr;
}

// Gives null when the control has no widget or its widget is not a QLabel, so callers that pass a
// variable control must check the result.
QLabel* TAdvancedMachineControlDisplay::Label(TAmcdControl control) const {
  return qobject_cast<QLabel*>(Control(control));
}

QScrollBar* TAdvancedMachineControlDisplay::Slider(TAmcdControl control) const {
  return qobject_cast<QScrollBar*>(Control(control));
}

// Makes one bitmap control of type W, with its four faces derived from a single colour: darker
// when pressed, lighter under the mouse, and the same grey for every disabled control. The
// template is defined here rather than in the header, so it can be instantiated only from this
// source file.
template <typename W>
W* TAdvancedMachineControlDisplay::Jet(TAmcdControl control, QWidget* parent, int x, int y,
                                       const char* caption, QColor colour) {
  auto* w = new W(parent);
  w->SetBitmap(TJetRole::Base, Face(colour));
  w->SetBitmap(TJetRole::Down, Face(colour.darker(130)));
  w->SetBitmap(TJetRole::Over, Face(colour.lighter(115)));
  w->SetBitmap(TJetRole::Disabled, Face(QColor(0xC8, 0xC8, 0xC8)));
  w->SetBounds(x, y, 0, 0);
  w->SetCaption(caption);
  // A::Count means "no slot": the widget is shown but not filed in mControls, so Apply never
  // touches it.
  if (control != A::Count) {
    mControls[static_cast<size_t>(control)] = w;
  }
  return w;
}

void TAdvancedMachineControlDisplay::PlaceJets(std::span<const TJetSpec> specs, QWidget* parent,
                                               QColor colour) {
  // Five to a row.
  for (size_t k = 0; k < specs.size(); ++k) {
    // The remainder gives the column and the quotient the row. For k = 7 that is column 2, row 1,
    // so x = 6 + 2 * 82 = 170 and y = 8 + 1 * 32 = 40.
    const int x = 6 + static_cast<int>(k % 5) * (JetWidth + 10);
    const int y = 8 + static_cast<int>(k / 5) * (JetHeight + 6);
    if (specs[k].check) {
      Jet<TJetCheckbox>(specs[k].control, parent, x, y, specs[k].caption, colour);
    } else {
      Jet<TJetButton>(specs[k].control, parent, x, y, specs[k].caption, colour);
    }
  }
}

void TAdvancedMachineControlDisplay::Build() {
  setMinimumSize(420, 502);
  auto* panel2 = new QFrame(this);
  panel2->setObjectName("Panel2");
  panel2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  panel2->setGeometry(0, 0, 420, 232);
  BuildReadOuts(panel2);
  BuildButtons();
}

void TAdvancedMachineControlDisplay::BuildReadOuts(QWidget* panel2) {
  // Creates a label and files it under its control. No text is set here; Apply fills it in from
  // the state, so a label that is not filed would stay blank.
  auto label = [this](A c, QWidget* parent, int x, int y, int w, int h, bool sunken = false) {
    auto* l = new QLabel(parent);
    l->setGeometry(x, y, w, h);
    if (sunken) {
      l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
      l->setAlignment(Qt::AlignCenter);
    }
    mControls[static_cast<size_t>(c)] = l;
    return l;
  };
  label(A::lblToolInfo, panel2, 8, 8, 40, 18);
  // A QLabel has no clicked signal, so eventFilter watches this one's mouse events and turns a
  // left release into lblToolClick.
  label(A::lblTool, panel2, 50, 6, 90, 20, true)->installEventFilter(this);
  label(A::sttState, panel2, 8, 32, 40, 18);
  label(A::stMode, panel2, 50, 30, 90, 20, true);
  label(A::sttMode, panel2, 8, 56, 40, 18);
  label(A::lblMode, panel2, 50, 54, 90, 20, true);
  label(A::lblFeedLcd, panel2, 150, 8, 44, 18);
  label(A::lblFeed, panel2, 196, 6, 64, 20, true);
  label(A::lblFeedLcdUnit, panel2, 264, 8, 64, 18);
  label(A::lblSpeedLcd, panel2, 150, 32, 44, 18);
  label(A::lblSpeed, panel2, 196, 30, 64, 20, true);
  label(A::lblSpeedLcdUnit, panel2, 264, 32, 64, 18);

  auto* coords = new QGroupBox(panel2);
  coords->setObjectName("GroupBoxControlCoords");
  coords->setGeometry(4, 80, 300, 146);
  // The three arrays run in parallel: index i must mean the same axis in each, or a value would
  // stand beside the wrong name or unit.
  const A values[] = {A::mXvalue, A::mYvalue, A::mZvalue, A::mAValue};
  const A axes[] = {A::lblXValue, A::lblYValue, A::lblZValue, A::lblAValue};
  const A units[] = {A::lblXUnit, A::lblYUnit, A::lblZUnit, A::Label3};
  for (int i = 0; i < 4; ++i) {
    const int y = 8 + i * 34;
    // All four boxes start with the caption "X". Apply replaces it with the state's text when that
    // is not empty.
    auto* axis = Jet<TJetCheckbox>(axes[i], coords, 6, y + 2, "X", QColor(0xB4, 0xC8, 0xE6));
    axis->SetBounds(6, y + 2, 0, 0);
    QLabel* value = label(values[i], coords, 84, y, 160, 30);
    // Replaces the centring that the sunken style sets, so the digits stay lined up at the right
    // edge as the value changes.
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value->setContentsMargins(0, 0, 4, 0);
    QFont font = value->font();
    font.setPixelSize(20);
    font.setBold(true);
    value->setFont(font);
    label(units[i], coords, 250, y + 6, 30, 18);
  }

  auto* cursor = new QGroupBox(panel2);
  cursor->setObjectName("GroupBoxControlCursor");
  cursor->setGeometry(310, 80, 106, 146);
  const A sliders[] = {A::sbFeed, A::sbSpeed};
  const A captions[] = {A::lblFeedSB, A::lblSpeedSB};
  const A percents[] = {A::lblFeedSBUnit, A::lblSpeedSBUnit};
  for (int i = 0; i < 2; ++i) {
    const int x = 6 + i * 50;
    label(captions[i], cursor, x, 4, 46, 18);
    QScrollBar* sb = MakeOverrideSlider(cursor, x, 24, 96, 100).slider;
    mControls[static_cast<size_t>(sliders[i])] = sb;
    // The lambda runs long after this loop has ended, so it captures a copy of the control and not
    // the local array.
    const A slider = sliders[i];
    connect(sb, &QScrollBar::valueChanged, this, [this, slider](int value) {
      // The state takes the new position before the event is raised, so a handler that reads the
      // state sees the value just set.
      mState.SetSliderPosition(slider, value);
      slider == A::sbFeed ? sbFeedChanged() : sbSpeedChanged();
    });
    label(percents[i], cursor, x, 122, 46, 18);
  }
}

void TAdvancedMachineControlDisplay::BuildButtons() {
  const QColor machine(0x9C, 0xD2, 0x9C);
  const QColor program(0xE6, 0xC8, 0x8C);
  auto* buttons = new QGroupBox(this);
  buttons->setObjectName("GroupBoxButtons");
  buttons->setGeometry(0, 236, 420, 130);
  // The order here is the order on the panel. Fifteen entries fill exactly three rows of five, and
  // the tool buttons below rely on that for their position.
  const TJetSpec machineJets[] = {
      {A::btnManual, "Manual", true},   {A::btnConnect, "Connect", true},
      {A::btnLockTool, "Lock tool", true}, {A::btnM03, "M03", true},
      {A::btnM08, "M08", true},         {A::btnVacuum, "Vacuum", true},
      {A::btnJog0_01, "0.01", true},    {A::btnJog0_1, "0.1", true},
      {A::btnJog1, "1", true},          {A::btnSetWa, "Set Wa", true},
      {A::btnSetWx, "Set Wx", false},   {A::btnSetWy, "Set Wy", false},
      {A::btnSetWz, "Set Wz", false},   {A::btnProgramStop, "Stop", false},
      {A::btnColdBoot, "Reset", false}};
  PlaceJets(machineJets, buttons, machine);
  const std::pair<A, const char*> bitmapButtons[] = {
      {A::btnSimulation, "Sim"}, {A::btnM0, "M0"}, {A::btnLockUnlockTool, "M68"}};
  for (int i = 0; i < 3; ++i) {
    auto* b = new QToolButton(buttons);
    // Three jet rows come first, so y = 8 + 3 * 32 = 104. With a height of 26 the buttons end at
    // 130, the full height of the box; a fourth jet row would cover them.
    b->setGeometry(6 + i * 40, 8 + 3 * (JetHeight + 6), 34, 26);
    b->setIcon(QIcon(TextPicture(bitmapButtons[i].second)));
    b->setIconSize(QSize(24, 24));
    mControls[static_cast<size_t>(bitmapButtons[i].first)] = b;
  }

  auto* group1 = new QGroupBox(this);
  group1->setObjectName("GroupBox1");
  group1->setGeometry(0, 370, 420, 72);
  const TJetSpec programJets[] = {
      {A::btnAuto, "Auto", true},          {A::btnFastFeedback, "Animate", true},
      {A::btnSimulate, "Simulate", true},  {A::btnProgramStart, "Start", false},
      {A::btnPause, "Pause", false},       {A::btnRestart, "Restart", false},
      {A::btnR0, "R0", false},             {A::btnToolPos, "Tool", false}};
  PlaceJets(programJets, group1, program);
  // Design leftovers: they show but do nothing.
  Jet<TJetButton>(A::Count, this, 6, 446, "JetButton1", QColor(0xC8, 0xC8, 0xE6));
  auto* eButton = new TEButton(this);
  eButton->setObjectName("EButton1");
  eButton->setGeometry(88, 446, 90, 22);
  eButton->Set(&TEButtonCore::Caption, std::string("EButton1"));
  eButton->Set(&TEButtonCore::OnFocusedColor, view::clAqua);
  eButton->Set(&TEButtonCore::OnDefaultColor, view::clBlack);
  // x runs on through both loops: two steps of 68 lead to 142 and six of 32 to 334, which leaves
  // the edit 414 - 334 = 80 pixels.
  int x = 6;
  for (const char* name : {"Button1", "Button2"}) {
    auto* b = new QPushButton(name, this);
    b->setObjectName(name);
    b->setGeometry(x, 474, 64, 24);
    x += 68;
  }
  for (int i = 1; i <= 6; ++i) {
    auto* b = new QPushButton(QString::number(i), this);
    b->setObjectName(QString("BitBtn%1").arg(i));
    b->setGeometry(x, 474, 28, 24);
    if (i <= 4) {
      b->setToolTip("manual mode");
    }
    x += 32;
  }
  auto* maskEdit = new QLineEdit(this);
  maskEdit->setObjectName("MaskEdit1");
  maskEdit->setGeometry(x, 474, 414 - x, 24);

  // Only these are wired, as the panel was designed.
  auto wire = [this](A control, void (TAdvancedMachineControlDisplay::*handler)()) {
    // The widget's real type decides which clicked signal is connected. A control that is neither
    // a jet control nor a tool button is passed over silently.
    QWidget* w = Control(control);
    if (auto* jet = qobject_cast<TJetControl*>(w)) {
      connect(jet, &TJetControl::clicked, this, handler);
    } else if (auto* button = qobject_cast<QToolButton*>(w)) {
      connect(button, &QToolButton::clicked, this, handler);
    }
  };
  wire(A::btnM03, &TAdvancedMachineControlDisplay::btnM03Click);
  wire(A::btnSetWz, &TAdvancedMachineControlDisplay::BtnSetWzClick);
  wire(A::btnSetWa, &TAdvancedMachineControlDisplay::btnSetWaClick);
  wire(A::btnSimulation, &TAdvancedMachineControlDisplay::btnSimulationClick);
  wire(A::btnLockUnlockTool, &TAdvancedMachineControlDisplay::btnLockUnlockToolClick);
  wire(A::btnR0, &TAdvancedMachineControlDisplay::btnR0Click);
}

void TAdvancedMachineControlDisplay::Apply(TAmcdControl control) {
  QWidget* w = Control(control);
  // The constructor goes through every control value, so one without a widget must be skipped
  // here.
  if (w == nullptr) {
    return;
  }
  const TControlLook& look = mState.Look(control);
  if (auto* jet = qobject_cast<TJetControl*>(w)) {
    jet->SetEnabled(look.enabled);
  }
  w->setEnabled(look.enabled);
  w->setToolTip(QString::fromStdString(look.hint));
  if (auto* l = qobject_cast<QLabel*>(w)) {
    l->setText(QString::fromStdString(look.text));
    if (IsReadOut(control)) {
      QPalette p = l->palette();
      // All three colour groups are set, so the read-outs keep their colours when the window loses
      // focus or the label is disabled.
      for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::WindowText, ToQColor(look.textColor));
        // Feed and speed stand on white, the four coordinates on black.
        p.setColor(group, QPalette::Window,
                   control == A::lblFeed || control == A::lblSpeed ? Qt::white : Qt::black);
      }
      l->setPalette(p);
      // Lime and green read badly on the face colour, blue badly on black.
      l->setAutoFillBackground(true);
    }
  } else if (auto* sb = qobject_cast<QScrollBar*>(w)) {
    // When the value differs, setValue emits valueChanged, so a position set by the program also
    // goes through the slider's handler and raises its event. The round trip ends there, because
    // setting the same value again emits nothing.
    sb->setValue(look.position);
  } else if (auto* jet = qobject_cast<TJetControl*>(w); jet != nullptr && !look.text.empty()) {
    // Reached only with a non-empty text; otherwise the caption given at build time stays.
    jet->SetCaption(QString::fromStdString(look.text));
  }
}

bool TAdvancedMachineControlDisplay::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Control(A::lblTool) && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    lblToolClick();
  }
  // The click is only observed, not swallowed: the base class decides the result, so the label
  // still gets its event.
  return QFrame::eventFilter(watched, event);
}

// Events may be left unset, and calling an empty std::function throws, hence the check. The sender
// is the control's widget, or null when none is filed.
void TAdvancedMachineControlDisplay::Raise(const TEvent& event, TAmcdControl control) {
  if (event) {
    event(Control(control));
  }
}

}  // namespace nelvo::panels

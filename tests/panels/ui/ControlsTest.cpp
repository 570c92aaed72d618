/*
 * Drives the hand-made controls as real widgets: number edits, LED and LED button, knob, shaped
 * button and bitmap buttons. One application serves the whole suite, while each test gets a fresh
 * window that owns the controls made in it. Tests set up the controls, call Show, send mouse or
 * key events and then compare state, callback records, masks or pixels. The last test puts the
 * controls on one form and saves a picture of it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <memory>

#include "panels/ui/controls/BSLed.h"
#include "panels/ui/controls/EButton.h"
#include "panels/ui/controls/FloatEdit.h"
#include "panels/ui/controls/JetControl.h"
#include "panels/ui/controls/Knob.h"
#include "panels/ui/controls/LongEdit.h"
#include "panels/ui/controls/MButton.h"

namespace nelvo::panels {
namespace {

class ControlsTest : public testing::Test {
protected:
  // Widgets need an existing QApplication, and the fixture has a QWidget member, so the
  // application is made before the first fixture. It keeps references to argc and argv, which are
  // static for that reason.
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "panels_ui_tests";
    static char* argv[] = {name, nullptr};
    app = std::make_unique<QApplication>(argc, argv);
  }
  // Destroys the application here, after the last window is gone, rather than leaving it to the
  // end of the process.
  static void TearDownTestSuite() { app.reset(); }

  // Keyboard focus depends on the window being active, so this waits for activation before a test
  // sends keys or checks focus.
  void Show() {
    window.resize(400, 300);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  // Handling an event can post further ones, such as a focus change that is taken back, so several
  // passes are made.
  static void Settle() {
    for (int i = 0; i < 5; ++i)
      QApplication::processEvents();
  }
  // Sends one bare mouse event, which lets a test stop between press and release. On release the
  // button is named as the cause but no longer counts as held, as Qt reports it.
  static void Send(QWidget& w, QEvent::Type type, QPoint at, Qt::MouseButton button) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
    QMouseEvent event(type, QPointF(at), w.mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(&w, &event);
  }

  static inline std::unique_ptr<QApplication> app;
  // Parent of the controls the tests create with new; it deletes those still alive when the
  // fixture goes.
  QWidget window;
};

TEST_F(ControlsTest, LongEditHoldsTheFocusWhileOutOfRange) {
  auto* edit = new TLongEdit(&window);
  auto* other = new QLineEdit(&window);
  other->move(0, 40);
  edit->SetMinValue(0);
  edit->SetMaxValue(1000);
  EXPECT_EQ(edit->toolTip(), "0..1000");
  QSignalSpy exited(edit, &TRightEdit::exited);
  Show();
  edit->setFocus(Qt::OtherFocusReason);
  edit->setText("2000");
  // Value is limited to the range, while AsInteger gives the number as typed.
  EXPECT_EQ(edit->Value(), 1000);
  EXPECT_EQ(edit->AsInteger(), 2000);
  QTest::keyClick(edit, Qt::Key_Tab);
  Settle();
  // Tab is refused for 2000: the focus stays, the text is selected for retyping and exited is not
  // raised. With 500 the same key leaves the field and the value is stored.
  EXPECT_TRUE(edit->hasFocus());
  EXPECT_EQ(edit->selectedText(), "2000");
  EXPECT_EQ(exited.count(), 0);
  edit->setText("500");
  QTest::keyClick(edit, Qt::Key_Tab);
  Settle();
  EXPECT_TRUE(other->hasFocus());
  EXPECT_EQ(exited.count(), 1);
  EXPECT_EQ(edit->Core().StoredValue(), 500);
  // Programmatic focus changes are not judged, so nothing bounces.
  edit->setFocus(Qt::OtherFocusReason);
  edit->setText("3000");
  other->setFocus(Qt::OtherFocusReason);
  Settle();
  EXPECT_TRUE(other->hasFocus());
}

TEST_F(ControlsTest, LongEditWithAnEmptyRangeRefusesOtherValues) {
  auto* edit = new TLongEdit(&window);
  // Gives Tab somewhere to go; without a second field the focus would stay put for that reason
  // alone.
  new QLineEdit(&window);
  Show();
  edit->setFocus(Qt::OtherFocusReason);
  edit->setText("5");
  // No limits were set, so Value passes 5 through unclamped, yet leaving the field with Tab is
  // still refused.
  EXPECT_EQ(edit->Value(), 5);
  QTest::keyClick(edit, Qt::Key_Tab);
  Settle();
  EXPECT_TRUE(edit->hasFocus());
}

TEST_F(ControlsTest, EditsFilterTypedCharactersAndCapTheirHeight) {
  auto* edit = new TLongEdit(&window);
  auto* real = new TFloatEdit(&window);
  Show();
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, "a");
  // The whole text is selected, so an accepted letter would have replaced it. The "0" remains
  // selected, and the next keys replace it.
  EXPECT_EQ(edit->text(), "0");
  QTest::keyClicks(edit, "-7");
  EXPECT_EQ(edit->text(), "-7");
  real->setFocus();
  real->selectAll();
  // The comma is typed as the program's point, the letter beeps.
  QTest::keyClicks(real, "1,5x2e1");
  EXPECT_EQ(real->text(), "1.52e1");
  QFont font = edit->font();
  font.setPixelSize(13);
  edit->setFont(font);
  edit->SetBounds(0, 0, 80, 100);
  // The requested height of 100 is cut to 26, twice the 13-pixel font.
  EXPECT_EQ(edit->height(), 26);
}

TEST_F(ControlsTest, FloatEditHintAndFormat) {
  auto* edit = new TFloatEdit(&window);
  EXPECT_EQ(edit->text(), "0.0");
  edit->SetMinValue(-10000);
  edit->SetMaxValue(10000);
  EXPECT_EQ(edit->toolTip(), "-10000..10000");
  edit->SetValue(2.5);
  QSignalSpy changed(edit, &QLineEdit::textChanged);
  edit->SetDecimals(1);
  // 2.5 already reads the same with one decimal, so no text change may be signalled.
  EXPECT_EQ(changed.count(), 0);
  edit->setText("-");
  // A lone minus sign is no number yet, so the last good value is returned.
  EXPECT_EQ(edit->AsDouble(), 2.5);
}

TEST_F(ControlsTest, LedButtonTogglesOnClickAndDoubleClick) {
  auto* button = new TmButton(&window);
  button->resize(58, 58);
  std::vector<std::string> events;
  button->onClick = [&] { events.push_back(button->State() ? "click 1" : "click 0"); };
  button->onDblClick = [&] { events.push_back("dbl"); };
  Show();
  const QPoint at(20, 20);
  // A double click arrives from Qt as press, release, double click, release. The events are sent
  // singly so that the sunken look can be checked while the button is down.
  Send(*button, QEvent::MouseButtonPress, at, Qt::LeftButton);
  EXPECT_TRUE(button->Core().Sunken());
  Send(*button, QEvent::MouseButtonRelease, at, Qt::LeftButton);
  Send(*button, QEvent::MouseButtonDblClick, at, Qt::LeftButton);
  Send(*button, QEvent::MouseButtonRelease, at, Qt::LeftButton);
  // The double click switches the state back off but raises onDblClick alone; there is no "click
  // 0".
  EXPECT_EQ(events, (std::vector<std::string>{"click 1", "dbl"}));
  EXPECT_FALSE(button->State());
  EXPECT_FALSE(button->Core().Sunken());
}

TEST_F(ControlsTest, KnobClicksResizesAndSteps) {
  auto* knob = new TKnob(&window);
  auto* label = new QLabel(&window);
  knob->SetCaption("Feed");
  knob->SetPositionLabel(label);
  Show();
  QTest::mouseClick(knob, Qt::LeftButton, Qt::NoModifier, QPoint(20, 2));
  // A click at the top centre lands on 63, the middle of a range that ends at 127.
  EXPECT_EQ(knob->Position(), 63);
  EXPECT_TRUE(knob->hasFocus());
  EXPECT_EQ(label->text(), "63 Feed");
  QTest::keyClick(knob, Qt::Key_PageUp);
  EXPECT_EQ(knob->Position(), 73);
  QTest::keyClick(knob, Qt::Key_End);
  EXPECT_EQ(knob->Position(), 127);
  // The knob stays square, but not by simply taking the larger or smaller side: 61 by 64 becomes
  // 64, then 50 by 60 becomes 50.
  knob->resize(61, 64);
  EXPECT_EQ(knob->size(), QSize(64, 64));
  knob->resize(50, 60);
  EXPECT_EQ(knob->size(), QSize(50, 50));
  // The knob does not own the label, so it must notice the deletion; otherwise the next position
  // change would write to a dead widget.
  delete label;
  knob->SetPosition(5);  // the label is gone and forgotten
  EXPECT_EQ(knob->PositionLabel(), nullptr);
}

TEST_F(ControlsTest, KnobPictureFaceTurnsAndTransparentShowsTheParent) {
  window.setStyleSheet("QWidget { background: #204080; }");
  auto* knob = new TKnob(&window);
  // Two plain halves make a turn visible: after half a turn the colours at the two sampled points
  // have changed places.
  QImage picture(40, 40, QImage::Format_RGB32);
  picture.fill(Qt::red);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x)
      picture.setPixelColor(x, y, Qt::green);  // the upper half green
  knob->SetKnobImage(picture);
  // Keeps the indicator from covering the sampled pixels.
  knob->Core().SetShowIndicator(false);
  Show();
  QImage shown = knob->Rendered();
  EXPECT_EQ(shown.pixelColor(20, 10), QColor(Qt::green));
  EXPECT_EQ(shown.pixelColor(20, 30), QColor(Qt::red));
  // The corner lies outside the round face and shows the parent's background.
  EXPECT_EQ(shown.pixelColor(0, 0), QColor(0x20, 0x40, 0x80));
  // Turned from 240 to 60 degrees, half a turn: the green half is below.
  knob->SetMax(300);
  knob->SetPosition(180);
  shown = knob->Rendered();
  EXPECT_EQ(shown.pixelColor(20, 30), QColor(Qt::green));
  EXPECT_EQ(shown.pixelColor(20, 10), QColor(Qt::red));
  knob->SetTransparent(true);
  shown = knob->Rendered();
  EXPECT_EQ(shown.pixelColor(20, 12), QColor(0x20, 0x40, 0x80));
}

TEST_F(ControlsTest, ArrowButtonClicksOnlyInsideItsOutline) {
  auto* button = new TEButton(&window);
  button->resize(100, 36);
  button->Set(&TEButtonCore::QuorvaneKind, TQuorvaneKind::ekArrowRight);
  int clicks = 0;
  button->OnClick = [&] { ++clicks; };
  Show();
  button->repaint();
  // The corner is outside the arrow shape and the centre inside it.
  EXPECT_FALSE(button->mask().contains(QPoint(2, 2)));
  EXPECT_TRUE(button->mask().contains(QPoint(50, 18)));
  // QTest delivers the event straight to the button, past the window mask, so the button itself
  // has to reject the point.
  QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
  EXPECT_EQ(clicks, 0);
  QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(50, 18));
  EXPECT_EQ(clicks, 1);
  auto* other = new QLineEdit(&window);
  other->move(0, 50);
  other->show();
  // Takes the focus away first, so that the check below can succeed through the right press alone.
  // That press gives focus but must not count as the button being held.
  other->setFocus();
  Send(*button, QEvent::MouseButtonPress, QPoint(50, 18), Qt::RightButton);
  EXPECT_TRUE(button->hasFocus());
  EXPECT_FALSE(button->Core().MouseHeld());
}

// Makes a test bitmap with a 5-pixel teal frame around the face; at width 40 the face covers x
// from 5 to 34. The controls treat the frame as transparent, which the checkbox test checks
// through its mask.
QImage Framed(int width, int height, QColor face) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(QColor(0, 128, 128));
  for (int y = 5; y < height - 5; ++y)
    for (int x = 5; x < width - 5; ++x)
      image.setPixelColor(x, y, face);
  return image;
}

TEST_F(ControlsTest, JetCheckboxSizesAfterLoadingAndClicksOnOpaquePixels) {
  auto* box = new TJetCheckbox(&window);
  int clicks = 0;
  box->OnClick = [&] { ++clicks; };
  box->setLoading(true);
  box->SetBounds(10, 10, 64, 64);
  box->SetBitmap(TJetRole::Base, Framed(40, 30, Qt::red));
  // While loading is on, the bitmap must not change the size given by SetBounds. The call of
  // loaded then adopts the bitmap's 40 by 30.
  EXPECT_EQ(box->size(), QSize(64, 64));
  box->loaded();
  EXPECT_EQ(box->size(), QSize(40, 30));
  EXPECT_FALSE(box->mask().contains(QPoint(1, 1)));
  Show();
  QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
  EXPECT_EQ(clicks, 0);
  // (6, 6) is just inside the face, while (1, 1) above lies in the frame, where a click must do
  // nothing.
  QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, 6));
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(box->Checked());
}

TEST_F(ControlsTest, AllControlsOnOneForm) {
  window.setWindowTitle("Controls");
  window.setStyleSheet("QWidget { background: #d8d8d8; }");
  auto* led = new TBSLed(&window);
  led->move(10, 10);
  led->SetColor(view::clLime);
  led->SetLight(true);
  auto* ledOff = new TBSLed(&window);
  ledOff->move(30, 10);
  ledOff->SetBorderWidth(1);
  ledOff->SetBorderStyle(TLedBorderStyle::bsFlat);
  auto* led3 = new TmButton(&window);
  led3->setGeometry(60, 10, 58, 58);
  led3->SetTrueColor(view::clYellow);
  led3->SetFalseColor(view::clOlive);
  led3->SetLedRadius(12);
  led3->SetState(true);
  led3->SetCaption("S1");
  auto* knob = new TKnob(&window);
  knob->setGeometry(130, 10, 61, 61);
  knob->SetMax(1024);
  knob->SetPosition(300);
  knob->Core().SetColor(view::clScrollBar);
  knob->Core().SetLineLength(10);
  knob->Core().SetLineWidth(4);
  auto* dot = new TKnob(&window);
  dot->setGeometry(200, 10, 64, 64);
  dot->Core().SetIndicatorType(TIndicatorType::itCircle);
  dot->Core().SetLineLength(8);
  dot->SetPosition(100);
  auto* gradient = new TEButton(&window);
  gradient->setGeometry(10, 90, 117, 36);
  gradient->Set(&TEButtonCore::Caption, "EButton1");
  auto* disabled = new TEButton(&window);
  disabled->setGeometry(140, 90, 117, 36);
  disabled->Set(&TEButtonCore::Caption, "Disabled");
  disabled->setEnabled(false);
  auto* arrow = new TEButton(&window);
  arrow->setGeometry(270, 90, 100, 36);
  arrow->Set(&TEButtonCore::QuorvaneKind, TQuorvaneKind::ekArrowRight);
  arrow->Set(&TEButtonCore::Caption, "Next");
  auto* rounded = new TEButton(&window);
  rounded->setGeometry(270, 140, 100, 36);
  rounded->Set(&TEButtonCore::QuorvaneKind, TQuorvaneKind::ekRounded);
  rounded->Core().SetRoundedW(16);
  rounded->Core().SetRoundedH(16);
  rounded->Set(&TEButtonCore::Caption, "Rounded");
  auto* jet = new TJetButton(&window);
  jet->SetBitmap(TJetRole::Base, Framed(60, 30, QColor(40, 90, 200)));
  jet->SetBounds(10, 140, 0, 0);
  jet->SetCaption("&Jet");
  auto* check = new TJetCheckbox(&window);
  check->SetBitmap(TJetRole::Base, Framed(60, 30, QColor(200, 60, 60)));
  check->SetBitmap(TJetRole::Down, Framed(60, 30, QColor(60, 200, 60)));
  check->SetBounds(80, 140, 0, 0);
  check->SetCaption("Check");
  check->SetChecked(true);
  auto* longEdit = new TLongEdit(&window);
  longEdit->setGeometry(10, 190, 100, 24);
  longEdit->SetMaxValue(1000);
  longEdit->SetValue(250);
  auto* floatEdit = new TFloatEdit(&window);
  floatEdit->setGeometry(120, 190, 100, 24);
  floatEdit->SetNumericType(TNumericType::ntFixed);
  floatEdit->SetDecimals(3);
  floatEdit->SetValue(3.14159);
  Show();
  window.resize(380, 230);
  longEdit->setFocus();
  Settle();

  const QImage shot = window.grab().toImage();
  // Saved beside the test program, so the place does not depend on the working directory.
  const QString path = QDir(QCoreApplication::applicationDirPath()).filePath("controls.png");
  ASSERT_TRUE(shot.save(path));
  // A lit LED's centre, the knob's state ring, a disabled gradient line.
  EXPECT_EQ(shot.pixelColor(17, 17), QColor(0, 255, 0));
  // Column 63 is the last of the 64-pixel knob, at half its height.
  const QPoint ring = dot->geometry().topLeft() + QPoint(63, 32);
  EXPECT_EQ(shot.pixelColor(ring), QColor(0x3F, 0x3F, 0x3F));
  // Greyed $FFFFFF is 253, greyed $808080 127; line 1 of 34 is 249.
  EXPECT_EQ(shot.pixelColor(disabled->geometry().topLeft() + QPoint(30, 1)), QColor(249, 249, 249));
  // The button is 36 high; without its top and bottom edge 34 gradient lines remain, and offset 34
  // is the last of them.
  EXPECT_EQ(shot.pixelColor(disabled->geometry().topLeft() + QPoint(30, 34)),
            QColor(127, 127, 127));
}

}  // namespace
}  // namespace nelvo::panels

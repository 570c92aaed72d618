/*
 * Drives a live 400 x 300 view window through its core, through forwarded keys and through mouse
 * events sent by Qt. Results are read back from the view's buffer, a grab of the window, the
 * cursors or the core's state. The fixture registers an empty path list on a single red layer, and
 * tests that need a drawing add a line and settle before looking at pixels.
 */
#include "view/ui/View3D.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <memory>
#include <string>

#include "tests/view/ui/ViewUiTest.h"
#include "view/GBMoves.h"
#include "view/Layer.h"
#include "view/LayerList.h"
#include "view/SystemColors.h"
#include "view/View3DList.h"
#include "view/ui/PaletteColors.h"

namespace nelvo::view {
namespace {

class View3DTest : public test::ViewUiTest {
protected:
  View3DTest() {
    Model.Add(std::make_unique<TLayer>(1, "Red", clRed, TPenStyle::psSolid, 1, true, false));
    view.resize(400, 300);
    view.show();
    QApplication::processEvents();
    view.core().SetLayerList(&Model);
    view.core().AddList(&Path);
    Path.SetActive(true);
  }
  // The line lies on the x axis, with y and z at 0.
  void AddLine(double x1, double x2) {
    Path.Add(std::make_unique<TGBExG01>(x1, 0, 0, x2, 0, 0, &view.core().Projection3D(),
                                        Model.Get("Red")));
  }
  // Lets pending paint events run.
  void Settle() {
    view.repaint();
    QApplication::processEvents();
  }

  // The view is declared last and so destroyed first, while the layers and the path it was given
  // still exist.
  TLayerList Model;
  TView3DList Path;
  TView3D view;
};

TEST_F(View3DTest, ScreenshotOfAFittedLineInTheTopView) {
  view.core().SetBackgroundColor(clBlack);
  AddLine(-50, 50);
  view.core().ViewTop();
  Settle();
  const QImage& image = view.buffer();
  ASSERT_EQ(image.size(), QSize(400, 300));
  // A line from -50 to 50 has its midpoint at the origin, expected at (200, 150), the centre of
  // 400 x 300. Pixel (2, 2) is in a corner, off the line.
  EXPECT_EQ(QColor(image.pixel(200, 150)), QColor(Qt::red));
  EXPECT_EQ(QColor(image.pixel(2, 2)), QColor(Qt::black));
  const QImage shot = view.grab().toImage();
  const std::string file = std::string(NELVO_SCREENSHOT_DIR) + "/view3d.png";
  EXPECT_TRUE(shot.save(QString::fromStdString(file)));
  EXPECT_EQ(QColor(shot.pixel(200, 150)), QColor(Qt::red));
}

TEST_F(View3DTest, AnXorFrameInvertsItsOutlineOnceAndASecondOneRestoresIt) {
  view.core().SetBackgroundColor(clNavy);
  Settle();
  // A deep copy keeps these pixels as they are while the frame is drawn into the buffer.
  const QImage before = view.buffer().copy();
  view.core().DrawReversibleFrame(50, 40, 150, 120);
  const QImage framed = view.buffer().copy();
  const QRgb navy = QColor(0, 0, 128).rgb();
  // Inverting takes each channel from 255: (0, 0, 128) becomes (255, 255, 127).
  const QRgb inverted = QColor(255, 255, 127).rgb();
  // The four corners and a point on each side. A corner drawn by two sides would be inverted twice
  // and show navy again.
  for (QPoint p : {QPoint(50, 40), QPoint(150, 40), QPoint(150, 120), QPoint(50, 120),
                   QPoint(100, 40), QPoint(150, 80), QPoint(100, 120), QPoint(50, 80)})
    EXPECT_EQ(framed.pixel(p) & 0xFFFFFF, inverted & 0xFFFFFF) << p.x() << "," << p.y();
  // The inside is left alone, and so are the pixels just outside, at x = 49 and x = 151.
  EXPECT_EQ(framed.pixel(100, 80) & 0xFFFFFF, navy & 0xFFFFFF);
  EXPECT_EQ(framed.pixel(49, 40) & 0xFFFFFF, navy & 0xFFFFFF);
  EXPECT_EQ(framed.pixel(151, 120) & 0xFFFFFF, navy & 0xFFFFFF);
  view.core().DrawReversibleFrame(50, 40, 150, 120);
  const QImage& after = view.buffer();
  // Equal sizes are required first, since memcmp reads that many bytes from both images.
  ASSERT_EQ(after.sizeInBytes(), before.sizeInBytes());
  EXPECT_EQ(
      0, memcmp(after.constBits(), before.constBits(), static_cast<size_t>(before.sizeInBytes())));
}

TEST_F(View3DTest, KeysAreForwardedAndAutoRepeatedReleasesDropped) {
  view.core().PanEnable();
  // A release of Shift ends pan mode; an auto-repeated one must not.
  QKeyEvent repeat(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier, QString(), true);
  EXPECT_FALSE(forwardKey(view.core(), repeat));
  EXPECT_TRUE(view.core().GetPan());
  QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
  EXPECT_FALSE(forwardKey(view.core(), f1));
  QKeyEvent f9(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
  EXPECT_TRUE(forwardKey(view.core(), f9));
  // 81 is the value of Qt::Key_Q. Pan mode is still on here, so releasing Q has to end it as Shift
  // would.
  view.core().ShortCutPan = 81;
  QKeyEvent q(QEvent::KeyRelease, Qt::Key_Q, Qt::NoModifier);
  EXPECT_TRUE(forwardKey(view.core(), q));
  EXPECT_EQ(view.core().FncState(), fncSelect);
  EXPECT_EQ(view.focusPolicy(), Qt::NoFocus);
}

TEST_F(View3DTest, TheScreenCursorIsOneOverrideChangedInPlace) {
  view.core().PanEnable();
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
  view.core().ZoomEnable();
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::SizeBDiagCursor);
  view.core().SetCursor(crDefault);
  // Qt stacks override cursors. Had the zoom cursor been pushed on top of the pan cursor, removing
  // one would leave the pointing hand instead of null.
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  view.core().MarkDisable();
  EXPECT_EQ(view.cursor().shape(), Qt::CrossCursor);
}

TEST_F(View3DTest, APanDragWithTheMouseMovesTheDrawing) {
  AddLine(-50, 50);
  view.core().ViewTop();
  Settle();
  view.core().PanEnable();
  // Takes the button that caused the event and the buttons held after it: a move has no causing
  // button, and a release no longer counts its own as held.
  auto send = [this](QEvent::Type type, QPoint at, Qt::MouseButton b, Qt::MouseButtons held) {
    QMouseEvent e(type, QPointF(at), view.mapToGlobal(QPointF(at)), b, held, Qt::NoModifier);
    QApplication::sendEvent(&view, &e);
  };
  send(QEvent::MouseButtonPress, {200, 150}, Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseMove, {200, 180}, Qt::NoButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, {200, 180}, Qt::LeftButton, Qt::NoButton);
  Settle();
  EXPECT_EQ(QColor(view.buffer().pixel(200, 180)), QColor(Qt::red));
  EXPECT_EQ(QColor(view.buffer().pixel(200, 150)), QColor(Qt::black));
  EXPECT_EQ(view.core().FncState(), fncSelect);
}

TEST_F(View3DTest, SystemColoursComeFromThePalette) {
  QPalette palette;
  palette.setColor(QPalette::ToolTipBase, QColor(1, 2, 3));
  LoadSystemColors(palette);
  EXPECT_EQ(ResolveColor(clInfoBk), RGB(1, 2, 3));
  EXPECT_EQ(QPainterCanvas::toQColor(clInfoBk), QColor(1, 2, 3));
  // The loaded colours outlive the test, so the defaults are put back for those that follow.
  // Failed EXPECTs do not return early, so this line is still reached.
  SystemColors::ResetDefaults();
}

}  // namespace
}  // namespace nelvo::view

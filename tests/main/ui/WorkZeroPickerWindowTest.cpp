/*
 * Runs the work-zero picker against a temporary picture folder and a memo that records its
 * messages. One test paints the picture the picker loads first and checks the rendered window; the
 * other leaves the folder empty and drives the picker by selection changes and pendant keys. The
 * folder is made before each test and removed after it.
 */
#include "main/ui/FrmW0xMulti.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include <filesystem>
#include <memory>

#include "tests/main/MainFakes.h"
#include "tests/main/ui/QtAppTest.h"

namespace nelvo::main {
namespace {

class WorkZeroPickerWindowTest : public test::QtAppTest {
protected:
  WorkZeroPickerWindowTest() {
    // The process id keeps test programs running at the same time out of each other's folder.
    folder = std::filesystem::temp_directory_path() /
             ("nelvo-images-" + std::to_string(QCoreApplication::applicationPid()));
    std::filesystem::create_directories(folder);
  }
  ~WorkZeroPickerWindowTest() override { std::filesystem::remove_all(folder); }

  // A plain picture: a green work piece with a red tool on its left.
  void picture(const char* name) {
    QImage image(437, 520, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.fillRect(120, 200, 250, 200, QColor(0, 160, 0));
    painter.fillRect(60, 120, 40, 200, QColor(200, 0, 0));
    painter.end();
    ASSERT_TRUE(image.save(QString::fromStdString((folder / name).string()), "JPG"));
  }

  std::filesystem::path folder;
  fakes::Lines memo;
};

TEST_F(WorkZeroPickerWindowTest, ThePickerShowsItsPictureOnTopWithItsButtonsHidden) {
  picture("x-.jpg");
  // The trailing slash is needed: the picker's message for a missing picture is this string with
  // the file name directly after it.
  TfrmW0xMulti picker(folder.string() + "/", memo);
  EXPECT_EQ(picker.windowTitle().toStdString(), "Set work piece zero point");
  EXPECT_EQ(picker.size(), QSize(437, 557));
  EXPECT_TRUE(picker.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  for (QWidget* hidden : std::initializer_list<QWidget*>{
           picker.Panel1, picker.btnPrev, picker.btnNext, picker.btnCancel, picker.btnOK}) {
    EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
  }
  EXPECT_EQ(picker.AxisDirSel(), TWxSelection::W0WxMinus);
  EXPECT_FALSE(picker.imgXn->pixmap().isNull());
  EXPECT_TRUE(memo.lines.empty());
  picker.show();
  QApplication::processEvents();
  const QImage shot = picker.grab().toImage();
  // The point lies inside the green rectangle, which spans x 120 to 369 and y 200 to 399. It was
  // painted with green 160 and red 0; the wide limits allow for JPEG loss.
  EXPECT_GT(qGreen(shot.pixel(250, 330)), 120);
  EXPECT_LT(qRed(shot.pixel(250, 330)), 80);
  shot.save(QString(NELVO_SCREENSHOT_DIR) + "/TfrmW0xMulti.png");
}

TEST_F(WorkZeroPickerWindowTest, AMissingPictureIsNamedAndThePendantStillWorksThePicker) {
  TfrmW0xMulti picker(folder.string() + "/", memo);
  EXPECT_EQ(picker.imgXn->text().toStdString(), "x-.jpg");
  picker.Picker().mSetAxisDir(TWxSelection::W0WxPlus);
  EXPECT_EQ(picker.imgXn->text().toStdString(), "x+.jpg");
  // One message came from the first picture, x-.jpg, while the picker was built, and one from the
  // change to x+.jpg.
  ASSERT_EQ(memo.lines.size(), 2u);
  EXPECT_EQ(memo.lines[1], "Picture not found: " + folder.string() + "/x+.jpg");

  // Fn steps back, Enter presses OK; a second run is cancelled with Esc.
  QTimer::singleShot(0, &picker, [&picker] {
    picker.PendantKey(22);
    picker.PendantKey(23);
  });
  EXPECT_TRUE(picker.RunModal(nullptr));
  EXPECT_EQ(picker.AxisDirSel(), TWxSelection::W0WxyzMiddle);
  // Must be queued before RunModal, which blocks until the picker closes. Cancelling returns false
  // and leaves the selection from the accepted run in place.
  QTimer::singleShot(0, &picker, [&picker] { picker.PendantKey(21); });
  EXPECT_FALSE(picker.RunModal(nullptr));
  EXPECT_EQ(picker.AxisDirSel(), TWxSelection::W0WxyzMiddle);
}

}  // namespace
}  // namespace nelvo::main

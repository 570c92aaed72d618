/*
 * Tests the dialog that edits axis and wheel descriptors, with the fixture's driver behind it and
 * the scripted pendant answering. In the main grid a column is an axis and a row a parameter. A
 * save turns the cell text into driver units, stores it in the driver's descriptors and sends it
 * to the pendant's EEPROM and RAM. The recorded requests show how far a save got, and the last
 * line of the info memo shows how it was reported.
 */
#include "machine/pendant/ui/NHWWheelParams.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QtTest/QTest>

#include "tests/machine/controller/ui/UiApp.h"
#include "tests/machine/pendant/PendantFixture.h"

namespace nelvo::machine::test {
namespace {

// Everything lives on the test's thread apart from the pendant, which answers from its own thread.
class NHWWheelParamsTest : public PendantTest {
protected:
  static void SetUpTestSuite() { nelvo::test::UiApp::Start(); }
  static void TearDownTestSuite() { nelvo::test::UiApp::Stop(); }

  NHWWheelParamsTest() { dialog.SetHWD(&driver); }

  // Gives every parameter of the four axes a valid text, so that a cell changed afterwards is the
  // only possible cause of a refusal.
  void Fill(const char* text) {
    for (int r = 0; r < 10; ++r) {
      for (int c = 0; c < 4; ++c) {
        dialog.grManualAxisInfo->item(r, c)->setText(text);
      }
    }
  }
  std::vector<std::string> Lines() const { return nelvo::test::MemoTextLines(*dialog.meInfo); }
  // The axes of the EEPROM (1) or RAM (0) descriptor writes so far.
  std::vector<int> Writes(uint8_t eeprom) const {
    std::vector<int> axes;
    for (const Bytes& r : peer.Requests()) {
      // The descriptor write carries the memory choice as its first data byte (index 5) and the
      // axis as its second (index 6).
      if (r[3] == cmdSET_AXIS_DESCRIPTOR && r[5] == eeprom) {
        axes.push_back(r[6]);
      }
    }
    return axes;
  }

  // Declared in the derived class, so it is destroyed before the fixture's driver whose address it
  // was given.
  TfrmNHWWheelParams dialog;
};

TEST_F(NHWWheelParamsTest, StartsUnknownAndSavesCommaDecimals) {
  EXPECT_EQ(dialog.windowTitle(), "Wheel parameteres");
  EXPECT_EQ(dialog.grManualAxisInfo->item(4, 3)->text(), "XXXXXX");
  EXPECT_EQ(dialog.edvWheelProgOn->text(), "XXXXXX");
  ConnectGood();
  // Untouched cells hold "XXXXXX", which is not a number, so the whole grid is filled before
  // saving.
  Fill("2");
  dialog.grManualAxisInfo->item(0, 0)->setText("1,5");
  dialog.mnuSaveAxis->trigger();
  // The comma counts as a decimal point: 1.5 mm/s2 times 1000 is 1500 um/s2. For the speed, 2 *
  // 1000 / 60 = 33.3 becomes 33.
  EXPECT_EQ(driver.NHWAxisDescriptor()[0].aI, 1500);
  EXPECT_EQ(driver.NHWAxisDescriptor()[0].vI, 33);  // 2 mm/min in um/s, rounded
  EXPECT_EQ(Writes(rwEEPROM), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(Writes(rwRAM), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(Lines().back(), "Axis decriptor 3 successfully transmitted to RAM");
}

TEST_F(NHWWheelParamsTest, AnInvalidCellStopsBeforeItsAxis) {
  ConnectGood();
  Fill("2");
  dialog.grManualAxisInfo->item(2, 2)->setText("abc");
  dialog.mnuSaveAxis->trigger();
  // Cells are converted axis by axis, so axes 0 and 1 are already in the EEPROM when axis 2 fails,
  // and nothing takes them back.
  EXPECT_EQ(Writes(rwEEPROM), (std::vector<int>{0, 1}));
  EXPECT_EQ(Lines().back(), "Invalid value of parameter vI / [mm/min] on axis 2");
}

// Unlike other cells, resolutions are checked for the whole grid before anything is sent: a bad
// one on axis 2 also keeps axes 0 and 1 from being written. The range comes from the record's
// 16-bit field, so fractions, zero, negatives and 65536 are refused instead of being rounded or
// wrapped.
TEST_F(NHWWheelParamsTest, AResolutionTheRecordCannotHoldSendsNothing) {
  ConnectGood();
  // A copy, not a reference, so that a change to the driver's descriptor would be noticed.
  const TNHWAxisDescriptor held = driver.NHWAxisDescriptor()[0];
  for (const char* text : {"0.005", "0", "-1", "1.5", "65536", "1e9"}) {
    SCOPED_TRACE(text);
    Fill("2");
    dialog.grManualAxisInfo->item(5, 2)->setText(text);
    dialog.mnuSaveAxis->trigger();
    EXPECT_TRUE(Writes(rwEEPROM).empty());
    EXPECT_TRUE(Writes(rwRAM).empty());
    EXPECT_EQ(driver.NHWAxisDescriptor()[0], held);
    EXPECT_EQ(Lines().back(),
              "Invalid value of parameter Resolution / [mm/step] on axis 2, allowed: whole "
              "numbers from 1 to 65535");
  }
  // Both ends of the range are accepted. Axis 3 is checked because it is the last to be sent, so
  // its success means the save ran through.
  for (const char* text : {"1", "65535"}) {
    SCOPED_TRACE(text);
    Fill(text);
    dialog.mnuSaveAxis->trigger();
    EXPECT_EQ(driver.NHWAxisDescriptor()[3].Resolution, std::stoi(text));
    EXPECT_EQ(Lines().back(), "Axis decriptor 3 successfully transmitted to RAM");
  }
}

TEST_F(NHWWheelParamsTest, AnEepromRefusalAbortsTheRest) {
  ConnectGood();
  // Only the EEPROM write for axis 1 gets result 1, a refusal; other requests fall through to the
  // standing answers, whose zero data means success.
  peer.AnswerBy([](const Bytes& request) -> std::optional<Bytes> {
    if (request[3] == cmdSET_AXIS_DESCRIPTOR && request[5] == rwEEPROM && request[6] == 1) {
      return Bytes{1};
    }
    return std::nullopt;
  });
  Fill("2");
  dialog.mnuSaveAxis->trigger();
  // Axis 1 appears because its request did go out; axes 2 and 3 are not tried after the refusal.
  EXPECT_EQ(Writes(rwEEPROM), (std::vector<int>{0, 1}));
  EXPECT_EQ(Lines().back(), "operation aborted");
}

TEST_F(NHWWheelParamsTest, ReadDescriptorsShowInTheRowsUnits) {
  // 11667 um/s times 60 / 1000 is 700.02 mm/min. Saving that text gives 700.02 * 1000 / 60 = 11667
  // again, so showing and saving doesn't alter the value.
  driver.NHWAxisDescriptor()[1].vI = 11667;
  dialog.ShowAxisDescriptors();
  EXPECT_EQ(dialog.grManualAxisInfo->item(2, 1)->text(), "700.02");
  ConnectGood();
  dialog.mnuSaveAxis->trigger();
  EXPECT_EQ(driver.NHWAxisDescriptor()[1].vI, 11667);
}

TEST_F(NHWWheelParamsTest, EnterWalksDownThenToTheNextColumn) {
  dialog.show();
  // Row 9 is the last of the ten, so Enter wraps to row 0 of column 2; the second Enter then
  // simply moves down.
  dialog.grManualAxisInfo->setCurrentCell(9, 1);
  dialog.grManualAxisInfo->setFocus();
  QTest::keyClick(dialog.grManualAxisInfo, Qt::Key_Return);
  EXPECT_EQ(dialog.grManualAxisInfo->currentRow(), 0);
  EXPECT_EQ(dialog.grManualAxisInfo->currentColumn(), 2);
  QTest::keyClick(dialog.grManualAxisInfo, Qt::Key_Return);
  EXPECT_EQ(dialog.grManualAxisInfo->currentRow(), 1);
}

TEST_F(NHWWheelParamsTest, SaveBeforeSaveAsAsksWithAnEmptyName) {
  std::vector<std::string> proposed;
  // The empty string returned means no file was chosen. The proposed name is empty because no file
  // name has been set yet, and the single entry shows that the question is asked once.
  dialog.SetFileChooser([&](bool, const std::string& name) {
    proposed.push_back(name);
    return std::string();
  });
  dialog.mnuSave->trigger();
  EXPECT_EQ(proposed, (std::vector<std::string>{""}));
}

// Checked on the last of the 39 rows, so the flags must have been set all the way down.
TEST_F(NHWWheelParamsTest, OnlyTheLastTransformColumnTakesInput) {
  ASSERT_EQ(dialog.sgvTransform->rowCount(), 39);
  ASSERT_EQ(dialog.sgvTransform->columnCount(), 3);
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(dialog.sgvTransform->item(38, c)->flags().testFlag(Qt::ItemIsEditable), c == 2);
    EXPECT_EQ(dialog.sgvTransform->item(0, c)->text(), "");
  }
}

TEST_F(NHWWheelParamsTest, TheActiveWheelDescriptorGoesToTheDriver) {
  ConnectGood();
  // The comparison below covers the whole record, including the fields left at their defaults.
  TNHWWheelDescriptor wheel;
  wheel.ValMinRight = 10;
  wheel.ValMaxLeft = 900;
  const auto packed = wheel.pack();
  Bytes reply{0};  // the pendant's result, then the descriptor
  reply.insert(reply.end(), packed.begin(), packed.end());
  peer.Answer(cmdGET_WHEEL_DESCRIPTOR, reply);
  dialog.ReadActiveWheelDescriptor(rwRAM);
  EXPECT_EQ(driver.WheelDescriptor(), wheel);
  EXPECT_EQ(Lines().back(), "Reading of activ wheel descriptor succeed");
  // Without a connection the read must end in an error line rather than repeat the success
  // message.
  driver.DisConnect();
  dialog.ReadActiveWheelDescriptor(rwEEPROM);
  EXPECT_EQ(Lines().back(), "Error on reading activ wheel descriptors");
}

// Whether any pixel of the image part has that colour.
bool Shows(const QImage& image, const QRect& part, QRgb colour) {
  // QRect's bottom and right are the last pixels inside it, hence the inclusive bounds.
  for (int y = part.top(); y <= part.bottom(); ++y) {
    for (int x = part.left(); x <= part.right(); ++x) {
      if (image.pixel(x, y) == colour) {
        return true;
      }
    }
  }
  return false;
}

TEST_F(NHWWheelParamsTest, ACellDrawsInItsOwnColourAndFontWordWrapped) {
  QFont bold = dialog.font();
  bold.setBold(true);
  dialog.SetCellStyle(1, 1, Qt::red, Qt::white, bold);
  // Column 6 lies past the four axis columns, so styling it has to create the cell; otherwise
  // item(2, 6) would be null further down.
  dialog.SetCellStyle(2, 6, Qt::green, Qt::black, bold);  // beyond the axes: made on demand
  dialog.grManualAxisInfo->item(1, 1)->setText("1.234 5.678 9.012");
  dialog.grManualAxisInfo->setRowHeight(1, 66);
  dialog.show();
  // Lets the pending layout and paint events run, so the grab shows the new row height and styles.
  QApplication::processEvents();
  QTableWidget& grid = *dialog.grManualAxisInfo;
  const QImage shot = grid.viewport()->grab().toImage();
  // Drawn in by 3 pixels on each side to keep grid lines and cell borders out of the samples. The
  // text doesn't reach the bottom right corner, so the plain background is found there.
  const QRect cell = grid.visualItemRect(grid.item(1, 1)).adjusted(3, 3, -3, -3);
  EXPECT_EQ(shot.pixel(cell.right(), cell.bottom()), qRgb(255, 0, 0));
  EXPECT_TRUE(grid.item(1, 1)->font().bold());
  // Wrapped: the text reaches the lower half of the tall cell.
  const QRect lower(cell.left(), cell.center().y() + 2, cell.width(), cell.height() / 2 - 2);
  // Text on a single line at the top would leave this half purely red, so a white pixel here shows
  // that a further line was drawn.
  EXPECT_TRUE(Shows(shot, lower, qRgb(255, 255, 255)));
  const QRect other = grid.visualItemRect(grid.item(2, 6)).adjusted(3, 3, -3, -3);
  // No text is set on this cell, so even its centre shows the background colour.
  EXPECT_EQ(shot.pixel(other.center()), qRgb(0, 255, 0));
}

TEST_F(NHWWheelParamsTest, Screenshot) {
  driver.NHWAxisDescriptor()[0].aI = 1500;
  dialog.ShowAxisDescriptors();
  const QImage shot = nelvo::test::SaveScreenshot(dialog, "wheel_params.png");
  EXPECT_GT(shot.width(), 500);
}

}  // namespace
}  // namespace nelvo::machine::test

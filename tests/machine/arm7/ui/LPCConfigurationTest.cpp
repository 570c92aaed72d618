/*
 * Drives the real configuration form through the driver and checks what its fields show, what
 * applying them stores, and what reaches the fake board. Each test hands its steps to WhileShown,
 * which runs them inside the modal dialog and then closes it. Expectations on stored values,
 * reports and frames come afterwards, when the driver has control again.
 */
#include "machine/arm7/ui/LPCConfiguration.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>

#include "machine/controller/ui/ManualFeedProfile.h"
#include "machine/protocol/CommandCodes.h"
#include "tests/machine/arm7/LpcFixture.h"
#include "tests/machine/controller/ui/UiApp.h"

namespace nelvo::test {
namespace {

namespace wire = machine::protocol;
using machine::TfrmLPCConfiguration;

class LPCConfigurationTest : public LpcFixture {
protected:
  // Qt needs its application object before a widget is created. Suite setup runs before the first
  // fixture is constructed, and the constructor already builds the form.
  static void SetUpTestSuite() { UiApp::Start(); }
  static void TearDownTestSuite() { UiApp::Stop(); }

  // The pointer is taken before ownership moves to the driver, so form must not be deleted here or
  // used after the driver drops the dialog.
  LPCConfigurationTest() {
    auto dialog = machine::MakeLPCConfigurationDialog();
    form = static_cast<TfrmLPCConfiguration*>(dialog.get());
    lpc->SetConfigurationDialog(std::move(dialog));
  }
  // Opens the dialog through the driver, as the main window does, and runs
  // body while it is shown modally.
  void WhileShown(const std::function<void()>& body) {
    // Showing the dialog blocks until it closes, so the steps are queued first and run once its
    // event loop starts. A failed ASSERT inside body leaves only body, so close() is still reached
    // and the test cannot hang there.
    QTimer::singleShot(0, form, [this, body] {
      body();
      form->close();
    });
    EXPECT_EQ(lpc->ShowConfigurationDialog(), 0);
  }
  // Sends key events, which pass through the key filters of the edit. setText would bypass them.
  static void Type(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    QTest::keyClicks(edit, text);
  }

  TfrmLPCConfiguration* form = nullptr;
};

TEST_F(LPCConfigurationTest, DefaultsResolutionsAndDeceleration) {
  lpc->ControllerInfo().Seta2(150);
  WhileShown([this] {
    EXPECT_EQ(form->windowTitle(), "NELVO hardware configuration");
    EXPECT_EQ(form->eda2->text(), "-150");
    form->edNum[0]->setText("3");
    form->SetDefaultValues();
    EXPECT_EQ(form->edA1[2]->text(), "30");
    EXPECT_EQ(form->edA2[2]->text(), "-30");
    EXPECT_EQ(form->edResolution[1]->text(), "0.005");
    EXPECT_EQ(form->sbApplicationTimeout->value(), 10000);
    EXPECT_EQ(form->sbCursortimeout->value(), 50);
    EXPECT_EQ(form->edNum[0]->text(), "3");  // gears are kept
    // Text that is not a number is replaced by 0.02 on applying, and the same value is stored.
    form->edResolution[3]->setText("abc");
    form->btnUpdateController->click();
    EXPECT_EQ(form->edResolution[3]->text(), "0.02");
  });
  EXPECT_DOUBLE_EQ(lpc->ControllerInfo().a2(), -100);
  EXPECT_DOUBLE_EQ(lpc->ControllerInfo().mGetResolution(3), 0.02);
  // The scroll bar counts in steps of 100 ms, so its 50 means 5000 ms. The application time-out is
  // taken over unscaled.
  EXPECT_EQ(lpc->CursorTimeout(), 5000u);
  EXPECT_EQ(lpc->ControllerInfo().ApplicationTimeOut(), 10000u);
  EXPECT_EQ(lpc->ControllerInfo().Gear().Nominator[0], 3);
}

// The resolution follows as nominator over denominator, 1 / 400 = 0.0025. A zero or an emptied
// field turns into 1 at once, so the division always has a usable divisor, and y ends at 1 / 1.
TEST_F(LPCConfigurationTest, GearsNeverReadZero) {
  WhileShown([this] {
    form->edNum[1]->setText("1");
    form->edDenom[1]->setText("400");
    EXPECT_EQ(form->edResolution[1]->text(), "0.0025");
    form->edDenom[1]->setText("0");
    EXPECT_EQ(form->edDenom[1]->text(), "1");
    form->edNum[2]->clear();
    EXPECT_EQ(form->edNum[2]->text(), "1");
    EXPECT_EQ(form->edResolution[1]->text(), "1.0");
  });
}

// Applying in automatic mode keeps the new feed and raises the event once, but the setup is not
// sent.
TEST_F(LPCConfigurationTest, AutomaticStoresAndSendsOnlyTheJogToggles) {
  Connected();
  lpc->ControllerInfo().SetProcessingState(wire::mbCNC_AUTOMATIC);
  int changes = 0;
  lpc->SetOnConfigChanged([&](machine::TNelvoController&) { ++changes; });
  WhileShown([this] {
    form->edMaxFeed->setText("1234");
    form->btnUpdateController->click();
  });
  EXPECT_DOUBLE_EQ(lpc->ControllerInfo().MaxFeed(), 1234);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(SentHex(), (std::vector<std::string>{"CC 01 00"}));  // keyboard jog off
}

TEST_F(LPCConfigurationTest, ManualConnectedSendsTheSetupAndReportsRangeErrorsOnce) {
  Connected();
  WhileShown([this] {
    form->edMaxFeed->setText("1234");
    form->btnUpdateController->click();
  });
  EXPECT_EQ(ToHex(fake->PayloadsOf(wire::CNC_SETMAXFEED).at(0)), "FC 02 D2 04");
  EXPECT_TRUE(reports.texts().empty());
  WhileShown([this] {
    // Too large for the signed 16-bit word of the manual feed profile. The reports were empty
    // after the first showing, so the single text belongs to this click.
    form->edA1[0]->setText("40000");
    form->btnUpdateController->click();
  });
  EXPECT_EQ(reports.texts().size(), 1u);
}

TEST_F(LPCConfigurationTest, ConversionErrorStopsTheApplyWithOneReport) {
  Connected();
  int changes = 0;
  lpc->SetOnConfigChanged([&](machine::TNelvoController&) { ++changes; });
  WhileShown([this] {
    form->edA1[0]->setText("12");
    // An empty field cannot be converted. Values are stored as they are read, so the 12 entered
    // above stays, while the change event and the setup frames are skipped.
    form->edFeedRatedvdtUp->setText("");
    form->btnUpdateController->click();
  });
  EXPECT_DOUBLE_EQ(lpc->ControllerInfo().ManualFeedConfig().a1(0), 12);  // read before it
  EXPECT_EQ(reports.texts(), (std::vector<std::string>{"'' is not a valid integer value"}));
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(SentHex(), (std::vector<std::string>{"CC 01 00"}));  // keyboard jog off
}

TEST_F(LPCConfigurationTest, KeyFiltersOnTheEdits) {
  WhileShown([this] {
    form->edMaxFeed->setText("250");
    // In this edit a sign typed after the digits moves to the front and replaces one already
    // there. The a2 edit below refuses it with a report instead.
    Type(form->edMaxFeed, "-");
    EXPECT_EQ(form->edMaxFeed->text(), "-250");
    Type(form->edMaxFeed, "+");
    EXPECT_EQ(form->edMaxFeed->text(), "+250");
    form->edA2[0]->setText("12");
    Type(form->edA2[0], "-");
    Type(form->edA1[0], "a");
    // Escape has to clear the edit and Return has to leave it. Neither may reach the dialog, which
    // would close and cut the remaining steps short.
    QTest::keyClick(form->edMaxFeed, Qt::Key_Escape);
    EXPECT_EQ(form->edMaxFeed->text(), "");
    EXPECT_TRUE(form->isVisible());  // Esc went to the edit
    form->edA1[0]->setFocus();
    QTest::keyClick(form->edA1[0], Qt::Key_Return);
    EXPECT_FALSE(form->edA1[0]->hasFocus());
    EXPECT_TRUE(form->isVisible());
  });
  EXPECT_EQ(reports.texts(),
            (std::vector<std::string>{"Only allowed at beginning of number: -", "Invalid key"}));
}

TEST_F(LPCConfigurationTest, Screenshot) {
  WhileShown([this] {
    const QImage shot = SaveScreenshot(*form, "lpc_configuration.png");
    EXPECT_GT(shot.width(), 400);
    // Compared with the driver's current value, so the check does not depend on a particular
    // default.
    EXPECT_EQ(form->lblCursorTimeout->text(), QString::number(lpc->CursorTimeout()) + " ms");
    ASSERT_TRUE(form->Image2->isVisible());
    EXPECT_EQ(qobject_cast<QGroupBox*>(form->Image2->parentWidget())->title(),
              "Feed parameters for manual feed");
  });
}

}  // namespace
}  // namespace nelvo::test

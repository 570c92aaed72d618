/*
 * Drives the configuration dialog against the fixture's driver. A test edits fields, then a click
 * on btnUpdateController or a loss of window activation carries them into the driver's cursor and
 * controller info, and UpdateConfigurationDialog brings the driver's values back into the form.
 * The change handler counts notices, so a test can tell an applied edit from a refused one, while
 * the fixture's reports and board frames show what was complained about or sent.
 */
#include "machine/vesko/ui/VeskoConfiguration.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include "machine/controller/ui/ManualFeedProfile.h"
#include "panels/ui/controls/FloatEdit.h"
#include "panels/ui/controls/LongEdit.h"
#include "tests/machine/controller/ui/UiApp.h"
#include "tests/machine/vesko/VeskoFixture.h"

namespace nelvo::test {
namespace {

using machine::TfrmVeskoConfiguration;

class VeskoConfigurationTest : public VeskoFixture {
protected:
  static void SetUpTestSuite() { UiApp::Start(); }
  static void TearDownTestSuite() { UiApp::Stop(); }

  VeskoConfigurationTest() {
    auto dialog = machine::MakeVeskoConfigurationDialog(driver);
    // The raw pointer is taken before the dialog moves into the driver, so it is usable only while
    // the driver keeps that dialog.
    form = static_cast<TfrmVeskoConfiguration*>(dialog.get());
    driver.SetConfigurationDialog(std::move(dialog));
    driver.SetOnConfigChanged([this](machine::TNelvoController&) { ++changes; });
    driver.UpdateConfigurationDialog();
  }
  // sendEvent delivers at once, so whatever the dialog does on losing activation has finished when
  // this returns.
  void Deactivate() {
    QEvent event(QEvent::WindowDeactivate);
    QApplication::sendEvent(form, &event);
  }

  TfrmVeskoConfiguration* form = nullptr;
  int changes = 0;
  std::vector<std::string> texts;
};

TEST_F(VeskoConfigurationTest, DefaultsReachTheCursorAndNothingIsSent) {
  EXPECT_EQ(form->windowTitle(), "NELVO Vesko hardware configuration");
  form->SetDefaultValues();
  form->btnUpdateController->click();
  EXPECT_EQ(driver.Cursor().Timer().Interval(), 100u);
  EXPECT_EQ(driver.Cursor().dt(), 2800000);
  EXPECT_EQ(driver.Cursor().Integrator(2).dt(), 2800000);
  EXPECT_DOUBLE_EQ(driver.ControllerInfo().ManualFeedConfig().a1(1), 30);
  EXPECT_DOUBLE_EQ(driver.ControllerInfo().mGetResolution(3), 0.005);
  // One notice for both calls together: filling in the defaults and applying them do not each
  // raise one.
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(board->frames.empty());
  EXPECT_TRUE(reports.texts().empty());
}

TEST_F(VeskoConfigurationTest, DecelerationStaysNegativeAndDeactivationApplies) {
  // The sign is forced: a typed 100 is stored as -100, and the refill then shows it as "-100.000".
  form->eda2->setText("100");
  Deactivate();
  EXPECT_DOUBLE_EQ(driver.ControllerInfo().a2(), -100);
  EXPECT_EQ(changes, 1);
  driver.UpdateConfigurationDialog();
  EXPECT_EQ(form->eda2->text(), "-100.000");
  form->edResolution[0]->setText("abc");
  form->btnUpdateController->click();
  EXPECT_EQ(form->edResolution[0]->text(), "0.02");
  EXPECT_DOUBLE_EQ(driver.ControllerInfo().mGetResolution(0), 0.02);
}

TEST_F(VeskoConfigurationTest, DialogOnlyFieldsChangeNoSetting) {
  // This first click brings driver and form into step, so dt and interval are a baseline that the
  // second click could change only through the fields edited in between.
  form->btnUpdateController->click();
  const auto dt = driver.Cursor().dt();
  const auto interval = driver.Cursor().Timer().Interval();
  form->chkImaxActiveHigh->setChecked(false);
  form->sbApplicationTimeout->setValue(20000);
  form->sbTSampleFeed->setValue(30);
  form->edFeedRatedvdtUp->SetValue(99);
  form->edFeedRatedvdtDn->SetValue(-99);
  form->btnUpdateController->click();
  EXPECT_EQ(driver.Cursor().dt(), dt);
  EXPECT_EQ(driver.Cursor().Timer().Interval(), interval);
  EXPECT_EQ(form->ApplicationTimeout(), 20000);
  EXPECT_NE(driver.ControllerInfo().ApplicationTimeOut(), 20000u);
  driver.UpdateConfigurationDialog();  // the refill keeps what only the dialog holds
  EXPECT_FALSE(form->chkImaxActiveHigh->isChecked());
  EXPECT_EQ(form->edFeedRatedvdtUp->Value(), 99);
}

TEST_F(VeskoConfigurationTest, ZeroTimingIsReportedOnceAndLeftOut) {
  const auto dt = driver.Cursor().dt();
  form->edCursorUpdate->SetValue(0);
  // A good value beside the bad one: 777 has to arrive although the zero is skipped.
  form->edMaxFeed->setText("777");
  form->btnUpdateController->click();
  EXPECT_EQ(reports.texts(), (std::vector<std::string>{"Invalid value for Cursor update: 0"}));
  EXPECT_EQ(driver.Cursor().dt(), dt);
  EXPECT_DOUBLE_EQ(driver.ControllerInfo().MaxFeed(), 777);
}

TEST_F(VeskoConfigurationTest, BadEditIsReportedOnceThoughTheReportDeactivates) {
  // The message box of a report takes the activation away from the dialog.
  platform::ErrorReportHandler previous =
      platform::SetErrorReportHandler([this](const std::string& text) {
        texts.push_back(text);
        // Re-enters the dialog while the click is still reporting; applying again here would parse
        // the same "x" and add a second text.
        Deactivate();
      });
  form->edA1[0]->setText("x");
  form->btnUpdateController->click();
  // The handler captures this fixture, so it must be taken out before the fixture is destroyed.
  platform::SetErrorReportHandler(previous);
  EXPECT_EQ(texts, (std::vector<std::string>{"'x' is not a valid floating point value"}));
  EXPECT_EQ(changes, 0);
}

TEST_F(VeskoConfigurationTest, Screenshot) {
  form->SetDefaultValues();
  const QImage shot = SaveScreenshot(*form, "vesko_configuration.png");
  EXPECT_GT(shot.width(), 400);
  EXPECT_EQ(form->lblCursorTimeout->text(), "90 us");
  ASSERT_TRUE(form->Image2->isVisible());
  EXPECT_EQ(qobject_cast<QGroupBox*>(form->Image2->parentWidget())->title(),
            "Feed parameters for manual feed");
}

}  // namespace
}  // namespace nelvo::test

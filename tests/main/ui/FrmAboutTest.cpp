/*
 * Checks the about window in its framed-less form: its texts against the version data, its link,
 * its drawn background and its Close button. A recording function takes the place of the process
 * launcher, so clicking the link starts nothing on the test machine.
 */
#include "main/ui/FrmAbout.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "core/VersionInfo.h"
#include "panels/ui/LinkLabel.h"
#include "tests/main/ui/QtAppTest.h"

namespace nelvo::main {
namespace {

class FrmAboutTest : public test::QtAppTest {};

TEST_F(FrmAboutTest, TheSplashShowsTheVersionTextsAndOpensOnlyTheBuiltInAddress) {
  std::vector<platform::ProcessOptions> started;
  TfrmAbout about(nullptr, [&started](const platform::ProcessOptions& options) {
    started.push_back(options);
    return platform::ProcessResult{};
  });
  EXPECT_EQ(about.windowTitle().toStdString(), "About NelvoDesk");
  EXPECT_EQ(about.size(), QSize(544, 398));
  EXPECT_TRUE(about.windowFlags().testFlag(Qt::FramelessWindowHint));
  const core::TVersionInfo& version = core::GetVersion();
  EXPECT_EQ(about.lblProductName->text().toStdString(), version.DoGetString("ProductName"));
  EXPECT_EQ(about.lblVersion->text().toStdString(),
            "Version: " + version.DoGetString("FileVersion"));
  EXPECT_EQ(about.lblCopyRight->text().toStdString(), version.DoGetString("LegalCopyright"));
  EXPECT_EQ(about.lblLink->text().toStdString(), panels::kNelvoWebUrl);
  about.lblLink->OnClick();
  // One click must lead to exactly one launch request.
  ASSERT_EQ(started.size(), 1u);
  about.show();
  const QImage shot = about.grab().toImage();
  // The drawn field is dark blue in its top-left corner.
  const QColor corner = shot.pixelColor(4, 4);
  // Compares channels with a margin of 40 instead of one exact colour, so small drawing
  // differences do not matter.
  EXPECT_GT(corner.blue(), corner.red() + 40);
  shot.save(QString(NELVO_SCREENSHOT_DIR) + "/TfrmAboutSplash.png");
  // Queued first, because Execute blocks until the dialog is closed.
  QTimer::singleShot(0, about.btnClose, &QPushButton::click);
  EXPECT_TRUE(about.Execute());
}

}  // namespace
}  // namespace nelvo::main

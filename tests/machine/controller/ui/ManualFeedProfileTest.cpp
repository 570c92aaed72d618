/*
 * Builds the manual feed group, renders its speed profile off screen and checks the title, the
 * parent and the painted line.
 */
#include "machine/controller/ui/ManualFeedProfile.h"

#include <QGroupBox>

#include "tests/machine/controller/ui/UiApp.h"

namespace nelvo::test {
namespace {

class ManualFeedProfileTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { UiApp::Start(); }
  static void TearDownTestSuite() { UiApp::Stop(); }
};

TEST_F(ManualFeedProfileTest, TheGroupHoldsAPaintedSpeedProfile) {
  QWidget owner;
  machine::ui::TManualFeedProfile* image = nullptr;
  QWidget* group = machine::ui::ManualFeedGroup(&owner, image);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->parentWidget(), group);
  EXPECT_EQ(qobject_cast<QGroupBox*>(group)->title(), "Feed parameters for manual feed");
  // The widget is never shown and no layout has sized it for the picture, so it gets its preferred
  // size by hand.
  image->resize(image->sizeHint());
  const QImage shot = image->grab().toImage();
  EXPECT_EQ(shot.pixel(2, 2), qRgb(255, 255, 255));
  int profile = 0;  // pixels of the dark blue speed line
  for (int y = 0; y < shot.height(); ++y) {
    for (int x = 0; x < shot.width(); ++x) {
      const QColor c = shot.pixelColor(x, y);
      // The line is recognised by colour ranges instead of one exact value, so blended edge pixels
      // can count too.
      profile += c.blue() > 120 && c.red() < 60 && c.green() < 60;
    }
  }
  EXPECT_GT(profile, 200);
}

}  // namespace
}  // namespace nelvo::test

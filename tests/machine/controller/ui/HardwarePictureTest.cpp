/*
 * Renders each kind of hardware picture off screen and checks that it has enough drawn content and
 * that no two kinds look the same.
 */
#include "machine/controller/ui/HardwarePicture.h"

#include <set>

#include "tests/machine/controller/ui/UiApp.h"

namespace nelvo::test {
namespace {

using TKind = machine::ui::THardwarePicture::TKind;

class HardwarePictureTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { UiApp::Start(); }
  static void TearDownTestSuite() { UiApp::Stop(); }
};

TEST_F(HardwarePictureTest, EveryKindDrawsItsOwnPicture) {
  std::set<size_t> drawings;  // distinct pictures, by their pixels
  for (const TKind kind : {TKind::Board, TKind::Chip, TKind::Cable, TKind::Buttons,
                           TKind::Pendant}) {
    machine::ui::THardwarePicture picture(kind);
    picture.resize(picture.sizeHint());
    const QImage shot = picture.grab().toImage();
    // The corner pixel stands for the background, so a picture must leave that corner unpainted
    // for the count to mean anything.
    const QRgb background = shot.pixel(0, 0);
    int drawn = 0;
    for (int y = 0; y < shot.height(); ++y) {
      for (int x = 0; x < shot.width(); ++x) {
        drawn += shot.pixel(x, y) != background;
      }
    }
    EXPECT_GT(drawn, shot.width() * shot.height() / 10) << static_cast<int>(kind);
    // Pictures with equal pixels give the same hash and merge in the set, which would leave fewer
    // than five entries.
    drawings.insert(qHash(QByteArrayView(shot.constBits(), shot.sizeInBytes())));
  }
  EXPECT_EQ(drawings.size(), 5u);
}

}  // namespace
}  // namespace nelvo::test

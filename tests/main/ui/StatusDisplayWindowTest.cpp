#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/AppDataDir.h"
#include "main/StatusBarLayout.h"
#include "main/ui/AuxiliaryWiring.h"
#include "main/ui/FrmCnc.h"
#include "platform/ui/QtEventLoopDriver.h"
#include "tests/main/ui/QtAppTest.h"

namespace nelvo::main {
namespace {

// What the real window shows of its state in the status bar, measured in
// the font it is drawn in.
class StatusDisplayWindowTest : public test::QtAppTest {
protected:
  StatusDisplayWindowTest() {
    std::filesystem::remove_all(settings);
    std::ofstream(settings) << "";
  }
  ~StatusDisplayWindowTest() override { std::filesystem::remove_all(settings); }

  const std::string settings = core::AppDataDir() + "NelvoDesk.INI";
  platform::EventLoop loop;
  platform::QtEventLoopDriver driver{loop};
  MainContext context{platform::CurrentClock(), {}, {}, {}};
};

TEST_F(StatusDisplayWindowTest, EveryPanelHoldsItsLongestTextAndNoBarCoversAnother) {
  TTfrmCnc window(loop, context);
  window.resize(1600, 800);
  window.show();
  QApplication::processEvents();
  QApplication::processEvents();
  // Captions from start-up on, before any load.
  EXPECT_EQ(window.StatusPanel(4).text().toStdString(), " Program loading progress:");
  EXPECT_EQ(window.StatusPanel(6).text().toStdString(), "s: 0 mm");
  EXPECT_EQ(window.StatusPanel(7).text().toStdString(), "Buffer state");
  const auto texts = StatusPanelTexts();
  for (int i = 0; i < kStatusPanelCount; ++i) {
    QLabel& panel = window.StatusPanel(i);
    EXPECT_GE(panel.width(), TTfrmCnc::kPanelWidths[static_cast<size_t>(i)]) << i;
    for (const std::string& text : texts[static_cast<size_t>(i)]) {
      EXPECT_GE(panel.contentsRect().width(),
                panel.fontMetrics().horizontalAdvance(QString::fromStdString(text)))
          << "panel " << i << " cuts \"" << text << "\"";
    }
  }
  // Each bar lies inside its panel, after the panel's caption.
  const auto inside = [](const QWidget& bar, const QLabel& panel) {
    const int caption = panel.fontMetrics().horizontalAdvance(panel.text());
    EXPECT_GE(bar.x(), panel.x() + caption) << panel.objectName().toStdString();
    EXPECT_LE(bar.x() + bar.width(), panel.x() + panel.width()) << panel.objectName().toStdString();
  };
  AuxiliaryWiring& wiring = window.Auxiliary();
  inside(*wiring.ProgramProgress(), window.StatusPanel(4));
  inside(*wiring.ProgramBuffer(), window.StatusPanel(7));
  window.grab().save(QString(NELVO_SCREENSHOT_DIR) + "/StatusBar.png");
}

}  // namespace
}  // namespace nelvo::main

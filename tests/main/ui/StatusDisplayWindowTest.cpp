#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QRegion>
#include <QStatusBar>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/AppDataDir.h"
#include "interpreter/CncProcessor.h"
#include "machine/settings/CncParams.h"
#include "main/InfoTexts.h"
#include "main/StatusBarLayout.h"
#include "main/ui/AuxiliaryWiring.h"
#include "main/ui/FrmCnc.h"
#include "panels/ui/MachineControlDisplay.h"
#include "platform/ui/QtEventLoopDriver.h"
#include "tests/main/ui/QtAppTest.h"

namespace nelvo::main {
namespace {

// What the real window shows of its state in the status bar and on the
// panel's captions, measured in the fonts they are drawn in.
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

// A window too narrow for every panel (a laptop screen) squeezes them: no
// bar is drawn over the panel after its own.
TEST_F(StatusDisplayWindowTest, ANarrowWindowDrawsNoBarOverTheNextPanel) {
  TTfrmCnc window(loop, context);
  window.resize(1100, 700);
  window.show();
  QApplication::processEvents();
  QApplication::processEvents();
  AuxiliaryWiring& wiring = window.Auxiliary();
  const auto clear = [&window](const QWidget& bar, int next) {
    const QWidget* barParent = window.StatusPanel(next).parentWidget();
    const QRegion drawn = bar.visibleRegion().translated(bar.mapTo(barParent, QPoint(0, 0)));
    EXPECT_FALSE(drawn.intersects(window.StatusPanel(next).geometry()))
        << bar.objectName().toStdString() << " over panel " << next;
  };
  clear(*wiring.ProgramProgress(), 5);
  clear(*wiring.ProgramBuffer(), 8);
  window.grab().save(QString(NELVO_SCREENSHOT_DIR) + "/StatusBarNarrow.png");
}

// A tool caption wider than its label shows its start, elided at its end,
// and the whole caption as its hint; the panel's mode changes keep it.
TEST_F(StatusDisplayWindowTest, ALongToolCaptionShowsItsStartAndItsWholeTextAsHint) {
  TTfrmCnc window(loop, context);
  window.show();
  CoreObjects& core = window.Core();
  core.CNCparams->SetCurrentTool(0);
  Invoke(core.actions.UpdateCurrentTool);
  auto* panel = window.findChild<panels::TMachineControlDisplay*>();
  ASSERT_NE(panel, nullptr);
  panel->SetManualMode();
  const QLabel& label = *panel->Label(panels::TMcdControl::lblTool);
  const QString whole = QString::fromStdString(CurrentToolCaption(core.Proc->ToolList(), 0));
  ASSERT_GT(label.fontMetrics().horizontalAdvance(whole), label.contentsRect().width())
      << "the caption must be too long for the test: " << whole.toStdString();
  EXPECT_TRUE(label.text().endsWith(QChar(0x2026))) << label.text().toStdString();
  EXPECT_TRUE(whole.startsWith(label.text().chopped(1))) << label.text().toStdString();
  EXPECT_LE(label.fontMetrics().horizontalAdvance(label.text()), label.contentsRect().width());
  EXPECT_EQ(label.toolTip(), whole);

  // One that fits is shown whole, with the label's own hint.
  panel->SetToolCaption(" ---");
  EXPECT_EQ(label.text().toStdString(), " ---");
  EXPECT_EQ(label.toolTip().toStdString(), "open tools");
}

}  // namespace
}  // namespace nelvo::main

#include <gtest/gtest.h>

#include <QLabel>
#include <QTextEdit>
#include <QTimer>

#include <string>
#include <vector>

#include "main/ui/FrmCnc.h"
#include "main/ui/MainMenus.h"
#include "panels/ui/DlgMessage.h"
#include "tests/e2e/ui/DeskSession.h"
#include "tests/main/ui/NextMessageBox.h"
#include "tests/support/PortHolderProcess.h"

namespace nelvo::test {
namespace {

using DeskPortOwnerTest = DeskOnSimTest;

// Connected to NelvoSim on the simulator port, "Start simulator" starts no
// second one on the same port: it says why, and the one board keeps
// answering alone.
TEST_F(DeskPortOwnerTest, StartSimulatorRefusesWhileItsSimulatorIsConnected) {
  std::string error;
  CloseNextMessageBox(error);
  window->Menus().Action("mnuStartsimulator")->trigger();
  EXPECT_EQ(error, "COM2 is in use by another program");

  // A few status reports later the read-out still stands.
  WaitPumping(1500);
  EXPECT_TRUE(ac->Connected());
  EXPECT_EQ(window->StatusPanel(0).text().toStdString(), " Mx: 0.000");
  EXPECT_TRUE(sim.Running());
}

// NelvoSim ready behind the desktop's port, no window yet.
class DeskPortTakenTest : public DeskSessionTest, protected TDeskRig {
protected:
  bool settingsWritten = (WriteDeskSettings(), true);
};

// Another NelvoDesk holds the desktop's port: the connect says so. Once that
// program is killed outright, leaving the exclusive flag on the port, the
// next connect takes the port.
TEST_F(DeskPortTakenTest, TheConnectNamesAPortInUseAndTakesItOnceItsHolderIsKilled) {
  ASSERT_TRUE(SimulatorAnswersOn("COM5"));
  PortHolderProcess otherDesk(desktopEnd.SlavePath(), desktopEnd.Master(), {.Lock = true});
  main::TTfrmCnc window(loop, context);
  window.show();
  machine::TNelvoController& ac = *window.Core().mAC.Get();
  // Every message box the connects show is read and closed.
  std::vector<std::string> boxes;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<panels::TdlgMessage*>(QApplication::activeModalWidget())) {
      boxes.push_back(box->txtField->toPlainText().toStdString());
      box->close();
    }
  });
  watch.start(20);
  main::Invoke(window.Core().actions.btnConnectClick);
  EXPECT_EQ(boxes, std::vector<std::string>{"No connection to NELVO CNC-Controller\n"
                                            "Check COM/USB port settings\n"
                                            "COM5 is in use by another program"});
  EXPECT_FALSE(ac.Connected());

  otherDesk.Kill();
  boxes.clear();
  main::Invoke(window.Core().actions.btnConnectClick);
  EXPECT_TRUE(ac.Connected());
  EXPECT_EQ(boxes, std::vector<std::string>{});
  ac.Disconnect();
}

}  // namespace
}  // namespace nelvo::test

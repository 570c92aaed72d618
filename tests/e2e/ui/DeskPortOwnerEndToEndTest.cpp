#include <gtest/gtest.h>

#include <QLabel>

#include <string>

#include "main/ui/FrmCnc.h"
#include "main/ui/MainMenus.h"
#include "tests/e2e/ui/DeskSession.h"
#include "tests/main/ui/NextMessageBox.h"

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

}  // namespace
}  // namespace nelvo::test

/*
 * Checks that the items of the Communication submenu switch the machine controller of a running
 * main window and behave as one exclusive group. Each test writes the settings file before it
 * builds the window, because the port checked at start-up comes from that file. Items are then
 * triggered through MainMenus, and the outcome is read back from the check marks and from the
 * controller the core holds. The window lives in an inner scope, so it is gone before the fixture
 * removes the file.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/AppDataDir.h"
#include "interpreter/CncProcessor.h"
#include "machine/arm7/LPCController.h"
#include "machine/controller/OutputGenerator.h"
#include "machine/vesko/VeskoController.h"
#include "main/ui/FrmCnc.h"
#include "main/ui/MainMenus.h"
#include "platform/ui/QtEventLoopDriver.h"
#include "tests/main/ui/QtAppTest.h"

namespace nelvo::main {
namespace {

class CommunicationMenuTest : public test::QtAppTest {
protected:
  // The body runs before the members are destroyed, so the settings path is still valid here.
  ~CommunicationMenuTest() override { std::filesystem::remove_all(settings); }

  // The temporary stream closes at the end of its statement, so the text is on disk before a
  // window reads it. Empty text leaves an empty file, not a missing one.
  void WriteSettings(const std::string& text) {
    std::filesystem::remove_all(settings);
    std::ofstream(settings) << text;
  }

  const std::string settings = core::AppDataDir() + "NelvoDesk.INI";
  // The driver is built from the loop, so the loop must be declared first.
  platform::EventLoop loop;
  platform::QtEventLoopDriver driver{loop};
  MainContext context{platform::CurrentClock(), {}, {}, {}};
};

// Searches nested menus too and compares the whole title, ampersand included. Gives nullptr
// without a match, so callers assert before they use it.
QMenu* submenu(QWidget& parent, const QString& title) {
  for (QMenu* menu : parent.findChildren<QMenu*>()) {
    if (menu->title() == title) {
      return menu;
    }
  }
  return nullptr;
}

// Comparing the returned list with a single name proves two things at once: that item is checked
// and no other choice is.
std::vector<std::string> checkedItems(const MainMenus& menus) {
  std::vector<std::string> checked;
  for (const char* item : ControllerChoice::kItems) {
    if (menus.Action(item)->isChecked()) {
      checked.emplace_back(item);
    }
  }
  return checked;
}

TEST_F(CommunicationMenuTest, TheFiveChoicesSwitchTheControllerAtRunTime) {
  WriteSettings("");
  {
    TTfrmCnc window(loop, context);
    window.resize(1024, 700);
    window.show();
    QApplication::processEvents();
    MainMenus& menus = window.Menus();
    CoreObjects& core = window.Core();

    QMenu* settingsMenu = submenu(window, "&Settings");
    ASSERT_NE(settingsMenu, nullptr);
    QMenu* communication = submenu(*settingsMenu, "Communication");
    ASSERT_NE(communication, nullptr);
    std::vector<std::string> captions;
    // Hidden actions are skipped, which is why the simulator is missing from the captions expected
    // below.
    for (const QAction* action : communication->actions()) {
      if (action->isVisible()) {
        captions.push_back(action->text().toStdString());
      }
    }
    EXPECT_EQ(captions, (std::vector<std::string>{"Use serial port", "Use Pic USB", "Use Arm USB",
                                                  "Use Vesko controller"}));
    EXPECT_FALSE(menus.Action("mnuUseSimulator")->isVisible());
    EXPECT_EQ(checkedItems(menus), std::vector<std::string>{"mnuUseSerialPort"});

    // Pic USB names no driver: the controller stays.
    machine::TNelvoController* serial = core.mAC.Get();
    menus.Action("mnuUsePicUSB")->trigger();
    EXPECT_EQ(core.mAC.Get(), serial);
    EXPECT_EQ(checkedItems(menus), std::vector<std::string>{"mnuUsePicUSB"});

    menus.Action("mnuUseVeskocontroller")->trigger();
    EXPECT_NE(dynamic_cast<machine::VeskoController*>(core.mAC.Get()), nullptr);
    menus.Action("mnuUseSerialPort")->trigger();
    // Read afresh, because the switch to Vesko and back has changed what mAC holds; the earlier
    // pointer is not used again.
    machine::TNelvoController* now = core.mAC.Get();
    ASSERT_NE(dynamic_cast<machine::TLPCController*>(now), nullptr);
    EXPECT_EQ(checkedItems(menus), std::vector<std::string>{"mnuUseSerialPort"});
    EXPECT_EQ(core.OG->AC(), now);
    // Compares addresses, not values: the interpreter must work on the new controller's own WPG,
    // since an equal copy would not follow later changes.
    EXPECT_EQ(core.Proc->WPG(), &now->ControllerInfo().WPG());
    // popup returns at once, so the open menu can be grabbed.
    communication->popup(window.mapToGlobal(QPoint(200, 40)));
    QApplication::processEvents();
    communication->grab().save(QString(NELVO_SCREENSHOT_DIR) + "/CommunicationMenu.png");
    communication->hide();
  }
}

// The five choices are one radio group: after start-up and after every
// choice exactly one item is checked, and the operator can see it.
TEST_F(CommunicationMenuTest, TheCurrentChoiceIsTheOneVisibleCheckedItem) {
  WriteSettings("[Communication]\nCommunicationPort=Simulator\n");
  {
    TTfrmCnc window(loop, context);
    window.show();
    QApplication::processEvents();
    MainMenus& menus = window.Menus();
    QActionGroup* group = menus.Action("mnuUseSerialPort")->actionGroup();
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->isExclusive());
    for (const char* item : ControllerChoice::kItems) {
      EXPECT_EQ(menus.Action(item)->actionGroup(), group) << item;
    }
    const auto shown = [&](const std::string& expected) {
      EXPECT_EQ(checkedItems(menus), std::vector<std::string>{expected});
      EXPECT_TRUE(menus.Action(expected)->isVisible()) << expected;
    };
    shown("mnuUseSimulator");
    // Chosen again, an item stays checked.
    for (const char* item : {"mnuUseSimulator", "mnuUsePicUSB", "mnuUseVeskocontroller",
                             "mnuUseSerialPort", "mnuUseSerialPort"}) {
      // The simulator is already checked when its turn comes, and the serial port is triggered
      // twice running; both would show a second click that clears the mark.
      menus.Action(item)->trigger();
      shown(item);
    }
    // The simulator was visible while it was the choice and is hidden again once another port is
    // taken.
    EXPECT_FALSE(menus.Action("mnuUseSimulator")->isVisible());
  }
}

}  // namespace
}  // namespace nelvo::main

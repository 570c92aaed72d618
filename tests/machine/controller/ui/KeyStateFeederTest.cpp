/*
 * Sends Qt key and application events through the key state feeder and checks which jog keys the
 * shared key table reports as down. The feeder is installed on the application and writes the
 * table, and the last test adds the cursor poller that reads it. Events are delivered directly
 * with sendEvent, so their effect is there when the call returns and no event loop has to run.
 */
#include "machine/controller/ui/KeyStateFeeder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <memory>
#include <vector>

#include "machine/controller/LpcCursor.h"
#include "platform/EventLoop.h"

namespace nelvo::machine {
namespace {

class KeyStateFeederTest : public testing::Test {
protected:
  static void SetUpTestSuite() {
    // QApplication keeps references to argc and argv, so they must live as long as it does; locals
    // of this function would not.
    static int argc = 1;
    static char name[] = "machine_controller_ui_tests";
    static char* argv[] = {name, nullptr};
    app = std::make_unique<QApplication>(argc, argv);
  }
  static void TearDownTestSuite() { app.reset(); }

  KeyStateFeederTest() { feeder.Install(*app); }

  void Send(QEvent::Type type, Qt::Key key, bool autoRepeat = false) {
    QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
    QApplication::sendEvent(&widget, &event);
  }
  static void Deactivate() {
    QEvent event(QEvent::ApplicationDeactivate);
    QApplication::sendEvent(app.get(), &event);
  }

  static inline std::unique_ptr<QApplication> app;
  // The table is declared before the feeder that refers to it, so it is built first and destroyed
  // last.
  TKeyStateTable keys;
  TKeyStateFeeder feeder{keys};
  QWidget widget;
};

TEST_F(KeyStateFeederTest, PressSetsReleaseClearsAndAutoRepeatIsPassedOver) {
  Send(QEvent::KeyPress, Qt::Key_Up);
  EXPECT_TRUE(keys.IsDown(CURSOR_BTN_POS_Y));
  // Qt reports a held key as repeated releases and presses. Taking this release at face value
  // would stop a jog while the key is still held.
  Send(QEvent::KeyRelease, Qt::Key_Up, true);
  EXPECT_TRUE(keys.IsDown(CURSOR_BTN_POS_Y));
  Send(QEvent::KeyRelease, Qt::Key_Up);
  EXPECT_FALSE(keys.IsDown(CURSOR_BTN_POS_Y));
}

TEST_F(KeyStateFeederTest, EachJogKeyHasItsCodeAndOtherKeysNone) {
  const std::vector<std::pair<Qt::Key, int>> table{
      {Qt::Key_Right, 39}, {Qt::Key_Left, 37}, {Qt::Key_Up, 38}, {Qt::Key_Down, 40},
      {Qt::Key_F1, 112},   {Qt::Key_F2, 113},  {Qt::Key_J, 74},  {Qt::Key_K, 75},
      {Qt::Key_F3, 114},   {Qt::Key_F4, 115}};
  for (const auto& [key, code] : table) {
    EXPECT_EQ(TKeyStateFeeder::KeyCodeOf(key), code);
    Send(QEvent::KeyPress, key);
    EXPECT_TRUE(keys.IsDown(code)) << code;
  }
  EXPECT_EQ(TKeyStateFeeder::KeyCodeOf(Qt::Key_A), -1);
  EXPECT_EQ(TKeyStateFeeder::KeyCodeOf(Qt::Key_F5), -1);
}

TEST_F(KeyStateFeederTest, LeavingTheActiveStateReleasesEveryKey) {
  Send(QEvent::KeyPress, Qt::Key_Left);
  // Becoming active must not clear the table; only the change to inactive does.
  feeder.ApplicationStateChanged(Qt::ApplicationActive);
  EXPECT_TRUE(keys.IsDown(CURSOR_BTN_NEG_X));
  feeder.ApplicationStateChanged(Qt::ApplicationInactive);
  EXPECT_FALSE(keys.IsDown(CURSOR_BTN_NEG_X));
}

TEST_F(KeyStateFeederTest, AKeyHeldWhenTheProgramLosesTheFocusIsReleasedForThePoller) {
  platform::ManualClock clock{0};
  platform::EventLoop loop{clock};
  TLpcCursor cursor(loop, keys, clock);
  std::vector<TCursorKey> events;
  cursor.SetOnCursorChanged(
      [&](TLpcCursor&, const TCursorKeys& state) { events.push_back(state[3]); });

  Send(QEvent::KeyPress, Qt::Key_K);
  // The ticks are called by hand. This one sees K down and reports it pressed; after the
  // deactivation the next reports released, the one after that idle, and the remaining three
  // report nothing, so six ticks give three events.
  cursor.onTimer();
  Deactivate();
  for (int i = 0; i < 5; ++i) {
    cursor.onTimer();
  }
  EXPECT_FALSE(keys.IsDown(CURSOR_BTN_POS_A));
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].TriggerState, ctPressed);
  // The mask is the bit of the key's place in the state array, 1 << 3 = 8.
  EXPECT_EQ(events[0].KeyMask, 8);
  EXPECT_EQ(events[1].TriggerState, ctReleased);
  EXPECT_EQ(events[2].TriggerState, ctIdle);
}

}  // namespace
}  // namespace nelvo::machine

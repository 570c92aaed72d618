/*
 * Runs an EventLoop inside Qt's own loop by way of QtEventLoopDriver. Timers and posted functions
 * are queued on the EventLoop, and spin keeps Qt processing events until they have run. The suite
 * needs one QCoreApplication, created before the first test and shared by the others.
 */
#include "platform/ui/QtEventLoopDriver.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>

namespace nelvo::platform {
namespace {

class QtEventLoopDriverTest : public testing::Test {
protected:
  static void SetUpTestSuite() {
    // QCoreApplication keeps references to argc and argv, so both must live as long as it does.
    static int argc = 1;
    static char name[] = "platform_ui_tests";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) {
      app = std::make_unique<QCoreApplication>(argc, argv);
    }
  }
  static void TearDownTestSuite() { app.reset(); }

  // Runs Qt's loop until done holds or a generous limit passes.
  template <typename Done>
  static bool spin(Done done) {
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done() && elapsed.elapsed() < 5000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    return done();
  }

  static std::unique_ptr<QCoreApplication> app;
};
std::unique_ptr<QCoreApplication> QtEventLoopDriverTest::app;

TEST_F(QtEventLoopDriverTest, TimersAndPostsFromAWorkerRunOnTheQtThread) {
  EventLoop loop(CurrentClock());
  QtEventLoopDriver driver(loop);
  int ticks = 0;
  Timer timer(loop, 5, true, [&](Timer&) { ++ticks; });
  std::atomic<int> posted{0};
  std::thread::id ranOn;
  std::thread worker([&] {
    loop.Post([&] {
      ranOn = std::this_thread::get_id();
      ++posted;
    });
  });
  worker.join();
  // The worker has already ended and only queued its function; it runs here, while Qt processes
  // events.
  EXPECT_TRUE(spin([&] { return ticks >= 3 && posted == 1; }));
  EXPECT_EQ(ranOn, std::this_thread::get_id());

  // Nothing left to run: the driver's timer rests.
  timer.SetEnabled(false);
  // ArmedInMs returns -1 when no wakeup is set, so an idle loop costs no timer events.
  EXPECT_TRUE(spin([&] { return driver.ArmedInMs() == -1; }));
}

TEST_F(QtEventLoopDriverTest, ARaisingTimerKeepsTicking) {
  EventLoop loop(CurrentClock());
  int errors = 0;
  loop.SetErrorHandler([&](std::exception_ptr) { ++errors; });
  QtEventLoopDriver driver(loop);
  int ticks = 0;
  Timer timer(loop, 5, true, [&](Timer&) {
    ++ticks;
    throw std::runtime_error("tick");
  });
  EXPECT_TRUE(spin([&] { return ticks >= 2; }));
  // Each throw reaches the error handler once and leaves the timer enabled, so the counts stay
  // equal.
  EXPECT_EQ(errors, ticks);
}

}  // namespace
}  // namespace nelvo::platform

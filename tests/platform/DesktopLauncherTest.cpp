#include "platform/DesktopLauncher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/EventLoop.h"
#include "tests/support/TempDir.h"

namespace nelvo::platform {
namespace {

// The opener is a shell script; the document's path arrives as $1.
class DesktopLauncherTest : public testing::Test {
protected:
  DesktopLauncher launcher(const std::string& script) {
    return DesktopLauncher(loop, [this](const std::string& path) { failed.push_back(path); },
                           {"/bin/sh", "-c", script, "opener"});
  }
  // Runs the loop until the launcher watches nothing, at most ten seconds.
  void settle(const DesktopLauncher& watched) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (watched.Pending() > 0 && std::chrono::steady_clock::now() < end) {
      loop.RunFor(DesktopLauncher::kPollMs);
    }
  }

  EventLoop loop;
  std::vector<std::string> failed;
};

TEST_F(DesktopLauncherTest, AnOpenerThatEndsInFailureIsReportedWithThePath) {
  struct Case {
    const char* script;
    bool reported;
  };
  const Case cases[] = {
      {"exit 0", false},
      // No viewer for the kind: xdg-open's "a required tool could not be found".
      {"echo no viewer >&2; exit 3", true},
      {"kill -9 $$", true},
      // The viewer outlives the opener and keeps writing into its output.
      {"(sleep 0.3; echo page one; sleep 0.2; echo page two) & exit 0", false},
  };
  for (const Case& c : cases) {
    failed.clear();
    DesktopLauncher opener = launcher(c.script);
    ASSERT_TRUE(opener.Open("/docs/G codes.pdf")) << c.script;
    settle(opener);
    EXPECT_EQ(opener.Pending(), 0u) << c.script;
    EXPECT_EQ(failed, c.reported ? std::vector<std::string>{"/docs/G codes.pdf"}
                                 : std::vector<std::string>{})
        << c.script;
  }
}

// A viewer the opener started outlives NelvoDesk: once the launcher is gone
// its next write must not kill it (it would with a pipe of ours as output).
TEST_F(DesktopLauncherTest, AViewerWritesOnAfterTheLauncherIsGone) {
  const test::TempDir dir;
  const std::string alive = (dir.path() / "alive").string();
  {
    DesktopLauncher opener =
        launcher("(sleep 0.5; echo still showing; echo more >&2; touch '" + alive + "') & exit 0");
    ASSERT_TRUE(opener.Open("/docs/M codes.pdf"));
    loop.RunFor(4 * DesktopLauncher::kPollMs);  // the opener is done, the viewer not yet
  }
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!std::filesystem::exists(alive) && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(std::filesystem::exists(alive));
  EXPECT_TRUE(failed.empty());
}

TEST_F(DesktopLauncherTest, AnOpenerThatCannotStartAnswersFalseAtOnce) {
  DesktopLauncher opener(loop, [this](const std::string& path) { failed.push_back(path); },
                         {"/no/such/xdg-open"});
  EXPECT_FALSE(opener.Open("/docs/a.pdf"));
  EXPECT_EQ(opener.Pending(), 0u);
  EXPECT_TRUE(failed.empty());
}

}  // namespace
}  // namespace nelvo::platform

/*
 * Feeds exceptions to an ErrorHandler whose collaborators only record, and checks what one
 * exception causes: two memo lines, a dated line in the log file, three machine actions and a
 * dialog. The actions append to calls and the dialog callback to dialogs, while the log is read
 * back from a temporary folder, so the tests mostly compare plain vectors. A hook run inside the
 * dialog callback lets a test raise a second exception while the first is still being reported.
 */
#include "main/ErrorHandler.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/EventLoop.h"
#include "tests/main/MainFakes.h"
#include "tests/support/TempDir.h"

namespace nelvo::main {
namespace {

using fakes::Lines;

class ErrorHandlerTest : public testing::Test {
protected:
  // The body runs after all members are built, handler included. The calls expected below
  // therefore need the handler to look at this actions object when it handles an exception, not at
  // a copy taken earlier.
  ErrorHandlerTest() {
    actions.StopLoad = [this] { calls.push_back("StopLoad"); };
    actions.SetManualMode = [this] { calls.push_back("SetManualMode"); };
    actions.SetDisconnected = [this] { calls.push_back("SetDisconnected"); };
  }
  std::vector<std::string> logLines() const {
    std::ifstream in(logPath);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
      lines.push_back(line);
    }
    return lines;
  }

  nelvo::test::TempDir dir;
  // Members are built in declaration order, so dir has to stand above logPath, and logPath above
  // handler.
  std::string logPath = (dir / "NelvoDesk.error.log").string();
  Lines memo;
  TMainActions actions;
  std::vector<std::string> calls;
  std::vector<std::string> dialogs;
  // Runs inside the dialog callback, which lets a test enter Handle again before the outer call
  // has returned.
  std::function<void()> whileDialogOpen;
  ErrorHandler handler{{actions,
                        memo,
                        [this](const std::string& text) {
                          dialogs.push_back(text);
                          if (whileDialogOpen) {
                            whileDialogOpen();
                          }
                        },
                        {},
                        logPath}};
};

TEST_F(ErrorHandlerTest, ATimerRaisingOnTwoTicksIsLoggedTwiceAndKeepsRunning) {
  platform::ManualClock clock{0};
  platform::EventLoop loop(clock);
  loop.SetErrorHandler([this](std::exception_ptr e) { handler.Handle(e); });
  int ticks = 0;
  platform::Timer timer(loop, 10, true, [&](platform::Timer&) {
    ++ticks;
    throw std::runtime_error("boom");
  });
  // Each Advance reaches the 10 ms period once, so two passes give two ticks. A timer dropped
  // after its first throw would leave ticks at 1.
  for (int i = 0; i < 2; ++i) {
    clock.Advance(10);
    loop.ProcessDue();
  }
  EXPECT_EQ(ticks, 2);
  EXPECT_TRUE(timer.Running());
  const auto lines = logLines();
  ASSERT_EQ(lines.size(), 2u);
  const std::regex line(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d : boom)");
  for (const auto& l : lines) {
    EXPECT_TRUE(std::regex_match(l, line)) << l;
  }
  EXPECT_EQ(memo.lines, (std::vector<std::string>{"NELVO appliation exception", "Error boom",
                                                  "NELVO appliation exception", "Error boom"}));
  ASSERT_EQ(dialogs.size(), 2u);
  EXPECT_EQ(dialogs[0], "ERROR: boom\nConnection to NELVO controller closed");
  EXPECT_EQ(calls, (std::vector<std::string>{"StopLoad", "SetManualMode", "SetDisconnected",
                                             "StopLoad", "SetManualMode", "SetDisconnected"}));
}

TEST_F(ErrorHandlerTest, AnExceptionWhileTheDialogIsOpenGetsLinesButNoSecondDialog) {
  whileDialogOpen = [this] { handler.Handle(std::string("again")); };
  handler.Handle(std::make_exception_ptr(std::runtime_error("first")));
  EXPECT_EQ(dialogs.size(), 1u);
  EXPECT_FALSE(handler.DialogOpen());
  // The nested error comes first: the outer call adds its own memo lines only after its dialog has
  // returned.
  EXPECT_EQ(memo.lines, (std::vector<std::string>{"NELVO appliation exception", "Error again",
                                                  "NELVO appliation exception", "Error first"}));
  EXPECT_EQ(logLines().size(), 2u);
  // Two exceptions, but one set of stop actions, since the second arrived while the first was
  // still being handled.
  EXPECT_EQ(calls, (std::vector<std::string>{"StopLoad", "SetManualMode", "SetDisconnected"}));
}

TEST_F(ErrorHandlerTest, AnUnwritableLogStillStopsTheMachine) {
  // The folder "missing" is not created, so the log file cannot be opened, and the dialog callback
  // is empty as well.
  ErrorHandler unlogged{{actions, memo, {}, {}, (dir / "missing" / "x.log").string()}};
  // An int carries no what() text, which leads to the "Unknown exception" wording.
  unlogged.Handle(std::make_exception_ptr(42));
  EXPECT_EQ(memo.lines.back(), "Error Unknown exception");
  EXPECT_EQ(calls.back(), "SetDisconnected");
}

}  // namespace
}  // namespace nelvo::main

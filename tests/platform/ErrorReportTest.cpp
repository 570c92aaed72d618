/*
 * Installs error handlers and checks which of them receives each reported text. Setting a handler
 * returns the one it replaces, and the tests hand that one back because the handler is shared by
 * all threads and outlasts a single test. A gatherer takes the same place for the length of its
 * scope.
 */
#include "platform/ErrorReport.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace nelvo::platform {
namespace {

TEST(ErrorReportTest, TheHandlerGetsTheTextsElseStandardError) {
  std::vector<std::string> shown;
  ErrorReportHandler before =
      SetErrorReportHandler([&](const std::string& text) { shown.push_back(text); });
  ReportError("Exception message = disk full");
  ErrorReportHandler mine = SetErrorReportHandler(std::move(before));
  EXPECT_EQ(shown, std::vector<std::string>{"Exception message = disk full"});
  EXPECT_TRUE(mine);

  // With an empty handler the text goes to standard error with a newline added, so the capture has
  // to begin before the report.
  ErrorReportHandler none = SetErrorReportHandler({});
  testing::internal::CaptureStderr();
  ReportError("no window yet");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "no window yet\n");
  SetErrorReportHandler(std::move(none));
}

// A gatherer keeps what every thread reports while it lives, and the
// handler before it hears the reports after it again.
TEST(ErrorReportTest, AGathererKeepsTheReportsOfItsTimeFromEveryThread) {
  std::vector<std::string> shown;
  const ScopedErrorReportHandler outer([&](const std::string& text) { shown.push_back(text); });
  std::vector<std::string> gathered;
  {
    ReportGatherer gather;
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) {
      threads.emplace_back([i] {
        for (int n = 0; n < 100; ++n) {
          ReportError("thread " + std::to_string(i));
        }
      });
    }
    for (std::thread& t : threads) {
      t.join();
    }
    // Added after the joins, so it must be the last entry: 4 threads with 100 reports each, plus
    // this one, make 401.
    gather.Add("raised");
    gathered = gather.Take();
    EXPECT_TRUE(gather.Take().empty());
  }
  ReportError("after");
  EXPECT_EQ(gathered.size(), 401u);
  EXPECT_EQ(gathered.back(), "raised");
  EXPECT_EQ(shown, std::vector<std::string>{"after"});
}

}  // namespace
}  // namespace nelvo::platform

#include "platform/ErrorReport.h"

#include <gtest/gtest.h>

#include <string>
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

  ErrorReportHandler none = SetErrorReportHandler({});
  testing::internal::CaptureStderr();
  ReportError("no window yet");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "no window yet\n");
  SetErrorReportHandler(std::move(none));
}

}  // namespace
}  // namespace nelvo::platform

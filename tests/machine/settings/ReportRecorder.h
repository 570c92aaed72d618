#pragma once

#include <string>
#include <vector>

#include "platform/ErrorReport.h"

namespace nelvo::test {

// Records what the code under test shows the operator while it lives.
class ReportRecorder {
public:
  ReportRecorder()
      : previous_(platform::SetErrorReportHandler(
            [this](const std::string& text) { texts_.push_back(text); })) {}
  ~ReportRecorder() { platform::SetErrorReportHandler(previous_); }
  ReportRecorder(const ReportRecorder&) = delete;
  ReportRecorder& operator=(const ReportRecorder&) = delete;

  const std::vector<std::string>& texts() const { return texts_; }

private:
  std::vector<std::string> texts_;
  platform::ErrorReportHandler previous_;
};

}  // namespace nelvo::test

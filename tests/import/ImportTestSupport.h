#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/AppDataDir.h"
#include "platform/ErrorReport.h"
#include "platform/MemoSink.h"

namespace nelvo::test {

// A memo that keeps the lines it gets.
class RecordingSink : public platform::TMemoSink {
public:
  void addLine(const std::string& line) override { lines.push_back(line); }
  std::vector<std::string> lines;
};

// Records the message boxes while it lives.
class ErrorRecorder {
public:
  ErrorRecorder()
      : previous_(platform::SetErrorReportHandler(
            [this](const std::string& text) { texts.push_back(text); })) {}
  ~ErrorRecorder() { platform::SetErrorReportHandler(previous_); }
  ErrorRecorder(const ErrorRecorder&) = delete;
  ErrorRecorder& operator=(const ErrorRecorder&) = delete;

  std::vector<std::string> texts;

private:
  platform::ErrorReportHandler previous_;
};

inline void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The lines joined by LF, the way a file holds them.
inline std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line + "\n";
  }
  return text;
}

// The hand-made inputs and expected programs beside the tests.
inline std::filesystem::path Fixtures() {
  return NELVO_IMPORT_FIXTURES;
}

// Removes a settings or snippet file of the data folder, so a test starts
// as a first opening does.
inline void RemoveAppDataFile(const std::string& name) {
  std::filesystem::remove(core::AppDataDir() + name);
}

}  // namespace nelvo::test

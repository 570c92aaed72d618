#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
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

// One random change of a file: bytes dropped, inserted or doubled, lines
// cut, joined or repeated into long ones.
inline void Mutate(std::string& text, std::mt19937& random) {
  static const std::string cBytes =
      std::string("XYZAIJKTMCFSNG%@\";,.-+0123456789 \t\r\n") + std::string(1, '\0') + "\xff";
  auto at = [&](size_t size) {
    return size == 0 ? 0 : std::uniform_int_distribution<size_t>(0, size - 1)(random);
  };
  const size_t pos = at(text.size() + 1);
  switch (std::uniform_int_distribution<int>(0, 5)(random)) {
    case 0:
      text.erase(pos, std::uniform_int_distribution<size_t>(1, 8)(random));
      break;
    case 1:
      text.insert(pos, 1, cBytes[at(cBytes.size())]);
      break;
    case 2:
      if (pos < text.size()) {
        text[pos] = cBytes[at(cBytes.size())];
      }
      break;
    case 3: {
      const size_t end = text.find('\n', pos);
      if (end != std::string::npos) {
        text.erase(end, 1);
      }
      break;
    }
    case 4:
      text.insert(pos, text.substr(pos, std::uniform_int_distribution<size_t>(1, 40)(random)));
      break;
    default:
      text.insert(pos, std::string(std::uniform_int_distribution<size_t>(1, 300)(random),
                                   cBytes[at(cBytes.size())]));
      break;
  }
}

}  // namespace nelvo::test

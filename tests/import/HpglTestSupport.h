#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/AppDataDir.h"
#include "import/HpglFileReader.h"
#include "tests/support/TempDir.h"

namespace nelvo::import::test {

// Removes the converter's settings and macro files, so every test starts
// from a missing settings file.
inline void RemoveHpglSettings() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(core::AppDataDir(), error)) {
    if (entry.path().filename().string().starts_with("VIVOzidiriva")) {
      std::filesystem::remove_all(entry.path(), error);
    }
  }
}

inline std::string WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
  return path.string();
}

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline std::string FixtureDir() {
  return std::string(NELVO_IMPORT_FIXTURES) + "hpgl/";
}

// A reader as a new dialog makes it from a missing settings file, with the
// levels set through their setters.
inline void PrepareDefault(THpglFileReader& reader) {
  reader.LoadSettings();
  reader.mSetzUp(2);
  reader.mSetzDown(-1);
}

// A reader that writes only move lines: no numbers, feeds, tool words or
// macros.
inline void PrepareBare(THpglFileReader& reader) {
  PrepareDefault(reader);
  reader.SetAddLineNumber(false);
  reader.SetCreateUserFeed(false);
  reader.SetCreateToolCommand(false);
  reader.SetTxtStartup({});
  reader.SetTxtBeforeToolChange({});
  reader.SetTxtAfterToolChange({});
  reader.SetTxtEnd({});
}

// Scans the plot for pens and converts it; the lines after the header.
inline std::vector<std::string> Convert(THpglFileReader& reader, const nelvo::test::TempDir& dir,
                                        const std::string& plot) {
  const std::string file = WriteFile(dir / "plot.plt", plot);
  reader.SearchForTools(file);
  EXPECT_EQ(reader.LoadFromFile(file), 0);
  const auto& out = reader.OutFile();
  return {out.begin() + std::min<size_t>(8, out.size()), out.end()};
}

}  // namespace nelvo::import::test

namespace nelvo::import::test {

class RecordingMemo : public platform::TMemoSink {
public:
  void addLine(const std::string& line) override { lines.push_back(line); }
  std::vector<std::string> lines;
};

}  // namespace nelvo::import::test

#include <deque>
#include <optional>

#include "import/FileChooser.h"

namespace nelvo::import::test {

// Answers the file dialogs from a script; an empty answer cancels.
class ScriptedFileChooser : public FileChooser {
public:
  std::optional<std::string> ChooseOpen(const std::string& filter) override {
    filters.push_back(filter);
    return next();
  }
  std::optional<std::string> ChooseSave(const std::string& filter) override {
    filters.push_back(filter);
    return next();
  }
  std::deque<std::optional<std::string>> answers;
  std::vector<std::string> filters;

private:
  std::optional<std::string> next() {
    if (answers.empty()) {
      return std::nullopt;
    }
    auto answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

}  // namespace nelvo::import::test

// Hand-made plots with their expected programs, damaged plots, and a seeded
// mutation run over all of them: every conversion ends in 0, 1 or an
// exception the dialog reports, never a crash or a hang.
#include <gtest/gtest.h>

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/TextFile.h"
#include "import/HpglFileReader.h"
#include "tests/import/HpglTestSupport.h"

namespace nelvo::import {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Converts with the settings a new dialog has; the program after its header.
Lines body(THpglFileReader& reader, const std::string& file) {
  reader.SearchForTools(file);
  EXPECT_EQ(reader.LoadFromFile(file), 0) << file;
  return {reader.OutFile().begin() + 8, reader.OutFile().end()};
}

class HpglFixtureTest : public ::testing::Test {
protected:
  void SetUp() override {
    test::RemoveHpglSettings();
    test::PrepareDefault(reader);
  }
  void TearDown() override { test::RemoveHpglSettings(); }

  THpglFileReader reader;
};

TEST_F(HpglFixtureTest, PlotsConvertToTheirExpectedPrograms) {
  for (const char* name : {"polyline", "arcs", "pens", "lower"}) {
    const Lines program = body(reader, test::FixtureDir() + name + ".plt");
    if (std::getenv("NELVO_WRITE_FIXTURES") != nullptr) {
      ASSERT_EQ(core::SaveTextLines(test::FixtureDir() + name + ".cnc", program), 0) << name;
    }
    Lines expected;
    ASSERT_TRUE(core::LoadTextLines(test::FixtureDir() + name + ".cnc", expected)) << name;
    EXPECT_EQ(program, expected) << name;
  }
}

// Result of one conversion as the dialog sees it: 0, 1, or 2 for a
// reported exception.
int outcome(THpglFileReader& reader, const std::string& file) {
  try {
    reader.SearchForTools(file);
    return reader.LoadFromFile(file);
  } catch (const std::exception&) {
    return 2;
  }
}

TEST_F(HpglFixtureTest, DamagedPlotsEndInAResultOrAReportedError) {
  struct Case {
    const char* name;
    int result;
  };
  // Letters inside a number ("nan", "1e999") make the command an unknown
  // one; a NUL inside a number is a number that does not read.
  const Case cases[] = {
      {"cut", 0}, {"huge", 0}, {"nan", 0}, {"nul", 2}, {"nosemi", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(outcome(reader, test::FixtureDir() + c.name + ".plt"), c.result) << c.name;
  }
  // The cut command and the one without ";" are never converted.
  EXPECT_EQ(body(reader, test::FixtureDir() + "cut.plt").back(),
            "N00060 ; Insert G-code for end of file here");
  nelvo::test::TempDir dir;
  std::string many = "SP1;PD";
  for (int i = 0; i < 100000; ++i) {
    many += std::to_string(i % 400) + ",";
  }
  many += "0;";
  EXPECT_EQ(outcome(reader, test::WriteFile(dir / "many.plt", many)), 0);
  EXPECT_GT(reader.OutFile().size(), 49000u);
}

TEST_F(HpglFixtureTest, SeededMutationsNeverCrash) {
  nelvo::test::TempDir dir;
  const fs::path previous = fs::current_path();
  fs::current_path(dir.path());
  reader.mSetCreateOptimizedVersion(true);
  std::mt19937 random(20261227);
  static constexpr char kAlphabet[] = "PDUASPA;,.- 0123456789\r\n\0e";
  const std::string alphabet(kAlphabet, sizeof(kAlphabet) - 1);
  int runs = 0;
  for (const auto& entry : fs::directory_iterator(test::FixtureDir())) {
    if (entry.path().extension() != ".plt") {
      continue;
    }
    const std::string original = test::ReadFile(entry.path());
    for (int n = 0; n < 150; ++n) {
      std::string text = original;
      const int edits = 1 + static_cast<int>(random() % 4);
      for (int e = 0; e < edits && !text.empty(); ++e) {
        const size_t at = random() % text.size();
        const char c = alphabet[random() % alphabet.size()];
        switch (random() % 4) {
          case 0:
            text[at] = c;
            break;
          case 1:
            text.insert(at, 1, c);
            break;
          case 2:
            text.erase(at, 1);
            break;
          default:
            text.resize(at);
            break;
        }
      }
      const int result = outcome(reader, test::WriteFile(dir / "plot.plt", text));
      ASSERT_TRUE(result >= 0 && result <= 2) << text;
      ++runs;
    }
  }
  fs::current_path(previous);
  EXPECT_GT(runs, 1000);
}

}  // namespace
}  // namespace nelvo::import

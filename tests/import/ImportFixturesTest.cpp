// The hand-made files of fixtures/ against the programs they must give, and
// damaged and mutated copies of them, which must end in a result or a
// reported error, never in a crash or a hang.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <sstream>

#include "import/ExcellonFileReader.h"
#include "import/IselReader.h"
#include "platform/FloatText.h"
#include "tests/import/ImportTestSupport.h"
#include "tests/support/TempDir.h"

namespace nelvo::import {
namespace {

using V = std::vector<std::string>;

// The fixed header of an Excellon program names the input with its folder.
constexpr size_t cExcellonHeaderLines = 8;

// Reads back what Joined writes: a final LF does not give an extra empty line. The file is read as
// binary, so a CR would stay at the end of its line.
V LinesOf(const std::filesystem::path& path) {
  V lines;
  std::istringstream text(test::ReadText(path));
  for (std::string line; std::getline(text, line);) {
    lines.push_back(line);
  }
  return lines;
}

using ExcellonOptions = std::function<void(TExcellonFileReader&)>;

// The name is the common stem of the .drl input and the .cnc program expected from it; the options
// are applied to a new reader before each conversion.
struct ExcellonFixture {
  const char* name;
  ExcellonOptions options;
};

TExcellonFileReader::TZeroDataFormat Zeroes(int format) {
  return static_cast<TExcellonFileReader::TZeroDataFormat>(format);
}

// The options of a reader as the dialog hands them over.
void Standard(TExcellonFileReader& reader, int left, int right, int zeroes) {
  reader.SetDecimalPointIdx(1);
  reader.SetLeftDigits(left);
  reader.SetRightDigits(right);
  reader.SetDataFormat(Zeroes(zeroes));
  reader.SetzUp(2);
  reader.SetzDown(-1.8);
  reader.SetZOffsett(0.5);
  reader.SetDrillFeed(120);
  reader.SetTxtStartup({"G90", "M03"});
  reader.SetTxtBeforeToolChange({"G00 Z20"});
  reader.SetTxtAfterToolChange({});
  reader.SetTxtEnd({"M05"});
}

// The order matters for the first entry, which DamagedFilesEndInAResult picks by index. The
// entries differ in digit counts and zero format, and the setters called after Standard add to its
// settings.
const std::vector<ExcellonFixture> cExcellonFixtures = {
    {"metric_lz", [](auto& r) { Standard(r, 3, 3, 1); }},
    {"inch_tz",
     [](auto& r) {
       Standard(r, 2, 4, 2);
       r.SetG81Enabled(true);
       r.SetHitCount(2);
     }},
    {"no_header_end",
     [](auto& r) {
       Standard(r, 2, 0, 0);
       r.SetAddLineNumber(false);
     }},
};

std::filesystem::path ExcellonInput(const char* name) {
  return test::Fixtures() / "excellon" / (std::string(name) + ".drl");
}

// Uses a new reader for each call, so no setting or output carries over from an earlier file. The
// return code goes to result and the program is returned without its header.
V ConvertExcellon(const ExcellonFixture& fixture, const std::filesystem::path& input,
                  int32_t& result) {
  TExcellonFileReader reader;
  fixture.options(reader);
  result = reader.LoadFromFile(input.string());
  const V& out = reader.Outfile();
  // The header would differ with the folder the tests run in. Output shorter than the header is
  // returned whole, because begin() + 8 would then lie past the end.
  return out.size() < cExcellonHeaderLines ? out : V(out.begin() + cExcellonHeaderLines, out.end());
}

class ImportFixturesTest : public ::testing::Test {
protected:
  // The decimal separator lives outside the readers, so it is reset on both sides of a test and a
  // changed one cannot reach the next.
  void SetUp() override { platform::SetDecimalSeparator('.'); }
  void TearDown() override { platform::SetDecimalSeparator('.'); }
};

TEST_F(ImportFixturesTest, ExcellonFilesGiveTheirPrograms) {
  for (const ExcellonFixture& fixture : cExcellonFixtures) {
    int32_t result = -1;
    const V program = ConvertExcellon(fixture, ExcellonInput(fixture.name), result);
    EXPECT_EQ(result, 0) << fixture.name;
    const auto expected = test::Fixtures() / "excellon" / (std::string(fixture.name) + ".cnc");
    // With the variable set, the expected file is rewritten just before it is read, so the
    // comparison below then checks the program against itself.
    if (std::getenv("NELVO_WRITE_FIXTURES") != nullptr) {
      test::WriteText(expected, test::Joined(program));
    }
    EXPECT_EQ(program, LinesOf(expected)) << fixture.name;
  }
}

TEST_F(ImportFixturesTest, IselFilesGiveTheirPrograms) {
  TIselReader reader;
  const auto input = test::Fixtures() / "isel" / "every_command.ncp";
  EXPECT_EQ(reader.LoadFromFile(input.string()), 0);
  const auto expected = test::Fixtures() / "isel" / "every_command.cnc";
  if (std::getenv("NELVO_WRITE_FIXTURES") != nullptr) {
    test::WriteText(expected, test::Joined(reader.OutFile()));
  }
  // Unlike the Excellon programs, this output is compared from its first line, with nothing cut
  // off.
  EXPECT_EQ(reader.OutFile(), LinesOf(expected));
  EXPECT_EQ(reader.LogStack().Count(), 1);
}

// The result is for the Excellon reader alone; the Isel reader gets the same text and must return
// 0 for every case.
struct DamagedCase {
  const char* what;
  std::string text;
  int32_t excellonResult;
};

std::string Repeated(const std::string& part, int times) {
  std::string text;
  for (int i = 0; i < times; ++i)
    text += part;
  return text;
}

TEST_F(ImportFixturesTest, DamagedFilesEndInAResult) {
  // A complete header that defines tool 1, then selects it, so the damage added after it lands in
  // the program body.
  const std::string head = "M48\nMETRIC\nT1C0.8\n%\nT1\n";
  // Result 1 is expected for a line of 2000 characters, a line of 40 words and T999 in the header;
  // T999 in the body still gives 0. The NUL case passes its length of 8, since a plain literal
  // would end at the first NUL and leave only "X1".
  const std::vector<DamagedCase> cases = {
      {"cut line", head + "X10000Y50", 0},
      {"cut header", "M48\nMETRIC\nT1C0.", 0},
      {"2000 characters", head + "X1000\n" + std::string(2000, '7') + "\nX2000\n", 1},
      {"40 words", head + Repeated("X1 ", 40) + "\n", 1},
      {"NUL bytes", head + std::string("X1\0\0Y2\n\0\n", 8), 0},
      {"T999 in the body", head + "T999\nX1\n", 0},
      {"T999 in the header", "M48\nT999C1\n%\nX1\n", 1},
      {"lone letters", head + "X\nY\nT\nM\n%\nC\n", 0},
      {"only a percent sign", "%", 0},
      {"huge numbers", head + "X99999999999999999999Y-1E300\n", 0},
      {"huge isel numbers", "FASTABS X1E300 Y-1e300\nVEL 99999999999\nMOVEREL X1e308 X1e308\n", 0},
  };
  test::TempDir dir;
  const auto input = dir / "damaged.txt";
  for (const DamagedCase& c : cases) {
    test::WriteText(input, c.text);
    // Takes the message boxes for this case and puts the former handler back at the end of the
    // pass. The texts are not compared; only the return codes and the separator decide.
    test::ErrorRecorder boxes;
    int32_t result = -1;
    ConvertExcellon(cExcellonFixtures[0], input, result);
    EXPECT_EQ(result, c.excellonResult) << c.what;
    TIselReader isel;
    EXPECT_EQ(isel.LoadFromFile(input.string()), 0) << c.what;
    EXPECT_EQ(platform::DecimalSeparator(), '.') << c.what;
  }
}

TEST_F(ImportFixturesTest, MutatedFilesEndInAResult) {
  std::vector<std::filesystem::path> sources = {test::Fixtures() / "isel" / "every_command.ncp"};
  for (const ExcellonFixture& fixture : cExcellonFixtures) {
    sources.push_back(ExcellonInput(fixture.name));
  }
  test::TempDir dir;
  const auto input = dir / "mutated.txt";
  // The fixed seed repeats the same changes on each run with the same standard library; another
  // library may map the generator's numbers to other changes, as the distributions are not
  // specified exactly.
  std::mt19937 random(20261227);
  test::ErrorRecorder boxes;
  for (const auto& source : sources) {
    const std::string original = test::ReadText(source);
    // Four sources with 150 rounds give 600 texts, and each goes through three Excellon option
    // sets and the Isel reader: 2400 conversions.
    for (int round = 0; round < 150; ++round) {
      std::string text = original;
      const int changes = std::uniform_int_distribution<int>(1, 6)(random);
      // The changes build on each other within a round, while the next round starts again from the
      // original.
      for (int i = 0; i < changes; ++i) {
        test::Mutate(text, random);
      }
      test::WriteText(input, text);
      for (const ExcellonFixture& fixture : cExcellonFixtures) {
        int32_t result = -1;
        ConvertExcellon(fixture, input, result);
        // Both codes pass because the effect of a random change is not known beforehand. A failure
        // ends the whole test and prints the text that caused it.
        ASSERT_TRUE(result == 0 || result == 1) << text;
      }
      TIselReader isel;
      ASSERT_EQ(isel.LoadFromFile(input.string()), 0) << text;
      ASSERT_EQ(platform::DecimalSeparator(), '.');
    }
  }
}

}  // namespace
}  // namespace nelvo::import

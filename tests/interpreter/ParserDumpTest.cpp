/*
 * Covers the text dumps made from an interpreted program: the flat command list written beside the
 * program file, and the tree dump written to the application data folder. Most tests write a real
 * file, load it and step the processor until it is done, then compare the dump with the command
 * strings of the objects in memory. The messages sent through meInfo are collected on the way,
 * since they are the only report of where a dump went or why there is none.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/AppDataDir.h"
#include "core/Geometry.h"
#include "tests/interpreter/InterpreterFixture.h"
#include "tests/support/TempDir.h"

namespace nelvo::interp::test {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

// Binary mode keeps a carriage return at the end of a line, so a dump with other line ends would
// not compare equal. A file that cannot be opened gives an empty list, and a final newline adds no
// empty line.
std::vector<std::string> ReadLines(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

// A program file Jobs/part.nc, loaded and run through every pass, with the
// memo recorded.
class ParserDumpTest : public InterpreterTest {
protected:
  void SetUp() override {
    InterpreterTest::SetUp();
    cnc->meInfo = [this](const std::string& line) { memo.push_back(line); };
  }

  // The output folder has to be made here because WriteCommandList does not create it; passing
  // false leaves it out for the test of that case.
  void LoadAndRun(const std::string& text, bool withOutputFolder = true) {
    if (withOutputFolder) {
      std::filesystem::create_directories(jobs / "IstOutput");
    }
    WriteFile(program, text);
    ASSERT_EQ(cnc->LoadFile(program.string()), 0);
    cnc->InitLineProcessing();
    // The limit of 1000 steps turns a load that never reaches psDone into a failed assertion
    // instead of an endless loop.
    for (int step = 0; step < 1000 && cnc->LineProcessingInfo().State != psDone; ++step) {
      cnc->RunLineProcessing();
    }
    ASSERT_EQ(cnc->LineProcessingInfo().State, psDone);
  }

  std::vector<std::string> CommandTexts() const {
    std::vector<std::string> texts;
    for (const core::TCncBase* entry : cnc->CommandList()) {
      texts.push_back(entry->GetCommandStr());
    }
    return texts;
  }

  // Each path is built from the members above it, so dir, jobs, program and dump must stay in this
  // order; members are initialised in the order of declaration.
  nelvo::test::TempDir dir;
  std::filesystem::path jobs = dir / "Jobs";
  std::filesystem::path program = jobs / "part.nc";
  std::string dump = (jobs / "IstOutput/ParserCmd_part.nc").string();
  std::vector<std::string> memo;
};

TEST_F(ParserDumpTest, TheCommandListGoesBesideTheProgramOneEntryPerLine) {
  LoadAndRun("F600\nG01 X10\nG01 Y10\nM30\n");
  ASSERT_GT(cnc->CommandList().size(), 2u);
  EXPECT_TRUE(cnc->WriteCommandList());
  // The message and the path are joined without a space, and the path is the full one.
  EXPECT_THAT(memo, ElementsAre("Save parser output" + dump));
  std::vector<std::string> expected{
      "================ G-Code parser result of command list ========================="};
  for (const std::string& text : CommandTexts()) {
    expected.push_back(text);
  }
  EXPECT_THAT(ReadLines(dump), ElementsAreArray(expected));
}

TEST_F(ParserDumpTest, AMissingOutputFolderIsReportedAndNeverCreated) {
  LoadAndRun("F600\nG01 X10\n", false);
  EXPECT_FALSE(cnc->WriteCommandList());
  EXPECT_THAT(
      memo, ElementsAre("Save parser output" + dump, "Error on writing parser file command list"));
  EXPECT_FALSE(std::filesystem::exists(jobs / "IstOutput"));
}

TEST_F(ParserDumpTest, AnEmptyProgramWritesNoFile) {
  LoadAndRun("");
  ASSERT_TRUE(cnc->CommandList().empty());
  // Having nothing to write counts as success, unlike a file that cannot be opened. The message
  // names the program with its whole path, not just part.nc.
  EXPECT_TRUE(cnc->WriteCommandList());
  EXPECT_THAT(memo, ElementsAre("Command list empty, no output for ParserCmd_" + program.string() +
                                " generate"));
  EXPECT_FALSE(std::filesystem::exists(dump));
}

TEST_F(ParserDumpTest, WithoutAProgramNameNothingIsWritten) {
  cnc->Reset();
  // The lines are set directly instead of through LoadFile, so there is no program name and the
  // dump path shrinks to a relative one in a folder IstOutput of the working directory.
  cnc->GCodeList() = {"G01 X10"};
  cnc->InitLineProcessing();
  for (int step = 0; step < 100 && cnc->LineProcessingInfo().State != psDone; ++step) {
    cnc->RunLineProcessing();
  }
  EXPECT_FALSE(cnc->WriteCommandList());
  EXPECT_THAT(memo, ElementsAre("Save parser outputIstOutput/ParserCmd_",
                                "Error on writing parser file command list"));
}

TEST_F(ParserDumpTest, TheTreeDumpListsContoursThenTheirToolPathsInTheDataFolder) {
  UseTool(4, 2.0);
  LoadAndRun("G00 X0 Y0\nF600\nG41\nG01 X10\nG01 Y10\nG00 Z5\nM30\n");
  cnc->WriteParsercode();
  // Named after the program alone, whatever folder the program is in.
  const std::vector<std::string> lines = ReadLines(core::AppDataDir() + "Parserpart.nc");
  ASSERT_FALSE(lines.empty());
  EXPECT_THAT(memo, IsEmpty());

  std::vector<std::string> expected;
  std::vector<std::string> programmed;
  std::vector<std::string> paths;
  for (const auto& object : cnc->PathList()) {
    if (const auto* contour = core::ExactCast<core::TGeometry>(object.get())) {
      // A contour holds two lists, the programmed moves and the tool path. Each goes to its own
      // half of the dump between the same open and close lines, while an object outside a contour
      // appears in both halves.
      const auto members = [](const core::TCncObjectList& list, std::vector<std::string>& out) {
        out.push_back("================ open GEOMETRY=========================");
        for (const auto& m : list) {
          out.push_back(m->GetCommandStr());
        }
        out.push_back("================ close GEOMETRY=========================");
      };
      members(contour->mGeoList, programmed);
      members(contour->mPathList, paths);
    } else {
      programmed.push_back(object->GetCommandStr());
      paths.push_back(object->GetCommandStr());
    }
  }
  // If both halves were equal, a dump that printed the same list twice would pass unnoticed.
  ASSERT_NE(programmed, paths) << "the program needs a contour with a tool path";
  expected = programmed;
  expected.insert(expected.end(),
                  {"", "", "", "", "================ PATH LIST =========================", ""});
  expected.insert(expected.end(), paths.begin(), paths.end());
  EXPECT_THAT(lines, ElementsAreArray(expected));

  // ShowParserCode appends to the caller's lines, so the entry already there must stay in front,
  // and it adds only the programmed half.
  std::vector<std::string> shown{"kept"};
  cnc->ShowParserCode(shown);
  programmed.insert(programmed.begin(), "kept");
  EXPECT_THAT(shown, ElementsAreArray(programmed));
}

}  // namespace
}  // namespace nelvo::interp::test

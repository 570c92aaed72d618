/*
 * Checks TCncProcessor around the actual interpretation of a program: its settings file, loading
 * G-code, the objects that open each run, and Reset. The usual order is LoadFile,
 * InitLineProcessing, then ProcessLine per line, after which the tests look at the path list, the
 * modal state and the log. Tests that prepare their own settings file destroy the fixture's
 * processor first, since a processor saves its settings when it is destroyed.
 */
#include "interpreter/CncProcessor.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/CToolList.h"
#include "core/CncWords.h"
#include "core/Geometry.h"
#include "platform/ErrorReport.h"
#include "tests/interpreter/InterpreterFixture.h"

namespace nelvo::interp::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Binary mode keeps line ends as they are on disk. A file that cannot be opened gives an empty
// string.
std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Records what reaches the error report while it lives.
class ErrorReports {
public:
  // The handler captures this, so the object must stay where it is while installed. The former
  // handler is kept and put back by the destructor.
  ErrorReports() {
    previous_ =
        platform::SetErrorReportHandler([this](const std::string& text) { texts.push_back(text); });
  }
  ~ErrorReports() { platform::SetErrorReportHandler(previous_); }
  // A copy would restore the former handler a second time, while the installed one still filled
  // the first object's list.
  ErrorReports(const ErrorReports&) = delete;
  ErrorReports& operator=(const ErrorReports&) = delete;

  std::vector<std::string> texts;

private:
  platform::ErrorReportHandler previous_;
};

using CncProcessorTest = InterpreterTest;

TEST_F(CncProcessorTest, AFreshFolderGetsTheDefaultSettings) {
  // The processor still exists here, so the defaults must already be on disk and not wait for its
  // destruction.
  std::istringstream text(ReadText(AppData() / "CamProcessor.ini"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(text, line);) {
    if (!line.empty()) {
      lines.push_back(line);
    }
  }
  EXPECT_THAT(lines, ElementsAre("[CamProcessorSettings]", "ArcApproximationError=0.01",
                                 "ArcApproximation=1", "SafetyZUp=5"));
  EXPECT_TRUE(cnc->ArcApproximation());
  EXPECT_EQ(cnc->SafteyZUp(), 5.0);
}

TEST_F(CncProcessorTest, SettingsWithoutTheArcKeyTurnArcApproximationOff) {
  // Has to go before the file is written. Assigning a new processor directly would construct it
  // first and then destroy the old one, whose save would overwrite the text below.
  cnc.reset();
  WriteFile(AppData() / "CamProcessor.ini", "[CamProcessorSettings]\nSafetyZUp=7.5\n");
  cnc = std::make_unique<TCncProcessor>("", 20);
  EXPECT_FALSE(cnc->ArcApproximation());
  EXPECT_EQ(cnc->SafteyZUp(), 7.5);
  // Destruction saves the settings: the absent arc key is now written as 0, the given height is
  // kept and the absent error gets its default.
  cnc.reset();
  const std::string text = ReadText(AppData() / "CamProcessor.ini");
  EXPECT_THAT(text, HasSubstr("ArcApproximation=0\n"));
  EXPECT_THAT(text, HasSubstr("SafetyZUp=7.5\n"));
  EXPECT_THAT(text, HasSubstr("ArcApproximationError=0.01\n"));
}

TEST_F(CncProcessorTest, ASettingsFileThatCannotBeReadReachesTheErrorReport) {
  cnc.reset();
  std::filesystem::remove_all(AppData() / "CamProcessor.ini");
  // A folder under the file's name makes both reading and writing fail, whatever rights the test
  // runs with.
  std::filesystem::create_directory(AppData() / "CamProcessor.ini");
  ErrorReports reports;
  cnc = std::make_unique<TCncProcessor>("", 20);
  EXPECT_EQ(reports.texts.size(), 1u);
  EXPECT_EQ(cnc->ReadConfiguration(), -1);
  // An unreadable file leaves arc approximation on, unlike a readable file without the key, which
  // turns it off.
  EXPECT_TRUE(cnc->ArcApproximation());
  EXPECT_EQ(cnc->WriteIniFile(), 1);
  cnc.reset();
  // One report each from the constructor, ReadConfiguration, WriteIniFile and the save on
  // destruction.
  EXPECT_EQ(reports.texts.size(), 4u);
  EXPECT_TRUE(std::filesystem::is_directory(AppData() / "CamProcessor.ini"));
}

TEST_F(CncProcessorTest, AMissingFileLoadsNothingAndEndsThePassesAtOnce) {
  // The failed load itself logs nothing. The warning comes from InitLineProcessing, which finds no
  // lines, still returns 0 and goes straight to psDone.
  EXPECT_EQ(cnc->LoadFile((AppData() / "missing.nc").string()), -1);
  EXPECT_EQ(cnc->LogStack().Count(), 0);
  EXPECT_EQ(cnc->InitLineProcessing(), 0);
  EXPECT_THAT(Log(), ElementsAre("Warning 00126: G-Code file ist empty"));
  EXPECT_EQ(Warnings(), 1);
  EXPECT_EQ(cnc->LineProcessingInfo().State, psDone);
  EXPECT_EQ(cnc->CommandItemCount(), 0);
  EXPECT_EQ(cnc->GetCommandItem(0), nullptr);
  EXPECT_EQ(cnc->GetCommandItem(-1), nullptr);
  // A folder is no program either.
  EXPECT_EQ(cnc->LoadFile(AppData().string()), -1);
}

TEST_F(CncProcessorTest, LoadFileKeepsTheBytesAndEndsLinesAtEveryLineEnd) {
  const auto file = AppData() / "ends.nc";
  // Covers a UTF-8 byte order mark, which is dropped, a byte above 0x7F, which is kept, and the
  // ends LF, CRLF and a lone CR. CRLF counts as one end, so "\r\n\n" leaves one empty line; the
  // last line needs no end.
  WriteFile(file, "\xEF\xBB\xBFG00 X1\nG01 \xE4\r\nM03\rM05\r\n\nM30");
  ASSERT_EQ(cnc->LoadFile(file.string()), 0);
  EXPECT_THAT(cnc->GCodeList(), ElementsAre("G00 X1", "G01 \xE4", "M03", "M05", "", "M30"));
  EXPECT_EQ(cnc->ProgramFileName(), file.string());
  // A second load replaces the lines instead of appending, and a final line end adds no empty
  // line.
  WriteFile(file, "M03\n");
  ASSERT_EQ(cnc->LoadFile(file.string()), 0);
  EXPECT_THAT(cnc->GCodeList(), ElementsAre("M03"));
  WriteFile(file, "");
  ASSERT_EQ(cnc->LoadFile(file.string()), 0);
  EXPECT_TRUE(cnc->GCodeList().empty());
}

TEST_F(CncProcessorTest, EveryLoadStartsFromTheSameModalState) {
  const auto first = AppData() / "first.nc";
  // Switches to inches, incremental positions, radius compensation and another feed, so anything
  // left over would show in the second program.
  WriteFile(first, "N500 G20 G91 G41 F300\n");
  ASSERT_EQ(cnc->LoadFile(first.string()), 0);
  cnc->InitLineProcessing();
  cnc->ProcessLine(0);
  EXPECT_EQ(cnc->ModalState().mCurrentN, 500);

  const auto second = AppData() / "second.nc";
  WriteFile(second, "G01 X1\n");
  ASSERT_EQ(cnc->LoadFile(second.string()), 0);
  EXPECT_EQ(cnc->LogStack().Count(), 0);
  cnc->InitLineProcessing();
  cnc->ProcessLine(0);
  const core::TCncObjectList& root = cnc->PathList();
  ASSERT_EQ(root.size(), 3u);
  const auto* zero = As<core::TCncW0>(root[0].get());
  ASSERT_NE(zero, nullptr);
  // The start objects belong to no block and carry -1; a line without an N word gives 0, as the
  // contour below shows.
  EXPECT_EQ(zero->mN, -1);
  EXPECT_EQ(zero->Hint(), "Set W00");
  const auto* feed = As<core::TCncF>(root[1].get());
  ASSERT_NE(feed, nullptr);
  EXPECT_EQ(feed->Hint(), "Set feed test F" + std::to_string(ToolFeed(0)));
  EXPECT_EQ(feed->F(), ToolFeed(0));
  auto* contour = As<core::TGeometry>(root[2].get());
  ASSERT_NE(contour, nullptr);
  EXPECT_EQ(contour->mN, 0);
  EXPECT_EQ(contour->mGMode, 40);
  ASSERT_EQ(contour->mGeoList.size(), 1u);
  const auto* move = As<core::TCncExG01>(contour->mGeoList[0].get());
  ASSERT_NE(move, nullptr);
  // Left in inches, X1 would have moved by 25.4 instead of 1.
  EXPECT_EQ(move->mP2->x(), mGroup.WP().x() + 1);  // metric and absolute again
  EXPECT_EQ(cnc->ModalState().mCurrentFeed, ToolFeed(0));
}

TEST_F(CncProcessorTest, TheStartObjectsCarryTheActiveZeroPointAndTheToolsFeed) {
  mGroup.mSetActiveWPNo(4);
  cnc->mSetWPG(&mGroup);
  cnc->mSetCurrentTool(7);
  cnc->C0() = core::TCVector(1, 2, 3, 4);
  Run({"M03"});
  const core::TCncObjectList& root = cnc->PathList();
  const auto* zero = As<core::TCncW0>(root[0].get());
  ASSERT_NE(zero, nullptr);
  EXPECT_TRUE(zero->mP1->Equal(mGroup.WPx(4), 0));
  EXPECT_EQ(zero->Number(), 4);
  EXPECT_EQ(As<core::TCncF>(root[1].get())->F(), ToolFeed(7));

  const TLineProcessingSnapshot info = cnc->LineProcessingInfo().Snapshot();
  EXPECT_EQ(info.State, psLines);
  EXPECT_EQ(info.MaxItems, 1);
  EXPECT_EQ(info.MaxItemsStep2, 9999);
  EXPECT_EQ(info.IndexStep2, 0);
}

TEST_F(CncProcessorTest, ZeroPointsAndPositionsMustBeGiven) {
  TCncProcessor bare("", 5);
  // With a line to process, the missing zero point is what stops InitLineProcessing; once a
  // position is set, the same call returns 0.
  bare.GCodeList() = {"G00 X1"};
  EXPECT_THAT([&] { bare.InitLineProcessing(); },
              testing::ThrowsMessage<platform::Exception>("W0 not initialized"));
  EXPECT_THAT([&] { bare.mSetWPG(nullptr); },
              testing::ThrowsMessage<platform::Exception>("Workpiece group not initialized"));
  EXPECT_THAT([&] { bare.SetW0Position(nullptr); },
              testing::ThrowsMessage<platform::Exception>("W0 not initialized"));
  core::TCVector zero(1, 2, 3, 0);
  bare.SetW0Position(&zero);
  EXPECT_EQ(bare.InitLineProcessing(), 0);
  // The second constructor argument sets the number of tools.
  EXPECT_EQ(bare.ToolList().Count(), 5);
}

TEST_F(CncProcessorTest, CheckGcodeReplacesCommasOutsideTextWords) {
  // The second line holds both kinds of comma: the one in the quoted text stays, the one in the
  // number becomes a point.
  cnc->GCodeList() = {"G01 X1,5 Y2,5", "G66 @\"1,5\" X0,5"};
  EXPECT_EQ(cnc->CheckGcode(), 0);
  EXPECT_THAT(cnc->GCodeList(), ElementsAre("G01 X1.5 Y2.5", "G66 @\"1,5\" X0.5"));
}

TEST_F(CncProcessorTest, ResetKeepsToolPositionAndBlockNumberIsZeroAgain) {
  cnc->mSetCurrentTool(5);
  Run({"N77 G00 X3"});
  cnc->Reset();
  EXPECT_TRUE(cnc->PathList().empty());
  EXPECT_TRUE(cnc->GCodeList().empty());
  EXPECT_EQ(cnc->CurrentTool(), 5);
  EXPECT_EQ(cnc->C0().x(), 3);
  EXPECT_EQ(cnc->ModalState().mCurrentN, 0);
  // No block number carries over into the next program.
  More({"M03"});
  // Would be 77 if the block number survived Reset.
  EXPECT_EQ(cnc->PathList().back()->mN, 0);
}

}  // namespace
}  // namespace nelvo::interp::test

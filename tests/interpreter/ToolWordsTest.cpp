/*
 * Runs short programs through the interpreter and checks what tool changes, dwells and extended M
 * words leave behind. A test passes its lines to Run, then reads the created objects through
 * Objects and Kinds and the messages through Log; the tool tests also check the tool and position
 * kept in cnc. Tool changes take their moves from sequences written beforehand with WriteSequence.
 * The loops call Run repeatedly on one interpreter and expect only the objects and messages of the
 * latest program.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CncMoves.h"
#include "core/CncWords.h"
#include "core/Geometry.h"
#include "core/ToolChange.h"
#include "tests/interpreter/InterpreterFixture.h"

namespace nelvo::interp::test {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::IsEmpty;

using ToolWordsTest = InterpreterTest;

std::string Param(const std::string& info, const std::string& text, const std::string& message) {
  return info + " in program line N 0, text line 1, command " + text + " " + message;
}

TEST_F(ToolWordsTest, AToolChangeStoresTheOldToolAndFetchesTheNewOne) {
  // Each sequence moves to a height of its own, so the order in which they were joined can be read
  // back from the Z values. Sequence 2 of tool 2 moves only C and therefore contributes no height.
  WriteSequence(1, 0, "G00 Z51\n");
  WriteSequence(1, 1, "G00 Z52\nM11\n");
  WriteSequence(2, 0, "G00 Z53\n");
  WriteSequence(2, 2, "G00 C7\n");
  WriteSequence(2, 3, "G00 Z55\nM12\n");
  cnc->mSetCurrentTool(1);
  cnc->C0() = core::TCVector(1, 2, 3, 0);
  Run({"G01 X1", "N4 T2 M06"});
  const std::vector<core::TCncBase*> objects = Objects();
  // The feed move before the change stays in a contour of its own. With M06 on the line an M05
  // follows the new feed; the bare T03 in the next test gets none.
  ASSERT_THAT(Kinds(objects),
              ElementsAre("TGeometry Geometry", "TToolChange Tool change", "TCncT Set tool T2",
                          "TCncF Set feed 2", "TCncM Add M05"));
  auto* change = As<core::TToolChange>(objects[1]);
  EXPECT_EQ(change->mToolNumber, 2);
  EXPECT_EQ(change->mN, 4);
  ASSERT_THAT(
      Kinds(change->mPathList),
      ElementsAre("TCncExG00 TCncExG01", "TCncExG00 TCncExG01", "TCncM M11", "TCncExG00 TCncExG01",
                  "TCncExG00Aux TCncExG01", "TCncExG00 TCncExG01", "TCncM M12"));
  // Old home, old store, new home, then the new get; the turret's own move
  // keeps the auxiliary axes.
  const std::vector<double> heights = {51, 52, 53, 55};
  // Collects the Z targets of the plain rapid moves in path order. The exact type check leaves out
  // the TCncExG00Aux move, which would otherwise add a fifth value.
  std::vector<double> reached;
  for (const auto& object : change->mPathList) {
    // Every object of the change, whichever sequence it came from, carries the N4 of the calling
    // line and that line's index, which counts from 0 and is thus 1 for the second line.
    EXPECT_EQ(object->mFlags, core::sfIgnoreToolHeightCorrectionZ) << Kind(object.get());
    EXPECT_EQ(object->mN, 4);
    EXPECT_EQ(object->mPL, 1);
    if (core::IsExactly<core::TCncExG00>(object.get())) {
      EXPECT_DOUBLE_EQ(object->mP2->x(), 1);
      EXPECT_DOUBLE_EQ(object->mP2->y(), 2);
      reached.push_back(object->mP2->z());
    }
  }
  EXPECT_THAT(reached, ElementsAreArray(heights));
  EXPECT_EQ(As<core::TCncT>(objects[2])->T(), 2);
  EXPECT_EQ(As<core::TCncF>(objects[3])->F(), ToolFeed(2));
  EXPECT_EQ(cnc->CurrentTool(), 2);
  EXPECT_EQ(cnc->ModalState().mCurrentFeed, ToolFeed(2));
  // The program goes on from where the last sequence ended: X and Y are untouched and Z is 55.
  EXPECT_TRUE(cnc->C0().Equal(core::TCVector(1, 2, 55, 0), 0));
  EXPECT_THAT(Log(), IsEmpty());
}

TEST_F(ToolWordsTest, AMeasuredToolIsMeasuredAfterItsFeed) {
  // The feed hint repeats the number as written, 03, while the tool hint shows the parsed 3.
  Run({"T03"});
  const std::vector<core::TCncBase*> objects = Objects();
  ASSERT_THAT(Kinds(objects), ElementsAre("TToolChange Tool change", "TCncT Set tool T3",
                                          "TCncF Set feed 03", "TAutoToolMeasurement Tool change"));
  auto* measurement = As<core::TAutoToolMeasurement>(objects[3]);
  // The measurement carries 99 here, not the number of the tool just fetched.
  EXPECT_EQ(measurement->mToolNumber, 99);
  ASSERT_FALSE(measurement->mPathList.empty());
  const core::TCncBase* pop = measurement->mPathList.back().get();
  EXPECT_EQ(Kind(pop), "TCncPop Pop F auto tool");
  EXPECT_EQ(pop->mN, 0);
  EXPECT_EQ(pop->mPL, 0);
  // The bound i + 1 leaves out the closing pop, which is checked on its own above and belongs to
  // no program line.
  for (size_t i = 0; i + 1 < measurement->mPathList.size(); ++i) {
    EXPECT_EQ(measurement->mPathList[i]->mFlags, core::sfIgnoreToolHeightCorrectionZ);
  }
  // An unmeasured tool gets no measurement.
  Run({"T4"});
  EXPECT_EQ(Objects().size(), 3u);
}

TEST_F(ToolWordsTest, ToolNumbersOutsideTheTableChangeNothing) {
  cnc->mSetCurrentTool(1);
  // A refused T word does not stop its line: the M03 beside T25 is still added. The message quotes
  // the whole line, not just the word.
  Run({"T25 M03", "T-1", "T20"});
  EXPECT_THAT(Kinds(Objects()), ElementsAre("TCncM Add M03"));
  EXPECT_THAT(Log(), ElementsAre(Param("Warning", "T25 M03", "tool number out of bounds"),
                                 "Warning in program line N 0, text line 2, command T-1 "
                                 "tool number out of bounds",
                                 "Warning in program line N 0, text line 3, command T20 "
                                 "tool number out of bounds"));
  EXPECT_EQ(cnc->CurrentTool(), 1);
}

TEST_F(ToolWordsTest, ABrokenSequenceLeavesTheLineAndChangesNothing) {
  // A T word is not allowed inside a sequence, so fetching tool 2 must fail.
  WriteSequence(2, 3, "T1\n");
  cnc->mSetCurrentTool(1);
  cnc->C0() = core::TCVector(1, 2, 3, 0);
  // The steps of a load are made by hand so that the exception of the second line can be caught
  // separately. The position set above has to survive Reset, as the Y 2 and Z 3 expected below
  // show.
  cnc->Reset();
  cnc->GCodeList() = {"G01 X5", "T2"};
  cnc->InitLineProcessing();
  cnc->ProcessLine(0);
  EXPECT_THAT([&] { cnc->ProcessLine(1); }, testing::ThrowsMessage<std::exception>(HasSubstr(
                                                "Unknown class in tool change defintion TCncT")));
  EXPECT_EQ(cnc->CurrentTool(), 1);
  // X 5 comes from the first line, which had already completed. The failed change leaves neither a
  // moved position nor a partial object.
  EXPECT_TRUE(cnc->C0().Equal(core::TCVector(5, 2, 3, 0), 0));
  EXPECT_THAT(Kinds(Objects()), ElementsAre("TGeometry Geometry"));
}

TEST_F(ToolWordsTest, Dwell) {
  // The first three lines fill one contour. The last three log one message each and add no object:
  // P is missing, negative or not a number.
  Run({"G01 X1", "G04 P500 M03", "G04 P1 P600", "G04", "G04 P-5", "G04 Px"});
  // A dwell keeps its place in the contour.
  const auto& geo = As<core::TGeometry>(Objects()[0])->mGeoList;
  ASSERT_THAT(Kinds(geo), ElementsAre("TCncExG01 N0 G01 geo ", "TCncG04 Wait ms ", "TCncM Add M03",
                                      "TCncG04 Wait ms "));
  const auto* dwell = As<core::TCncG04>(geo[1].get());
  EXPECT_EQ(dwell->P(), 500);
  EXPECT_EQ(dwell->Value(), 4);
  EXPECT_EQ(As<core::TCncG04>(geo[3].get())->P(), 600);  // the last P wins
  const std::vector<std::string> log = Log();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0],
            "Error in program line N 0, text line 4, command G04 Wrong or "
            "undefined G04 definition, missing delay value ");
  EXPECT_EQ(log[1],
            "Error in program line N 0, text line 5, command G04 P-5 Value out of "
            "range P-5");
  EXPECT_EQ(log[2],
            "Warning: Unkown command or parameter in program line No 0, text line 6, "
            "Code: G04 Px");
}

TEST_F(ToolWordsTest, ExtendedMWords) {
  struct Case {
    std::string line;
    int32_t value;
    uint32_t v1, v2, v3;
  };
  // Which value a parameter lands in depends on the M number. M100 stores D, then V or M; M101
  // stores C, O, M, with 255 for a missing C; M102 stores C, M, O. Numbers may have a prefix: 0x10
  // is 16 and 0b101 is 5. A repeated parameter overwrites the earlier one, so D1 D2 gives 2.
  const Case cases[] = {
      {"M100 V0x10 D7", 100, 7, 16, 0},     {"M100 M0b101", 100, 0, 5, 0},
      {"M100 D1 D2 m3", 100, 2, 3, 0},      {"M101 O3", 101, 255, 3, 0},
      {"M101 C2 M0xff O1", 101, 2, 1, 255}, {"M102 O1 M2", 102, 0, 2, 1},
      {"M102 O1 M2 C0b11", 102, 3, 2, 1},
  };
  for (const Case& c : cases) {
    Run({c.line});
    ASSERT_EQ(Objects().size(), 1u) << c.line;
    const auto* mex = As<core::TCncMex>(Objects()[0]);
    ASSERT_NE(mex, nullptr) << c.line;
    EXPECT_EQ(mex->Value(), c.value) << c.line;
    EXPECT_EQ(mex->Hint(), "Add M" + std::to_string(c.value));
    EXPECT_EQ(mex->Value1(), c.v1) << c.line;
    EXPECT_EQ(mex->Value2(), c.v2) << c.line;
    EXPECT_EQ(mex->Value3(), c.v3) << c.line;
    EXPECT_THAT(Log(), IsEmpty()) << c.line;
  }
  // M102 takes only its own parameters, and the G00 behind them still makes its move.
  Run({"M102 O1 M2 G00 X0"});
  EXPECT_THAT(Kinds(Objects()), ElementsAre("TCncMex Add M102", "TCncExG00 G00 "));
}

TEST_F(ToolWordsTest, ExtendedMWordsThatCannotBeMade) {
  struct Case {
    std::string line;
    std::vector<std::string> log;
  };
  // M102 needs both O and M, while C may be absent. A malformed parameter costs the whole word
  // even if it is the optional C: the error is followed by the warning about missing parameters.
  const Case cases[] = {
      {"M100", {Param("Warning", "M100", "has not enough parameters")}},
      {"M101", {Param("Warning", "M101", "has not enough parameters")}},
      {"M102 O1 C2", {Param("Warning", "M102 O1 C2", "has not enough parameters")}},
      {"M102 M2", {Param("Warning", "M102 M2", "has not enough parameters")}},
      {"M102 O1 C0xZZ M2",
       {Param("Error", "M102 O1 C0xZZ M2", "C-parameter error C0xZZ"),
        Param("Warning", "M102 O1 C0xZZ M2", "has not enough parameters")}},
      {"M102 Ox M2",
       {Param("Error", "M102 Ox M2", "O-parameter error Ox"),
        Param("Warning", "M102 Ox M2", "has not enough parameters")}},
      {"M102 O1 M0b2",
       {Param("Error", "M102 O1 M0b2", "M-parameter error M0b2"),
        Param("Warning", "M102 O1 M0b2", "has not enough parameters")}},
      // M100 and M101 leave a bad word to the dispatcher.
      {"M100 D0x1",
       {"Error: Unkown command or parameter in program line No 0, text line 1, Code: M100 "
        "D0x1"}},
      {"M101 C-1",
       {"Error: Unkown command or parameter in program line No 0, text line 1, Code: M101 "
        "C-1"}},
  };
  for (const Case& c : cases) {
    Run({c.line});
    EXPECT_THAT(Objects(), IsEmpty()) << c.line;
    EXPECT_THAT(Log(), ElementsAreArray(c.log)) << c.line;
  }
}

}  // namespace
}  // namespace nelvo::interp::test

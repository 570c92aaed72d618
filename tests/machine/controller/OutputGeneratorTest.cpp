/*
 * Runs single CNC commands through the output generator and checks what each leaves behind:
 * records in the driver's queue, bytes in the command builder, lines in the debug and info logs,
 * and changed values in params. Make, Rapid and Feed each generate one command, and Kinds, Record
 * and FeedValues then read the queue in the order it was filled. Mode, position, tool height and
 * last line index carry over from one command to the next, so the order of the calls is part of
 * what is tested.
 */
#include "machine/controller/OutputGenerator.h"

#include <gtest/gtest.h>

#include "machine/exec/ExecIO.h"
#include "machine/protocol/CommandCodes.h"
#include "tests/machine/controller/GeneratorFixture.h"

namespace nelvo::machine {
namespace {

using core::TCVector;
using K = TExecKind;

class OutputGeneratorTest : public test::GeneratorTest {
protected:
  std::vector<uint32_t> FeedValues() {
    std::vector<uint32_t> values;
    for (const auto* f : All<TExecF>(K::F)) {
      values.push_back(f->Value());
    }
    return values;
  }
};

TEST_F(OutputGeneratorTest, AFeedRecordGoesOutAtEachSwitchBetweenRapidAndFeed) {
  Rapid(TCVector(0, 0, 0), TCVector(1, 0, 0));
  // The F word queues nothing by itself. Its 300 appears only in the F record that the next feed
  // move puts in front of itself, when the mode changes.
  Make<core::TCncF>(10, 0, "F300", 300);
  Feed(TCVector(1, 0, 0), TCVector(2, 0, 0));
  Rapid(TCVector(2, 0, 0), TCVector(3, 0, 0));
  EXPECT_EQ(Kinds(), (std::vector<K>{K::F, K::G00, K::F, K::G01, K::F, K::G00}));
  EXPECT_EQ(FeedValues(), (std::vector<uint32_t>{3000, 300, 3000}));
  EXPECT_EQ(params.mode, G00_Mode);
}

TEST_F(OutputGeneratorTest, AFeedMoveWithoutFeedWordRunsAtTheProgrammedFeedUpToMaxFeed) {
  struct Case {
    double autoFeed;
    uint32_t sent;
  };
  // The feed is capped at 1000 first and then rounded half to even, so 250.5 is sent as 250.
  for (const Case c : {Case{2000, 1000}, Case{1000, 1000}, Case{250.5, 250}}) {
    driver.ResetExecBuf();
    params.AutoFeed = c.autoFeed;
    Rapid(TCVector(0, 0, 0), TCVector(1, 0, 0));
    Feed(TCVector(1, 0, 0), TCVector(2, 0, 0));
    EXPECT_EQ(Kinds(), (std::vector<K>{K::F, K::G00, K::F, K::G01})) << c.autoFeed;
    EXPECT_EQ(FeedValues(), (std::vector<uint32_t>{3000, c.sent})) << c.autoFeed;
    params.mode = G01_Mode;
  }
}

TEST_F(OutputGeneratorTest, AMoveStartsAtThePreviousEndWithItsPlannedSpeeds) {
  // This differs on purpose from the move's own start of (0,0,0): the record must begin where the
  // generator last stood, not where the command says it begins.
  generator.P1() = TCVector(5, 5, 5);
  auto move = std::make_unique<core::TCncExG01>(10, 0, TCVector(0, 0, 0), TCVector(1, 2, 3, 4));
  move->mvI = 12.34;
  move->mvII = 600.5;
  move->mvIII = 601.5;
  EXPECT_EQ(Generate(*move), 2);  // the empty builder's block size
  Feed(TCVector(1, 2, 3, 4), TCVector(7, 8, 9, 0));

  const auto& first = Record<TExecG01>(0);
  EXPECT_EQ(first.Code(), 102);
  EXPECT_EQ(first.Owner(), move.get());
  EXPECT_TRUE(first.P1().Equal(TCVector(5, 5, 5), 0));
  EXPECT_TRUE(first.P2().Equal(TCVector(1, 2, 3, 4), 0));
  EXPECT_EQ(first.vI(), 12.34);
  // The second and third speeds are rounded half to even, 600.5 to 600 and 601.5 to 602, while the
  // first keeps its fraction.
  EXPECT_EQ(first.vII(), 600);
  EXPECT_EQ(first.vIII(), 602);
  EXPECT_TRUE(Record<TExecG01>(1).P1().Equal(TCVector(1, 2, 3, 4), 0));
  EXPECT_TRUE(params.C0Current().Equal(TCVector(7, 8, 9, 0), 0));
  EXPECT_TRUE(generator.P1().Equal(TCVector(7, 8, 9, 0), 0));
}

TEST_F(OutputGeneratorTest, LineRecordsOnlyWithAnimationAndOncePerIndex) {
  Make<core::TCncS>(10, 0, "S", 1000);
  EXPECT_EQ(Kinds(), (std::vector<K>{K::S}));
  driver.ResetExecBuf();

  params.SetAnimation(true);
  core::TCncS speed(10, 0, "S", 1000);
  core::TCncM stop(10, 0, "M0", 0);
  // The second argument is the line index. An N record appears when it differs from the last one
  // reported: index 4 brings N and S, the repeat only S, and index 5 brings N and M.
  Generate(speed, 4);
  Generate(speed, 4);
  Generate(stop, 5);
  Generate(speed, 5);  // M0 asked for the line again
  EXPECT_EQ(Kinds(), (std::vector<K>{K::N, K::S, K::S, K::N, K::M, K::N, K::S}));
  EXPECT_EQ(Record<TExecN>(0).Value(), 4u);
  EXPECT_EQ(Record<TExecN>(5).Value(), 5u);
  EXPECT_EQ(generator.NLast(), 5);
  generator.Reset();
  // Reset keeps the last line index.
  EXPECT_EQ(generator.NLast(), 5);
}

TEST_F(OutputGeneratorTest, ZCarriesTheToolHeightExceptInToolChangeSequences) {
  tools.Get(0)->SetKorrZ(5);
  Feed(TCVector(0, 0, 0), TCVector(1, 0, 10));
  // The programmed 10 plus the tool height of 5.
  EXPECT_EQ(Record<TExecG01>(0).P2().z(), 15);

  auto sequence = std::make_unique<core::TCncExG01>(10, 0, TCVector(1, 0, 10), TCVector(1, 0, 40));
  sequence->mFlags = core::sfIgnoreToolHeightCorrectionZ;
  Generate(*sequence);
  EXPECT_EQ(Record<TExecG01>(1).P2().z(), 40);
  // After the sequence a move at the same height keeps it...
  Feed(TCVector(1, 0, 40), TCVector(2, 0, 40.0005));
  // A difference of 0.0005 from the height already reached does not count as a Z change, so the
  // record carries exactly 40, neither 40.0005 nor a corrected 45.
  EXPECT_EQ(Record<TExecG01>(2).P2().z(), 40);
  // ...and the first one that leaves it takes the correction.
  Feed(TCVector(2, 0, 40), TCVector(3, 0, 20));
  Feed(TCVector(3, 0, 20), TCVector(4, 0, 20));
  // Leaving the height brings the correction back, 20 + 5 = 25. The next move stays at a
  // programmed 20 and still gets 25, so a correction once taken holds.
  EXPECT_EQ(Record<TExecG01>(3).P2().z(), 25);
  EXPECT_EQ(Record<TExecG01>(4).P2().z(), 25);
}

TEST_F(OutputGeneratorTest, AfterAToolWordTheNewToolsHeightWaitsForAZChange) {
  tools.Get(2)->SetKorrZ(5);
  params.Turret[0].ToolCount = 4;
  // The first move after the tool word is compared with this height, so it has to be set before
  // the moves are generated.
  params.C0Current() = TCVector(0, 0, 30);
  Make<core::TCncT>(10, 0, "T2", 2);
  EXPECT_EQ(proc.CurrentTool(), 2);
  Feed(TCVector(0, 0, 30), TCVector(1, 0, 30.0009));
  Feed(TCVector(1, 0, 30), TCVector(2, 0, 10));
  EXPECT_EQ(Kinds(), (std::vector<K>{K::T, K::G01, K::G01}));
  EXPECT_EQ(Record<TExecT>(0).Value(), 2u);
  // 30.0009 is close enough to 30 to count as unchanged and the height stays at 30. The move to 10
  // is a real change and takes the new tool's 5, which gives 15.
  EXPECT_EQ(Record<TExecG01>(1).P2().z(), 30);
  EXPECT_EQ(Record<TExecG01>(2).P2().z(), 15);
}

TEST_F(OutputGeneratorTest, AToolOnAManualTurretPausesTheMachine) {
  params.Turret[0].ToolCount = 2;
  params.Turret[1].ToolCount = 2;
  params.Turret[1].ManualTurret = true;
  Make<core::TCncT>(10, 0, "T1", 1);
  // Tools are numbered through the turrets. With two tools on the first, T3 is the first tool of
  // the second, which is manual, so a pause follows its T record; T1 on the first turret brings
  // none.
  Make<core::TCncT>(10, 0, "T3", 3);
  EXPECT_EQ(Kinds(), (std::vector<K>{K::T, K::T, K::Paus}));
  EXPECT_EQ(debug.Lines().back(), "OGE: N00010: Pause");
}

TEST_F(OutputGeneratorTest, M53WaitsForTheMeasurementOnlyWithOutputOn) {
  Make<core::TCncM>(10, 0, "M53", 53);
  EXPECT_EQ(generator.Flags(), tgWAIT_FOR_V0);
  EXPECT_EQ(generator.Flags(), 1);
  EXPECT_EQ(Record<TExecM>(0).Code(), 53);

  // The flag stays set until it is cleared, so without this line the check below would see the one
  // left by the first M53.
  generator.SetFlags(0);
  generator.mSetOE(false);
  Make<core::TCncM>(10, 0, "M53", 53);
  EXPECT_EQ(generator.Flags(), 0);
  // The one record is from the first M53; with output off the second adds neither a record nor the
  // flag.
  EXPECT_EQ(Queue().size(), 1u);
}

TEST_F(OutputGeneratorTest, MWordsGiveTheirRecordsAndDebugLines) {
  struct Case {
    int32_t m;
    std::vector<K> kinds;
    std::string line;  // empty: none
  };
  // A word may give a record and a line, a record alone (M69), or a line alone (M12 and M7). M51
  // and M201 are queued as kinds of their own instead of as M records.
  const Case cases[] = {
      {3, {K::M}, "M03"},
      {9, {K::M}, "M09"},
      {10, {K::M}, "M10, close chuck"},
      {30, {K::M}, "M30"},
      {51, {K::ManS}, "M51"},
      {68, {K::M}, "M68"},
      {69, {K::M}, ""},
      {201, {K::R0}, "M201"},
      {12, {}, "M12 not implmemented"},
      {7, {}, "M-Command: M7 ignored, not implemented"},
  };
  for (const auto& c : cases) {
    driver.ResetExecBuf();
    debug.Clear();
    Make<core::TCncM>(10, 0, "M", c.m);
    EXPECT_EQ(Kinds(), c.kinds) << c.m;
    if (c.line.empty()) {
      EXPECT_TRUE(debug.Lines().empty()) << c.m;
    } else {
      EXPECT_EQ(debug.Lines(), (std::vector<std::string>{"OGE: N00010: " + c.line})) << c.m;
    }
    if (!c.kinds.empty()) {
      // Only M records carry the M number as their code; ManS and R0 have code 0.
      EXPECT_EQ(Queue().front()->Code(), c.kinds[0] == K::M ? c.m : 0) << c.m;
    }
  }
}

TEST_F(OutputGeneratorTest, WordsGiveTheirRecords) {
  Make<core::TCncG04>(10, 0, "G04", 4, 1500);
  Make<core::TCncG92>(10, 0, "G92", 92, uint8_t{5}, TCVector(1, 2, 3));
  Make<core::TCncG>(10, 0, "G92.1", 921);
  Make<core::TCncS>(10, 0, "S", 12000);
  Make<core::TCncW0>(10, 0, "G55", TCVector(4, 5, 6), 1);
  Make<core::TCncFAux>(10, 0, "F", 40000);
  Make<core::TCncMex>(10, 0, "M101", 101, 3u, 4u, 5u);
  Make<core::TCncMex>(10, 0, "M105", 105, 0u, 0u, 0u);
  Make<core::TCncPop>(10, 0, "pop");

  // Nine commands give seven records, since M105 is refused with a debug line and the pop leaves
  // nothing at all. Records 0 to 6 thus match the first seven commands by position.
  EXPECT_EQ(Kinds(), (std::vector<K>{K::G04, K::G92, K::G, K::S, K::W0, K::ExtIO, K::Mex}));
  EXPECT_EQ(Record<TExecG04>(0).P(), 1500);
  EXPECT_EQ(Record<TExecG92>(1).Code(), 92);
  EXPECT_EQ(Record<TExecG92>(1).Number(), 5);
  // G92 moves the generator's last point, so the next move would start from the new coordinates.
  EXPECT_TRUE(generator.P1().Equal(TCVector(1, 2, 3), 0));
  EXPECT_EQ(Record<TExecG>(2).Code(), 921);
  EXPECT_EQ(Record<TExecS>(3).Value(), 12000u);
  EXPECT_EQ(Record<TExecW0>(4).Number(), 1);
  EXPECT_TRUE(Record<TExecW0>(4).P1().Equal(TCVector(4, 5, 6), 0));
  EXPECT_EQ(Record<TExecExtIO>(5).Code(), 114);
  // The auxiliary feed has no F record: it travels as the third parameter of an ExtIO record and
  // is kept in params.
  EXPECT_EQ(Record<TExecExtIO>(5).Param3(), 40000);
  EXPECT_EQ(params.FAux, 40000);
  EXPECT_EQ(Record<TExecMex>(6).Code(), 101);
  EXPECT_EQ(Record<TExecMex>(6).Param2(), 4);

  const std::vector<std::string> lines = debug.Lines();
  EXPECT_EQ(lines[0], "OGE: N00010: G04 wait 1,500ms");
  EXPECT_EQ(lines[4], "OGE: N00010: G54 set work piece number 1");
  EXPECT_EQ(lines[6], "OGE: N00010: M101 limit switch operation 3 Operation code 4");
  EXPECT_EQ(lines[7], "OGE: N00010: MEX-Command: Mex105 ignored, not implemented");
  // The refused M105 has a line and the pop has none, hence one line more than there are records.
  EXPECT_EQ(lines.size(), 8u);
}

TEST_F(OutputGeneratorTest, WithOutputOffOnlyMovesDwellsOffsetsAndPausesAreQueued) {
  generator.mSetOE(false);
  params.Turret[0].ToolCount = 4;
  params.Turret[0].ManualTurret = true;
  params.AutoFeed = 500;
  Make<core::TCncF>(10, 0, "F500", 500);
  Make<core::TCncS>(10, 0, "S", 100);
  Make<core::TCncM>(10, 0, "M3", 3);
  Make<core::TCncT>(10, 0, "T1", 1);
  Rapid(TCVector(0, 0, 0), TCVector(1, 0, 0));
  Feed(TCVector(1, 0, 0), TCVector(2, 0, 0));
  Make<core::TCncG04>(10, 0, "G04", 4, 10);
  // The T word leaves only its pause, and the moves change mode without an F record in front of
  // them. The mode itself is still followed, as the next check shows.
  EXPECT_EQ(Kinds(), (std::vector<K>{K::Paus, K::G00, K::G01, K::G04}));
  EXPECT_EQ(params.mode, G01_Mode);

  // Binding a second builder switches output on.
  protocol::TCmdGenerator other(111);
  generator.mSetCmdGen(other);
  EXPECT_TRUE(generator.OutputEnable());
}

TEST_F(OutputGeneratorTest, AnExceptionIsReportedWithItsClassAndEndsTheCall) {
  Make<core::TCncS>(10, 0, "S", 100);
  EXPECT_EQ(Make<core::TCncT>(10, 0, "T-1", -1), -1);
  const std::vector<std::string> lines = info.Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].rfind("Exception class name = ", 0), 0u);
  // The class name is looked for anywhere in the line, so text around it, such as a namespace,
  // does not matter.
  EXPECT_NE(lines[0].find("ERangeError"), std::string::npos);
  EXPECT_EQ(lines[1], "Exception message = mTool out of bounds, value of Tool=-1");
  // What was queued before the fault stays.
  EXPECT_EQ(Kinds(), (std::vector<K>{K::S, K::T}));
  EXPECT_EQ(generator.GenerateCNCCmd(nullptr, 0), -1);

  // Without a controller nothing can be queued: a fault, not a crash.
  generator.SetAC(nullptr);
  EXPECT_EQ(Make<core::TCncS>(10, 0, "S", 100), -1);
}

TEST_F(OutputGeneratorTest, AuxiliaryMovesGoIntoTheBuilderInSteps) {
  Make<core::TCncExG01Aux>(10, 0, TCVector(0, 0, 0), TCVector(1, 2, 3.5, -4));
  EXPECT_TRUE(Queue().empty());
  // The block begins with 2 bytes, so the outer header is at 2, the inner one at 4 and the data
  // start at 6. With 17 data bytes the index ends at 23.
  EXPECT_EQ(builder.Index(), 2 + 4 + 17);  // block, outer and inner headers, data
  const auto block = builder.Block();
  EXPECT_EQ(block[2], protocol::CNC_PROCESS_EXTIOS);
  EXPECT_EQ(block[4], protocol::CNC_INTERPOLATIONS);
  EXPECT_EQ(block[5], 17);
  EXPECT_EQ(block[6], 1);
  // The step count is stored low byte first.
  EXPECT_EQ(block[7] | block[8] << 8, 100);  // 1 mm at 0.01 mm per step
  EXPECT_TRUE(params.C0Aux().Equal(TCVector(1, 2, 3.5, -4), 0));
  EXPECT_EQ(debug.Lines().back(),
            "OGE: N00010: G000  A:0001.000  B:0002.000  C:0003.500  D:-0004.000");
  generator.Reset();
  // Reset drops the unsent command and leaves an empty block.
  EXPECT_EQ(builder.Index(), 2);
}

}  // namespace
}  // namespace nelvo::machine

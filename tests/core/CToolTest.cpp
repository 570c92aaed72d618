/*
 * Tests a single tool: its parameters, its four sequence files and the moves parsed from them. The
 * constructor writes a template for each missing file, keeps existing ones and parses them, so
 * tests that need special contents write them first. Later edits are noticed when moves or
 * positions are next asked for. Store is parsed onward from the end of Home, so a change to Home
 * also reaches the positions of Store. FillPathList copies one sequence and puts that sequence's
 * entries into the log again.
 */
#include "core/CTool.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/CncWords.h"
#include "platform/Exceptions.h"
#include "tests/core/FreshTurret.h"

namespace nelvo::core {
namespace {

using testing::ElementsAre;
using testing::StrEq;
using testing::ThrowsMessage;

class CToolTest : public test::FreshTurret {};

TEST_F(CToolTest, ConstructionDefaultsBeforeTheTableIsLoaded) {
  // The log may be null. Tool 7 gets twice its number as diameter, 14.0, while tool 0 gets 0.2
  // rather than 0.
  const TCTool tool0(0, 0, nullptr);
  const TCTool tool7(0, 7, nullptr);
  EXPECT_EQ(tool0.Diameter(), 0.2);
  EXPECT_EQ(tool7.Diameter(), 14.0);
  EXPECT_EQ(tool7.Name(), "");
  EXPECT_EQ(tool7.Feed(), 400);
  EXPECT_EQ(tool7.Speed(), 35000);
  EXPECT_EQ(tool7.Flags(), 0);
  EXPECT_TRUE(tool7.ToolParams().Korr.Equal(TCVector(), 0));
}

TEST_F(CToolTest, SequenceFileNamesAreBuiltFromNumbersAndFixedParts) {
  EXPECT_EQ(SequenceFileName(0, "_Tool", 5, tcSelect), TurretDir() + "TT0_Tool5_Select.txt");
  EXPECT_EQ(SequenceFileName(0, "_AutoToolMeasure", 0, tcStore),
            TurretDir() + "TT0_AutoToolMeasure0_Store.txt");
  EXPECT_EQ(SequenceFileName(2, "_Tool", 12, tcHome), TurretDir() + "TT2_Tool12_Home.txt");
  // The last argument takes the place of "_Tool" in the file names. One that contains a path is
  // refused by the constructor.
  EXPECT_THROW(TCTool(0, 1, nullptr, "/../x"), platform::Exception);
}

TEST_F(CToolTest, AnExistingSequenceFileIsKept) {
  std::filesystem::create_directories(TurretDir());
  // Written before the tool exists, so the constructor finds it and leaves it alone, while the
  // missing Store file still gets its template. The CR LF is not part of the line read back.
  test::Write(TurretDir() + "TT0_Tool1_Home.txt", "G00 Z80\r\n");
  const TCTool tool(0, 1, nullptr);
  std::vector<std::string> lines;
  ASSERT_EQ(tool.GetSequenceCommands(tcHome, &lines), 0);
  EXPECT_THAT(lines, ElementsAre("G00 Z80"));
  EXPECT_THAT(test::Lines(tool.SequenceFile(tcStore)), testing::Contains("G00 M11 ; unlock tool"));
}

TEST_F(CToolTest, SequenceCommandsRoundTripAndRefuseBadArguments) {
  TCTool tool(0, 2, nullptr);
  const std::vector<std::string> text{"G00 Z80", "M12"};
  EXPECT_EQ(tool.SetSequenceCommands(tcGet, &text), 0);
  std::vector<std::string> read;
  EXPECT_EQ(tool.GetSequenceCommands(tcGet, &read), 0);
  EXPECT_EQ(read, text);

  // Valid sequences are 0 to 3, so these are the nearest values outside. Bad arguments are
  // answered with 1 and no exception.
  for (int sequence : {-1, 4}) {
    EXPECT_EQ(tool.GetSequenceCommands(sequence, &read), 1);
    EXPECT_EQ(tool.SetSequenceCommands(sequence, &text), 1);
  }
  EXPECT_EQ(tool.GetSequenceCommands(tcHome, nullptr), 1);
  EXPECT_EQ(tool.SetSequenceCommands(tcHome, nullptr), 1);

  // Unlike a bad argument, a file that cannot be opened raises an exception. The texts for reading
  // and writing differ only in their first letter.
  std::filesystem::remove(tool.SequenceFile(tcHome));
  EXPECT_THAT([&] { tool.GetSequenceCommands(tcHome, &read); },
              ThrowsMessage<platform::Exception>(
                  StrEq("tool definition error, can not create File reader")));
  // Writing would simply create a missing file, so the whole folder has to go before it can fail.
  std::filesystem::remove_all(TurretDir());
  EXPECT_THAT([&] { tool.SetSequenceCommands(tcHome, &text); },
              ThrowsMessage<platform::Exception>(
                  StrEq("Tool definition error, can not create File reader")));
}

TEST_F(CToolTest, OffsetsByAxisAndTheirBounds) {
  TCTool tool(0, 1, nullptr);
  tool.SetKorrX(1);
  tool.SetKorrY(2);
  tool.SetKorrZ(3);
  tool.SetKorrA(4);
  // The index follows the order X, Y, Z, A, so each offset was set to its index plus one.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(tool.Korr(i), i + 1.0);
  }
  EXPECT_EQ(tool.KorrZ(), 3.0);
  for (int i : {4, -1}) {
    EXPECT_THAT([&] { tool.Korr(i); }, ThrowsMessage<platform::ERangeError>(
                                           StrEq("Index of axis in TCTool out of bounds")));
  }
}

TEST_F(CToolTest, AssignCopiesParametersButNotNumbers) {
  TCTool source(1, 3, nullptr);
  // The feed of 800 comes before the speed of 9000, as in the table's SetParams.
  source.SetToolParams({"cutter", 6, 800, 9000, TCVector(1, 2, 3, 4), ttAutoMeasure});
  TCTool target(0, 4, nullptr);
  target.Assign(source);
  const TToolParams params = target.ToolParams();
  EXPECT_EQ(params.Name, "cutter");
  EXPECT_EQ(params.Diameter, 6);
  EXPECT_EQ(params.Feed, 800);
  EXPECT_EQ(params.Speed, 9000);
  EXPECT_TRUE(params.Korr.Equal(TCVector(1, 2, 3, 4), 0));
  EXPECT_EQ(params.Flags, ttAutoMeasure);
  EXPECT_EQ(target.ToolNumber(), 4);
  EXPECT_EQ(target.TurretNumber(), 0);
  source.SetKorrZ(9);
  EXPECT_EQ(target.KorrZ(), 3);  // its own offsets, not shared
}

TEST_F(CToolTest, TheMeasurementProcedureHasFilesOfItsOwn) {
  // Number 0 does not clash with tool 0, because the fixed part of the file name differs.
  TCAutoToolMeasurementProc measure(0, 0, nullptr);
  measure.SetV0Z(30.0);
  EXPECT_EQ(measure.V0Z(), 30.0);
  EXPECT_EQ(measure.SequenceFile(tcGet), TurretDir() + "TT0_AutoToolMeasure0_Get.txt");
  EXPECT_TRUE(std::filesystem::exists(measure.SequenceFile(tcHome)));
}

// Builds an expected position whose fourth axis was never given, as in the default sequences.
TCVector Unset(double x, double y, double z) {
  return TCVector(x, y, z, InfinitValue);
}

TEST_F(CToolTest, TheDefaultSequencesParseFromAnUnsetPosition) {
  TMessageLogger log;
  TCTool tool(0, 1, &log);
  TCncObjectList home;
  // The 7 and the 12 are stamped on each copy as program line and block number, in place of the
  // file's own.
  tool.FillPathList(home, tcHome, 7, 12);
  ASSERT_EQ(home.size(), 2u);
  for (const auto& move : home) {
    EXPECT_EQ(move->kind(), TCncKind::ExG00);
    EXPECT_EQ(move->mPL, 7);
    EXPECT_EQ(move->mN, 12);
  }
  // Home is parsed without a known start, so the first move begins at four unset coordinates.
  EXPECT_TRUE(home[0]->mP1->Equal(TCVector(InfinitValue), 0));
  EXPECT_TRUE(home[0]->mP2->Equal(Unset(InfinitValue, InfinitValue, 50), 0));
  EXPECT_TRUE(home[1]->mP2->Equal(Unset(20, 200, 50), 0));
  EXPECT_TRUE(tool.GetT0Position(tcHome)->Equal(Unset(20, 200, 50), 0));

  TCncObjectList store;
  tool.FillPathList(store, tcStore, -1, 99);  // a negative line keeps the blocks
  ASSERT_EQ(store.size(), 3u);
  EXPECT_EQ(store[1]->kind(), TCncKind::M);
  EXPECT_EQ(ExactCast<TCncM>(store[1].get())->Value(), 11);
  // Because the line is -1, the 99 passed with it is not used. The line of -1 itself is still
  // stored on the copy.
  EXPECT_EQ(store[1]->mN, 0);
  EXPECT_EQ(store[1]->mPL, -1);
  EXPECT_TRUE(store[0]->mP1->Equal(Unset(20, 200, 50), 0));  // Store goes on from Home
  EXPECT_TRUE(tool.GetStorePosition(tcStore)->Equal(Unset(20, 200, 50), 0));

  TCncObjectList select;
  tool.FillPathList(select, tcSelect, 0, 0);
  ASSERT_EQ(select.size(), 3u);
  EXPECT_EQ(select[1]->kind(), TCncKind::ExG00Aux);
  EXPECT_EQ(select[1]->mP2->y(), 1000);
  EXPECT_EQ(select[2]->mP2->z(), -100);
  EXPECT_TRUE(log.Entries().empty());

  // One past the last sequence gives no position, while a negative one raises. FillPathList is
  // stricter and raises for 4 as well.
  EXPECT_FALSE(tool.GetT0Position(4).has_value());
  EXPECT_FALSE(tool.GetStorePosition(4).has_value());
  EXPECT_THROW(tool.GetT0Position(-1), platform::ERangeError);
  EXPECT_THAT([&] { tool.FillPathList(select, 4, 0, 0); },
              ThrowsMessage<platform::ERangeError>(StrEq("Error in fill pathlist")));
}

TEST_F(CToolTest, PositionsOfSequencesWithoutMoves) {
  std::filesystem::create_directories(TurretDir());
  test::Write(TurretDir() + "TT0_Tool1_Store.txt", "M69\nG00 X5 Y5 Z5\n");
  // An empty file counts as existing and is not replaced by the template, whose moves would give a
  // position.
  test::Write(TurretDir() + "TT0_Tool1_Select.txt", "");
  TCTool tool(0, 1, nullptr);
  // M69 stands before the first move, so there is no store position. The other getter goes through
  // the whole sequence and finds (5, 5, 5).
  EXPECT_FALSE(tool.GetStorePosition(tcStore).has_value());
  EXPECT_TRUE(tool.GetT0Position(tcStore)->Equal(TCVector(5, 5, 5, InfinitValue), 0));
  EXPECT_FALSE(tool.GetT0Position(tcSelect).has_value());
  EXPECT_FALSE(tool.GetStorePosition(tcSelect).has_value());
}

TEST_F(CToolTest, AToolWordCannotBeCopied) {
  std::filesystem::create_directories(TurretDir());
  // The constructor accepts the T word; only copying raises. The copy works in file order, so M12
  // is already in the list and G00 Z9 never gets there.
  test::Write(TurretDir() + "TT0_Tool1_Get.txt", "M12\nT5\nG00 Z9\n");
  TCTool tool(0, 1, nullptr);
  TCncObjectList list;
  EXPECT_THAT(
      [&] { tool.FillPathList(list, tcGet, 0, 0); },
      ThrowsMessage<platform::Exception>(StrEq("Unknown class in tool change defintion TCncT")));
  ASSERT_EQ(list.size(), 1u);  // what came before stays
  EXPECT_EQ(list[0]->kind(), TCncKind::M);
}

TEST_F(CToolTest, EditedSequencesAreParsedBeforeTheNextCopy) {
  TMessageLogger log;
  TCTool tool(0, 2, &log);
  // Takes a new copy with each call and returns its last end point. An empty sequence gives the
  // zero vector, whose z of 0 cannot pass for the expected 50.
  auto homeEnd = [&] {
    TCncObjectList list;
    tool.FillPathList(list, tcHome, 0, 0);
    return list.empty() ? TCVector() : *list.back()->mP2;
  };
  EXPECT_EQ(homeEnd().z(), 50);
  // This goes past the tool straight to the file, so the next copy must notice the change. The new
  // text gives only Z, so the x of 20 and y of 200 from the old Home disappear from Store too.
  test::Write(tool.SequenceFile(tcHome), "G00 Z80\n");
  EXPECT_TRUE(homeEnd().Equal(TCVector(InfinitValue, InfinitValue, 80, InfinitValue), 0));
  // Store now starts from the new end of Home.
  EXPECT_TRUE(tool.GetStorePosition(tcStore)->Equal(Unset(InfinitValue, InfinitValue, 50), 0));

  const std::vector<std::string> text{"G00 Z70 X1"};
  // This time the text goes through the tool. Y was not given and stays unset in the result.
  tool.SetSequenceCommands(tcHome, &text);
  EXPECT_TRUE(tool.GetT0Position(tcHome)->Equal(Unset(1, InfinitValue, 70), 0));

  // A sequence file that appears again is read again.
  std::filesystem::remove(tool.SequenceFile(tcHome));
  EXPECT_EQ(homeEnd().z(), 50);  // the template is back
  EXPECT_TRUE(log.Entries().empty());
}

TEST_F(CToolTest, ParseEntriesComeBackWithEveryCopy) {
  std::filesystem::create_directories(TurretDir());
  // The value ends in the letter O, so the only line of this file is dropped and the copies below
  // are empty.
  test::Write(TurretDir() + "TT0_Tool1_Get.txt", "G00 Z5O\n");
  TMessageLogger log;
  TCTool tool(0, 1, &log);
  // The constructor parses all four sequences, and only this one leaves an entry.
  ASSERT_EQ(log.Count(), 1);
  const std::string text = log.GetItemText(0);
  for (int copy = 0; copy < 2; ++copy) {
    log.clear();
    TCncObjectList list;
    tool.FillPathList(list, tcGet, 3, 4);
    EXPECT_TRUE(list.empty());
    ASSERT_EQ(log.Count(), 1);
    EXPECT_EQ(log.GetItemText(0), text);
    // The malformed value counts as a warning here, while the same value in R0.txt counts as an
    // error.
    EXPECT_EQ(log.WarningCount(), 1);
  }
  log.clear();
  TCncObjectList list;
  tool.FillPathList(list, tcHome, 0, 0);
  EXPECT_EQ(log.Count(), 0);  // only the copied sequence's entries
}

TEST_F(CToolTest, UnwritableSequencesAreEmptyAndReported) {
  // The name without its trailing slash is taken by a plain file, so the turret folder cannot be
  // created and no template can be written.
  test::Write(TurretDir().substr(0, TurretDir().size() - 1), "not a folder");
  TMessageLogger log;
  TCTool tool(0, 3, &log);
  // One entry for each of the four sequences, with Home first.
  EXPECT_EQ(log.Count(), 4);
  const std::string home = TurretDir() + "TT0_Tool3_Home.txt";
  EXPECT_EQ(log.Items(0)->mErrorNo, 200);
  EXPECT_EQ(log.Items(0)->Msg(), "NELVO was not able to create tool change definition file\n" +
                                     home + "\n please create file manually");
  log.clear();
  TCncObjectList list;
  tool.FillPathList(list, tcHome, 0, 0);
  EXPECT_TRUE(list.empty());
  // The copy tries again to create the file it needs, and only that one, so a single entry is
  // added.
  EXPECT_EQ(log.Count(), 1);
  // Frees the name so that the turret folder can be created again.
  std::filesystem::remove(TurretDir().substr(0, TurretDir().size() - 1));
}

}  // namespace
}  // namespace nelvo::core

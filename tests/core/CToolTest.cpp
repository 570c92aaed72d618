#include "core/CTool.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Exceptions.h"
#include "tests/core/FreshTurret.h"

namespace nelvo::core {
namespace {

using testing::ElementsAre;
using testing::StrEq;
using testing::ThrowsMessage;

class CToolTest : public test::FreshTurret {};

TEST_F(CToolTest, ConstructionDefaultsBeforeTheTableIsLoaded) {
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
  EXPECT_THROW(TCTool(0, 1, nullptr, "/../x"), platform::Exception);
}

TEST_F(CToolTest, AnExistingSequenceFileIsKept) {
  std::filesystem::create_directories(TurretDir());
  Write(TurretDir() + "TT0_Tool1_Home.txt", "G00 Z80\r\n");
  const TCTool tool(0, 1, nullptr);
  std::vector<std::string> lines;
  ASSERT_EQ(tool.GetSequenceCommands(tcHome, &lines), 0);
  EXPECT_THAT(lines, ElementsAre("G00 Z80"));
  EXPECT_THAT(Lines(tool.SequenceFile(tcStore)), testing::Contains("G00 M11 ; unlock tool"));
}

TEST_F(CToolTest, SequenceCommandsRoundTripAndRefuseBadArguments) {
  TCTool tool(0, 2, nullptr);
  const std::vector<std::string> text{"G00 Z80", "M12"};
  EXPECT_EQ(tool.SetSequenceCommands(tcGet, &text), 0);
  std::vector<std::string> read;
  EXPECT_EQ(tool.GetSequenceCommands(tcGet, &read), 0);
  EXPECT_EQ(read, text);

  for (int sequence : {-1, 4}) {
    EXPECT_EQ(tool.GetSequenceCommands(sequence, &read), 1);
    EXPECT_EQ(tool.SetSequenceCommands(sequence, &text), 1);
  }
  EXPECT_EQ(tool.GetSequenceCommands(tcHome, nullptr), 1);
  EXPECT_EQ(tool.SetSequenceCommands(tcHome, nullptr), 1);

  std::filesystem::remove(tool.SequenceFile(tcHome));
  EXPECT_THAT([&] { tool.GetSequenceCommands(tcHome, &read); },
              ThrowsMessage<platform::Exception>(
                  StrEq("tool definition error, can not create File reader")));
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
  TCAutoToolMeasurementProc measure(0, 0, nullptr);
  measure.SetV0Z(30.0);
  EXPECT_EQ(measure.V0Z(), 30.0);
  EXPECT_EQ(measure.SequenceFile(tcGet), TurretDir() + "TT0_AutoToolMeasure0_Get.txt");
  EXPECT_TRUE(std::filesystem::exists(measure.SequenceFile(tcHome)));
}

}  // namespace
}  // namespace nelvo::core

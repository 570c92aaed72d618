#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/AppDataDir.h"
#include "core/TextFile.h"
#include "modeller/CamModel.h"
#include "modeller/CamProgram.h"
#include "modeller/Contour.h"
#include "modeller/ContourGroup.h"
#include "modeller/Drill.h"
#include "modeller/DrillGroup.h"
#include "modeller/cam/CamExportFilter.h"
#include "modeller/cam/TemplateCommands.h"
#include "platform/BinaryStream.h"
#include "tests/modeller/CamFixture.h"
#include "view/ElementStream.h"
#include "view/GBMoves.h"

namespace nelvo::modeller::test {
namespace {

class CamExportTest : public CamFixture {
protected:
  CamExportTest() : Model(nullptr, nullptr) {
    std::vector<std::string> lines;
    CreateStandardTemplate(&lines);
    core::CreateAppDataDir(core::AppDataDir());
    EXPECT_EQ(core::SaveTextLines(core::AppDataDir() + "template.txt", lines), 0);
    Model.SetView3D(View.get());
    Model.SetCADModel(&Cad);
    Model.SetToolList(&Tools);
  }
  // A line without its block number.
  static std::string Word(const std::string& line) {
    return line.size() > 8 && line[0] == 'N' ? line.substr(8) : line;
  }
  // A program of one contour group around the elements, cut 1 mm deep
  // per pass.
  TCamProgram* ContourProgram(const std::vector<view::TGraphBase*>& elements, double depth) {
    TCamProgram* program = Model.AddCamProgram("Job");
    Select(elements);
    TContourGroup* group = Model.AddContourGroup(program);
    group->SetDeltaZ(2);
    group->SetDepth(depth);
    group->SetAdjustHit(1);
    group->SetFeed(300);
    group->SetZFeed(100);
    return program;
  }
  // The 10 x 10 square in one pass.
  TCamProgram* SquareProgram() {
    return ContourProgram(Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), 1);
  }
  // The model stored and read into a new one over the same CAD model.
  std::unique_ptr<TCAMModel> ReadBack() {
    platform::BinaryWriter w;
    Model.Store(w);
    auto back = std::make_unique<TCAMModel>(nullptr, nullptr);
    back->SetView3D(View.get());
    back->SetCADModel(&Cad);
    back->SetToolList(&Tools);
    platform::BinaryReader r(w.Data());
    EXPECT_EQ(back->LoadData(r), 0);
    return back;
  }
  static const std::vector<std::string>& Lines(const TCamProgram& p) {
    return p.CamExportFilter()->GCode();
  }
  static size_t WrittenElements(const view::TView3DList& path) {
    size_t n = 0;
    for (const auto& e : path.List())
      switch (e->ObjectID()) {
        case view::ObjID_ExG00:
        case view::ObjID_ExG01:
        case view::ObjID_ExG02:
        case view::ObjID_ExG03:
        case view::ObjID_ExCncF:
          ++n;
          break;
        default:
          break;
      }
    return n;
  }
  // The Z word of a line; NaN without one.
  static double ZOf(const std::string& line) {
    const size_t at = line.find('Z');
    return at == std::string::npos ? std::nan("") : std::strtod(line.c_str() + at + 1, nullptr);
  }

  TCAMModel Model;
};

TEST_F(CamExportTest, ProgramWithoutItemsWritesNothing) {
  TCamProgram* program = Model.AddCamProgram("Empty");
  program->Process();
  EXPECT_TRUE(Lines(*program).empty());
}

TEST_F(CamExportTest, SquareWritesItsPathAndStaysAboveBeforeThePlunge) {
  TCamProgram* program = SquareProgram();
  program->Process();
  const TContour& contour = *static_cast<const TContourGroup&>(*program->Get(0)).Contour(0);
  const std::vector<std::string> lines = Lines(*program);
  // The template leaves out the coordinates the tool already has, so the
  // toolpath's first rapid, which goes where the first move went, gives
  // no line.
  ASSERT_EQ(lines.size(), WrittenElements(*contour.PathList()) + 1);
  EXPECT_EQ(Word(lines.front()), "G00 X0.00     Y0.00     Z2.00    ");
  EXPECT_EQ(Word(lines[1]), "F100");
  EXPECT_EQ(Word(lines[2]), "G01 Z-1.00   ");
  // The tool leaves the contour upwards.
  EXPECT_EQ(Word(lines[lines.size() - 2]), "G00 Z2.00    ");
  EXPECT_EQ(Word(lines[3]), "F300");
  EXPECT_EQ(Word(lines.back()), "M30");
  for (const std::string& line : lines) {
    if (Word(line).rfind("G01", 0) == 0)
      break;
    if (!std::isnan(ZOf(line))) {
      EXPECT_GE(ZOf(line), 2.0) << line;
    }
  }
  program->Process();
  EXPECT_EQ(Lines(*program), lines);
}

TEST_F(CamExportTest, ClockwiseArcCarriesItsCentreOffset) {
  TCamProgram* program = SquareProgram();
  program->Process();
  const TContour& contour = *static_cast<const TContourGroup&>(*program->Get(0)).Contour(0);
  contour.PathList()->Clear();
  contour.PathList()->Add(
      std::make_unique<view::TGBExG02>(10, 0, 0, 0, -10, 0, 0, 0, 0, nullptr, nullptr));
  // A connecting arc whose ends print alike is written as its chord.
  contour.PathList()->Add(
      std::make_unique<view::TGBExG03>(0, -10, 0, 0.004, -10.003, 0, 0, -9, 0, nullptr, nullptr));
  TCamExportFilter filter;
  filter.ReadTemplate("template.txt");
  view::TVector current;
  program->ProcessContour(current, &contour, filter);
  ASSERT_EQ(filter.GCode().size(), 2u);
  EXPECT_EQ(Word(filter.GCode()[0]), "G02 X0.00     Y-10.00   Z0.00     I-10.00   J0.00    ");
  EXPECT_EQ(Word(filter.GCode()[1]).rfind("G01", 0), 0u) << filter.GCode()[1];
  EXPECT_EQ(current.y(), contour.PathList()->List().back()->P2().y());
}

// A full turn ends where it starts: only its own sweep tells it from a
// short arc, and it is written as one arc per pass around its centre.
TEST_F(CamExportTest, FullCircleIsOneArcPerPass) {
  TCamProgram* program = ContourProgram({Circle(50, 10, 8)}, 2);
  static_cast<TContourGroup&>(*program->Get(0)).SetCorrection(view::TCorrection::correction_center);
  program->Process();
  std::vector<std::string> arcs;
  for (const std::string& line : Lines(*program))
    if (Word(line).rfind("G02", 0) == 0 || Word(line).rfind("G03", 0) == 0)
      arcs.push_back(Word(line));
  const std::vector<std::string> expected = {"G02 I-8.00    J0.00    ", "G03 I-8.00    J0.00    "};
  EXPECT_EQ(arcs, expected) << testing::PrintToString(Lines(*program));
  EXPECT_EQ(Word(Lines(*program).front()), "G00 X58.00    Y10.00    Z2.00    ");
}

// The Z feed is not part of the stored record, so a program read back
// has none: its plunges take the feed of the operation.
TEST_F(CamExportTest, ProgramReadBackPlungesAtTheOperationsFeed) {
  SquareProgram();
  const std::unique_ptr<TCAMModel> back = ReadBack();
  TCamProgram& program = *back->Get(0);
  program.Process();
  std::vector<std::string> feeds;
  for (const std::string& line : Lines(program))
    if (Word(line).rfind("F", 0) == 0)
      feeds.push_back(Word(line));
  EXPECT_EQ(feeds, (std::vector<std::string>{"F300", "F300"}));
  EXPECT_TRUE(program.InfoText().empty()) << testing::PrintToString(program.InfoText());
}

// F0 is a program the interpreter refuses: an operation without a feed
// stops the export, which names it.
TEST_F(CamExportTest, OperationWithoutFeedIsRefusedByName) {
  TCamProgram* program = Model.AddCamProgram("Job");
  Select(Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
  TContourGroup* group = Model.AddContourGroup(program, "pocket");
  group->SetDepth(1);
  group->SetAdjustHit(1);
  program->Process();
  EXPECT_TRUE(Lines(*program).empty()) << testing::PrintToString(Lines(*program));
  EXPECT_EQ(program->InfoText(), (TInfoText{"no feed set for pocket"}));
  group->SetFeed(300);
  program->Process();
  EXPECT_FALSE(Lines(*program).empty());
}

// A template line the export could not write from gives way to the
// standard line, and the program passes the report on.
TEST_F(CamExportTest, BadTemplateLineIsReportedAndTheStandardLineWrites) {
  TCamProgram* program = SquareProgram();
  program->Process();
  const std::vector<std::string> standard = Lines(*program);
  std::vector<std::string> lines;
  CreateStandardTemplate(&lines);
  lines[8] = "#define G00 @G00<G00,> @X<X,%05> @Y<Y,%.3f> @Z<Z,%.3f>";
  ASSERT_EQ(core::SaveTextLines(core::AppDataDir() + "template.txt", lines), 0);
  program->Process();
  EXPECT_EQ(Lines(*program), standard);
  EXPECT_EQ(program->InfoText(),
            (TInfoText{"CAM template template.txt line 9: format '%05' of X does not suit a real "
                       "value, the standard line is used"}));
}

TEST_F(CamExportTest, DrillGroupWritesItsPath) {
  TCamProgram* program = Model.AddCamProgram("Drills");
  Select({Circle(5, 5, 1)});
  TDrillGroup* group = Model.AddDrillGroup(program);
  group->SetDepth(1);
  group->SetDeltaT(0.5);
  group->SetDeltaZ(1);
  group->SetZBack(0.5);
  program->Process();
  program->Process();
  const std::vector<std::string>& lines = Lines(*program);
  const std::vector<std::string> expected = {
      "G00 X0.00     Y0.00     Z0.00    ", "G00 X5.00     Y5.00     Z0.20    ",
      "G01 Z-0.50   ",                      "G00 Z0.50    ",
      "G01 Z-1.00   ",                      "G00 Z0.50    ",
      "G00 Z1.00    ",
      "G00 X0.00     Y0.00     Z0.00    ", "M30"};
  ASSERT_EQ(lines.size(), expected.size());
  for (size_t i = 0; i < lines.size(); ++i)
    EXPECT_EQ(Word(lines[i]), expected[i]) << i;
  // The home move leads from the origin to the drill's start.
  EXPECT_EQ(group->Drill(0)->HomeList()->GetCount(), 1);
}

TEST_F(CamExportTest, FailedContourLoadsAndWritesNothing) {
  TCamProgram* program = Model.AddCamProgram("Circle");
  Select({Circle(0, 0, 2.0)});
  TContour* contour = Model.AddContour(program);
  contour->SetGeometry(&Cad.SelectList, 0.001);
  contour->SetDepth(1);
  contour->SetAdjustHit(1);
  contour->SetCorrection(view::TCorrection::correction_left);
  const std::unique_ptr<TCAMModel> back = ReadBack();
  ASSERT_EQ(back->GetCount(), 1);
  back->Get(0)->Process();
  const std::vector<std::string>& lines = Lines(*back->Get(0));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(Word(lines[0]), "M30");
}

TEST_F(CamExportTest, FirstMoveComesFromTheFirstItemWithAPath) {
  TCamProgram* program = Model.AddCamProgram("Mixed");
  Select({});
  Model.AddContourGroup(program);
  Select({Circle(5, 5, 1)});
  TDrillGroup* drills = Model.AddDrillGroup(program);
  drills->SetDeltaT(0.5);
  drills->SetDepth(1);
  drills->Process();
  bool changed = true;
  EXPECT_EQ(program->GetFirst(nullptr, changed), drills->First());
  EXPECT_FALSE(changed);
}

}  // namespace
}  // namespace nelvo::modeller::test

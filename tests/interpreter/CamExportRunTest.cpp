// The modeller's G-code, run through the interpreter.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/AppDataDir.h"
#include "core/CncArcs.h"
#include "core/Geometry.h"
#include "core/TextFile.h"

#include "modeller/CadModel.h"
#include "modeller/CamModel.h"
#include "modeller/CamProgram.h"
#include "modeller/ContourGroup.h"
#include "modeller/DrillGroup.h"
#include "modeller/Tool.h"
#include "modeller/ToolList.h"
#include "modeller/cam/CamExportFilter.h"
#include "modeller/cam/TemplateCommands.h"
#include "platform/Process.h"
#include "tests/interpreter/InterpreterFixture.h"
#include "tests/support/TempDir.h"
#include "tests/view/View3DTestSupport.h"
#include "view/GBArc.h"
#include "view/GBLine.h"
#include "view/LayerList.h"
#include "view/View3DCore.h"
#include "view/View3DList.h"

namespace nelvo::interp::test {
namespace {

// Builds the modeller by hand, with a view, a drawing and a tool list, and feeds the G-code it
// exports to the interpreter of the base fixture. A test draws elements, selects them, adds a
// group, processes the program and then runs its lines.
class CamExportRunTest : public InterpreterTest {
protected:
  void SetUp() override {
    InterpreterTest::SetUp();
    // The export works from the template in the data folder, so the standard one has to be on disk
    // before a program is processed.
    std::vector<std::string> standard;
    modeller::CreateStandardTemplate(&standard);
    ASSERT_EQ(core::SaveTextLines(core::AppDataDir() + "template.txt", standard), 0);
    View = std::make_unique<view::TView3DCore>(Host, 400, 300);
    Cad = std::make_unique<modeller::TCADModel>(nullptr, &Layers, nullptr);
    Cad->SetView3D(View.get());
    Geo = Cad->CreateGeoList("Geo");
    Model = std::make_unique<modeller::TCAMModel>(nullptr, nullptr);
    Model->SetView3D(View.get());
    Model->SetCADModel(Cad.get());
    Model->SetToolList(&Tools);
  }
  void TearDown() override {
    // Model was given raw pointers to Cad and View, and Cad one to View, so they are released in
    // the reverse order of SetUp.
    Model.reset();
    Cad.reset();
    View.reset();
    InterpreterTest::TearDown();
  }
  // A new group takes its elements from this list, so it has to be set before AddContourGroup or
  // AddDrillGroup. It replaces the earlier selection instead of adding to it.
  void Select(std::vector<view::TGraphBase*> elements) { Cad->SelectList = std::move(elements); }
  // The list takes ownership, so the pointer is fetched from its end after the move. It is valid
  // only as long as the list keeps the element.
  view::TGraphBase* Add(std::unique_ptr<view::TGraphBase> e) {
    Geo->Add(std::move(e));
    return Geo->List().back().get();
  }
  view::TGraphBase* Line(double x1, double y1, double x2, double y2) {
    return Add(std::make_unique<view::TGBLine>(x1, y1, 0, x2, y2, 0, nullptr, nullptr));
  }
  view::TGraphBase* Arc(double mx, double my, double r, double phi1, double phi2) {
    return Add(std::make_unique<view::TGBArc>(mx, my, 0, r, phi1, phi2, nullptr, nullptr));
  }
  // The degrees the interpreted program turns along its arcs.
  double ArcDegrees() const {
    double degrees = 0;
    // A std::function, so that the lambda can call itself and reach arcs in contours within
    // contours. Objects that are neither arc nor contour add nothing.
    std::function<void(const core::TCncBase&)> walk = [&](const core::TCncBase& object) {
      if (const auto* arc = dynamic_cast<const core::TCncExG02*>(&object))
        degrees += arc->GetDeltaPhi();
      else if (const auto* contour = dynamic_cast<const core::TGeometry*>(&object))
        for (const auto& member : contour->mPathList)
          walk(*member);
    };
    for (const core::TCncBase* object : Objects())
      walk(*object);
    return degrees;
  }
  // nelvo-parse run on the lines as a file of their own: its exit code and
  // what it printed.
  static platform::ProcessResult Parse(const std::vector<std::string>& lines) {
    // Lives until the function returns. As the process is waited for, its files are not removed
    // while it still reads them.
    const nelvo::test::TempDir dir;
    std::filesystem::create_directories(dir / "IstOutput");
    {
      // The stream closes at the end of this block, so the whole file is written before the
      // process starts.
      std::ofstream out(dir / "part.nc", std::ios::binary);
      for (const std::string& line : lines)
        out << line << "\n";
    }
    platform::ProcessOptions options;
    // env sets the data folder for the child alone and leaves the test's own environment as it is.
    // The path ends in a slash because file names are appended to it directly.
    options.Program = "/usr/bin/env";
    options.Arguments = {"NELVO_APPDATA=" + (dir / "app").string() + "/", NELVO_PARSE_PATH,
                         "part.nc"};
    options.WorkingDir = dir.path().string();
    options.Wait = true;
    options.CaptureOutput = true;
    return platform::StartProcess(options);
  }

  view::TestViewHost Host;
  std::unique_ptr<view::TView3DCore> View;
  view::TLayerList Layers;
  // Takes the address of Layers, so it must be declared after it.
  modeller::TToolList Tools{&Layers, nullptr};
  std::unique_ptr<modeller::TCADModel> Cad;
  // Made by Cad and not owned here, so it must not be used once Cad is reset.
  view::TView3DList* Geo = nullptr;
  std::unique_ptr<modeller::TCAMModel> Model;
};

// Two kinds of export, a closed square with a side offset and a drilled circle, must both load
// with no error and no warning.
TEST_F(CamExportRunTest, ContourAndDrillProgramsInterpretCleanly) {
  modeller::TCamProgram* square = Model->AddCamProgram("Square");
  Select({Add(std::make_unique<view::TGBLine>(0, 0, 0, 10, 0, 0, nullptr, nullptr)),
          Add(std::make_unique<view::TGBLine>(10, 0, 0, 10, 10, 0, nullptr, nullptr)),
          Add(std::make_unique<view::TGBLine>(10, 10, 0, 0, 10, 0, nullptr, nullptr)),
          Add(std::make_unique<view::TGBLine>(0, 10, 0, 0, 0, 0, nullptr, nullptr))});
  modeller::TContourGroup* group = Model->AddContourGroup(square);
  group->SetDeltaZ(2);
  group->SetDepth(1);
  group->SetAdjustHit(1);
  group->SetFeed(300);
  group->SetZFeed(100);
  group->SetCorrection(view::TCorrection::correction_left);
  // Works from the values set so far, so it comes after the setters and before the G-code is read.
  square->Process();

  modeller::TCamProgram* drills = Model->AddCamProgram("Drills");
  Select({Add(std::make_unique<view::TGBCircle>(5, 5, 0, 1.0, nullptr, nullptr))});
  modeller::TDrillGroup* holes = Model->AddDrillGroup(drills);
  holes->SetDepth(1);
  holes->SetDeltaT(0.5);
  holes->SetDeltaZ(1);
  holes->SetZBack(0.5);
  drills->Process();

  for (const modeller::TCamProgram* program : {square, drills}) {
    const std::vector<std::string>& lines = program->CamExportFilter()->GCode();
    // An empty program would give no errors either, so it is ruled out first.
    ASSERT_GT(lines.size(), 3u);
    Run(lines);
    EXPECT_EQ(Errors(), 0) << program->Name();
    EXPECT_EQ(Warnings(), 0) << program->Name();
  }
}

// The shapes of the modeller review, each a contour group of two passes
// exported with the standard template: the programs load without a word
// from the interpreter and cut every arc of their two passes.
TEST_F(CamExportRunTest, ReviewShapesLoadAndCutEveryPass) {
  struct Shape {
    const char* name;
    // Called only when the shape's turn comes. The new elements join those of earlier shapes in
    // Geo, and the selection keeps the earlier ones out of the new group.
    std::function<std::vector<view::TGraphBase*>()> draw;
    view::TCorrection correction;
    double arcDegrees;  // over both passes
  };
  // The degrees follow from the path. Outside the rectangle the tool turns 90 at each of four
  // corners, 360 per pass and 720 in two. In the L it arcs at one corner only, 90 per pass and 180
  // in all. The slot's two half circles give 360 per pass.
  const std::vector<Shape> shapes = {
      {"rectangle",
       [&] {
         return std::vector{Line(0, 0, 30, 0), Line(30, 0, 30, 20), Line(30, 20, 0, 20),
                            Line(0, 20, 0, 0)};
       },
       view::TCorrection::correction_left, 720},
      {"full circle",
       [&] {
         return std::vector{Add(std::make_unique<view::TGBCircle>(50, 10, 0, 8, nullptr, nullptr))};
       },
       view::TCorrection::correction_center, 720},
      {"two half arcs",
       [&] {
         return std::vector{Arc(50, 10, 8, 0, 180), Arc(50, 10, 8, 180, 360)};
       },
       view::TCorrection::correction_left, 720},
      // The inside offset with a tool that fits the arms 8 wide: the only
      // corner the tool goes around is the L's inside one.
      {"L",
       [&] {
         return std::vector{Line(0, 40, 20, 40), Line(20, 40, 20, 48), Line(20, 48, 8, 48),
                            Line(8, 48, 8, 60),  Line(8, 60, 0, 60),   Line(0, 60, 0, 40)};
       },
       view::TCorrection::correction_right, 180},
      {"slot of two arcs",
       [&] {
         // The first arc runs from 270 to 450, past 360, so that its end stays above its start and
         // the difference is the 180 degrees it turns.
         return std::vector{Line(0, 70, 20, 70), Arc(20, 75, 5, 270, 450), Line(20, 80, 0, 80),
                            Arc(0, 75, 5, 90, 270)};
       },
       view::TCorrection::correction_left, 720},
  };
  // A radius of 2 on each side leaves 4 of the 8 between the tool paths in an arm of the L.
  Tools.Get(0)->SetDiameter(4);
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.name);
    modeller::TCamProgram* program = Model->AddCamProgram(shape.name);
    Select(shape.draw());
    modeller::TContourGroup* group = Model->AddContourGroup(program);
    group->SetDeltaZ(2);
    group->SetDepth(2);
    group->SetAdjustHit(1);
    group->SetFeed(300);
    group->SetZFeed(100);
    group->SetCorrection(shape.correction);
    program->Process();
    const std::vector<std::string>& lines = program->CamExportFilter()->GCode();
    ASSERT_GT(lines.size(), 3u);
    RunPasses(lines);
    EXPECT_EQ(Errors(), 0) << testing::PrintToString(Log());
    EXPECT_EQ(Warnings(), 0) << testing::PrintToString(Log());
    EXPECT_NEAR(ArcDegrees(), shape.arcDegrees, 0.01) << testing::PrintToString(lines);
    // The same lines must also pass as a file in a separate process. Its output is searched too,
    // so a printed error or warning fails the shape even with exit code 0.
    const platform::ProcessResult parsed = Parse(lines);
    // Without a started process the exit code and output say nothing, so the test stops here.
    ASSERT_TRUE(parsed.Started()) << parsed.ErrorText;
    EXPECT_EQ(parsed.ExitCode, 0) << parsed.Output;
    EXPECT_THAT(parsed.Output, testing::Not(testing::HasSubstr("Error"))) << parsed.Output;
    EXPECT_THAT(parsed.Output, testing::Not(testing::HasSubstr("Warning"))) << parsed.Output;
  }
}

}  // namespace
}  // namespace nelvo::interp::test

// The modeller's G-code, run through the interpreter.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "modeller/CadModel.h"
#include "modeller/CamModel.h"
#include "modeller/CamProgram.h"
#include "modeller/ContourGroup.h"
#include "modeller/DrillGroup.h"
#include "modeller/ToolList.h"
#include "modeller/cam/CamExportFilter.h"
#include "tests/interpreter/InterpreterFixture.h"
#include "tests/view/View3DTestSupport.h"
#include "view/GBArc.h"
#include "view/GBLine.h"
#include "view/LayerList.h"
#include "view/View3DCore.h"
#include "view/View3DList.h"

namespace nelvo::interp::test {
namespace {

class CamExportRunTest : public InterpreterTest {
protected:
  void SetUp() override {
    InterpreterTest::SetUp();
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
    Model.reset();
    Cad.reset();
    View.reset();
    InterpreterTest::TearDown();
  }
  void Select(std::vector<view::TGraphBase*> elements) { Cad->SelectList = std::move(elements); }
  view::TGraphBase* Add(std::unique_ptr<view::TGraphBase> e) {
    Geo->Add(std::move(e));
    return Geo->List().back().get();
  }

  view::TestViewHost Host;
  std::unique_ptr<view::TView3DCore> View;
  view::TLayerList Layers;
  modeller::TToolList Tools{&Layers, nullptr};
  std::unique_ptr<modeller::TCADModel> Cad;
  view::TView3DList* Geo = nullptr;
  std::unique_ptr<modeller::TCAMModel> Model;
};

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
    ASSERT_GT(lines.size(), 3u);
    Run(lines);
    EXPECT_EQ(Errors(), 0) << program->Name();
    EXPECT_EQ(Warnings(), 0) << program->Name();
  }
}

}  // namespace
}  // namespace nelvo::interp::test

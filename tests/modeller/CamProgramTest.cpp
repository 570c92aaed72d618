/*
 * Checks how programs and their operations are added to the CAM model, copied, stored, read back,
 * selected and recorded for undo. One group of tests works on a bare TCAMModel over the fixture's
 * CAD model; the other goes through a whole TModellerProject. Operations refer to CAD elements, so
 * a model that reads a record back needs its CAD model set first. The damage tests cut or
 * overwrite stored bytes and expect the load to raise an error.
 */
#include "modeller/CamProgram.h"

#include <gtest/gtest.h>

#include "modeller/CamModel.h"
#include "modeller/Contour.h"
#include "modeller/ContourGroup.h"
#include "modeller/Drill.h"
#include "modeller/DrillGroup.h"
#include "platform/BinaryStream.h"
#include "view/UndoHistory.h"
#include "tests/modeller/CamFixture.h"
#include "tests/modeller/ModellerTestSupport.h"
#include "tests/modeller/ProjectTestSupport.h"

namespace nelvo::modeller::test {
namespace {

class CamProgramTest : public CamFixture {
protected:
  CamProgramTest() : Model(nullptr, nullptr) {
    Model.SetView3D(View.get());
    Model.SetCADModel(&Cad);
    Model.SetToolList(&Tools);
  }
  // Lives in the derived class, so it is destroyed before the view, CAD model and tools it points
  // to.
  TCAMModel Model;
};

// Takes every snapshot into memory.
class TUndoDouble : public view::UndoHistory {
public:
  // The label and the snapshot of one call share an index. The returned writer is an element of a
  // vector, so the reference holds just until the next Start, which may move the elements.
  platform::BinaryWriter& Start(std::string_view label) override {
    Labels.emplace_back(label);
    Snapshots.emplace_back();
    return Snapshots.back();
  }
  void CreateHeader(const view::TModellerComponent*) override {}
  std::vector<std::string> Labels;
  std::vector<platform::BinaryWriter> Snapshots;
};

// Gives an empty string when f throws nothing, so comparing with an expected message also fails if
// the error is missing.
std::string MessageOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

TEST_F(CamProgramTest, EmptyModelRecordIs12Bytes) {
  EXPECT_EQ(StoredBytes(Model).size(), 12u);
  TCAMModel back(nullptr, nullptr);
  EXPECT_EQ(LoadDataOf(back, StoredBytes(Model)), 0);
  EXPECT_EQ(back.GetCount(), 0);
}

TEST_F(CamProgramTest, UnknownItemKindRaises) {
  TCamProgram* program = Model.AddCamProgram("P");
  platform::BinaryWriter w;
  // The qualified call writes the base part alone, without the program's items, so the test can
  // append its own: a count of 1 and the kind 3.
  program->TProcessingBase::Store(w);
  w.WriteInt32(1);
  w.WriteInt32(3);
  // Filler behind the kind keeps the record from ending there, so the error must come from the
  // kind and not from a short read.
  for (int i = 0; i < 60; ++i)
    w.WriteUInt8(0);
  TCamProgram target(View.get(), &Cad, &Tools);
  platform::BinaryReader r(w.Data());
  EXPECT_EQ(MessageOf([&] { target.LoadData(r); }),
            "Detect unknown obj id  >> '3' << in TCAMProgram.Load routine!");
}

TEST_F(CamProgramTest, AddedOperationsAndTheirParents) {
  TCamProgram* program = Model.AddCamProgram("P");
  EXPECT_EQ(program->Parent(), &Model);
  Select({});
  TContourGroup* group = Model.AddContourGroup(program);
  EXPECT_EQ(group->Name(), "new countour group");
  EXPECT_TRUE(group->ItemList().empty());
  EXPECT_EQ(group->Parent(), program);
  EXPECT_EQ(Model.AddDrillGroup(program)->Name(), "new drill group");
  EXPECT_EQ(Model.AddContour(program)->Name(), "new contour");
  EXPECT_EQ(Model.AddDrill(program)->Name(), "new drill");
  EXPECT_EQ(Model.GetIndex(program), 0);
  EXPECT_EQ(program->GetIndex(group), 0);
  EXPECT_EQ(MessageOf([&] { Model.GetIndex(group); }), "Wrong Instance Type");
  EXPECT_EQ(MessageOf([&] { program->GetIndex(&Model); }), "Wrong Instance Type");
  // An index past the end gives null, whereas GetIndex above raises on an object of the wrong
  // type.
  EXPECT_EQ(Model.Get(1), nullptr);
  EXPECT_EQ(program->Get(4), nullptr);
  Model.SetState(1, true);
  EXPECT_TRUE(program->Active());
  Model.SetState(1, false);
  EXPECT_FALSE(program->Active());
  Model.SetState(2, true);
  EXPECT_FALSE(program->Active());
}

TEST_F(CamProgramTest, CopyHoldsBothGroups) {
  TCamProgram* program = Model.AddCamProgram("Job");
  Select(Polygon({{0, 0}, {10, 0}, {5, 8}}));
  Model.AddContourGroup(program);
  Select({Circle(30, 0, 1)});
  Model.AddDrillGroup(program);
  // The program now has three items, but the copy is expected to have two: a contour placed
  // straight in the program is not carried over.
  Model.AddContour(program);
  std::unique_ptr<TCamProgram> copy = TCamProgram::Copy(*program);
  EXPECT_EQ(copy->Name(), "Copy of Job");
  ASSERT_EQ(copy->ItemList().size(), 2u);
  EXPECT_EQ(copy->ItemList()[0]->Kind(), TProcessKind::ContourGroup);
  EXPECT_EQ(copy->ItemList()[1]->Kind(), TProcessKind::DrillGroup);
  EXPECT_EQ(copy->ItemList()[1]->Parent(), copy.get());
}

TEST_F(CamProgramTest, RecordsReadBackWithParentsAndUndo) {
  TCamProgram* program = Model.AddCamProgram("Job");
  Select(Polygon({{0, 0}, {10, 0}, {5, 8}}));
  Model.AddContourGroup(program, "G");
  Select({Circle(30, 0, 1)});
  Model.AddDrillGroup(program, "D");
  const Bytes record = StoredBytes(Model);

  TUndoDouble undo;
  TCAMModel back(nullptr, &undo);
  back.SetView3D(View.get());
  back.SetCADModel(&Cad);
  back.SetToolList(&Tools);
  EXPECT_EQ(LoadDataOf(back, record), 0);
  ASSERT_EQ(back.GetCount(), 1);
  TCamProgram* loaded = back.Get(0);
  EXPECT_EQ(loaded->Parent(), &back);
  EXPECT_EQ(loaded->Undo(), &undo);
  ASSERT_EQ(loaded->ItemList().size(), 2u);
  EXPECT_EQ(loaded->ItemList()[0]->Parent(), loaded);
  EXPECT_EQ(loaded->ItemList()[1]->Undo(), &undo);
  EXPECT_EQ(loaded->ItemList()[0]->ItemList()[0]->Parent(), loaded->ItemList()[0].get());
  // Storing the loaded model again must give the same bytes, which also covers fields that the
  // checks above don't look at.
  EXPECT_EQ(StoredBytes(back), record);

  // Every truncation fails, and so do huge counts.
  for (size_t n = 0; n < record.size(); ++n) {
    // A fresh model for each length keeps the remains of one failed load out of the next.
    TCAMModel target(nullptr, nullptr);
    target.SetView3D(View.get());
    target.SetCADModel(&Cad);
    target.SetToolList(&Tools);
    EXPECT_ANY_THROW(LoadDataOf(target, Cut(record, n))) << n;
  }
  // Keeps the 8 header bytes and puts a new program count behind them. The zeros that follow give
  // the reader data, yet far too little for 2147483647 programs.
  Bytes huge = Cut(record, 8);
  AppendInt32(huge, 0x7FFFFFFF);
  huge.resize(huge.size() + 200, 0);
  TCAMModel target(nullptr, nullptr);
  EXPECT_THROW(LoadDataOf(target, huge), platform::EStreamError);
}

TEST_F(CamProgramTest, ChangeDepthRecordsTheGroup) {
  TUndoDouble undo;
  Model.SetUndo(&undo);
  TCamProgram* program = Model.AddCamProgram("Job");
  Select(Polygon({{0, 0}, {10, 0}, {5, 8}}));
  TContourGroup* group = Model.AddContourGroup(program, "G");
  group->ChangeDepth(3);
  // The undo history was set before the program and group were added, so a single label shows that
  // adding them recorded nothing.
  ASSERT_EQ(undo.Labels.size(), 1u);
  EXPECT_EQ(undo.Labels[0], "change depth contour group G");
  // The snapshot is as large as the group's own record, not that of the program or model.
  EXPECT_EQ(undo.Snapshots[0].Size(), StoredBytes(*group).size());
  EXPECT_DOUBLE_EQ(group->Depth(), 3);
  EXPECT_DOUBLE_EQ(group->Contour(0)->Depth(), 3);
}

TEST_F(CamProgramTest, PickingAPathElementSelectsItsOperation) {
  TCamProgram* program = Model.AddCamProgram("Job");
  Select(Polygon({{0, 0}, {10, 0}, {5, 8}}));
  TContourGroup* group = Model.AddContourGroup(program);
  group->SetDepth(1);
  group->SetAdjustHit(1);
  // The path is empty until the group is processed, and the test needs an element of it to pick.
  group->Process();
  const view::TGraphBase* picked = group->Contour(0)->PathList()->Get(0);
  int changes = 0;
  Model.OnChange = [&](view::TModellerComponent*) { ++changes; };
  Model.OnChangeSelection(picked);
  // Picking has no effect until SetSelection(true) has been called.
  EXPECT_EQ(changes, 0);
  Model.SetSelection(true);
  Model.OnChangeSelection(picked);
  // One pick reports one change, although both the group and its contour become selected.
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(group->Selected());
  EXPECT_TRUE(group->Expanded());
  EXPECT_TRUE(group->Contour(0)->Selected());
  Model.DeSelect();
  EXPECT_FALSE(group->Contour(0)->Selected());
}

class CamProjectTest : public ProjectFixture {
protected:
  // With this factory each project owns a real TCAMModel, which the static_casts in the tests rely
  // on.
  CamProjectTest() { Factory = TCAMModel::Factory(); }
};

TEST_F(CamProjectTest, ContourAndDrillStraightInAProgramSaveAndLoad) {
  TModellerProject p(nullptr, View.get(), nullptr, Factory);
  view::TView3DList* geo = p.CadModel()->CreateGeoList("Geo");
  geo->Add(std::make_unique<view::TGBLine>(0, 0, 0, 10, 0, 0, nullptr, nullptr));
  geo->Add(std::make_unique<view::TGBLine>(10, 0, 0, 10, 10, 0, nullptr, nullptr));
  geo->Add(std::make_unique<view::TGBCircle>(20, 20, 0, 1.0, nullptr, nullptr));
  auto& cam = static_cast<TCAMModel&>(*p.CamModel());
  TCamProgram* program = cam.AddCamProgram("Job");
  TContour* contour = cam.AddContour(program);
  p.CadModel()->SelectList = {geo->Get(0), geo->Get(1)};
  contour->SetGeometry(&p.CadModel()->SelectList, 0.001);
  TDrill* drill = cam.AddDrill(program);
  p.CadModel()->SelectList = {geo->Get(2)};
  drill->SetGeometry(&p.CadModel()->SelectList, 0.001);
  const std::string file = "job.mpr";
  ASSERT_EQ(p.SaveToFile(file), 0);

  TModellerProject q(nullptr, View.get(), nullptr, Factory);
  ASSERT_EQ(q.LoadFromFile(file), 0);
  auto& loaded = static_cast<TCAMModel&>(*q.CamModel());
  ASSERT_EQ(loaded.GetCount(), 1);
  const TCamProgram* back = loaded.Get(0);
  ASSERT_EQ(back->ItemList().size(), 2u);
  EXPECT_EQ(back->ItemList()[0]->Kind(), TProcessKind::Contour);
  EXPECT_EQ(back->ItemList()[0]->GeometryList().size(), 2u);
  EXPECT_EQ(back->ItemList()[1]->Kind(), TProcessKind::Drill);
  // Compares addresses: the loaded drill must point to the circle in q's own CAD model, not to the
  // one in p.
  EXPECT_EQ(back->ItemList()[1]->GeometryList()[0], q.CadModel()->Get(0)->Get(2));
  // The path is there after loading without a call to Process in the test.
  EXPECT_GT(back->ItemList()[1]->PathList()->GetCount(), 0);
}

TEST_F(CamProjectTest, DamagedCamRecordsFailTheProjectLoad) {
  TModellerProject p(nullptr, View.get(), nullptr, Factory);
  view::TView3DList* geo = p.CadModel()->CreateGeoList("Geo");
  geo->Add(std::make_unique<view::TGBLine>(0, 0, 0, 10, 0, 0, nullptr, nullptr));
  auto& cam = static_cast<TCAMModel&>(*p.CamModel());
  TCamProgram* program = cam.AddCamProgram("P");
  TContour* contour = cam.AddContour(program);
  p.CadModel()->SelectList = {geo->Get(0)};
  contour->SetGeometry(&p.CadModel()->SelectList, 0.001);
  const Bytes record = StoredBytes(p);
  // The CAM record comes last in the project record, so its start is the total size less its own.
  const size_t camStart = record.size() - StoredBytes(cam).size();
  TModellerProject target(nullptr, View.get(), nullptr, Factory);
  // Uses the same target each time and expects the project's general message, whatever part of the
  // CAM record stopped the load.
  auto loadFails = [&](const Bytes& bytes) {
    ReportsOf([&] {
      platform::BinaryReader r(bytes);
      EXPECT_EQ(MessageOf([&] { target.LoadData(r); }), "Error in loading Modeller Project");
    });
  };
  for (size_t n = camStart; n < record.size(); ++n)
    loadFails(Cut(record, n));
  // The program's item count, the contour's reference count and index.
  const size_t items = camStart + 8 + 4 + 60;
  const size_t references = items + 4 + 4 + 8 + 4 + 11 + 1 + 32;
  // Checks the computed offsets before anything is damaged, so a changed record layout stops the
  // test here instead of spoiling unrelated bytes.
  ASSERT_EQ(record[items], 1);
  ASSERT_EQ(record[references], 1);
  ASSERT_EQ(record[references + 4], 0);
  for (const size_t at : {items, references}) {
    Bytes damaged = record;
    // Low byte first, FF FF FF 7F reads as 2147483647, the largest signed 32-bit count.
    damaged[at] = damaged[at + 1] = damaged[at + 2] = 0xFF;
    damaged[at + 3] = 0x7F;
    loadFails(damaged);
  }
  Bytes pastTheModel = record;
  // The list holds one element, so 0 is the sole valid index and 9 points past it.
  pastTheModel[references + 4] = 9;
  loadFails(pastTheModel);
  // After all those failed loads the same target must still take the undamaged record.
  platform::BinaryReader whole(record);
  EXPECT_EQ(target.LoadData(whole), 0);
}

}  // namespace
}  // namespace nelvo::modeller::test

/*
 * Drives the commands of the project tree (copy, paste, drag, delete) through the project manager,
 * on projects with the real CAM model. The fixture makes one project with a CAD list; a test
 * selects triangles in it, and contour groups are built from that selection. Checks then follow
 * parents, item counts, undo states and generated paths. Two tests remove or reload geometry and
 * go on to process and store, which works only if the operations have dropped their pointers to
 * the old elements.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "modeller/CadModel.h"
#include "modeller/CamModel.h"
#include "modeller/CamProgram.h"
#include "modeller/Contour.h"
#include "modeller/ContourGroup.h"
#include "modeller/ModellerProjectManager.h"
#include "modeller/cam/CamExportFilter.h"
#include "modeller/Undo.h"
#include "platform/BinaryStream.h"
#include "tests/modeller/ModellerTestSupport.h"
#include "tests/modeller/ProjectTestSupport.h"

namespace nelvo::modeller::test {
namespace {

class ProjectTreeCommandsTest : public ProjectFixture {
protected:
  // Undo and Group are already built from their member initialisers when this body runs. Undo is
  // declared first, so it outlives the manager that holds its address.
  ProjectTreeCommandsTest() {
    Project = Group.NewProject();
    Geo = Project->CadModel()->CreateGeoList("Geo");
  }
  TCAMModel& Cam(TModellerProject& p) const { return static_cast<TCAMModel&>(*p.CamModel()); }
  // A triangle of three lines, selected.
  void SelectTriangle(double dx) {
    std::vector<view::TGraphBase*> sides;
    const double pts[3][2] = {{0, 0}, {10, 0}, {5, 8}};
    for (int i = 0; i < 3; ++i) {
      const auto& a = pts[i];
      // The modulo closes the outline: for i = 2 the line runs from (5, 8) back to point 0.
      const auto& b = pts[(i + 1) % 3];
      Geo->Add(std::make_unique<view::TGBLine>(a[0] + dx, a[1], 0, b[0] + dx, b[1], 0, nullptr,
                                               nullptr));
      sides.push_back(Geo->List().back().get());
    }
    Project->CadModel()->SelectList = sides;
  }
  // Two programs, a contour group of one triangle in the first, then
  // stored and read back as a project file does.
  void TwoLoadedPrograms() {
    TCAMModel& cam = Cam(*Project);
    TCamProgram* first = cam.AddCamProgram("One");
    cam.AddCamProgram("Two");
    SelectTriangle(0);
    TContourGroup* group = cam.AddContourGroup(first, "G");
    group->SetDepth(1);
    group->SetAdjustHit(1);
    const Bytes record = StoredBytes(cam);
    ASSERT_EQ(LoadDataOf(cam, record), 0);
  }

  TUndo Undo;
  TModellerProjectManager Group{View.get(), &Undo, TCAMModel::Factory()};
  TModellerProject* Project = nullptr;
  view::TView3DList* Geo = nullptr;
};

TEST_F(ProjectTreeCommandsTest, PasteAddsFreshProgramsOnlyToItsOwnModel) {
  TCAMModel& cam = Cam(*Project);
  TCamProgram* program = cam.AddCamProgram("Job");
  SelectTriangle(0);
  TContourGroup* group = cam.AddContourGroup(program);
  group->SetAdjustHit(1);
  group->SetDepth(1);
  // Nothing has been copied yet, so there is nothing to paste.
  EXPECT_EQ(Group.PasteItem(&cam), -1);
  EXPECT_EQ(Group.CopyItem(program), 0);
  EXPECT_EQ(Group.PasteItem(&cam), 1);
  // Naming a program as the target still adds the copy beside it in the model: one original and
  // two pastes give the count of 3.
  EXPECT_EQ(Group.PasteItem(program), 1);
  ASSERT_EQ(cam.GetCount(), 3);
  EXPECT_NE(cam.Get(1), cam.Get(2));
  for (int i : {1, 2}) {
    EXPECT_EQ(cam.Get(i)->Parent(), &cam);
    EXPECT_EQ(cam.Get(i)->Undo(), &Undo);
    ASSERT_EQ(cam.Get(i)->ItemList().size(), 1u);
    // A pasted program already has tool paths, without a call to Process from the test.
    EXPECT_GT(cam.Get(i)->ItemList()[0]->ItemList()[0]->PathList()->GetCount(), 0);
  }
  TModellerProject* other = Group.NewProject();
  // The held program came from the first project, and another project's model refuses it and stays
  // empty.
  EXPECT_EQ(Group.PasteItem(&Cam(*other)), -1);
  EXPECT_EQ(Cam(*other).GetCount(), 0);
}

TEST_F(ProjectTreeCommandsTest, DragRules) {
  TCAMModel& cam = Cam(*Project);
  TCamProgram* program = cam.AddCamProgram("Job");
  SelectTriangle(0);
  TContourGroup* group = cam.AddContourGroup(program);
  TContourGroup* other = cam.AddContourGroup(program);
  TProcessingBase* contour = group->ItemList()[0].get();
  EXPECT_TRUE(TModellerProjectManager::DragAllowed(group));
  EXPECT_TRUE(TModellerProjectManager::DragAllowed(contour));
  EXPECT_FALSE(TModellerProjectManager::DragAllowed(program));
  // A group may go onto a program but not onto another group, while a contour may go onto a group
  // or onto a contour, even itself.
  EXPECT_FALSE(TModellerProjectManager::DragOver(group, other));
  EXPECT_TRUE(TModellerProjectManager::DragOver(group, program));
  EXPECT_TRUE(TModellerProjectManager::DragOver(contour, other));
  EXPECT_TRUE(TModellerProjectManager::DragOver(contour, contour));
}

TEST_F(ProjectTreeCommandsTest, GroupMoveBetweenLoadedProgramsCanBeUndone) {
  TwoLoadedPrograms();
  TCAMModel& cam = Cam(*Project);
  TCamProgram* one = cam.Get(0);
  TCamProgram* two = cam.Get(1);
  TProcessingBase* group = one->ItemList()[0].get();
  // Counted before the move because the setup may have left states of its own; the move must add
  // exactly one.
  const size_t states = Undo.StateList().size();
  // The arguments are the dragged item, its new parent and its old parent.
  EXPECT_TRUE(Group.EndDragMove(group, two, one));
  EXPECT_EQ(Undo.StateList().size(), states + 1);
  EXPECT_EQ(Undo.StateList().back().CommandStr(), "Move Process G");
  EXPECT_TRUE(one->ItemList().empty());
  ASSERT_EQ(two->ItemList().size(), 1u);
  EXPECT_EQ(two->ItemList()[0]->Parent(), two);
  // The state was saved before the move, so restoring it puts the group back in the first program.
  // The checks below ask the model for both programs again, since one and two may point to objects
  // the restore has replaced.
  EXPECT_EQ(Undo.RestoreState(Undo.StateList().back().Identifier()), 0);
  ASSERT_EQ(cam.Get(0)->ItemList().size(), 1u);
  EXPECT_EQ(cam.Get(0)->ItemList()[0]->Name(), "G");
  EXPECT_TRUE(cam.Get(1)->ItemList().empty());
}

TEST_F(ProjectTreeCommandsTest, ContourMovesTakeTheirNewParentsValues) {
  TwoLoadedPrograms();
  TCAMModel& cam = Cam(*Project);
  TCamProgram* one = cam.Get(0);
  auto* group = static_cast<TContourGroup*>(one->ItemList()[0].get());
  TProcessingBase* contour = group->ItemList()[0].get();
  // Directly under a program the contour has no group to take values from, so it stops inheriting.
  EXPECT_TRUE(Group.EndDragMove(contour, one, group));
  EXPECT_EQ(contour->Parent(), one);
  EXPECT_FALSE(contour->Inherit());
  // Back in the group it inherits again and shows the group's depth of 1, which the setup stored
  // and reloaded.
  EXPECT_TRUE(Group.EndDragMove(contour, group, one));
  EXPECT_EQ(contour->Parent(), group);
  EXPECT_TRUE(contour->Inherit());
  EXPECT_DOUBLE_EQ(static_cast<TContour*>(contour)->Depth(), 1);
}

TEST_F(ProjectTreeCommandsTest, ContourDroppedOnASiblingSwapsAndReprocesses) {
  TCAMModel& cam = Cam(*Project);
  TCamProgram* program = cam.AddCamProgram("Job");
  SelectTriangle(0);
  TContourGroup* group = cam.AddContourGroup(program);
  // The second triangle spans x from 30 to 40 and the first from 0 to 10, so the outlines stay
  // apart and the group ends up with two contours.
  SelectTriangle(30);
  group->SetGeometry(nullptr, 0);
  group->SetAdjustHit(1);
  group->SetDepth(1);
  group->SetFeed(300);
  TProcessingBase* a = group->ItemList()[0].get();
  TProcessingBase* b = group->ItemList()[1].get();
  EXPECT_TRUE(Group.EndDragMove(a, b, group));
  // The program's run puts the contours back into tour order, so the swap
  // shows in the G-code having been written.
  EXPECT_FALSE(program->CamExportFilter()->GCode().empty());
  EXPECT_EQ(group->ItemList().size(), 2u);
}

TEST_F(ProjectTreeCommandsTest, DragCopyNamesTheCopy) {
  TwoLoadedPrograms();
  TCAMModel& cam = Cam(*Project);
  // The source group stays in the first program, and the copy gets a prefixed name and the target
  // as its parent.
  EXPECT_TRUE(Group.EndDragCopy(cam.Get(0)->ItemList()[0].get(), cam.Get(1), cam.Get(0)));
  ASSERT_EQ(cam.Get(1)->ItemList().size(), 1u);
  EXPECT_EQ(cam.Get(1)->ItemList()[0]->Name(), "copy of G");
  EXPECT_EQ(cam.Get(1)->ItemList()[0]->Parent(), cam.Get(1));
  // A whole program cannot be copied by dragging, just as it cannot be moved.
  EXPECT_FALSE(Group.EndDragCopy(cam.Get(0), cam.Get(1), &cam));
}

TEST_F(ProjectTreeCommandsTest, DeletedGeometryIsForgottenByOperationsAndTheHeldCopy) {
  TCAMModel& cam = Cam(*Project);
  TCamProgram* program = cam.AddCamProgram("Job");
  SelectTriangle(0);
  TContourGroup* group = cam.AddContourGroup(program);
  group->SetAdjustHit(1);
  group->SetDepth(1);
  // The held copy is a separate tree with its own geometry lists, so deleting the geometry has to
  // clear pointers in two places.
  Group.CopyItem(program);
  EXPECT_EQ(Group.Delete(Project->CadModel(), Geo), 1);
  EXPECT_TRUE(group->ItemList()[0]->GeometryList().empty());
  EXPECT_TRUE(Group.HeldCopy()->ItemList()[0]->ItemList()[0]->GeometryList().empty());
  // Processing and storing both walk the operations, so an element pointer left behind would be
  // read here after its element was freed.
  program->Process();
  platform::BinaryWriter w;
  program->Store(w);
  // The paste brings the model to two programs, which is why one remains after the original is
  // deleted below.
  EXPECT_EQ(Group.PasteItem(&cam), 1);
  EXPECT_EQ(Group.Delete(program, group), 1);
  EXPECT_TRUE(program->ItemList().empty());
  EXPECT_EQ(Group.Delete(&cam, program), 1);
  EXPECT_EQ(cam.GetCount(), 1);
  // The CAM model is a fixed part of its project and cannot be deleted from it.
  EXPECT_EQ(Group.Delete(Project, &cam), -1);
}

TEST_F(ProjectTreeCommandsTest, RestoredGeometryListIsForgottenFirst) {
  TCAMModel& cam = Cam(*Project);
  TCamProgram* program = cam.AddCamProgram("Job");
  SelectTriangle(0);
  TContourGroup* group = cam.AddContourGroup(program);
  platform::BinaryWriter list;
  Geo->Store(list);
  platform::BinaryReader r(list.Data());
  // Reloading list 0 replaces its lines with new objects read from the record. The contour still
  // pointed to the old ones and must let go of them before they are freed, or the processing and
  // storing below would read dead elements.
  Project->CadModel()->ReloadGeoList(0, r);
  EXPECT_TRUE(group->ItemList()[0]->GeometryList().empty());
  program->Process();
  platform::BinaryWriter w;
  program->Store(w);
}

}  // namespace
}  // namespace nelvo::modeller::test

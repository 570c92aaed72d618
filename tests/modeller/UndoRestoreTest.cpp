/*
 * Runs undo and redo through the real project manager and checks that restored data reaches the
 * right list in the right project. Edits on a display list save snapshots by themselves; other
 * states are written by hand as a path followed by the stored object. A restore reads the path,
 * finds the object through the manager and reloads it, and a path that leads nowhere ends in a
 * single undo error.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "modeller/CadModel.h"
#include "modeller/ModellerProject.h"
#include "modeller/ModellerProjectManager.h"
#include "modeller/ToolList.h"
#include "modeller/Undo.h"
#include "platform/BinaryStream.h"
#include "tests/modeller/ProjectTestSupport.h"
#include "tests/support/ExceptionText.h"
#include "tests/support/TempDir.h"
#include "view/ElementStream.h"

namespace nelvo::modeller {
namespace {

using nelvo::test::MessageOf;

// A group's project whose CAD list "Geo" holds a line and an arc, its undo
// states in a folder of their own.
class UndoRestoreTest : public test::ProjectFixture {
protected:
  // TMPDIR has to be set before TUndo exists, so that its files land in the test's folder. The old
  // value is copied into a string because setenv may invalidate the pointer from getenv.
  UndoRestoreTest() {
    if (const char* old = std::getenv("TMPDIR"))
      oldTmp = old;
    setenv("TMPDIR", states.path().c_str(), 1);
    undo = std::make_unique<TUndo>();
    group = std::make_unique<TModellerProjectManager>(View.get(), undo.get(), Factory);
    // An unused first project puts the tested one at index 1, so a restore that ignored the
    // project index would reach the wrong one.
    group->NewProject();
    project = group->NewProject();
    geo = AddGeometry(*project);
  }
  ~UndoRestoreTest() override {
    // The history goes first, as in the program.
    undo.reset();
    group.reset();
    if (oldTmp)
      setenv("TMPDIR", oldTmp->c_str(), 1);
    else
      unsetenv("TMPDIR");
  }
  // Describes the elements by type and first point, not by address, because a restore replaces the
  // objects with equal new ones.
  std::vector<std::string> Geometry() const {
    std::vector<std::string> shape;
    for (const auto& e : geo->List())
      shape.push_back(std::to_string(e->ObjectID()) + "@" + std::to_string(e->P1().x()) + "," +
                      std::to_string(e->P1().y()));
    return shape;
  }

  nelvo::test::TempDir states;
  std::optional<std::string> oldTmp;
  std::unique_ptr<TUndo> undo;
  std::unique_ptr<TModellerProjectManager> group;
  TModellerProject* project = nullptr;
  view::TView3DList* geo = nullptr;
};

TEST_F(UndoRestoreTest, UndoAndRedoReloadTheDisplayListInItsProject) {
  const std::vector<std::string> both = Geometry();
  ASSERT_EQ(both.size(), 2u);
  // Both deletes save the list before changing it: state 0 holds line and arc, state 1 the arc
  // alone.
  geo->Delete(0);
  const std::vector<std::string> arcOnly = Geometry();
  geo->Delete(0);
  EXPECT_EQ(geo->GetCount(), 0);
  ASSERT_EQ(undo->StateList().size(), 2u);

  // The history stands at state 1, and one undo steps to state 0, which brings both elements back
  // at once. The step is itself appended to the history, making 3 entries; the redo goes to state
  // 1 and makes 4.
  undo->Undo();
  EXPECT_EQ(Geometry(), both);
  EXPECT_EQ(geo->Get(0)->ObjectID(), view::ObjID_Line);
  EXPECT_EQ(geo->Get(1)->ObjectID(), view::ObjID_Arc);
  EXPECT_EQ(geo->Get(0)->Layer(), project->LayerList()->Get(3));
  EXPECT_EQ(undo->HistoryList().size(), 3u);
  EXPECT_EQ(undo->CurrentHistoryListIndex(), 0);
  // The CAM side let go of the old elements before they were freed.
  EXPECT_EQ(Cam(*project).Forgotten, std::vector<std::string>{"Geo:0"});

  undo->Redo();
  EXPECT_EQ(Geometry(), arcOnly);
  EXPECT_EQ(undo->HistoryList().size(), 4u);
  EXPECT_EQ(undo->CurrentHistoryListIndex(), 1);

  for (const auto& entry : std::filesystem::directory_iterator(states.path())) {
    const auto mode = std::filesystem::status(entry.path()).permissions();
    EXPECT_EQ(mode, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  }
  // Destroying the history removes its files, so this has to come before the folder is checked.
  undo.reset();
  EXPECT_TRUE(std::filesystem::is_empty(states.path()));
}

TEST_F(UndoRestoreTest, EveryPartOfAProjectRestoresThroughItsPath) {
  // The tool list and the whole project, each snapshotted as it is.
  platform::BinaryWriter& s = undo->Start("tools and project");
  undo->CreateHeader(project->ToolList());
  project->ToolList()->Store(s);
  undo->CreateHeader(project);
  project->Store(s);
  const std::string state = undo->StateList().back().Identifier();

  project->ToolList()->Clear();
  project->CadModel()->Clear();
  EXPECT_EQ(undo->RestoreState(state), 0);
  // The default tool and the ten default tools are back.
  EXPECT_EQ(project->ToolList()->Count(), 11);
  ASSERT_EQ(project->CadModel()->GetCount(), 1);
  EXPECT_EQ(project->CadModel()->Get(0)->GetCount(), 2);
  // The restore went to project 1 and left project 0 as empty as it was.
  EXPECT_EQ(group->Get(0)->CadModel()->GetCount(), 0);

  // A project the group lacks, and a CAM program the CAM model refuses.
  const std::string undoError = "Undo error, try to perform undo with unknown class";
  platform::BinaryWriter& bad = undo->Start("missing");
  // The group has two projects, so index 7 finds none, although the path itself is well formed.
  PutRefInfo(bad, "TModellerProject", 7);
  project->Store(bad);
  EXPECT_EQ(MessageOf([&] { undo->RestoreState(undo->StateList().back().Identifier()); }),
            undoError);
  platform::BinaryWriter& cam = undo->Start("program");
  PutRefInfo(cam, "TCamProgram", 0);
  PutRefInfo(cam, "TCAMModel", 1);
  PutRefInfo(cam, "TModellerProject", 1);
  cam.WriteInt32(0);
  EXPECT_EQ(MessageOf([&] { undo->RestoreState(undo->StateList().back().Identifier()); }),
            undoError);
}

}  // namespace
}  // namespace nelvo::modeller

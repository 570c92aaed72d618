/*
 * Checks a single project as the owner of its layers, tools, CAD model, CAM model and the two
 * assignment tables. These parts point into each other, so after a load or a copy the pointers
 * must lead to the new project's own layers and tools, which the tests compare by address and by
 * name. Cam(p) reaches the test CAM model, which records what it was told and can be made to fail
 * on storing. Records are written by Store and read by LoadData or Load; the file functions wrap
 * them and turn file errors into return codes.
 */
#include "modeller/ModellerProject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "modeller/LayerAssignmentList.h"
#include "modeller/ToolAssignmentList.h"
#include "modeller/ToolList.h"
#include "modeller/Undo.h"
#include "platform/BinaryStream.h"
#include "tests/modeller/ModellerTestSupport.h"
#include "tests/modeller/ProjectTestSupport.h"
#include "tests/platform/AllocationWatch.h"
#include "tests/support/ExceptionText.h"
#include "view/ElementStream.h"
#include "view/ViewHistory.h"

namespace nelvo::modeller {
namespace {

using nelvo::test::MessageOf;
using test::Bytes;

class ModellerProjectTest : public test::ProjectFixture {};

TEST_F(ModellerProjectTest, ANewProjectHasTheDefaultPartsAndWritesOnlyTheDefaultFiles) {
  TUndo undo;
  TModellerProject p(nullptr, View.get(), &undo, Factory);
  EXPECT_EQ(p.LayerList()->Count(), 25);
  EXPECT_EQ(p.ToolList()->Count(), 11);
  // The numbering is shifted by one against the index: index 0 holds another entry, "Tool 0" is at
  // 1 and "Tool 9" at 10.
  EXPECT_EQ(p.ToolList()->Get(1)->Name(), "Tool 0");
  EXPECT_EQ(p.CadModel()->GetCount(), 0);
  EXPECT_EQ(test::StoredBytes(*p.CamModel()).size(), 12u);
  EXPECT_EQ(p.LayerAssignmentList()->FilterConfigItemList().size(), 5u);
  EXPECT_EQ(p.ToolAssignmentList()->ToolAssignmentList().size(), 3u);
  EXPECT_EQ(p.FileName(), "undefined.mpr");
  EXPECT_EQ(p.LayerG00()->Name(), "fast positioning");
  EXPECT_EQ(p.LayerG01A()->Name(), "arbitration");
  EXPECT_EQ(p.LayerG01S()->Name(), "scrubbing");
  // The project hands its toolpath layers to the CAM model, which holds the same pointer and no
  // copy.
  EXPECT_EQ(Cam(p).LayerG01S, p.LayerG01S());
  EXPECT_EQ(p.Header().FileID[3], u'F');
  EXPECT_EQ(p.Header().FileID[4], 1);
  EXPECT_EQ(p.GetAuthors(), "");
  EXPECT_EQ(p.CadModel()->Parent(), &p);
  EXPECT_EQ(p.ToolList()->Parent(), &p);
  // The default layer and tool lists go to their own standard paths; creating a project leaves the
  // work folder untouched.
  EXPECT_TRUE(WorkFiles().empty());
  EXPECT_TRUE(std::filesystem::exists(StdLayerlistPath()));
  EXPECT_EQ(std::filesystem::file_size(StdToollistPath()), 798u);

  EXPECT_EQ(p.GetIndex(p.CadModel()), 0);
  EXPECT_EQ(p.GetIndex(p.CamModel()), 1);
  EXPECT_EQ(p.GetIndex(p.LayerList()), 2);
  EXPECT_EQ(p.GetIndex(p.ToolList()), 3);
  // Four parts have an index, the assignment lists do not, and asking for one raises instead of
  // returning -1.
  EXPECT_EQ(MessageOf([&] { p.GetIndex(p.LayerAssignmentList()); }),
            "Unknown instance type in modeller project");
  EXPECT_EQ(p.CanMove(&p), -1);

  // Without its own view and undo history, and without a CAM model.
  TModellerProject bare(nullptr, Factory);
  EXPECT_EQ(bare.LayerList()->Count(), 25);
  EXPECT_EQ(bare.ToolAssignmentList()->ToolAssignmentList().size(), 3u);
  EXPECT_EQ(bare.View3D(), nullptr);
  // The braces pass an empty factory, which is refused in the constructor, so no half-built
  // project is left.
  EXPECT_EQ(MessageOf([&] { TModellerProject(nullptr, View.get(), &undo, {}); }),
            "CAM model not available");
}

TEST_F(ModellerProjectTest, StoreAndLoadGiveTheSameProjectWithItsToolpathLayersRelinked) {
  TModellerProject p(nullptr, View.get(), nullptr, Factory);
  AddGeometry(p);
  // The toolpath layers are found again by name after a load. With "scrubbing" renamed, that
  // lookup fails and LayerG01S falls back to the default layer, while the other two are found.
  p.LayerList()->Get("scrubbing")->SetName("rough");
  platform::BinaryWriter w;
  EXPECT_EQ(p.Store(w), 0);

  platform::BinaryReader r(w.Data());
  const std::unique_ptr<TModellerProject> q =
      TModellerProject::Load(nullptr, View.get(), r, nullptr, Factory);
  // A rest in the reader would mean that Store and Load disagree about the length of some part.
  EXPECT_TRUE(r.AtEnd());
  ASSERT_EQ(q->LayerList()->Count(), p.LayerList()->Count());
  for (int i = 0; i < p.LayerList()->Count(); ++i)
    EXPECT_EQ(q->LayerList()->Get(i)->Name(), p.LayerList()->Get(i)->Name());
  ASSERT_EQ(q->ToolList()->Count(), 11);
  EXPECT_EQ(q->ToolList()->Get(10)->Name(), "Tool 9");
  ASSERT_EQ(q->CadModel()->GetCount(), 1);
  const view::TView3DList* geo = q->CadModel()->Get(0);
  EXPECT_EQ(geo->Name(), "Geo");
  ASSERT_EQ(geo->GetCount(), 2);
  EXPECT_EQ(geo->Get(0)->P2().x(), 10.0f);
  EXPECT_EQ(geo->Get(1)->ObjectID(), view::ObjID_Arc);
  // The element's layer must be the one in q's list; a pointer to p's layer would dangle once p is
  // gone.
  EXPECT_EQ(geo->Get(0)->Layer(), q->LayerList()->Get(3));
  EXPECT_EQ(q->LayerG00(), q->LayerList()->Get("fast positioning"));
  EXPECT_NE(q->LayerG00(), q->LayerList()->DefaultLayer());
  EXPECT_EQ(q->LayerG01A(), q->LayerList()->Get("arbitration"));
  EXPECT_EQ(q->LayerG01S(), q->LayerList()->DefaultLayer());
  EXPECT_EQ(Cam(*q).LayerG01S, q->LayerList()->DefaultLayer());
  // Loading runs the CAM processing once, after which the toolpath layers are in place.
  EXPECT_EQ(Cam(*q).Processed, 1);
  // The tables are bound to the loaded layers and tools, none to a freed one.
  const TToolAssignmentItem& row = *q->ToolAssignmentList()->ToolAssignmentList()[0];
  EXPECT_EQ(row.Layer(), q->LayerG00());
  EXPECT_EQ(row.Tool(), q->ToolList()->Get("Tool 0"));

  // Reading into a project lets the CAM side forget the old geometry first.
  platform::BinaryReader again(w.Data());
  EXPECT_EQ(q->LoadData(again), 0);
  // The entry holds the list's name and its element count. The 2 shows that the CAM side was told
  // while the elements were still there, so it can drop its pointers to them.
  EXPECT_EQ(Cam(*q).Forgotten, std::vector<std::string>{"Geo:2"});
  // One geometry list of p and one of q share the view; the replaced list of q must have left it.
  EXPECT_EQ(View->GetCount(), 2);
  EXPECT_EQ(q->CadModel()->DeleteGeoList(q->CadModel()->Get(0)), 0);
  EXPECT_EQ(Cam(*q).Forgotten.size(), 2u);
  EXPECT_EQ(View->GetCount(), 1);
}

TEST_F(ModellerProjectTest, FilesAreReplacedWholeOrNotAtAll) {
  TModellerProject p(nullptr, View.get(), nullptr, Factory);
  AddGeometry(p);
  p.SetFileName("");
  // An empty argument stands for the project's own name. That is empty too, so there is nothing to
  // open and both calls return -1.
  EXPECT_EQ(p.SaveToFile(""), -1);
  EXPECT_EQ(p.LoadFromFile(""), -1);
  EXPECT_EQ(p.CadModel()->GetCount(), 1);

  const std::string file = (work / "a.mpr").string();
  EXPECT_EQ(p.SaveToFile(file), 0);
  // Saving does not take over the name, loading does, as the last lines show.
  EXPECT_EQ(p.FileName(), "");
  const Bytes saved =
      platform::BinaryReader::LoadFromFile(file).ReadBytes(std::filesystem::file_size(file));
  Cam(p).FailStore = true;
  // The project must differ from the saved file, otherwise an overwritten file could look the same
  // as an untouched one.
  p.CadModel()->CreateGeoList("more");
  EXPECT_EQ(MessageOf([&] { p.SaveToFile(file); }), "Error in storing Modeller Project");
  EXPECT_EQ(platform::BinaryReader::LoadFromFile(file).ReadBytes(saved.size()), saved);
  // The comparison above reads just saved.size() bytes, so the size is checked as well to catch
  // anything appended.
  EXPECT_EQ(std::filesystem::file_size(file), saved.size());
  Cam(p).FailStore = false;
  EXPECT_EQ(p.SaveToFile((work / "no folder" / "b.mpr").string()), -1);

  TModellerProject q(nullptr, View.get(), nullptr, Factory);
  EXPECT_EQ(q.LoadFromFile((work / "missing.mpr").string()), -1);
  EXPECT_EQ(q.LoadFromFile(work.path().string()), -1);
  EXPECT_EQ(q.FileName(), "undefined.mpr");
  // The empty argument falls back to "undefined.mpr", which does not exist. This raises, while a
  // missing file named by the caller gives -1.
  EXPECT_THROW(q.LoadFromFile(""), platform::EStreamError);
  q.SetChanged(true);
  EXPECT_EQ(q.LoadFromFile(file), 0);
  EXPECT_FALSE(q.Changed());
  EXPECT_EQ(q.FileName(), file);
  EXPECT_EQ(q.CadModel()->GetCount(), 1);
}

TEST_F(ModellerProjectTest, ACopyHoldsPartsOfItsOwnAndAnEmptyCamModel) {
  auto original = std::make_unique<TModellerProject>(nullptr, View.get(), nullptr, Factory);
  AddGeometry(*original);
  original->SetFileName("orig.mpr");
  const std::unique_ptr<TModellerProject> copy =
      TModellerProject::Copy(nullptr, *original, nullptr, Factory);
  const view::TLayerList* layers = copy->LayerList();
  // The original goes before the checks, so a part or layer still shared with it would be a
  // dangling pointer from here on.
  original.reset();
  EXPECT_EQ(copy->FileName(), "orig.mpr");
  EXPECT_EQ(layers->Count(), 25);
  EXPECT_EQ(copy->ToolList()->Count(), 11);
  ASSERT_EQ(copy->CadModel()->GetCount(), 1);
  const view::TView3DList* geo = copy->CadModel()->Get(0);
  EXPECT_EQ(geo->Name(), "Geo");
  EXPECT_EQ(geo->Parent(), copy->CadModel());
  EXPECT_EQ(geo->Get(0)->Layer(), layers->Get(3));
  EXPECT_EQ(copy->LayerG01A(), layers->Get("arbitration"));
  EXPECT_EQ(copy->ToolAssignmentList()->ToolAssignmentList()[1]->Tool(),
            copy->ToolList()->Get("Tool 1"));
  // 12 bytes is also the size stored by a new project's CAM model: the copy gets a fresh one from
  // the factory and not the original's operations.
  EXPECT_EQ(test::StoredBytes(*copy->CamModel()).size(), 12u);
  EXPECT_EQ(copy->GetIndex(copy->CadModel()), 0);
}

TEST_F(ModellerProjectTest, EveryTruncationAndHugeCountFailsAsALoadError) {
  TModellerProject p(nullptr, View.get(), nullptr, Factory);
  AddGeometry(p);
  const Bytes record = test::StoredBytes(p);
  // One target takes all the damaged records in turn, so each failed load must leave it fit for
  // the next.
  TModellerProject target(nullptr, View.get(), nullptr, Factory);
  for (size_t n = 0; n < record.size(); n += (n < 120 ? 1 : 7)) {
    const test::Reports shown = test::ReportsOf([&] {
      platform::BinaryReader r(test::Cut(record, n));
      EXPECT_EQ(MessageOf([&] { target.LoadData(r); }), "Error in loading Modeller Project") << n;
    });
    EXPECT_LE(shown.size(), 1u) << n;
  }
  // Counts of 0x7FFFFFFF where the layer list, the tool list and the CAD
  // model count their items.
  const size_t layers = test::StoredBytes(*p.LayerList()).size();
  const size_t tools = test::StoredBytes(*p.ToolList()).size();
  // The layer list starts at offset 8, behind the first fields, and is followed by the tool list
  // and the CAD model. Their counts stand 10, 14 and 9 bytes into their own records, which gives 8
  // + 10 = 18 for the first.
  for (const size_t at : {size_t{18}, 8 + layers + 14, 8 + layers + tools + 9}) {
    Bytes damaged = test::Cut(record, at);
    test::AppendInt32(damaged, 0x7FFFFFFF);
    // The zeros give the reader something to go on with after the count, so the load is not ended
    // by the end of the data alone.
    damaged.resize(damaged.size() + 300, 0);
    const nelvo::test::AllocationWatch watch;
    test::ReportsOf([&] {
      platform::BinaryReader r(damaged);
      EXPECT_THROW(target.LoadData(r), EModellerError) << at;
    });
    EXPECT_LT(watch.Largest(), 65536u) << at;
  }
}

}  // namespace
}  // namespace nelvo::modeller

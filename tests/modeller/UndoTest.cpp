/*
 * Checks the undo history on its own, without real projects: the path records in front of a saved
 * object, the stepping of undo and redo, and the life of the snapshot files. Start opens a state
 * with an empty stream, CreateHeader writes where the object lives, Store appends the object, and
 * RestoreState later reads this back. Small containers with fixed indexes take the place of the
 * project tree, and expected bytes are put together by separate helpers. TMPDIR points to a folder
 * per test, so the files can be counted.
 */
#include "modeller/Undo.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/BinaryStream.h"
#include "platform/Exceptions.h"
#include "platform/MemoSink.h"
#include "tests/modeller/ModellerTestSupport.h"
#include "tests/platform/AllocationWatch.h"
#include "tests/support/ExceptionText.h"
#include "tests/support/TempDir.h"
#include "view/GBLine.h"
#include "view/Layer.h"
#include "view/LayerList.h"
#include "view/View3DList.h"

namespace nelvo::modeller {
namespace {

using nelvo::test::MessageOf;
using test::Bytes;
using Lines = std::vector<std::string>;

// Stand-ins for the containers above a display list: each answers a fixed
// index for its child, as the real ones answer by position.
class FakeContainer : public view::TModellerComponent {
public:
  FakeContainer(std::string name, view::TModellerClassType tag, int32_t childIndex)
      : mName(std::move(name)), mTag(tag), mChildIndex(childIndex) {}
  std::string ClassName() const override { return mName; }
  uint32_t ClassTag() const override { return static_cast<uint32_t>(mTag); }
  // The child is not looked at. A negative index makes the container behave like a real one that
  // does not know its child.
  int32_t GetIndex(const TModellerComponent*) const override {
    if (mChildIndex < 0)
      throw platform::Exception("Unknown instance type in modeller project");
    return mChildIndex;
  }

private:
  std::string mName;
  view::TModellerClassType mTag;
  int32_t mChildIndex;
};

// A CAD list "Geo" in a CAD model (index 2) of project 1 of a group.
struct Hierarchy {
  // An object's index is known to its parent: the group's 1 is the project's index, the project's
  // 0 the CAD model's and the CAD model's 2 that of the list.
  Hierarchy() {
    cad.SetParent(&project);
    project.SetParent(&group);
    list.SetParent(&cad);
    list.SetName("Geo");
  }
  FakeContainer group{"TModellerProjectManager",
                      view::TModellerClassType::ctTModellerProjectManager, 1};
  FakeContainer project{"TModellerProject", view::TModellerClassType::ctTModellerProject, 0};
  FakeContainer cad{"TCADModel", view::TModellerClassType::ctTCadModel, 2};
  view::TView3DList list;
};

// Builds the expected bytes without PutRefInfo, so a mistake in the writer cannot hide in the
// expectation.
Bytes PathRecord(const std::string& name, int32_t index) {
  Bytes bytes;
  test::AppendWide(bytes, name);
  test::AppendInt32(bytes, index);
  return bytes;
}

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts)
    all.insert(all.end(), part.begin(), part.end());
  return all;
}

struct MemoLines : platform::TMemoSink {
  void addLine(const std::string& line) override { lines.push_back(line); }
  Lines lines;
};

// Every test's undo states go into a folder of its own.
class UndoTest : public ::testing::Test {
protected:
  // Undo objects are created in the test bodies, after this has run, so their files go into tmp.
  // An unset TMPDIR is remembered as no value and unset again afterwards, since that differs from
  // an empty one.
  void SetUp() override {
    if (const char* old = std::getenv("TMPDIR"))
      oldTmp = old;
    setenv("TMPDIR", tmp.path().c_str(), 1);
  }
  void TearDown() override {
    if (oldTmp)
      setenv("TMPDIR", oldTmp->c_str(), 1);
    else
      unsetenv("TMPDIR");
  }
  // The order of the paths is that of the directory and is not fixed, so tests use the number of
  // files.
  std::vector<std::filesystem::path> StateFiles() const {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(tmp.path()))
      files.push_back(entry.path());
    return files;
  }
  // Puts arbitrary bytes where RestoreState can open them by path, for states that TUndo itself
  // would not write.
  void WriteState(const std::string& name, const Bytes& bytes) const {
    platform::BinaryWriter w;
    w.WriteBytes(bytes);
    w.SaveToFile((tmp / name).string());
  }

  nelvo::test::TempDir tmp;
  std::optional<std::string> oldTmp;
};

TEST_F(UndoTest, APathRecordOfAView3DListIsThirtyBytes) {
  platform::BinaryWriter w;
  EXPECT_EQ(PutRefInfo(w, "TView3DList", 2), 0);
  // A 4-byte character count of 11, 22 bytes for the name and a 4-byte index make 30.
  const Bytes expected = {0x0B, 0,   0, 0,   'T', 0,   'V', 0,   'i', 0,   'e', 0,    'w', 0, '3',
                          0,    'D', 0, 'L', 0,   'i', 0,   's', 0,   't', 0,   0x02, 0,   0, 0};
  EXPECT_EQ(w.Data(), expected);

  platform::BinaryReader r(w.Data());
  std::string name;
  int32_t index = 0;
  EXPECT_EQ(GetRefInfo(r, name, index), 11);
  EXPECT_EQ(name, "TView3DList");
  EXPECT_EQ(index, 2);
  EXPECT_TRUE(r.AtEnd());

  // A record that ends early must throw at whatever byte it stops, so no half-read name or index
  // is used.
  for (size_t n = 0; n < expected.size(); ++n) {
    platform::BinaryReader cut(test::Cut(expected, n));
    EXPECT_THROW(GetRefInfo(cut, name, index), platform::EStreamError) << n;
  }
  // With 256 characters the record needs 4 + 512 + 4 = 520 of the 600 bytes, so it is refused for
  // its length and not for lack of data. The other two are a huge and a negative count, which must
  // not lead to a large allocation.
  for (const int32_t units : {256, 0x7FFFFFFF, -1}) {
    Bytes bytes;
    test::AppendInt32(bytes, units);
    bytes.resize(600, 'A');
    platform::BinaryReader damaged(bytes);
    const nelvo::test::AllocationWatch watch;
    EXPECT_THROW(GetRefInfo(damaged, name, index), platform::EStreamError) << units;
    EXPECT_LT(watch.Largest(), 4096u);
  }
}

TEST_F(UndoTest, CreateHeaderWritesThePathUpToTheProject) {
  Hierarchy h;
  TUndo undo;
  // There is no stream until Start has been called, so writing a header or an object before that
  // is an error.
  EXPECT_EQ(MessageOf([&] { undo.CreateHeader(&h.list); }), "Stream not assigned in undo");
  EXPECT_EQ(MessageOf([&] { undo.Store(&h.list); }), "Stream not assigned in undo");

  platform::BinaryWriter& s = undo.Start("Delete");
  undo.CreateHeader(&h.list);
  // The records run from the list outwards, giving the class and its index within its parent, and
  // stop at the project.
  EXPECT_EQ(s.Data(), Concat({PathRecord("TView3DList", 2), PathRecord("TCADModel", 0),
                              PathRecord("TModellerProject", 1)}));
  const size_t before = s.Size();
  undo.Store(&h.list);
  // An empty display list is stored in 8 bytes directly behind its path.
  EXPECT_EQ(s.Size(), before + 8);

  EXPECT_EQ(MessageOf([&] { undo.CreateHeader(nullptr); }), "TUndo: undefinded Instance");
  // The group is the top of the tree and has no parent to give it an index.
  EXPECT_EQ(MessageOf([&] { undo.CreateHeader(&h.group); }),
            "TUndo: Save Modellerprojectmanger currently not supported");
  view::TView3DList orphan;
  EXPECT_EQ(MessageOf([&] { undo.CreateHeader(&orphan); }),
            "TUndo: Parent of TView3DList not assigned");
  // The list still has its parent, so the walk gets past the first step and fails one level
  // higher, where the message names the CAD model.
  h.cad.SetParent(nullptr);
  EXPECT_EQ(MessageOf([&] { undo.CreateHeader(&h.list); }),
            "TUndo: Parent of TCADModel not assigned");
  FakeContainer strange("TLayerAssignmentList", view::TModellerClassType::ctTLayerAssignmentList,
                        0);
  // Its index of -1 makes GetIndex throw, and that exception must come out of CreateHeader
  // unchanged.
  FakeContainer refusing("TModellerProject", view::TModellerClassType::ctTModellerProject, -1);
  strange.SetParent(&refusing);
  EXPECT_EQ(MessageOf([&] { undo.CreateHeader(&strange); }),
            "Unknown instance type in modeller project");
  // A path that cannot be completed leaves nothing behind.
  EXPECT_EQ(s.Size(), before + 8);
}

TEST_F(UndoTest, PathsMustLeadThroughTheirContainersToAProject) {
  // A case with an expected path must be read without error; one without it must throw the given
  // text.
  struct Case {
    Bytes path;
    std::optional<TUndoPath> expected;
    std::string error;
  };
  const Bytes project = PathRecord("TModellerProject", 4);
  const std::string unknown = "Error in identification of undo class";
  // The first record decides the kind of object, and the ones after it must name its proper
  // containers: a display list needs the CAD model and a program the CAM model. The index of that
  // middle container is dropped, and a project gives its own index twice. A wrong container gives
  // the plain text, while a first class that cannot be restored is named in it.
  const std::vector<Case> cases = {
      {Concat({PathRecord("TToolList", 3), project}), TUndoPath{TUndoTargetKind::ToolList, 3, 4},
       ""},
      {Concat({PathRecord("TLayerAssignmentList", 9), project}),
       TUndoPath{TUndoTargetKind::LayerAssignmentList, 9, 4}, ""},
      {PathRecord("TModellerProject", 5), TUndoPath{TUndoTargetKind::Project, 5, 5}, ""},
      {Concat({PathRecord("TView3DList", 2), PathRecord("TCADModel", 0), project}),
       TUndoPath{TUndoTargetKind::View3DList, 2, 4}, ""},
      {Concat({PathRecord("TCamProgram", 1), PathRecord("TCAMModel", 1), project}),
       TUndoPath{TUndoTargetKind::CamProgram, 1, 4}, ""},
      {Concat({PathRecord("TToolList", 3), PathRecord("TLayerList", 2)}), std::nullopt, unknown},
      {Concat({PathRecord("TView3DList", 2), PathRecord("TCAMModel", 1), project}), std::nullopt,
       unknown},
      {Concat({PathRecord("TContourGroup", 0), PathRecord("TCamProgram", 0)}), std::nullopt,
       unknown + ", no class found TContourGroup"},
      {PathRecord("TFoo", 0), std::nullopt, unknown + ", no class found TFoo"},
  };
  for (const Case& c : cases) {
    platform::BinaryReader r(c.path);
    if (c.expected) {
      const TUndoPath path = ReadUndoPath(r);
      EXPECT_EQ(path.Kind, c.expected->Kind);
      EXPECT_EQ(path.Index, c.expected->Index);
      EXPECT_EQ(path.ProjectIndex, c.expected->ProjectIndex);
      // Reading must stop right behind the path, because in a snapshot the object's data starts
      // there.
      EXPECT_TRUE(r.AtEnd());
    } else {
      EXPECT_EQ(MessageOf([&] { ReadUndoPath(r); }), c.error);
    }
  }
}

TEST_F(UndoTest, RestoringAnUnknownOrUnreadableStateIsTheUndoError) {
  TUndo undo;
  const std::string undoError = "Undo error, try to perform undo with unknown class";
  // The path is complete but names an unknown class, and the zero bytes stand where the object
  // would be.
  WriteState("foo", Concat({PathRecord("TFoo", 0), Bytes(8, 0)}));
  EXPECT_EQ(MessageOf([&] { undo.RestoreState((tmp / "foo").string()); }), undoError);
  // A missing file and a damaged path give the same message as an unknown class, so the user sees
  // one kind of failure.
  EXPECT_EQ(MessageOf([&] { undo.RestoreState((tmp / "missing").string()); }), undoError);
  // Nine bytes hold the character count and two and a half characters of the name.
  WriteState("cut", test::Cut(PathRecord("TToolList", 0), 9));
  EXPECT_EQ(MessageOf([&] { undo.RestoreState((tmp / "cut").string()); }), undoError);
  // An empty file name and an empty file both mean there is nothing to restore, which counts as
  // success.
  EXPECT_EQ(undo.RestoreState(""), 0);
  WriteState("empty", {});
  EXPECT_EQ(undo.RestoreState((tmp / "empty").string()), 0);
}

TEST_F(UndoTest, UndoAndRedoStepThroughTheHistoryAsItGrows) {
  MemoLines debug;
  TUndo undo(&debug);
  Lines menu;
  undo.mnuUndo = [&menu](bool on) { menu.push_back(on ? "undo on" : "undo off"); };
  undo.mnuRedo = [&menu](bool on) { menu.push_back(on ? "redo on" : "redo off"); };
  // With no history both steps do nothing and the index stays at -1.
  undo.Undo();
  undo.Redo();
  EXPECT_EQ(undo.CurrentHistoryListIndex(), -1);
  EXPECT_TRUE(undo.HistoryList().empty());

  // Empty snapshots restore nothing, so the steps show the bookkeeping.
  undo.Start("first");
  // A single state has no earlier one to go to, so no entry is added and nothing is counted.
  undo.Undo();
  EXPECT_EQ(undo.HistoryList().size(), 1u);
  EXPECT_EQ(undo.UndoCount(), 0);

  undo.Start("second");
  EXPECT_EQ(undo.CurrentHistoryListIndex(), 1);
  // The history is never shortened by a step. With the states written as numbers it reads 0, 1
  // before and 0, 1, 0 after, while the index moves from 1 back to 0.
  undo.Undo();
  EXPECT_EQ(undo.HistoryList().size(), 3u);
  EXPECT_EQ(undo.CurrentHistoryListIndex(), 0);
  EXPECT_EQ(undo.HistoryList().back().StateID(), 0);
  EXPECT_EQ(undo.UndoCount(), 1);

  // The redo appends state 1 and moves the index to it. The list of states keeps its two entries,
  // since steps add to the history alone.
  undo.Redo();
  EXPECT_EQ(undo.HistoryList().size(), 4u);
  EXPECT_EQ(undo.CurrentHistoryListIndex(), 1);
  EXPECT_EQ(undo.HistoryList().back().StateID(), 1);
  EXPECT_EQ(undo.UndoCount(), 0);
  EXPECT_EQ(undo.StateList().size(), 2u);
  EXPECT_EQ(undo.StateList()[1].CommandStr(), "second");

  // Redo at the last entry only lowers the count.
  undo.Start("third");
  undo.Undo();
  undo.Undo();
  EXPECT_EQ(undo.UndoCount(), 2);
  const size_t entries = undo.HistoryList().size();
  // Three redos follow two undos: the history grows by two entries and the count stops at 0
  // instead of going negative.
  undo.Redo();
  undo.Redo();
  undo.Redo();
  EXPECT_EQ(undo.UndoCount(), 0);
  EXPECT_EQ(undo.HistoryList().size(), entries + 2);

  EXPECT_EQ(debug.lines[0], "Save first   ID: 0");
  EXPECT_EQ(debug.lines[2], "Undo  State ID : 0");
  EXPECT_EQ(debug.lines[3], "Redo  State ID : 1");
  EXPECT_EQ(menu[0], "undo on");
  EXPECT_EQ(menu[2], "redo on");

  MemoLines history;
  undo.mHistory = &history;
  undo.ShowHistory();
  ASSERT_EQ(history.lines.size(), undo.HistoryList().size());
  // One line is written per entry, and the entry at index 2 is the one the first successful undo
  // appended.
  EXPECT_EQ(history.lines[2], "State 0");
  // A command text of 300 characters is accepted but shortened to 255.
  EXPECT_EQ(undo.Start(std::string(300, 'x')).Size(), 0u);
  EXPECT_EQ(undo.StateList().back().CommandStr().size(), 255u);
}

TEST_F(UndoTest, SnapshotFilesArePrivateSavedWholeAndRemovedWithTheHistory) {
  Hierarchy h;
  h.list.Add(std::make_unique<view::TGBLine>(0, 0, 0, 10, 0, 0, nullptr, nullptr));
  Bytes snapshot;
  {
    TUndo undo;
    h.list.SetUndo(&undo);
    int changes = 0;
    undo.OnChange = [&changes] { ++changes; };
    // The list saves itself into its undo object before it removes the line, which raises one
    // change notice.
    h.list.Delete(0);
    EXPECT_EQ(changes, 1);
    ASSERT_EQ(undo.StateList().size(), 1u);
    const std::filesystem::path file = undo.StateList()[0].Identifier();
    EXPECT_EQ(file.parent_path(), tmp.path());
    EXPECT_EQ(file.filename().string().substr(0, 1), "$");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // Masking with 0777 leaves the permission bits: read and write for the owner and nothing for
    // others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Copied because the stream goes away with the history. At this point the data is in memory
    // only, and the file is an empty placeholder that already has its final name and rights.
    snapshot = undo.Stream()->Data();
    EXPECT_EQ(std::filesystem::file_size(file), 0u);

    // Saved before any restore, so the newest state restores whole; with
    // no project group to restore into that fails.
    EXPECT_THROW(undo.RestoreState(file.string()), view::ELayerListError);
    // The failed restore has still written the whole snapshot to its file first.
    EXPECT_EQ(platform::BinaryReader::LoadFromFile(file.string()).Size(), snapshot.size());
    undo.Start("next");
    EXPECT_EQ(StateFiles().size(), 2u);

    int32_t next = 0;
    // The stream is empty here, so no number can be read.
    EXPECT_EQ(MessageOf([&] { undo.GetNextObject(next); }), "Error in Getobject of TUndo");
    undo.Stream()->WriteInt32(1234);
    // Writing left the position at the end, and GetNextObject reads from the current one. It hands
    // out the number 1234 and goes back to where it started, so the caller can read the same bytes
    // again.
    undo.Stream()->Seek(0);
    EXPECT_EQ(undo.GetNextObject(next), nullptr);
    EXPECT_EQ(next, 1234);
    EXPECT_EQ(undo.Stream()->Position(), 0u);
    // The list lives longer than this history and must not keep a pointer to it.
    h.list.SetUndo(nullptr);
  }
  // The path, then the list as it was before the delete.
  view::TView3DList before;
  before.SetName("Geo");
  before.Add(std::make_unique<view::TGBLine>(0, 0, 0, 10, 0, 0, nullptr, nullptr));
  platform::BinaryWriter record;
  before.Store(record);
  EXPECT_EQ(snapshot, Concat({PathRecord("TView3DList", 2), PathRecord("TCADModel", 0),
                              PathRecord("TModellerProject", 1), record.Data()}));
  EXPECT_TRUE(StateFiles().empty());

  // The file is created along with its name, so the name is taken from that moment on. A caller
  // that does not hand it to a history has to delete it itself.
  const std::string made = TUndo::CreateTempFileName();
  EXPECT_TRUE(std::filesystem::exists(made));
  TUndo undo;
  undo.Delete(made);
  EXPECT_FALSE(std::filesystem::exists(made));
}

}  // namespace
}  // namespace nelvo::modeller

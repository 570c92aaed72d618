/*
 * Exercises the list of open projects and the two ways it is stored: an INI group file that names
 * project files, and one binary stream that holds all projects. The group owns its projects, marks
 * at most one as active and switches the shared View to that project's history. INI saving writes
 * each project and then can be reopened by name relative to the group file's folder. Failures come
 * back as return codes or as an exception with a fixed text, and the tests pin down which one
 * applies and what the list holds afterwards.
 */
#include "modeller/ModellerProjectManager.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "modeller/CadModel.h"
#include "modeller/ModellerProject.h"
#include "modeller/Undo.h"
#include "platform/BinaryStream.h"
#include "platform/IniFile.h"
#include "tests/modeller/ModellerTestSupport.h"
#include "tests/modeller/ProjectTestSupport.h"
#include "tests/platform/AllocationWatch.h"
#include "tests/support/ExceptionText.h"
#include "view/ViewHistory.h"

namespace nelvo::modeller {
namespace {

using nelvo::test::MessageOf;
using test::Bytes;

std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteText(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

// Gives each test a fresh group on the fixture's view, with a work folder for the files it writes.
class ModellerProjectManagerTest : public test::ProjectFixture {
protected:
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& p : Group.ProjectList())
      names.push_back(p->FileName());
    return names;
  }
  // Each call overwrites the same g.mgr. The first argument lands inside [ProjectGroupInfo] and
  // the second inside [ProjectFiles], so a test can give a count that disagrees with the listed
  // names.
  std::string GroupFile(const std::string& files, const std::string& extra = "") const {
    const std::filesystem::path file = work / "g.mgr";
    WriteText(file, "[ProjectGroupInfo]\nAuthors=Me\n" + files + "\n[ProjectFiles]\n" + extra);
    return file.string();
  }

  // Declared before Group, which is given its address; members are destroyed in reverse order, so
  // the history outlives the group.
  TUndo Undo;
  TModellerProjectManager Group{View.get(), &Undo, Factory};
};

TEST_F(ModellerProjectManagerTest, NewProjectsAreNamedAndTheListKeepsItsIndexesInside) {
  EXPECT_EQ(Undo.ModellerProjectManager(), &Group);
  EXPECT_EQ(Group.GetAuthors(), "NelvoDesk");
  EXPECT_EQ(Group.FileName(), "ProjectGroup.mgr");
  EXPECT_EQ(Group.GetNextFreeProjectName(), "Project0.mpr");
  TModellerProject* first = Group.NewProject();
  Group.NewProject();
  TModellerProject* third = Group.NewProject();
  EXPECT_EQ(Names(), (std::vector<std::string>{"Project0.mpr", "Project1.mpr", "Project2.mpr"}));
  EXPECT_EQ(first->Parent(), &Group);
  EXPECT_EQ(Group.ActiveModellerProject(), third);
  EXPECT_EQ(View->ViewList(), third->ViewList());
  // Creating a project makes it active and takes the flag from the one before, so a single CAD
  // model carries it.
  EXPECT_EQ(third->CadModel()->State() & sfCadActive, 1);
  EXPECT_EQ(first->CadModel()->State() & sfCadActive, 0);
  EXPECT_EQ(Group.GetIndex(third), 2);
  EXPECT_EQ(MessageOf([&] { Undo.CreateHeader(&Group); }),
            "TUndo: Save Modellerprojectmanger currently not supported");

  // With three projects the valid indexes are 0 to 2, so 3 is the first one past the end.
  EXPECT_EQ(Group.Delete(3), -1);
  EXPECT_EQ(Group.Copy(3), nullptr);
  EXPECT_EQ(Group.Copy(-1), nullptr);
  // A bad target gives -3 and a bad source -2.
  EXPECT_EQ(Group.Move(0, 5), -3);
  EXPECT_EQ(Group.Move(5, 0), -2);
  // Exchange returns nothing, so the order is checked instead. An index past the end changes
  // nothing, and neither does a pair given in descending order, as 2 and 0 here; 0 and 2 below do
  // swap.
  Group.Exchange(0, 5);
  Group.Exchange(2, 0);
  EXPECT_EQ(Group.Get(0), first);
  Group.Exchange(0, 2);
  EXPECT_EQ(Group.Get(0), third);
  EXPECT_EQ(Group.Get(2), first);
  // The project is taken out and put back at the target: 2, 1, 0 becomes 1, 0, 2. The next Move
  // restores 0, 1, 2 for the copy test.
  EXPECT_EQ(Group.Move(0, 2), 0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Project1.mpr", "Project0.mpr", "Project2.mpr"}));
  EXPECT_EQ(Group.Move(1, 0), 0);

  // A copy belongs to the group, whatever happens to its original.
  TModellerProject* copy = Group.Copy(1);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Parent(), &Group);
  EXPECT_EQ(Group.Delete(1), 0);
  EXPECT_EQ(copy->Parent(), &Group);
  // The copy was appended at index 3 and moved down by one when its original at index 1 was
  // deleted.
  EXPECT_EQ(Group.GetIndex(copy), 2);
  EXPECT_EQ(copy->LayerList()->Count(), 25);

  // Deleting the active project leaves none, and the view its history.
  EXPECT_EQ(Group.Delete(third), 0);
  EXPECT_EQ(Group.ActiveModellerProject(), nullptr);
  EXPECT_EQ(View->ViewList(), nullptr);
  EXPECT_EQ(Group.Delete(third), -1);
  EXPECT_EQ(Group.GetNextFreeProjectName(), "Project1.mpr");
  // Index 5 lies past the end of a list of two and is ignored. Index 2 equals the count, the
  // append position, and after Pack no empty slot may remain.
  Group.Insert(5, nullptr);
  EXPECT_EQ(Group.GetCount(), 2);
  Group.Insert(2, nullptr);
  Group.Pack();
  EXPECT_EQ(Group.GetCount(), 2);
  int changes = 0;
  // Set just before DeleteAll, so the counter sees one notification for the whole clearing and not
  // one for each of the two projects.
  Group.OnChange = [&changes](view::TModellerComponent*) { ++changes; };
  Group.DeleteAll();
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(Group.GetCount(), 0);

  // No factory is passed, so every way of getting a project must raise before it adds anything to
  // the list.
  TModellerProjectManager noCam(View.get(), nullptr);
  EXPECT_EQ(MessageOf([&] { noCam.NewProject(); }), "CAM model not available");
  EXPECT_EQ(MessageOf([&] { noCam.OpenProject("a.mpr"); }), "CAM model not available");
  EXPECT_EQ(MessageOf([&] { noCam.LoadFromFile("a.bin"); }), "CAM model not available");
  EXPECT_EQ(MessageOf([&] { noCam.OpenProjectGroup("a.mgr"); }), "CAM model not available");
  EXPECT_EQ(noCam.GetCount(), 0);

  Group.SetAuthors("");
  EXPECT_EQ(Group.GetAuthors(), "");
  // 62 characters is the longest name accepted; 63 raises and is not shortened.
  Group.SetAuthors(std::string(62, 'a'));
  EXPECT_THROW(Group.SetAuthors(std::string(63, 'a')), platform::ERangeError);
}

TEST_F(ModellerProjectManagerTest, AGroupFileListsItsProjectsBesideIt) {
  const std::filesystem::path file = work / "sub" / "g.mgr";
  std::filesystem::create_directory(work / "sub");
  // The file exists beforehand to show what a save keeps: the foreign [Mine] section stays, while
  // the stale File7 goes because the project entries are rewritten as a whole.
  WriteText(file, "[Mine]\nKeep=1\n[ProjectFiles]\nFile7=old\n");
  Group.NewProject();
  test::ProjectFixture::AddGeometry(*Group.NewProject());
  EXPECT_EQ(Group.SaveProjectGroup(file.string()), 0);
  const platform::IniFile ini(file.string());
  EXPECT_EQ(ini.ReadInteger("ProjectGroupInfo", "Files", -1), 2);
  EXPECT_EQ(ini.ReadString("ProjectGroupInfo", "Authors", ""), "NelvoDesk");
  EXPECT_NE(ini.ReadString("ProjectGroupInfo", "Date", ""), "");
  EXPECT_EQ(ini.ReadString("ProjectFiles", "File0", ""), "Project0.mpr");
  EXPECT_EQ(ini.ReadString("ProjectFiles", "File1", ""), "Project1.mpr");
  EXPECT_FALSE(ini.ValueExists("ProjectFiles", "File7"));
  EXPECT_EQ(ini.ReadString("Mine", "Keep", ""), "1");
  EXPECT_TRUE(std::filesystem::exists(work / "sub" / "Project0.mpr"));
  EXPECT_TRUE(std::filesystem::exists(work / "sub" / "Project1.mpr"));
  EXPECT_TRUE(WorkFiles().size() == 1);

  // Bare names are looked up in the folder of the saved group file. 2 means the project is already
  // in the list and is not opened twice, 255 that it could not be opened, 0 that it was added.
  EXPECT_EQ(Group.OpenProject("Project1.mpr"), 2);
  EXPECT_EQ(Group.OpenProject("missing.mpr"), 255);
  std::filesystem::copy_file(work / "sub" / "Project1.mpr", work / "sub" / "again.mpr");
  EXPECT_EQ(Group.OpenProject("again.mpr"), 0);
  ASSERT_EQ(Group.GetCount(), 3);
  EXPECT_EQ(Group.Get(2)->CadModel()->GetCount(), 1);
  // Opening a single project leaves the active one as it was, unlike NewProject.
  EXPECT_NE(Group.ActiveModellerProject(), Group.Get(2));

  TModellerProjectManager other(View.get(), &Undo, Factory);
  other.OpenProjectGroup(file.string());
  ASSERT_EQ(other.GetCount(), 2);
  EXPECT_EQ(other.Get(1)->FileName(), "Project1.mpr");
  EXPECT_EQ(other.Get(1)->CadModel()->Get(0)->GetCount(), 2);
  // Opening a group makes its last project active. The group's own FileName keeps its default.
  EXPECT_EQ(other.ActiveModellerProject(), other.Get(1));
  EXPECT_EQ(other.FileName(), "ProjectGroup.mgr");

  // A save that cannot be made is told, the others still made.
  Group.Get(0)->SetFileName((work / "none" / "x.mpr").string());
  std::filesystem::remove(work / "sub" / "again.mpr");
  EXPECT_EQ(Group.SaveProjectGroup(), 254);
  EXPECT_TRUE(std::filesystem::exists(work / "sub" / "again.mpr"));
  // An explicitly empty name is refused with 255, while leaving out the argument, as above, uses
  // the remembered group file.
  EXPECT_EQ(Group.SaveProjectGroup(""), 255);

  EXPECT_EQ(Group.SaveProject(), 0);
  // -2 means the active project could not be written, -1 below that there is no active project to
  // write.
  EXPECT_EQ(Group.SaveProject((work / "none" / "y.mpr").string()), -2);
  TModellerProjectManager empty(View.get(), &Undo, Factory);
  EXPECT_EQ(empty.SaveProject(), -1);
  EXPECT_EQ(empty.SaveProject("x"), -1);
  EXPECT_EQ(empty.GetNextUnsavedProject(), nullptr);
}

TEST_F(ModellerProjectManagerTest, OpeningAGroupFileTakesItsKeysAsTheyCome) {
  Group.OpenProjectGroup(GroupFile("Files=0"));
  EXPECT_EQ(Group.GetCount(), 0);
  EXPECT_EQ(Group.ActiveModellerProject(), nullptr);
  EXPECT_EQ(Group.GetAuthors(), "Me");

  WriteText(work / "e.mgr", "[ProjectGroupInfo]\nAuthors=\n");
  Group.OpenProjectGroup((work / "e.mgr").string());
  // A key that is present but empty is taken as an empty name; the default returns when the file
  // is missing altogether.
  EXPECT_EQ(Group.GetAuthors(), "");
  WriteText(work / "e.mgr", "[ProjectGroupInfo]\nAuthors=" + std::string(70, 'x') + "\n");
  Group.OpenProjectGroup((work / "e.mgr").string());
  // A name read from a file is cut to 62 characters, where SetAuthors raises, so a long entry does
  // not stop the opening.
  EXPECT_EQ(Group.GetAuthors(), std::string(62, 'x'));
  Group.OpenProjectGroup((work / "missing.mgr").string());
  EXPECT_EQ(Group.GetAuthors(), "NelvoDesk");

  // No file named: the project's own default name, which does not exist.
  EXPECT_THROW(Group.OpenProjectGroup(GroupFile("Files=1", "Other=1\n")), platform::Exception);
  EXPECT_EQ(Group.GetCount(), 0);
}

TEST_F(ModellerProjectManagerTest, TheBinaryGroupStreamReplacesTheProjectsOnlyWhenItReads) {
  Group.NewProject();
  test::ProjectFixture::AddGeometry(*Group.NewProject());
  const std::string file = (work / "g.bin").string();
  EXPECT_EQ(Group.SaveToFile(file), 0);
  EXPECT_EQ(Group.SaveToFile((work / "none" / "g.bin").string()), -1);

  TModellerProjectManager other(View.get(), &Undo, Factory);
  // Holds one project so that a failed load can be told from a successful one: the count stays 1
  // after the missing file and becomes 2, not 3, after the good one.
  other.NewProject();
  EXPECT_EQ(other.LoadFromFile((work / "missing").string()), -1);
  EXPECT_EQ(other.GetCount(), 1);
  EXPECT_EQ(other.LoadFromFile(file), 0);
  ASSERT_EQ(other.GetCount(), 2);
  EXPECT_EQ(other.FileName(), file);
  EXPECT_EQ(other.Get(1)->CadModel()->Get(0)->GetCount(), 2);

  const Bytes record = test::StoredBytes(Group);
  // Tries each length below 100 and then every thirteenth, which keeps the test short on the long
  // remainder.
  for (size_t n = 0; n < record.size(); n += (n < 100 ? 1 : 13)) {
    test::ReportsOf([&] {
      platform::BinaryReader r(test::Cut(record, n));
      EXPECT_EQ(MessageOf([&] { other.LoadData(r); }), "Error in loading Modeller Project") << n;
    });
    // The new projects must replace the old ones after the whole record is read, otherwise a cut
    // record would leave a partly filled list.
    EXPECT_EQ(other.GetCount(), 2) << n;
  }
  // Keeps the first 8 bytes and puts 0x7FFFFFFF where the project count stands. The zeros after it
  // keep the reader from running out at once, so the allocation limit shows that no memory is
  // reserved by the stored count.
  Bytes huge = test::Cut(record, 8);
  test::AppendInt32(huge, 0x7FFFFFFF);
  huge.resize(500, 0);
  const nelvo::test::AllocationWatch watch;
  platform::BinaryReader r(huge);
  EXPECT_THROW(other.LoadData(r), EModellerError);
  EXPECT_LT(watch.Largest(), 4096u);
  platform::BinaryWriter w;
  Group.Get(0)->SetFileName("unused");
  // The second project fails, so the first has already been written to the stream when Store
  // raises. The load at the end shows that the file on disk still has its earlier content.
  static_cast<test::EmptyCamModel&>(*Group.Get(1)->CamModel()).FailStore = true;
  EXPECT_EQ(MessageOf([&] { Group.Store(w); }), "Error in storing Modeller Project");
  EXPECT_EQ(Group.SaveToFile(file), -1);
  EXPECT_EQ(other.LoadFromFile(file), 0);
}

// Group files are outside input: what they name is opened only when it is
// a regular file holding a project, and never written over otherwise.
TEST_F(ModellerProjectManagerTest, DamagedGroupFilesEndTheOpeningCleanly) {
  // Opening a FIFO for reading blocks until a writer comes, so the file type has to be checked
  // before the open or this test would hang.
  ASSERT_EQ(::mkfifo((work / "fifo").c_str(), 0600), 0);
  std::filesystem::create_directory(work / "folder");
  WriteText(work / "text.mpr", "not a project\n");
  struct Case {
    const char* name;
    std::string listed;
    bool raises;
  };
  const std::vector<Case> cases = {
      {"fifo", "fifo", false},
      {"folder", (work / "folder").string(), false},
      {"text", "text.mpr", true},
  };
  for (const Case& c : cases) {
    TModellerProjectManager group(View.get(), &Undo, Factory);
    const std::string file = GroupFile("Files=1", "File0=" + c.listed + "\n");
    const test::Reports shown = test::ReportsOf([&] {
      if (c.raises) {
        EXPECT_EQ(MessageOf([&] { group.OpenProjectGroup(file); }),
                  "Error in loading Modeller Project")
            << c.name;
      } else {
        group.OpenProjectGroup(file);
      }
    });
    EXPECT_LE(shown.size(), 1u) << c.name;
    EXPECT_EQ(group.GetCount(), c.raises ? 0 : 1) << c.name;
    if (!c.raises) {
      // The project keeps the default name and not the listed one; the save below would otherwise
      // write to the FIFO or the folder.
      EXPECT_EQ(group.Get(0)->FileName(), "undefined.mpr") << c.name;
    }
    // In the raising case the group is empty, so this save must leave text.mpr alone, which is
    // checked after the loop.
    EXPECT_EQ(group.SaveProjectGroup(file), 0) << c.name;
  }
  EXPECT_EQ(ReadText(work / "text.mpr"), "not a project\n");
  EXPECT_TRUE(std::filesystem::is_directory(work / "folder"));

  TModellerProjectManager group(View.get(), &Undo, Factory);
  const nelvo::test::AllocationWatch watch;
  EXPECT_EQ(MessageOf([&] {
              // Two billion files are announced and two are named. The opening must end with an
              // error and without a list sized by the announced count.
              group.OpenProjectGroup(GroupFile("Files=2000000000", "File0=a\nFile1=b\n"));
            }),
            "Error in loading Modeller Project");
  EXPECT_EQ(group.GetCount(), 0);
  EXPECT_LT(watch.Largest(), 65536u);
}

}  // namespace
}  // namespace nelvo::modeller

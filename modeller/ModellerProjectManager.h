#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "modeller/CamModelInterface.h"
#include "modeller/ModellerProject.h"
#include "view/ModellerComponent.h"

namespace nelvo::platform {
class BinaryReader;
class BinaryWriter;
class IniFile;
}  // namespace nelvo::platform

namespace nelvo::view {
class TView3DCore;
}

namespace nelvo::modeller {

class TUndo;

inline constexpr const char* ModellerProjectGroupFileID = "NMGF";
inline constexpr const char* kDefaultProjectGroupFileName = "ProjectGroup.mgr";
// The authors of a group that names none.
inline constexpr const char* kDefaultAuthors = "NelvoDesk";

// Held in memory only, laid out as a project's; of it the group uses the
// authors alone.
using TProjectGroupFileHeader = TProjectFileHeader;

using TModellerProjectChangeEvent = std::function<void(view::TModellerComponent* Sender)>;

// The root of the modeller document: the projects of one group, one of them
// active, all drawn in one view. The undo history finds the projects of its
// snapshot paths here.
//
// Group file (INI), written by SaveProjectGroup, other sections kept:
//   [ProjectGroupInfo] Authors, Date (the locale's short date), Files = n
//   [ProjectFiles]     File0 .. File<n-1>, each a project's file name
// A relative project file name means the folder of the group file.
//
// Binary group stream, little-endian: component header (class tag 2), i32 n,
// then n project file records.
class TModellerProjectManager : public view::TModellerComponent {
public:
  // Makes itself AUndo's project group. The CAM model of every project comes
  // from camFactory; without one the project operations raise EModellerError
  // "CAM model not available".
  TModellerProjectManager(view::TView3DCore* AView3D, TUndo* AUndo,
                          TCamModelFactory camFactory = {});
  ~TModellerProjectManager() override;

  uint32_t ClassTag() const override;
  std::string ClassName() const override;

  void SetView3D(view::TView3DCore* AView3D) { mView3D = AView3D; }
  view::TView3DCore* View3D() const { return mView3D; }
  // At most 62 UTF-16 units, else platform::ERangeError; empty is allowed.
  void SetAuthors(std::string_view AAuthors);
  std::string GetAuthors() const;
  void InitProjectHeader();
  const TProjectGroupFileHeader& Header() const { return mPH; }
  const std::string& FileName() const { return mFileName; }
  void SetFileName(std::string_view name) { mFileName = name; }
  bool Changed() const { return mChanged; }
  void OnChanged(view::TModellerComponent* Sender) const;

  // ------------------------------------------------------------ projects
  // A new default project named by GetNextFreeProjectName, appended and
  // made active.
  TModellerProject* NewProject();
  std::string GetNextFreeProjectName() const;
  // 2 when a project of that file name is in the group; 255 when the file
  // cannot be read as a project; else the project is appended (not made
  // active): 0.
  int OpenProject(const std::string& aFilename);
  int ProjectAlreadyOpen(const std::string& aFilename) const;
  // -1 without an active project; -2 when saving fails; else 0.
  int SaveProject();
  int SaveProject(const std::string& AFileName);
  TModellerProject* GetNextUnsavedProject() const;
  TModellerProject* ActiveModellerProject() const { return mActiveModellerProject; }
  void ActiveModellerProjectSet(TModellerProject* aModellerProject);
  view::TModellerComponent* ActiveCAMProgram() const { return mActiveCAMProgram; }
  void SetActiveCAMProgram(view::TModellerComponent* program) { mActiveCAMProgram = program; }

  // ------------------------------------------------------------ groups
  // 255 without a file name; writes the group file, then tries every
  // project: 0, or 254 when anything failed.
  int SaveProjectGroup();
  int SaveProjectGroup(const std::string& AFileName);
  // Appends the projects the group file lists and makes the last one read
  // active. A listed file that cannot be opened leaves a default project in
  // its place; one that does not read as a project ends the opening with
  // EModellerError "Error in loading Modeller Project", the projects read
  // before kept. So does a "Files" count above the keys listed, before any
  // project is made.
  void OpenProjectGroup(const std::string& AFileName);
  // The binary group stream. Store raises EModellerError "Error in storing
  // Modeller Project", LoadData "Error in loading Modeller Project"; LoadData
  // appends what it read.
  int Store(platform::BinaryWriter& s);
  int LoadData(platform::BinaryReader& s);
  // The whole stream is built, then it replaces the file; 0, or -1.
  int SaveToFile(const std::string& aFilename);
  // The projects of the file replace the group's only when all of them
  // read; 0, or -1 with the group as it was.
  int LoadFromFile(const std::string& aFilename);

  // ------------------------------------------------------------ list
  const std::vector<std::unique_ptr<TModellerProject>>& ProjectList() const { return mProjectList; }
  // None for an index the group lacks.
  TModellerProject* Get(int Index) const;
  // Puts Value at an index inside the group and hands back the project it
  // replaces; elsewhere Value comes back.
  std::unique_ptr<TModellerProject> SetItem(int index, std::unique_ptr<TModellerProject> Value);
  int Add(std::unique_ptr<TModellerProject> P);
  int IndexOf(const TModellerProject* P) const;
  int32_t GetIndex(const view::TModellerComponent* Instance) const override;
  int GetCount() const { return static_cast<int>(mProjectList.size()); }
  // Appends when Index equals the count; otherwise nothing.
  void Insert(int Index, std::unique_ptr<TModellerProject> Item);
  // -3 for NewIndex, -2 for CurIndex outside the group; else 0.
  int Move(int CurIndex, int NewIndex);
  // Only for Index1 below the last position, Index2 inside and the two
  // different.
  void Exchange(int Index1, int Index2);
  void Pack();
  void Clear();
  // 0, or -1 for a project or index the group lacks.
  int Delete(const TModellerProject* P);
  int Delete(int Index);
  void DeleteAll();
  // A new default project owned by the group, appended; none for an index
  // the group lacks.
  TModellerProject* Copy(int Index);
  // The tree nodes' expanded flags of every project and its parts.
  void SetExpandedAll(bool aExpandedAll);

  TModellerProjectChangeEvent OnChange;

private:
  void requireCamModel() const;
  std::unique_ptr<TModellerProject> newProject();
  std::unique_ptr<TModellerProject> readProject(platform::BinaryReader& s);
  std::vector<std::unique_ptr<TModellerProject>> readProjects(platform::BinaryReader& s);
  std::string resolve(const std::string& projectFile, const std::string& groupFile) const;
  void loadListed(TModellerProject& project, const std::string& value,
                  const std::string& groupFile) const;
  void writeGroupFile();
  bool saveEach();
  void dropActive(const TModellerProject* P);

  std::string mFileName = kDefaultProjectGroupFileName;
  TProjectGroupFileHeader mPH;
  std::vector<std::unique_ptr<TModellerProject>> mProjectList;
  view::TView3DCore* mView3D = nullptr;
  bool mChanged = false;
  TModellerProject* mActiveModellerProject = nullptr;
  view::TModellerComponent* mActiveCAMProgram = nullptr;
  TUndo* mUndoHistory = nullptr;
  TCamModelFactory mCamFactory;
};

}  // namespace nelvo::modeller

/*
 * Keeps the projects of one group in an owning list, with plain pointers to the active project and
 * CAM program, and moves them between memory, an INI group file and a binary stream. Project files
 * are found through resolve, which takes relative names from the group file's folder, while the
 * names held by the projects stay as given. Loading builds a project outside the list and hands it
 * to Add once it is read. List slots may be null, so code that uses the projects tests for it. The
 * active pointers have to be cleared before a project they lead to is destroyed.
 */
#include "modeller/ModellerProjectManager.h"

#include <algorithm>
#include <ctime>
#include <exception>
#include <filesystem>
#include <system_error>
#include <utility>

#include "modeller/CadModel.h"
#include "modeller/ModellerProject.h"
#include "modeller/RegularFile.h"
#include "modeller/Undo.h"
#include "platform/BinaryStream.h"
#include "platform/Exceptions.h"
#include "platform/IniFile.h"
#include "view/Layer.h"
#include "view/View3DCore.h"

namespace nelvo::modeller {

namespace {

constexpr const char* kInfoSection = "ProjectGroupInfo";
constexpr const char* kFilesSection = "ProjectFiles";
// The header's authors field holds this many units and a closing zero.
constexpr size_t kMaxAuthors = 62;
// The least a project record takes: its header, an empty layer list (14),
// an empty tool list (18) and an empty CAD model (13).
constexpr size_t kMinProjectRecord = 8 + 14 + 18 + 13;

// Keys count from zero, so a group of three uses File0, File1 and File2.
std::string fileKey(int i) {
  return "File" + std::to_string(i);
}

// The system's short date of today.
std::string shortDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[64];
  // The %x form follows the current locale. strftime returns 0 when the text does not fit, and the
  // result is then empty instead of being taken from an unfilled buffer.
  const size_t n = std::strftime(text, sizeof text, "%x", &local);
  return std::string(text, n);
}

// A text of at most max UTF-16 units, a pair never split.
std::u16string cutUnits(std::u16string text, size_t max) {
  if (text.size() <= max)
    return text;
  size_t end = max;
  // The last unit kept must not be the first half of a surrogate pair. With max 62 and such a half
  // at index 61, end drops to 61 and the whole character is left out.
  if (end > 0 && text[end - 1] >= 0xD800 && text[end - 1] <= 0xDBFF)
    --end;
  text.resize(end);
  return text;
}

// Climbs the Parent chain from item, so an item counts as below itself. A null item or a null
// container gives false.
bool below(const view::TModellerComponent* item, const view::TModellerComponent* container) {
  for (const view::TModellerComponent* c = item; c; c = c->Parent()) {
    if (c == container)
      return true;
  }
  return false;
}

}  // namespace

TModellerProjectManager::TModellerProjectManager(view::TView3DCore* AView3D, TUndo* AUndo,
                                                 TCamModelFactory camFactory)
    : TModellerComponent(AUndo), mUndoHistory(AUndo), mCamFactory(std::move(camFactory)) {
  // The undo history looks up projects through this manager, so it is told about it here; without
  // a history the manager works alone.
  if (AUndo)
    AUndo->SetModellerProjectManager(this);
  SetView3D(AView3D);
  SetAuthors(kDefaultAuthors);
}

TModellerProjectManager::~TModellerProjectManager() {
  // Neither pointer owns anything. Both are emptied before the projects go, so nothing that runs
  // during their destruction finds a pointer to a half-destroyed object.
  mActiveModellerProject = nullptr;
  mActiveCAMProgram = nullptr;
  mProjectList.clear();
}

uint32_t TModellerProjectManager::ClassTag() const {
  return static_cast<uint32_t>(view::TModellerClassType::ctTModellerProjectManager);
}

std::string TModellerProjectManager::ClassName() const {
  return "TModellerProjectManager";
}

void TModellerProjectManager::SetAuthors(std::string_view AAuthors) {
  const std::u16string text = ToUtf16(AAuthors);
  // The length is tested before the header is touched, so a text that is too long leaves the old
  // authors in place.
  if (text.size() > kMaxAuthors)
    throw platform::ERangeError("Range check error");
  // Zeroing the whole field removes the tail of a longer earlier text and supplies the closing
  // zero: after 9 units are copied, everything from index 9 on is zero.
  mPH.Authors.fill(0);
  std::copy(text.begin(), text.end(), mPH.Authors.begin());
}

std::string TModellerProjectManager::GetAuthors() const {
  return HeaderText(mPH.Authors);
}

void TModellerProjectManager::InitProjectHeader() {
  mPH.FileID = {u'N', u'M', u'G', u'F', 0};
}

void TModellerProjectManager::OnChanged(view::TModellerComponent* Sender) const {
  if (OnChange)
    OnChange(Sender);
}

// ---------------------------------------------------------------- projects

void TModellerProjectManager::requireCamModel() const {
  // Callers run this before their try blocks, so a missing factory reaches the user as its own
  // error and is not turned into a load failure code.
  if (!mCamFactory)
    throw EModellerError("CAM model not available");
}

// The project has this manager as its parent but is not in the list yet. The caller owns it until
// Add, so an exception before that simply destroys it.
std::unique_ptr<TModellerProject> TModellerProjectManager::newProject() {
  return std::make_unique<TModellerProject>(this, mView3D, mUndoHistory, mCamFactory);
}

TModellerProject* TModellerProjectManager::NewProject() {
  std::unique_ptr<TModellerProject> p = newProject();
  // The name is chosen while the project is still outside the list, so only the names of the other
  // projects count as taken.
  p->SetFileName(GetNextFreeProjectName());
  TModellerProject* const raw = p.get();
  Add(std::move(p));
  raw->SetupAsNewProject();
  ActiveModellerProjectSet(raw);
  return raw;
}

// Tries Project0.mpr, Project1.mpr and so on, and takes the first name that no project of the
// group has. The list is finite, so the search ends; files on disk are not looked at.
std::string TModellerProjectManager::GetNextFreeProjectName() const {
  for (int n = 0;; ++n) {
    const std::string name = "Project" + std::to_string(n) + ".mpr";
    if (ProjectAlreadyOpen(name) < 0)
      return name;
  }
}

// Names are compared as the projects hold them, without resolving them to full paths first. The
// result is a list index, or -1.
int TModellerProjectManager::ProjectAlreadyOpen(const std::string& aFilename) const {
  for (int i = 0; i < GetCount(); ++i) {
    const TModellerProject* p = mProjectList[static_cast<size_t>(i)].get();
    if (p && p->FileName() == aFilename)
      return i;
  }
  return -1;
}

int TModellerProjectManager::OpenProject(const std::string& aFilename) {
  if (ProjectAlreadyOpen(aFilename) >= 0)
    return 2;
  requireCamModel();
  try {
    std::vector<uint8_t> bytes;
    if (!ReadRegularFile(resolve(aFilename, mFileName), bytes))
      return 255;
    platform::BinaryReader r(std::move(bytes));
    std::unique_ptr<TModellerProject> p = readProject(r);
    // The project keeps the name as it was given, not the resolved path, so a relative name stays
    // relative when the group file is written.
    p->SetFileName(aFilename);
    // Add comes last in the try block, so a file that fails to read leaves the list unchanged.
    Add(std::move(p));
  } catch (const std::exception&) {
    return 255;
  }
  OnChanged(this);
  return 0;
}

int TModellerProjectManager::SaveProject() {
  TModellerProject* const p = mActiveModellerProject;
  if (!p)
    return -1;
  try {
    // A relative name is resolved against the group's folder only for writing. An exception and a
    // nonzero result both become -2, and listeners are told only of a save that worked.
    if (p->SaveToFile(resolve(p->FileName(), mFileName)) != 0)
      return -2;
  } catch (const std::exception&) {
    return -2;
  }
  OnChanged(this);
  return 0;
}

int TModellerProjectManager::SaveProject(const std::string& AFileName) {
  if (!mActiveModellerProject)
    return -1;
  // The name is set first because the other SaveProject takes its target from the active project.
  mActiveModellerProject->SetFileName(AFileName);
  return SaveProject();
}

TModellerProject* TModellerProjectManager::GetNextUnsavedProject() const {
  if (mProjectList.empty() || !mProjectList.front() || !mProjectList.front()->Changed())
    return nullptr;
  return mProjectList.front().get();
}

void TModellerProjectManager::ActiveModellerProjectSet(TModellerProject* aModellerProject) {
  if (aModellerProject == mActiveModellerProject)
    return;
  // The flag is first taken from all projects and then given to the new one, so no two projects
  // carry sfCadActive at once. A null argument leaves no project active.
  mActiveModellerProject = aModellerProject;
  for (const auto& p : mProjectList) {
    if (!p)
      continue;
    p->CadModel()->SetState(sfCadActive, false);
    p->CamModel()->SetState(sfCadActive, false);
  }
  if (aModellerProject) {
    aModellerProject->CadModel()->SetState(sfCadActive, true);
    aModellerProject->CamModel()->SetState(sfCadActive, true);
    // The view draws one project at a time, so it is switched to the list of the new active one.
    if (mView3D)
      mView3D->SetViewList(aModellerProject->ViewList());
  }
  OnChanged(this);
}

// ---------------------------------------------------------------- group file

std::string TModellerProjectManager::resolve(const std::string& projectFile,
                                             const std::string& groupFile) const {
  const std::filesystem::path file(projectFile);
  // Empty and absolute names pass unchanged. Otherwise "parts/a.mpr" with the group file
  // "/work/g.mgr" gives "/work/parts/a.mpr"; a group file name without a folder leaves the name as
  // it is, relative to the working directory.
  if (projectFile.empty() || file.is_absolute())
    return projectFile;
  return (std::filesystem::path(groupFile).parent_path() / file).string();
}

void TModellerProjectManager::writeGroupFile() {
  platform::IniFile ini;
  std::error_code error;
  // symlink_status does not follow a link, so a link whose target is gone still counts as an
  // existing file and has to pass the read below.
  if (std::filesystem::exists(std::filesystem::symlink_status(mFileName, error))) {
    // Its other sections stay, so a file that cannot be read is not written.
    std::vector<uint8_t> bytes;
    if (!ReadRegularFile(mFileName, bytes))
      throw platform::EIniFileError("Cannot read " + mFileName);
    ini.SetText(std::string(bytes.begin(), bytes.end()));
  }
  ini.SetFileName(mFileName);
  // Both sections are rebuilt from nothing. Without this, a group that shrank from five projects
  // to three would keep the old File3 and File4 keys.
  ini.EraseSection(kInfoSection);
  ini.EraseSection(kFilesSection);
  ini.WriteString(kInfoSection, "Authors", GetAuthors());
  ini.WriteString(kInfoSection, "Date", shortDate());
  ini.WriteInteger(kInfoSection, "Files", GetCount());
  for (int i = 0; i < GetCount(); ++i) {
    const TModellerProject* p = mProjectList[static_cast<size_t>(i)].get();
    // A null slot still writes its key, with an empty value, so the keys run without a gap up to
    // the number written as Files.
    ini.WriteString(kFilesSection, fileKey(i), p ? p->FileName() : "");
  }
  ini.UpdateFile();
}

bool TModellerProjectManager::saveEach() {
  bool ok = true;
  for (const auto& p : mProjectList) {
    if (!p)
      continue;
    try {
      // The save stands before "&& ok" so that it runs even after an earlier project failed. The
      // catch serves the same end: one bad project does not stop the others.
      ok = p->SaveToFile(resolve(p->FileName(), mFileName)) == 0 && ok;
    } catch (const std::exception&) {
      ok = false;
    }
  }
  return ok;
}

int TModellerProjectManager::SaveProjectGroup() {
  if (mFileName.empty())
    return 255;
  bool ok = true;
  try {
    writeGroupFile();
  } catch (const std::exception&) {
    ok = false;
  }
  // saveEach is called first in the expression, so the projects are saved even when the group file
  // could not be written.
  ok = saveEach() && ok;
  return ok ? 0 : 254;
}

int TModellerProjectManager::SaveProjectGroup(const std::string& AFileName) {
  mFileName = AFileName;
  return SaveProjectGroup();
}

// A listed file that cannot be opened leaves the default project; none
// listed makes the project read its own default name, which must exist.
void TModellerProjectManager::loadListed(TModellerProject& project, const std::string& value,
                                         const std::string& groupFile) const {
  if (value.empty()) {
    const std::string own = project.FileName();
    // LoadFromFile with an empty name reads the project's own file name, so that name is made a
    // full path for the call and put back afterwards.
    project.SetFileName(resolve(own, groupFile));
    project.LoadFromFile("");
    project.SetFileName(own);
    return;
  }
  // On success the project takes the name as listed, not the resolved path. A nonzero result keeps
  // the default name, while an exception passes through and ends OpenProjectGroup.
  if (project.LoadFromFile(resolve(value, groupFile)) == 0)
    project.SetFileName(value);
}

void TModellerProjectManager::OpenProjectGroup(const std::string& AFileName) {
  requireCamModel();
  platform::IniFile ini;
  std::vector<uint8_t> bytes;
  // A file that cannot be read leaves ini empty, so the authors fall back to the default, the
  // count is 0 and no project is added.
  if (ReadRegularFile(AFileName, bytes))
    ini.SetText(std::string(bytes.begin(), bytes.end()));
  // SetAuthors raises an error above 62 units, so a longer text from the file is cut first.
  SetAuthors(FromUtf16(
      cutUnits(ToUtf16(ini.ReadString(kInfoSection, "Authors", kDefaultAuthors)), kMaxAuthors)));
  const int32_t count = ini.ReadInteger(kInfoSection, "Files", 0);
  // A count of 5 with only three keys is refused here, before the loop builds anything. A negative
  // count passes the test, and the loop then does not run.
  if (count > 0 && static_cast<size_t>(count) > ini.ReadSection(kFilesSection).size())
    throw EModellerError(kLoadProjectError);
  TModellerProject* last = nullptr;
  for (int32_t i = 0; i < count; ++i) {
    std::unique_ptr<TModellerProject> p = newProject();
    loadListed(*p, ini.ReadString(kFilesSection, fileKey(i), ""), AFileName);
    last = p.get();
    // Each project joins the group as soon as it is read, which is why the earlier ones remain
    // when a later one throws. The pointer in last stays valid, since Add moves only the
    // ownership.
    Add(std::move(p));
  }
  ActiveModellerProjectSet(last);
  OnChanged(this);
}

// ---------------------------------------------------------------- streams

std::unique_ptr<TModellerProject> TModellerProjectManager::readProject(platform::BinaryReader& s) {
  return TModellerProject::Load(this, mView3D, s, mUndoHistory, mCamFactory);
}

// Collects the projects in a vector of its own, so LoadData and LoadFromFile can change the group
// after the last record has been read without error.
std::vector<std::unique_ptr<TModellerProject>> TModellerProjectManager::readProjects(
    platform::BinaryReader& s) {
  TModellerComponent::LoadData(s);
  const size_t n = s.CheckCount(s.ReadInt32(), kMinProjectRecord);
  std::vector<std::unique_ptr<TModellerProject>> read;
  for (size_t i = 0; i < n; ++i)
    read.push_back(readProject(s));
  return read;
}

int TModellerProjectManager::Store(platform::BinaryWriter& s) {
  try {
    TModellerComponent::Store(s);
    // Null slots are not written, so they must not be counted either: a list of two projects with
    // an empty slot between them stores 2 and then two records.
    const auto n = std::count_if(mProjectList.begin(), mProjectList.end(),
                                 [](const auto& p) { return p != nullptr; });
    s.WriteInt32(static_cast<int32_t>(n));
    for (const auto& p : mProjectList) {
      if (p)
        p->Store(s);
    }
  } catch (const std::exception&) {
    throw EModellerError(kStoreProjectError);
  }
  return 0;
}

int TModellerProjectManager::LoadData(platform::BinaryReader& s) {
  requireCamModel();
  std::vector<std::unique_ptr<TModellerProject>> read;
  try {
    read = readProjects(s);
  } catch (const std::exception&) {
    throw EModellerError(kLoadProjectError);
  }
  // Reached only when every record was read; after a failure the group is as it was before the
  // call.
  for (auto& p : read)
    Add(std::move(p));
  return 0;
}

int TModellerProjectManager::SaveToFile(const std::string& aFilename) {
  try {
    platform::BinaryWriter w;
    Store(w);
    w.SaveToFile(aFilename);
  } catch (const std::exception&) {
    return -1;
  }
  return 0;
}

int TModellerProjectManager::LoadFromFile(const std::string& aFilename) {
  requireCamModel();
  std::vector<uint8_t> bytes;
  if (!ReadRegularFile(aFilename, bytes))
    return -1;
  std::vector<std::unique_ptr<TModellerProject>> read;
  try {
    platform::BinaryReader r(std::move(bytes));
    read = readProjects(r);
  } catch (const std::exception&) {
    return -1;
  }
  // Clear drops the active pointers too, and Add makes nothing active, so the group has no active
  // project after loading.
  Clear();
  for (auto& p : read)
    Add(std::move(p));
  mFileName = aFilename;
  return 0;
}

// ---------------------------------------------------------------- list

TModellerProject* TModellerProjectManager::Get(int Index) const {
  if (Index < 0 || Index >= GetCount())
    return nullptr;
  return mProjectList[static_cast<size_t>(Index)].get();
}

// Ownership goes in both directions. A null Value leaves an empty slot, and an index outside the
// group hands Value back with its parent unchanged.
std::unique_ptr<TModellerProject> TModellerProjectManager::SetItem(
    int index, std::unique_ptr<TModellerProject> Value) {
  if (index < 0 || index >= GetCount())
    return Value;
  if (Value)
    Value->SetParent(this);
  std::unique_ptr<TModellerProject> old =
      std::exchange(mProjectList[static_cast<size_t>(index)], std::move(Value));
  // The replaced project is still alive here, held by old, so the parent chain from the CAM
  // program can be followed up to it.
  dropActive(old.get());
  return old;
}

// A null project is accepted and takes a slot. The result is the index of the new entry.
int TModellerProjectManager::Add(std::unique_ptr<TModellerProject> P) {
  if (P)
    P->SetParent(this);
  mProjectList.push_back(std::move(P));
  return GetCount() - 1;
}

// A null P matches the first empty slot here, whereas GetIndex answers -1 for null.
int TModellerProjectManager::IndexOf(const TModellerProject* P) const {
  for (int i = 0; i < GetCount(); ++i) {
    if (mProjectList[static_cast<size_t>(i)].get() == P)
      return i;
  }
  return -1;
}

int32_t TModellerProjectManager::GetIndex(const view::TModellerComponent* Instance) const {
  for (int i = 0; i < GetCount(); ++i) {
    if (Instance && mProjectList[static_cast<size_t>(i)].get() == Instance)
      return i;
  }
  return -1;
}

void TModellerProjectManager::Insert(int Index, std::unique_ptr<TModellerProject> Item) {
  if (Index == GetCount())
    Add(std::move(Item));
}

int TModellerProjectManager::Move(int CurIndex, int NewIndex) {
  if (NewIndex < 0 || NewIndex >= GetCount())
    return -3;
  if (CurIndex < 0 || CurIndex >= GetCount())
    return -2;
  std::unique_ptr<TModellerProject> p = std::move(mProjectList[static_cast<size_t>(CurIndex)]);
  mProjectList.erase(mProjectList.begin() + CurIndex);
  // NewIndex is the position in the finished list: with A, B, C, moving 0 to 2 first leaves B, C
  // and then inserts at 2, giving B, C, A.
  mProjectList.insert(mProjectList.begin() + NewIndex, std::move(p));
  return 0;
}

void TModellerProjectManager::Exchange(int Index1, int Index2) {
  if (Index1 < 0 || Index1 >= GetCount() - 1 || Index2 < 0 || Index2 >= GetCount() ||
      Index1 == Index2)
    return;
  std::swap(mProjectList[static_cast<size_t>(Index1)], mProjectList[static_cast<size_t>(Index2)]);
}

// Removing the empty slots moves later projects down, so indexes taken before the call may no
// longer fit.
void TModellerProjectManager::Pack() {
  std::erase(mProjectList, nullptr);
}

// Has to run while P still exists, since it follows parent pointers from the CAM program up to P.
// It chooses no other active project and sends no notice.
void TModellerProjectManager::dropActive(const TModellerProject* P) {
  if (!P)
    return;
  if (mActiveModellerProject == P)
    mActiveModellerProject = nullptr;
  if (below(mActiveCAMProgram, P))
    mActiveCAMProgram = nullptr;
}

// Unlike DeleteAll, this empties the group without calling OnChanged.
void TModellerProjectManager::Clear() {
  Pack();
  mActiveModellerProject = nullptr;
  mActiveCAMProgram = nullptr;
  mProjectList.clear();
}

int TModellerProjectManager::Delete(const TModellerProject* P) {
  // The null test matters because IndexOf would find an empty slot for null, and that slot would
  // be deleted. A project not in the group gives index -1, which the other Delete rejects.
  return P ? Delete(IndexOf(P)) : -1;
}

int TModellerProjectManager::Delete(int Index) {
  if (Index < 0 || Index >= GetCount())
    return -1;
  // Must come before erase, which destroys the project.
  dropActive(mProjectList[static_cast<size_t>(Index)].get());
  mProjectList.erase(mProjectList.begin() + Index);
  return 0;
}

void TModellerProjectManager::DeleteAll() {
  mActiveModellerProject = nullptr;
  mActiveCAMProgram = nullptr;
  mProjectList.clear();
  OnChanged(this);
}

TModellerProject* TModellerProjectManager::Copy(int Index) {
  if (!Get(Index))
    return nullptr;
  requireCamModel();
  auto p = std::make_unique<TModellerProject>(this, mCamFactory);
  TModellerProject* const raw = p.get();
  Add(std::move(p));
  return raw;
}

void TModellerProjectManager::SetExpandedAll(bool aExpandedAll) {
  for (const auto& p : mProjectList) {
    if (!p)
      continue;
    p->SetExpanded(aExpandedAll);
    p->CadModel()->SetExpanded(aExpandedAll);
    // The CAD model's geometry lists are flagged here one by one, while the CAM model passes the
    // flag on through its own SetExpandedAll.
    for (const auto& list : p->CadModel()->GeoList())
      list->SetExpanded(aExpandedAll);
    p->CamModel()->SetExpanded(aExpandedAll);
    p->CamModel()->SetExpandedAll(aExpandedAll);
  }
}

}  // namespace nelvo::modeller

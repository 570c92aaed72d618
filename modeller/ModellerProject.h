#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "modeller/CamModelInterface.h"
#include "platform/Exceptions.h"
#include "view/ModellerComponent.h"

namespace nelvo::platform {
class BinaryReader;
class BinaryWriter;
}  // namespace nelvo::platform

namespace nelvo::view {
class TLayer;
class TLayerList;
class TView3DCore;
class TViewList;
class UndoHistory;
}  // namespace nelvo::view

namespace nelvo::modeller {

class TCADModel;
class TLayerAssignmentList;
class TToolAssignmentList;
class TToolList;
struct TUndoPath;

// The modeller's document errors: projects and project groups.
class EModellerError : public platform::Exception {
public:
  using platform::Exception::Exception;
};

inline constexpr const char* ModellerProjectFileID = "NMPF";
inline constexpr uint16_t ModellerProjectFileVersion = 1;
inline constexpr const char* StdLayerlistFileName = "DefaultLayer.lay";
// StdLayerlistFileName in the application-data folder.
std::string StdLayerlistPath();
// What a project is called until it is saved under a name of its own.
inline constexpr const char* kUndefinedProjectFileName = "undefined.mpr";

inline constexpr const char* kStoreProjectError = "Error in storing Modeller Project";
inline constexpr const char* kLoadProjectError = "Error in loading Modeller Project";

// Held in memory only, never written to a project file.
struct TProjectFileHeader {
  std::array<char16_t, 5> FileID{};
  uint16_t FileVersion = 0;
  std::array<char16_t, 64> ProjectName{};
  std::array<char16_t, 64> Authors{};
};

// A header text field up to its first zero.
std::string HeaderText(const std::array<char16_t, 64>& field);

// One modeller document: its layers, tools, imported geometry (CAD model),
// CAM programs, the two assignment tables and its own history of views.
// Three of its layers carry the toolpaths: "fast positioning" the rapid
// moves, "arbitration" the finishing and "scrubbing" the roughing moves.
//
// Project file, little-endian, no header of its own:
//   8 bytes  component header (undo identifier, class tag 3)
//   the layer list record, the tool list record, the CAD model record,
//   the CAM model record
// The CAM geometry refers to CAD elements by flat index, so the CAD model
// comes first. Reading re-links the toolpath layers by name, binds every
// holder of layers and tools again and recomputes the toolpaths.
class TModellerProject : public view::TModellerComponent {
public:
  // A new project of the default layers and tools, which it writes to the
  // default files in the application-data folder and reads back. No
  // factory raises EModellerError "CAM model not available".
  TModellerProject(view::TModellerComponent* AOwner, view::TView3DCore* AVIew3D,
                   view::UndoHistory* AUndo, const TCamModelFactory& camFactory);
  // The same without view and undo history; the layers are only read from
  // the default file, the defaults made when that fails.
  TModellerProject(view::TModellerComponent* AOwner, const TCamModelFactory& camFactory);
  // A project read from a project file record; a damaged one raises
  // EModellerError "Error in loading Modeller Project".
  static std::unique_ptr<TModellerProject> Load(view::TModellerComponent* AOwner,
                                                view::TView3DCore* AVIew3D,
                                                platform::BinaryReader& s, view::UndoHistory* AUndo,
                                                const TCamModelFactory& camFactory);
  // Instance's header, changed flag, file name and a copy of its layers,
  // tools, geometry and assignment tables; an empty CAM model.
  static std::unique_ptr<TModellerProject> Copy(view::TModellerComponent* AOwner,
                                                const TModellerProject& Instance,
                                                view::UndoHistory* AUndo,
                                                const TCamModelFactory& camFactory);
  // Takes its view history back from the view.
  ~TModellerProject() override;

  uint32_t ClassTag() const override;
  std::string ClassName() const override;

  // An empty Name reads the stored file name: -1 without one, and a raise
  // when it cannot be opened. A named file that cannot be opened (missing,
  // not a regular file) gives -1. Else the file name becomes the name read
  // and LoadData runs: 0, or its raise.
  int LoadFromFile(const std::string& Name);
  // An empty Name writes under the stored file name (-1 without one). The
  // whole record is built first, then it replaces the file: a failure
  // raises (Store) or gives -1 (the file), the old file kept either way.
  int SaveToFile(const std::string& Name);
  int SaveToFile() { return SaveToFile(mFileName); }
  // Raises EModellerError "Error in storing Modeller Project" when a part
  // fails; else 0.
  int Store(platform::BinaryWriter& s);
  // Raises EModellerError "Error in loading Modeller Project" when a part
  // fails; the parts read before stay. Else 0.
  int LoadData(platform::BinaryReader& s);
  // Empties the CAM and CAD models, the layer and tool lists and both
  // assignment tables.
  void Clear();
  // Reloads the part a snapshot entry names from the stream, as undo and
  // redo do; raises when the part is missing or fails to read.
  void RestoreUndoEntry(const TUndoPath& path, platform::BinaryReader& s);

  // The CAD model 0, the CAM model 1, the layer list 2, the tool list 3;
  // anything else raises EModellerError "Unknown instance type in modeller
  // project".
  int32_t GetIndex(const view::TModellerComponent* Instance) const override;
  // 0 when Destination is a project group, else -1.
  int CanMove(const view::TModellerComponent* Destination) const;
  void SetupAsNewProject();
  // The header's name and authors stay empty.
  void SetName(std::string_view) {}
  void SetAuthors(std::string_view) {}
  std::string GetAuthors() const;
  const TProjectFileHeader& Header() const { return mPH; }

  const std::string& FileName() const { return mFileName; }
  void SetFileName(std::string_view AFileName) { mFileName = AFileName; }
  bool Changed() const { return mChanged; }
  void SetChanged(bool value) { mChanged = value; }

  view::TViewList* ViewList() const { return mViewList.get(); }
  TCADModel* CadModel() const { return mCadModel.get(); }
  CamModelInterface* CamModel() const { return mCamModel.get(); }
  view::TLayerList* LayerList() const { return mLayerList.get(); }
  TToolList* ToolList() const { return mToolList.get(); }
  TLayerAssignmentList* LayerAssignmentList() const { return mLayerAssignmentList.get(); }
  TToolAssignmentList* ToolAssignmentList() const { return mToolAssignmentList.get(); }
  view::TView3DCore* View3D() const { return mView3D; }
  view::TLayer* LayerG00() const { return mLayerG00; }
  view::TLayer* LayerG01A() const { return mLayerG01A; }
  view::TLayer* LayerG01S() const { return mLayerG01S; }

private:
  struct Bare {};
  TModellerProject(view::TModellerComponent* AOwner, view::TView3DCore* AVIew3D,
                   view::UndoHistory* AUndo, const TCamModelFactory& camFactory, Bare);

  void makeDefaultLayers(bool writeFirst);
  void makeDefaultTools();
  void makeCadModel();
  void makeAssignmentTables();
  void makeCamModel();
  void findToolpathLayers();
  void relink();
  void adopt(view::TModellerComponent& part);

  std::unique_ptr<view::TViewList> mViewList;
  bool mChanged = false;
  std::unique_ptr<TCADModel> mCadModel;
  std::unique_ptr<CamModelInterface> mCamModel;
  std::unique_ptr<view::TLayerList> mLayerList;
  std::unique_ptr<TToolList> mToolList;
  std::unique_ptr<TLayerAssignmentList> mLayerAssignmentList;
  std::unique_ptr<TToolAssignmentList> mToolAssignmentList;
  view::TView3DCore* mView3D = nullptr;
  std::string mFileName = kUndefinedProjectFileName;
  TProjectFileHeader mPH;
  view::TLayer* mLayerG00 = nullptr;
  view::TLayer* mLayerG01A = nullptr;
  view::TLayer* mLayerG01S = nullptr;
  TCamModelFactory mCamFactory;
};

}  // namespace nelvo::modeller

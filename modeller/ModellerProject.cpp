/*
 * Builds, loads, copies, saves and restores one modeller document, and keeps the raw pointers
 * between its parts valid. The project owns the parts, while tools, geometry, CAM model and
 * assignment tables refer to layers and tools owned by the two lists. Layers are therefore made
 * first, then what draws on them, and the CAM model after the layers, tools and CAD model it is
 * given. Records are read in that same order, and relink then binds the holders again, since
 * reading a list can replace the objects they point at. Result codes and exceptions from the parts
 * both end up as EModellerError when a whole project is stored or loaded.
 */
#include "modeller/ModellerProject.h"

#include <algorithm>
#include <exception>

#include "core/AppDataDir.h"
#include "modeller/CadModel.h"
#include "modeller/LayerAssignmentList.h"
#include "modeller/RegularFile.h"
#include "modeller/ToolAssignmentList.h"
#include "modeller/ToolList.h"
#include "modeller/Undo.h"
#include "platform/BinaryStream.h"
#include "view/Layer.h"
#include "view/LayerList.h"
#include "view/View3DCore.h"
#include "view/ViewHistory.h"

namespace nelvo::modeller {

namespace {

// A part that answers other than 0 has failed.
void check(int result) {
  // Turning the result code into an exception lets Store and LoadData handle both ways a part can
  // fail in one catch block.
  if (result != 0)
    throw EModellerError("part failed");
}

}  // namespace

std::string StdLayerlistPath() {
  // Folder and name are joined as they are, with no separator added, so AppDataDir has to end in
  // one.
  return core::AppDataDir() + StdLayerlistFileName;
}

// ---------------------------------------------------------------- creation

TModellerProject::TModellerProject(view::TModellerComponent* AOwner, view::TView3DCore* AVIew3D,
                                   view::UndoHistory* AUndo, const TCamModelFactory& camFactory,
                                   Bare)
    : TModellerComponent(AUndo), mView3D(AVIew3D), mCamFactory(camFactory) {
  // An empty factory is refused here, in the constructor the others delegate to, before a part is
  // made or a default file written.
  if (!mCamFactory)
    throw EModellerError("CAM model not available");
  SetParent(AOwner);
}

TModellerProject::TModellerProject(view::TModellerComponent* AOwner, view::TView3DCore* AVIew3D,
                                   view::UndoHistory* AUndo, const TCamModelFactory& camFactory)
    : TModellerProject(AOwner, AVIew3D, AUndo, camFactory, Bare{}) {
  // The order matters: tools and CAD model take the layer list, the tables take layers and tools,
  // and makeCamModel passes on the toolpath layers that findToolpathLayers has looked up.
  makeDefaultLayers(true);
  makeDefaultTools();
  makeCadModel();
  findToolpathLayers();
  makeAssignmentTables();
  makeCamModel();
  SetupAsNewProject();
  mViewList = std::make_unique<view::TViewList>();
  if (mView3D)
    mView3D->ViewListAdd();
}

TModellerProject::TModellerProject(view::TModellerComponent* AOwner,
                                   const TCamModelFactory& camFactory)
    : TModellerProject(AOwner, nullptr, nullptr, camFactory, Bare{}) {
  makeDefaultLayers(false);
  findToolpathLayers();
  makeDefaultTools();
  makeCadModel();
  makeAssignmentTables();
  mToolAssignmentList->SetLayerList(mLayerList.get());
  mToolAssignmentList->SetToolList(mToolList.get());
  makeCamModel();
  SetupAsNewProject();
  mViewList = std::make_unique<view::TViewList>();
}

std::unique_ptr<TModellerProject> TModellerProject::Load(view::TModellerComponent* AOwner,
                                                         view::TView3DCore* AVIew3D,
                                                         platform::BinaryReader& s,
                                                         view::UndoHistory* AUndo,
                                                         const TCamModelFactory& camFactory) {
  // Created with new because the constructor is private and std::make_unique could not call it.
  // From here the pointer owns the project, so an exception from LoadData frees the half-read
  // document.
  std::unique_ptr<TModellerProject> p(
      new TModellerProject(AOwner, AVIew3D, AUndo, camFactory, Bare{}));
  p->mLayerList = std::make_unique<view::TLayerList>(AUndo);
  p->mToolList = std::make_unique<TToolList>(p->mLayerList.get(), AUndo);
  p->adopt(*p->mLayerList);
  p->adopt(*p->mToolList);
  // Both models are made empty because LoadData fills existing parts and does not create them. The
  // toolpath layers are still null at this point; relink hands them to the CAM model once the
  // layers are read.
  p->makeCadModel();
  p->makeCamModel();
  p->LoadData(s);
  // The tables are not in the file; their default rows bind by name, so
  // they are made once the layers and tools they name are there.
  p->makeAssignmentTables();
  p->mViewList = std::make_unique<view::TViewList>();
  if (AVIew3D)
    AVIew3D->ViewListAdd();
  return p;
}

std::unique_ptr<TModellerProject> TModellerProject::Copy(view::TModellerComponent* AOwner,
                                                         const TModellerProject& Instance,
                                                         view::UndoHistory* AUndo,
                                                         const TCamModelFactory& camFactory) {
  std::unique_ptr<TModellerProject> p(
      new TModellerProject(AOwner, Instance.mView3D, AUndo, camFactory, Bare{}));
  p->mPH = Instance.mPH;
  p->mChanged = Instance.mChanged;
  p->mFileName = Instance.mFileName;
  // Layers are copied before the tools, and both before the tables, because each later copy is
  // bound to the lists of the new project and not to those of Instance.
  p->mLayerList = view::TLayerList::Copy(*Instance.mLayerList, AUndo);
  p->mToolList = TToolList::Copy(Instance.mToolList.get(), p->mLayerList.get(), AUndo);
  p->adopt(*p->mLayerList);
  p->adopt(*p->mToolList);
  p->mCadModel = TCADModel::Copy(Instance.mCadModel.get());
  p->mCadModel->SetParent(p.get());
  p->mCadModel->SetUndo(AUndo);
  // Takes the old and the new list, so that the copied geometry is moved from Instance's layers to
  // those of this project.
  p->mCadModel->RebindLayers(*Instance.mLayerList, *p->mLayerList);
  p->mLayerAssignmentList = TLayerAssignmentList::Copy(
      *Instance.mLayerAssignmentList, Instance.mLayerList.get(), p->mLayerList.get(), AUndo);
  p->mToolAssignmentList = TToolAssignmentList::Copy(
      *Instance.mToolAssignmentList, p->mLayerList.get(), p->mToolList.get(), AUndo);
  p->adopt(*p->mLayerAssignmentList);
  p->adopt(*p->mToolAssignmentList);
  // Looked up in the copied list, not taken over from Instance, whose pointers lead to its own
  // layers. It comes before makeCamModel, which passes them on.
  p->findToolpathLayers();
  p->makeCamModel();
  p->mViewList = std::make_unique<view::TViewList>();
  return p;
}

TModellerProject::~TModellerProject() {
  // The view may be showing the view list of another project, which must stay. Done before
  // mViewList is freed, as the comparison and the view both use its address.
  if (mView3D && mView3D->ViewList() == mViewList.get())
    mView3D->SetViewList(nullptr);
  // The CAM model goes first because it points at the CAD model and the tools. If the CAD model
  // reports forgotten geometry while it is being destroyed, the handler finds a null mCamModel and
  // does nothing.
  mCamModel.reset();
  mCadModel.reset();
  mLayerList.reset();
  mToolList.reset();
  mToolAssignmentList.reset();
  mLayerAssignmentList.reset();
  mViewList.reset();
}

void TModellerProject::adopt(view::TModellerComponent& part) {
  part.SetParent(this);
}

// Every new project rewrites the default file, then takes what it reads
// back; a file that does not read gives the built-in table.
void TModellerProject::makeDefaultLayers(bool writeFirst) {
  mLayerList = std::make_unique<view::TLayerList>(Undo());
  adopt(*mLayerList);
  const std::string file = StdLayerlistPath();
  // Without writeFirst the file on disk is left alone and whatever layers it holds are used. With
  // it, the built-in table replaces the file before the read.
  if (writeFirst) {
    mLayerList->SetDefaultLayers(true);
    mLayerList->SaveToFile(file);
  }
  if (mLayerList->LoadFromFile(file) != 0)
    mLayerList->SetDefaultLayers(true);
}

void TModellerProject::makeDefaultTools() {
  mToolList = std::make_unique<TToolList>(mLayerList.get(), Undo());
  adopt(*mToolList);
  mToolList->CreateDefaultTools();
  const std::string file = StdToollistPath();
  mToolList->SaveToFile(file);
  if (mToolList->LoadFromFile(file) != 0) {
    // Removes what a failed read may have left, so that the default tools are not added on top of
    // it.
    mToolList->Clear();
    mToolList->CreateDefaultTools();
  }
}

void TModellerProject::makeCadModel() {
  mCadModel = std::make_unique<TCADModel>(this, mLayerList.get(), Undo());
  mCadModel->SetView3D(mView3D);
  // Nothing of the CAM side may point at geometry the CAD model frees.
  mCadModel->OnForgetGeometry = [this](const view::TView3DList& list) {
    // The test is needed because the CAD model is made before the CAM model and destroyed after
    // it. Capturing this is sound because the project owns the CAD model and so outlives the
    // callback.
    if (mCamModel)
      mCamModel->ForgetGeometry(list);
  };
}

void TModellerProject::makeAssignmentTables() {
  mLayerAssignmentList = std::make_unique<TLayerAssignmentList>(mLayerList.get(), Undo());
  mToolAssignmentList =
      std::make_unique<TToolAssignmentList>(mLayerList.get(), mToolList.get(), Undo());
  adopt(*mLayerAssignmentList);
  adopt(*mToolAssignmentList);
}

void TModellerProject::makeCamModel() {
  mCamModel = mCamFactory(*this, Undo());
  mCamModel->SetParent(this);
  mCamModel->SetView3D(mView3D);
  mCamModel->SetCADModel(mCadModel.get());
  mCamModel->SetToolList(mToolList.get());
  // The three layers are passed as they stand, null if findToolpathLayers has not run yet. In that
  // case its next call delivers them.
  mCamModel->SetLayerG00(mLayerG00);
  mCamModel->SetLayerG01A(mLayerG01A);
  mCamModel->SetLayerG01S(mLayerG01S);
}

void TModellerProject::findToolpathLayers() {
  // The pointers belong to the present content of the layer list, so this has to run again
  // whenever the list is read or cleared. The names must match those in the layer table.
  mLayerG00 = mLayerList->Get("fast positioning");
  mLayerG01A = mLayerList->Get("arbitration");
  mLayerG01S = mLayerList->Get("scrubbing");
  if (mCamModel) {
    mCamModel->SetLayerG00(mLayerG00);
    mCamModel->SetLayerG01A(mLayerG01A);
    mCamModel->SetLayerG01S(mLayerG01S);
  }
}

// After layers or tools were read anew, whatever held the old ones is bound
// again: tools and geometry by position, the tables by name.
void TModellerProject::relink() {
  mToolList->SetLayerList(mLayerList.get());
  mCadModel->SetLayerList(mLayerList.get());
  findToolpathLayers();
  // The tables are still missing when Load calls LoadData, which ends up here; they are then made
  // afterwards and bind themselves.
  if (mLayerAssignmentList) {
    mLayerAssignmentList->SetLayerList(mLayerList.get());
    mLayerAssignmentList->AttachByName(mLayerList.get());
  }
  if (mToolAssignmentList)
    mToolAssignmentList->Attach(mLayerList.get(), mToolList.get());
}

uint32_t TModellerProject::ClassTag() const {
  return static_cast<uint32_t>(view::TModellerClassType::ctTModellerProject);
}

std::string TModellerProject::ClassName() const {
  return "TModellerProject";
}

// ---------------------------------------------------------------- streams

int TModellerProject::Store(platform::BinaryWriter& s) {
  try {
    TModellerComponent::Store(s);
    // The order of these four calls is the file format, and LoadData has to read in the same
    // order.
    check(mLayerList->Store(s));
    check(mToolList->Store(s));
    check(mCadModel->Store(s));
    check(mCamModel->Store(s));
  } catch (const std::exception&) {
    throw EModellerError(kStoreProjectError);
  }
  return 0;
}

int TModellerProject::LoadData(platform::BinaryReader& s) {
  try {
    TModellerComponent::LoadData(s);
    check(mLayerList->LoadData(s));
    check(mToolList->LoadData(s));
    // The tools are tied to the new layers before the CAD and CAM records are read, and the CAM
    // model gets the tool list before its own record, so later parts meet only lists that are
    // already filled.
    mToolList->SetLayerList(mLayerList.get());
    check(mCadModel->LoadData(s));
    mCamModel->SetToolList(mToolList.get());
    check(mCamModel->LoadData(s));
    // View, CAD model and tools are handed over again after the read, and relink follows, so that
    // Process, the last step, computes toolpaths with the links in place.
    mCamModel->SetView3D(mView3D);
    mCamModel->SetCADModel(mCadModel.get());
    mCamModel->SetToolList(mToolList.get());
    relink();
    mCamModel->Process();
  } catch (const std::exception&) {
    // A failure can come after some parts were replaced. If the layers were read and the tools
    // then failed, the remaining holders would still point at the former layers, so they are bound
    // again before the error is raised.
    relink();
    throw EModellerError(kLoadProjectError);
  }
  return 0;
}

int TModellerProject::LoadFromFile(const std::string& Name) {
  const std::string name = Name.empty() ? mFileName : Name;
  if (name.empty())
    return -1;
  std::vector<uint8_t> bytes;
  if (!ReadRegularFile(name, bytes)) {
    if (Name.empty())
      throw platform::EStreamError("Cannot open file \"" + name + "\"");
    return -1;
  }
  // The name is taken over before the record is read. If LoadData raises, the project already has
  // the new name, while mChanged keeps its value because it is reset further down.
  mFileName = name;
  platform::BinaryReader r(std::move(bytes));
  LoadData(r);
  mChanged = false;
  return 0;
}

int TModellerProject::SaveToFile(const std::string& Name) {
  // A different Name is used for this one write and does not become the stored file name;
  // SetFileName does that.
  const std::string name = Name.empty() ? mFileName : Name;
  if (name.empty())
    return -1;
  platform::BinaryWriter w;
  // Kept outside the try block so that a part that cannot be stored raises to the caller, while a
  // file that cannot be written gives -1.
  Store(w);
  try {
    w.SaveToFile(name);
  } catch (const std::exception&) {
    return -1;
  }
  mChanged = false;
  return 0;
}

void TModellerProject::Clear() {
  // Users are emptied before what they use: toolpaths before geometry, geometry before layers and
  // tools. The relink at the end looks up the toolpath layers again in the emptied list.
  if (mCamModel)
    mCamModel->Clear();
  if (mCadModel)
    mCadModel->Clear();
  if (mLayerList)
    mLayerList->Clear();
  if (mToolList)
    mToolList->Clear();
  if (mLayerAssignmentList)
    mLayerAssignmentList->Clear();
  if (mToolAssignmentList)
    mToolAssignmentList->Clear();
  relink();
}

void TModellerProject::RestoreUndoEntry(const TUndoPath& path, platform::BinaryReader& s) {
  // Replacing the layer or tool list invalidates pointers held elsewhere, so these two cases
  // relink; LoadData does so itself for a whole project. A layer assignment table binds its own
  // rows as it loads. The index in path matters for geometry lists and CAM programs, of which
  // there can be several.
  switch (path.Kind) {
    case TUndoTargetKind::ToolList:
      check(mToolList->LoadData(s));
      relink();
      return;
    case TUndoTargetKind::LayerList:
      check(mLayerList->LoadData(s));
      relink();
      return;
    case TUndoTargetKind::Project:
      LoadData(s);
      return;
    case TUndoTargetKind::LayerAssignmentList:
      check(mLayerAssignmentList->LoadData(s));
      return;
    case TUndoTargetKind::ToolAssignmentList:
      check(mToolAssignmentList->LoadData(s));
      return;
    case TUndoTargetKind::View3DList:
      mCadModel->ReloadGeoList(path.Index, s);
      return;
    case TUndoTargetKind::CamProgram:
      check(mCamModel->LoadProgram(path.Index, s));
      return;
  }
}

// ---------------------------------------------------------------- parts

int32_t TModellerProject::GetIndex(const view::TModellerComponent* Instance) const {
  // The null test guards against a part that has not been made: a null Instance would equal the
  // null mCadModel and be answered with 0 instead of the exception.
  if (Instance && Instance == mCadModel.get())
    return 0;
  if (Instance && Instance == mCamModel.get())
    return 1;
  if (Instance && Instance == mLayerList.get())
    return 2;
  if (Instance && Instance == mToolList.get())
    return 3;
  throw EModellerError("Unknown instance type in modeller project");
}

int TModellerProject::CanMove(const view::TModellerComponent* Destination) const {
  const bool group =
      Destination && Destination->ClassTag() ==
                         static_cast<uint32_t>(view::TModellerClassType::ctTModellerProjectManager);
  return group ? 0 : -1;
}

void TModellerProject::SetupAsNewProject() {
  // The identifier fills all five units, the fifth being the version number: N, M, P, F, 1. It has
  // no terminating zero, so it must not be read as a zero-terminated string.
  mPH.FileID = {u'N', u'M', u'P', u'F', static_cast<char16_t>(ModellerProjectFileVersion)};
  mPH.FileVersion = ModellerProjectFileVersion;
}

std::string HeaderText(const std::array<char16_t, 64>& field) {
  // If the field has no zero, end is the end of the array and all 64 units are converted. A field
  // starting with A, b, 0 gives "Ab", whatever follows the zero.
  const auto end = std::find(field.begin(), field.end(), u'\0');
  return FromUtf16(std::u16string(field.begin(), end));
}

std::string TModellerProject::GetAuthors() const {
  return HeaderText(mPH.Authors);
}

}  // namespace nelvo::modeller

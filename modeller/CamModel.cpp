/*
 * Owns a project's CAM programs and builds the operations inside them, a tree of program, group
 * and member. The model keeps the current view, CAD model, tool list, undo history and toolpath
 * layers, and hands them to what it creates. Tool list and layer changes are also passed on to
 * existing programs, whereas view, CAD model and undo history are only stored, so those must be
 * set before programs are loaded or added. Selecting an element in the view leads back through the
 * tree to the operation that drew it.
 */
#include "modeller/CamModel.h"

#include "modeller/CamProgram.h"
#include "modeller/Contour.h"
#include "modeller/ContourGroup.h"
#include "modeller/Drill.h"
#include "modeller/DrillGroup.h"
#include "modeller/RecordRows.h"
#include "platform/AnsiCodePage.h"
#include "platform/BinaryStream.h"
#include "view/View3DList.h"

namespace nelvo::modeller {

TCAMModel::TCAMModel(view::TModellerComponent* AOwner, view::UndoHistory* undo)
    : CamModelInterface(undo), mUndo(undo) {
  SetParent(AOwner);
}

// Defined here because freeing the program list needs the complete TCamProgram, which the header
// only declares.
TCAMModel::~TCAMModel() = default;

std::unique_ptr<TCAMModel> TCAMModel::Load(platform::BinaryReader& /*s*/) {
  return std::make_unique<TCAMModel>(nullptr, nullptr);
}

TCamModelFactory TCAMModel::Factory() {
  return [](view::TModellerComponent& project, view::UndoHistory* undo) {
    return std::make_unique<TCAMModel>(&project, undo);
  };
}

uint32_t TCAMModel::ClassTag() const {
  return 102;
}

// Must stay in step with LoadData, which expects the header, an i32 count and then the programs.
int TCAMModel::Store(platform::BinaryWriter& s) {
  TModellerComponent::Store(s);
  WriteRows(s, mProgramList);
  return 0;
}

std::unique_ptr<TCamProgram> TCAMModel::newProgram() const {
  return std::make_unique<TCamProgram>(mView3D, mCADModel, mToolList);
}

// The old programs are freed before anything is read, so a failed load does not bring them back.
// Programs read completely before the damage stay in the list; the one being read is dropped.
int TCAMModel::LoadData(platform::BinaryReader& s) {
  mProgramList.clear();
  TModellerComponent::LoadData(s);
  const size_t count = s.CheckCount(s.ReadInt32(), kMinOperationRecord);
  for (size_t i = 0; i < count; ++i) {
    std::unique_ptr<TCamProgram> program = newProgram();
    // Fields, not setters: the items read next take the layers from it.
    program->TProcessingBase::SetLayerG00(mLayerG00);
    program->TProcessingBase::SetLayerG01A(mLayerG01A);
    program->TProcessingBase::SetLayerG01S(mLayerG01S);
    // Parent, undo and layers are in place before the program reads its record, since its items
    // are created during that read.
    program->SetParent(this);
    program->SetUndo(mUndo);
    program->LoadData(s);
    mProgramList.push_back(std::move(program));
  }
  return 0;
}

// Reloads in place, so the program keeps its address and position. An index outside the list
// returns -1 and reads nothing from the stream.
int TCAMModel::LoadProgram(int32_t index, platform::BinaryReader& s) {
  TCamProgram* program = Get(index);
  if (!program)
    return -1;
  program->LoadData(s);
  return 0;
}

void TCAMModel::Process() {
  for (auto& p : mProgramList)
    p->Process();
}

// The whole word is kept, but only bit 1 reaches the programs: from 0, setting 2 gives 2 and they
// are inactive, then setting 1 gives 3 and they are active.
void TCAMModel::SetState(uint16_t NewState, bool enable) {
  mState = enable ? static_cast<uint16_t>(mState | NewState)
                  : static_cast<uint16_t>(mState & ~NewState);
  for (auto& p : mProgramList)
    p->SetActive((mState & 1) != 0);
}

void TCAMModel::SetToolList(TToolList* ToolList) {
  mToolList = ToolList;
  for (auto& p : mProgramList)
    p->SetToolList(ToolList);
}

void TCAMModel::SetLayerG00(view::TLayer* Layer) {
  mLayerG00 = Layer;
  for (auto& p : mProgramList)
    p->SetLayerG00(Layer);
}

void TCAMModel::SetLayerG01A(view::TLayer* Layer) {
  mLayerG01A = Layer;
  for (auto& p : mProgramList)
    p->SetLayerG01A(Layer);
}

void TCAMModel::SetLayerG01S(view::TLayer* Layer) {
  mLayerG01S = Layer;
  for (auto& p : mProgramList)
    p->SetLayerG01S(Layer);
}

// Covers the groups and their members, two levels down; the programs' own flag is left alone.
void TCAMModel::SetExpandedAll(bool aExpandedAll) {
  for (auto& p : mProgramList)
    for (auto& item : p->ItemList()) {
      item->SetExpanded(aExpandedAll);
      for (auto& member : item->ItemList())
        member->SetExpanded(aExpandedAll);
    }
}

void TCAMModel::ForgetGeometry(const view::TView3DList& list) {
  for (auto& p : mProgramList)
    p->ForgetGeometry(list);
  // The held copy is not in the program list, so it has to be told separately. The model does not
  // own it: its holder must call HoldCopy with null before freeing it.
  if (mHeldCopy)
    mHeldCopy->ForgetGeometry(list);
}

// Called before Append, so an operation is fully set up by the time it joins the tree.
void TCAMModel::prepare(TProcessingBase& op, TProcessingBase* parent,
                        std::string_view name) const {
  op.SetUndo(mUndo);
  op.SetParent(parent);
  op.SetName(name);
  op.SetLayerG00(mLayerG00);
  op.SetLayerG01A(mLayerG01A);
  op.SetLayerG01S(mLayerG01S);
}

TCamProgram* TCAMModel::AddCamProgram(std::string_view aName) {
  std::unique_ptr<TCamProgram> program = newProgram();
  program->SetUndo(mUndo);
  program->SetParent(this);
  // The trip through the ANSI code page leaves only what that code page can express, so the name
  // held may differ from aName.
  program->SetName(platform::AnsiToUtf8(platform::Utf8ToAnsi(aName)));
  program->TProcessingBase::SetLayerG00(mLayerG00);
  program->TProcessingBase::SetLayerG01A(mLayerG01A);
  program->TProcessingBase::SetLayerG01S(mLayerG01S);
  mProgramList.push_back(std::move(program));
  return mProgramList.back().get();
}

// Takes the program as it is: parent, undo and layers must already be set. It must not be null,
// because the loops over the list use each entry unchecked.
TCamProgram* TCAMModel::AddCamProgram(std::unique_ptr<TCamProgram> aCAMProgram) {
  mProgramList.push_back(std::move(aCAMProgram));
  return mProgramList.back().get();
}

TContourGroup* TCAMModel::AddContourGroup(TCamProgram* aCamProgram, std::string_view aName) {
  auto group = std::make_unique<TContourGroup>(mView3D, mCADModel, mToolList);
  SetUndoAll(*group, mUndo);
  prepare(*group, aCamProgram, aName);
  // Ownership passes to the program. Append returns the base type, and the cast restores the type
  // created just above; the caller gets a pointer it must not free.
  return static_cast<TContourGroup*>(aCamProgram->Append(std::move(group)));
}

TDrillGroup* TCAMModel::AddDrillGroup(TCamProgram* aCamProgram, std::string_view aName) {
  auto group = std::make_unique<TDrillGroup>(mView3D, mCADModel, mToolList);
  SetUndoAll(*group, mUndo);
  prepare(*group, aCamProgram, aName);
  return static_cast<TDrillGroup*>(aCamProgram->Append(std::move(group)));
}

TContour* TCAMModel::AddContour(TProcessingBase* aProcess, std::string_view aName) {
  auto contour = std::make_unique<TContour>(mView3D, mCADModel, mToolList);
  prepare(*contour, aProcess, aName);
  return static_cast<TContour*>(aProcess->Append(std::move(contour)));
}

TDrill* TCAMModel::AddDrill(TProcessingBase* aProcess, std::string_view aName) {
  auto drill = std::make_unique<TDrill>(mView3D, mCADModel, mToolList);
  prepare(*drill, aProcess, aName);
  return static_cast<TDrill*>(aProcess->Append(std::move(drill)));
}

// A program that belongs to another model passes the kind test but is not found by address, which
// gives -1.
int32_t TCAMModel::GetIndex(const view::TModellerComponent* Instance) const {
  if (!IsKind(Instance, TProcessKind::CamProgram))
    throw TCAMModelError("Wrong Instance Type");
  for (size_t i = 0; i < mProgramList.size(); ++i)
    if (mProgramList[i].get() == Instance)
      return static_cast<int32_t>(i);
  return -1;
}

TCamProgram* TCAMModel::Get(int Index) const {
  if (Index < 0 || Index >= static_cast<int>(mProgramList.size()))
    return nullptr;
  return mProgramList[static_cast<size_t>(Index)].get();
}

// The caller always ends up owning what comes back: the replaced program, or its own Value if the
// index is out of range. The new program is not given a parent, undo or layers here.
std::unique_ptr<TCamProgram> TCAMModel::SetItem(int index, std::unique_ptr<TCamProgram> Value) {
  if (index < 0 || index >= static_cast<int>(mProgramList.size()))
    return Value;
  std::swap(mProgramList[static_cast<size_t>(index)], Value);
  return Value;
}

// Frees the program, so pointers to it end here and later programs move down one position. A
// pointer the model does not hold changes nothing.
void TCAMModel::Delete(const TCamProgram* aCAMProgram) {
  std::erase_if(mProgramList, [&](const auto& p) { return p.get() == aCAMProgram; });
}

void TCAMModel::OnChangeSelection(const view::TGraphBase* selobj) {
  if (!mSelection || mProgramList.empty())
    return;
  for (auto& p : mProgramList)
    for (auto& group : p->ItemList())
      for (auto& member : group->ItemList()) {
        // An operation counts as hit through its shape or its toolpath; either list may be absent,
        // hence the null tests.
        const bool hit = (member->ShapeList() && member->ShapeList()->IsInclude(selobj)) ||
                         (member->PathList() && member->PathList()->IsInclude(selobj));
        if (!hit)
          continue;
        // Must come before Select, as it deselects every member, this one included. If several
        // members contain the element, each hit clears the one before and the last stays selected.
        DeSelect();
        member->Select();
        group->SetSelected(true);
        group->SetExpanded(true);
        member->SetExpanded(true);
        member->SetSelected(true);
        // Runs inside the loops over programs, groups and members, so a handler must not add or
        // remove any of them.
        if (OnChange)
          OnChange(this);
      }
}

// No record is kept of what is selected, so every group and member is visited.
void TCAMModel::DeSelect() {
  for (auto& p : mProgramList)
    for (auto& group : p->ItemList()) {
      group->Deselect();
      for (auto& member : group->ItemList())
        member->Deselect();
    }
}

}  // namespace nelvo::modeller

/*
 * Gives machining operations their common state: cutting values, a tool, references to CAD
 * elements, nested operations and the path, shape and home lists shown in a view. The operation
 * owns its display lists and nested items, but only points to the view, the CAD model, the tool
 * list and the geometry. Records hold indexes in place of pointers, so the CAD model and tool list
 * have to be set before a record is read. Lists are registered with the view by address and are
 * taken out again by the destructor. Most code accepts missing lists, because an operation can
 * exist without a view.
 */
#include "modeller/ProcessingBase.h"

#include <algorithm>
#include <cmath>

#include "modeller/CadModel.h"
#include "modeller/Contour.h"
#include "modeller/RecordRows.h"
#include "modeller/Tool.h"
#include "modeller/ToolList.h"
#include "platform/AnsiCodePage.h"
#include "platform/BinaryStream.h"
#include "platform/Exceptions.h"
#include "view/Colors.h"
#include "view/GraphBase.h"
#include "view/Layer.h"
#include "view/LayerList.h"
#include "view/UndoHistory.h"
#include "view/View3DCore.h"
#include "view/View3DList.h"

namespace nelvo::modeller {

void ThrowInvalidCast() {
  throw platform::Exception("Invalid class typecast");
}

// Without a view no display lists are made. The start and end vectors are created all the same, so
// they exist from construction on.
TProcessingBase::TProcessingBase() {
  SetPStart();
  SetPEnd();
  SetActive(true);
  SetShowToolpath(true);
}

TProcessingBase::TProcessingBase(view::TView3DCore* View3D, TCADModel* CADModel,
                                 TToolList* ToolList)
    : mView3D(View3D), mCADModel(CADModel), mToolList(ToolList) {
  if (mToolList) {
    // The first tool of the list is the default; index and pointer are set together so that they
    // agree.
    mToolIndex = 0;
    mTool = mToolList->Get(0);
  }
  SetPStart();
  SetPEnd();
  if (mView3D) {
    // Remembers the view the lists are registered with, apart from mView3D, so the destructor
    // addresses the right one even if mView3D has been changed since.
    mListView = mView3D;
    mPathList = std::make_unique<view::TView3DList>();
    mPathList->SetName("ProcessingBase PathList");
    registerList(*mPathList);
    mShapeList = std::make_unique<view::TView3DList>();
    mShapeList->SetName("ProcessingBase ShapeList");
    registerList(*mShapeList);
    // Only the home list gets a projection and layers at this point. The path list takes its
    // projection in finishPath and its layers when a record is read.
    mHomeList = std::make_unique<view::TView3DList>(&mView3D->Projection3D(),
                                                    mCADModel ? mCADModel->LayerList() : nullptr);
    mHomeList->SetVisible(true);
    mHomeList->SetName("ProcessingBase HomeList");
    registerList(*mHomeList);
  }
  // Not virtual here: a subclass's constructor repeats what it overrides.
  TProcessingBase::SetActive(true);
  SetEnableSelect(true);
  TProcessingBase::SetShowToolpath(true);
}

TProcessingBase::~TProcessingBase() {
  // The view was given the addresses of these lists, so they are withdrawn before the members are
  // destroyed. The view must therefore still exist at this point.
  if (mListView) {
    for (const auto* list : {mShapeList.get(), mPathList.get(), mHomeList.get()})
      if (list)
        mListView->DeleteList(list);
  }
}

// Needs mListView to be set, as it is used without a test.
void TProcessingBase::registerList(view::TView3DList& list) {
  list.SetActive(true);
  mListView->AddList(&list);
}

// Supplies the shape list for an operation that was built without a view and got one later. An
// existing list is kept, and then the name is not used.
void TProcessingBase::ensureShapeList(std::string_view name) {
  if (mShapeList || !mView3D)
    return;
  mShapeList = std::make_unique<view::TView3DList>();
  mShapeList->SetName(name);
  if (!mListView)
    mListView = mView3D;
  // The new list is registered only if the view holding the operation's lists is also the current
  // one.
  if (mListView == mView3D)
    registerList(*mShapeList);
}

uint32_t TProcessingBase::ClassTag() const {
  return 103;
}

std::string TProcessingBase::ClassName() const {
  return "TProcessingBase";
}

std::unique_ptr<TProcessingBase> TProcessingBase::Duplicate() const {
  return Copy(*this);
}

std::unique_ptr<TProcessingBase> TProcessingBase::Copy(const TProcessingBase& instance) {
  return copyAs(instance);
}

// Takes over settings and references, not results: nested items, start and end points and the
// contents of the display lists are not copied. A name "Rough" becomes "Copy of Rough".
void TProcessingBase::copyFrom(const TProcessingBase& instance) {
  SetUndo(instance.Undo());
  mName = "Copy of " + instance.mName;
  SetParent(instance.Parent());
  mInfoText = instance.mInfoText;
  mInherit = instance.mInherit;
  mEps = instance.mEps;
  mFeed = instance.mFeed;
  mZFeed = instance.mZFeed;
  mSpeed = instance.mSpeed;
  mDeltaZ = instance.mDeltaZ;
  mActive = instance.mActive;
  mShowToolPath = instance.mShowToolPath;
  mGeometryLayer = instance.mGeometryLayer;
  mLayerG00 = instance.mLayerG00;
  mLayerG01A = instance.mLayerG01A;
  mLayerG01S = instance.mLayerG01S;
  mToolList = instance.mToolList;
  mToolIndex = instance.mToolIndex;
  // The tool is looked up by index in the shared tool list, so the copy uses the same tool object
  // as the source when both agree on the index.
  mTool = mToolList ? mToolList->Get(mToolIndex) : nullptr;
  SetCADModel(instance.mCADModel);
  SetView3D(instance.mView3D);
  // Only the references are copied; both operations then point to the same CAD elements.
  mGeometryList = instance.mGeometryList;
}

std::unique_ptr<TProcessingBase> TProcessingBase::Load(platform::BinaryReader& s,
                                                       view::TView3DCore* View3D,
                                                       TCADModel* CADModel, TToolList* ToolList) {
  return loadAs<TProcessingBase>(s, View3D, CADModel, ToolList);
}

// A true result tells the caller that the list was empty and the old geometry and shape have been
// dropped. With elements in the list nothing is touched.
bool TProcessingBase::takeEmpty(const TGeometryList& List) {
  if (!List.empty())
    return false;
  mGeometryList.clear();
  if (mShapeList)
    mShapeList->Clear();
  return true;
}

// The fields after the component header must be read in the order in which Store writes them; a
// change to one needs the same change in the other.
void TProcessingBase::readRecord(platform::BinaryReader& s) {
  TModellerComponent::LoadData(s);
  mName = platform::AnsiToUtf8(s.ReadString());
  mInherit = s.ReadBoolean();
  mEps = s.ReadDouble();
  mFeed = s.ReadDouble();
  mSpeed = s.ReadDouble();
  mDeltaZ = s.ReadDouble();
  LoadGeometryList(s);
  mToolIndex = s.ReadInt32();
  mShowToolPath = s.ReadBoolean();
  mActive = s.ReadBoolean();
  if (mToolList) {
    // The record has only the index, so the pointer is found again here. Without a tool list the
    // index is kept, and SetToolList can resolve it later.
    mTool = mToolList->Get(mToolIndex);
    if (mPathList)
      mPathList->SetLayerList(mToolList->LayerList());
  }
  // The name was read straight into the member; this call passes it on to the display lists.
  SetName(mName);
}

int TProcessingBase::LoadData(platform::BinaryReader& s) {
  readRecord(s);
  return -1;
}

void TProcessingBase::Store(platform::BinaryWriter& s) const {
  s.WriteInt32(mObjID);
  TModellerComponent::Store(s);
  s.WriteString(platform::Utf8ToAnsi(mName));
  s.WriteBoolean(mInherit);
  s.WriteDouble(mEps);
  s.WriteDouble(mFeed);
  s.WriteDouble(mSpeed);
  s.WriteDouble(mDeltaZ);
  StoreGeometryList(s);
  s.WriteInt32(mToolIndex);
  s.WriteBoolean(mShowToolPath);
  s.WriteBoolean(mActive);
}

// Writes the number of elements and then each one's index in the CAD model: elements at 4 and 7
// give 2, 4, 7. Without a CAD model each reference is written as -1.
void TProcessingBase::StoreGeometryList(platform::BinaryWriter& s) const {
  s.WriteInt32(static_cast<int32_t>(mGeometryList.size()));
  for (const view::TGraphBase* e : mGeometryList)
    s.WriteInt32(mCADModel ? mCADModel->IndexOf(e) : -1);
}

void TProcessingBase::LoadGeometryList(platform::BinaryReader& s) {
  mGeometryList.clear();
  const size_t count = s.CheckCount(s.ReadInt32(), kGeometryReferenceSize);
  for (size_t i = 0; i < count; ++i) {
    const int32_t index = s.ReadInt32();
    // Without a CAD model any reference fails, while a count of 0 still loads. When the error is
    // raised, the elements resolved so far remain in the list.
    view::TGraphBase* e = mCADModel ? mCADModel->GetByIndex(index) : nullptr;
    // An empty reference would machine nothing and store -1 next time.
    if (!e)
      throw platform::EStreamError("Geometry index " + std::to_string(index) +
                                   " not in the CAD model");
    mGeometryList.push_back(e);
  }
}

// ---------------------------------------------------------------- setters

void TProcessingBase::SetShowToolpath(bool state) {
  if (!mPathList)
    return;
  mShowToolPath = state;
  mPathList->SetVisible(state);
}

void TProcessingBase::SetCADModel(TCADModel* m) {
  mCADModel = m;
  if (mHomeList && m)
    mHomeList->SetLayerList(m->LayerList());
}

void TProcessingBase::SetToolList(TToolList* l) {
  mToolList = l;
  // The index is kept and looked up in the new list, so index 2 now means the third tool of that
  // list.
  mTool = mToolList ? mToolList->Get(mToolIndex) : nullptr;
}

// Kept apart from mActive, although both switch the visibility of the same lists; the later call
// decides what is shown.
void TProcessingBase::SetVisible(bool b) {
  mVisible = b;
  for (auto* list : {mShapeList.get(), mPathList.get(), mHomeList.get()})
    if (list)
      list->SetVisible(b);
}

void TProcessingBase::SetEnableSelect(bool b) {
  mEnableSelect = b;
  for (auto* list : {mShapeList.get(), mPathList.get(), mHomeList.get()})
    if (list)
      list->SetEnableSelect(b);
}

void TProcessingBase::SetTransparent(bool b) {
  mTransparent = b;
  for (auto* list : {mShapeList.get(), mPathList.get(), mHomeList.get()})
    if (list)
      list->SetTransparent(b);
}

// The display lists carry the operation's name with a prefix, so "Pocket" gives "Shape Pocket",
// "Path Pocket" and "Home Pocket".
void TProcessingBase::SetName(std::string_view aName) {
  mName = aName;
  if (mShapeList)
    mShapeList->SetName("Shape " + mName);
  if (mPathList)
    mPathList->SetName("Path " + mName);
  if (mHomeList)
    mHomeList->SetName("Home " + mName);
}

TProcessingBase* TProcessingBase::parentOperation() const {
  // The cast gives null both for a missing parent and for one of another type, so either raises
  // the error. SetInherit tests for a missing parent beforehand.
  auto* parent = dynamic_cast<TProcessingBase*>(Parent());
  if (!parent)
    ThrowInvalidCast();
  return parent;
}

void TProcessingBase::SetInherit(bool aInherit) {
  // An operation without a parent has nothing to inherit, so the flag goes off whatever was asked.
  if (!Parent()) {
    mInherit = false;
    return;
  }
  TProcessingBase* parent = parentOperation();
  // Set after the parent has been checked, so a parent of the wrong type leaves the flag
  // unchanged.
  mInherit = aInherit;
  if (!aInherit)
    return;
  // The values are copied once, at this call; later changes to the parent do not follow by
  // themselves.
  mEps = parent->mEps;
  SetFeed(parent->mFeed);
  SetSpeed(parent->mSpeed);
  mDeltaZ = parent->mDeltaZ;
  // The list must be set before the tool, because SetTool looks up the index in the current list.
  SetToolList(parent->mToolList);
  mToolIndex = parent->mToolIndex;
  SetTool(parent->mTool);
  SetActive(parent->mActive);
  // Has to follow SetActive, which shows every list of an active operation. If the parent is
  // active with its path hidden, this call hides the path again.
  SetShowToolpath(parent->mShowToolPath);
}

void TProcessingBase::SetTool(TTool* t) {
  mTool = t;
  // Here the index follows the pointer, the reverse of SetToolList. Without a tool list it becomes
  // -1.
  mToolIndex = mToolList ? mToolList->GetToolIndex(t) : -1;
}

void TProcessingBase::showLists(bool state) {
  for (auto* list : {mShapeList.get(), mPathList.get(), mHomeList.get()})
    if (list)
      list->SetVisible(state);
}

void TProcessingBase::SetActive(bool state) {
  mActive = state;
  showLists(state);
  // Nested operations take the same state, and each passes it on to its own items.
  for (auto& item : mItemList)
    item->SetActive(state);
}

// Without p this only makes sure that the vector exists; one already there keeps its value.
void TProcessingBase::SetPStart(const view::TVector* p) {
  if (!mPStart)
    mPStart = std::make_unique<view::TVector>();
  if (p)
    mPStart->Copy(*p);
}

void TProcessingBase::SetPEnd(const view::TVector* p) {
  if (!mPEnd)
    mPEnd = std::make_unique<view::TVector>();
  if (p)
    mPEnd->Copy(*p);
}

// ---------------------------------------------------------------- operations

view::TGraphBase* TProcessingBase::First() const {
  if (!mPathList || mPathList->GetCount() == 0)
    return nullptr;
  return mPathList->Get(0);
}

void TProcessingBase::Process() {
  // The base computes no path. It only reports a missing tool, adding the message before it
  // notifies the listener so that the listener can read it.
  if (!mTool) {
    mInfoText->push_back("no tool defined");
    Changed(this);
  }
}

void TProcessingBase::Select() {
  SetSelected(true);
  // These are the CAD model's own elements, so the selection also shows in any other operation
  // that refers to them.
  for (view::TGraphBase* e : mGeometryList)
    e->Select();
  if (mShapeList) {
    mShapeList->SetSelect(true);
    mShapeList->SetChanged(true);
  }
}

void TProcessingBase::Deselect() {
  SetSelected(false);
  for (view::TGraphBase* e : mGeometryList)
    e->Deselect();
  if (mShapeList) {
    mShapeList->SetSelect(false);
    mShapeList->SetChanged(true);
  }
}

// The base takes no geometry and ignores both arguments.
void TProcessingBase::SetGeometry(TGeometryList* /*List*/, double /*eps*/) {}

void TProcessingBase::ForgetGeometry(const view::TView3DList& list) {
  // The references are plain pointers, which Select and Deselect follow, so they have to be
  // dropped before the elements of the list are destroyed. Nested operations may refer to the same
  // elements and are asked as well.
  std::erase_if(mGeometryList, [&](const view::TGraphBase* e) { return list.IsInclude(e); });
  for (auto& item : mItemList)
    item->ForgetGeometry(list);
}

// Empties what processing produces; the home list and the geometry references stay.
void TProcessingBase::ClearLists() {
  for (auto* list : {mShapeList.get(), mPathList.get()})
    if (list)
      list->Clear();
}

void TProcessingBase::Changed(TProcessingBase* Sender) {
  if (OnChange)
    OnChange(Sender);
}

void TProcessingBase::Clear() {
  // Nested operations empty their lists before they are destroyed with mItemList. The settings,
  // the tool and the home list of this operation remain.
  for (auto& item : mItemList)
    item->ClearLists();
  mItemList.clear();
  if (mPathList)
    mPathList->Clear();
  mGeometryList.clear();
  if (mShapeList)
    mShapeList->Clear();
}

// Hands the nested operation over to the caller without an undo step or a notice. Null means that
// obj is not a direct child.
std::unique_ptr<TProcessingBase> TProcessingBase::Remove(const TProcessingBase* obj) {
  const auto it = std::find_if(mItemList.begin(), mItemList.end(),
                               [&](const auto& item) { return item.get() == obj; });
  if (it == mItemList.end())
    return nullptr;
  std::unique_ptr<TProcessingBase> taken = std::move(*it);
  mItemList.erase(it);
  return taken;
}

void TProcessingBase::Delete(const TProcessingBase* obj) {
  const int index = GetIndex(obj);
  if (index >= 0)
    Delete(index);
}

void TProcessingBase::Delete(int Index) {
  if (Index < 0 || Index >= static_cast<int>(mItemList.size()))
    return;
  if (Undo()) {
    // The state is stored before the erase, since the undo step has to describe the operation as
    // it was with the item. The title is limited to 255 bytes; "Delete Process " takes 15, which
    // leaves 240 for the name.
    platform::BinaryWriter& s =
        Undo()->Start(("Delete Process " + mItemList[static_cast<size_t>(Index)]->Name())
                          .substr(0, 255));
    Undo()->CreateHeader(this);
    Store(s);
  }
  mItemList.erase(mItemList.begin() + Index);
  if (Undo())
    Undo()->NotifyChanged();
}

// The same removal as Delete, with a change notice but without starting an undo step.
void TProcessingBase::DeleteIndex(int Index) {
  if (Index < 0 || Index >= static_cast<int>(mItemList.size()))
    return;
  mItemList.erase(mItemList.begin() + Index);
  if (Undo())
    Undo()->NotifyChanged();
}

// The returned pointer stays valid when the list grows, as the list holds only the owner. The
// parent is not set here, and SetInherit depends on one.
TProcessingBase* TProcessingBase::Append(std::unique_ptr<TProcessingBase> item) {
  mItemList.push_back(std::move(item));
  return mItemList.back().get();
}

int32_t TProcessingBase::GetIndex(const view::TModellerComponent* Instance) const {
  for (size_t i = 0; i < mItemList.size(); ++i)
    if (mItemList[i].get() == Instance)
      return static_cast<int32_t>(i);
  return -1;
}

void TProcessingBase::refreshTool() {
  // Looked up again by index, because the pointer may be out of date after changes to the tool
  // list.
  mTool = mToolList ? mToolList->Get(mToolIndex) : nullptr;
  if (!mTool)
    return;
  // The layer is made on the first call that finds a tool and is used again after that.
  if (!mToolLayer)
    mToolLayer = std::make_unique<view::TLayer>(19999, "Default", view::clWhite,
                                                view::TPenStyle::psDot, 1, true, false);
  mTool->SetLayer(mToolLayer.get());
}

// Belongs after the path has been filled, since it works on the elements present at the call.
// Without a view the list and its elements get a null projection.
void TProcessingBase::finishPath() {
  if (!mPathList)
    return;
  const view::TProjection3D* projection = mView3D ? &mView3D->Projection3D() : nullptr;
  mPathList->SetProjection3D(projection);
  for (const auto& e : mPathList->List()) {
    e->SetProjection(projection);
    if (!mShowToolPath)
      e->SetState(view::sfVisible, false);
  }
  mPathList->SetChanged(true);
}

void TProcessingBase::dropFailedPath(const std::exception& e) {
  // Whatever was built before the failure is thrown away, so no partial path or shape stays on
  // display. The message is added before the notice goes out.
  if (mPathList)
    mPathList->Clear();
  if (mShapeList)
    mShapeList->Clear();
  InfoText().push_back(e.what());
  Changed(this);
}

void TProcessingBase::labelPath(bool on) {
  if (!mPathList)
    return;
  // LabelElements is given plain pointers; the elements remain owned by the path list.
  std::vector<view::TGraphBase*> path;
  for (const auto& e : mPathList->List())
    path.push_back(e.get());
  LabelElements(path, on);
}

void TProcessingBase::storeItems(platform::BinaryWriter& s) const {
  WriteRows(s, mItemList);
}

size_t TProcessingBase::readItemCount(platform::BinaryReader& s) {
  return s.CheckCount(s.ReadInt32(), kMinOperationRecord);
}

void TProcessingBase::readItemKind(platform::BinaryReader& s) {
  // The number is read only to move the stream past it.
  s.ReadInt32();
}

int TProcessingBase::Optimize() {
  // With POUser, or with no nested operations, nothing is reordered and the result is 0.
  if (mPathOptimize == TPathOptimize::POUser || mItemList.empty())
    return 0;
  return optimizeByTour();
}

}  // namespace nelvo::modeller

/*
 * Keeps a project's imported geometry as an ordered set of owned display lists and keeps three
 * outside holders in step with it: the view that draws them, SelectList, and whoever listens on
 * OnForgetGeometry. A list comes in by being adopted (parent, undo), stored, then shown in the
 * view. Clear and DeleteGeoList take it out in the opposite sense: it leaves the view, its
 * elements are forgotten, and only then is it freed. View, layer list and SelectList are plain
 * pointers to things the model does not own by them, so this order is what keeps them from
 * dangling.
 */
#include "modeller/CadModel.h"

#include <algorithm>
#include <utility>

#include "platform/BinaryStream.h"
#include "view/GBArc.h"
#include "view/GBLine.h"
#include "view/GBPLine.h"
#include "view/Layer.h"
#include "view/LayerList.h"
#include "view/View3DCore.h"

namespace nelvo::modeller {

namespace {

// The least a display list record takes: an empty name and a zero count.
constexpr size_t kMinListRecord = 8;

// What the model puts into the view's selection event, so it can later tell
// whether the event is still its own.
struct SelectionBinding {
  TCADModel* model;
  void operator()(view::TGraphBase* obj) const { model->OnChangeSelection(obj); }
};

// The cast also succeeds for classes derived from Kind, so selecting by a base kind takes its
// descendants too.
template <typename Kind>
bool isKind(const view::TGraphBase& e) {
  return dynamic_cast<const Kind*>(&e) != nullptr;
}

}  // namespace

TCADModel::TCADModel(view::TModellerComponent* AOwner) {
  SetParent(AOwner);
}

TCADModel::TCADModel(view::TModellerComponent* AOwner, view::TLayerList* pLayerList,
                     view::UndoHistory* pUndo)
    : TCADModel(AOwner) {
  SetLayerList(pLayerList);
  SetUndo(pUndo);
}

// View and layers go straight into the fields because readLists hands them to each list as it is
// built, so they must be set first. If the record is damaged, the exception destroys the
// half-filled model, and its destructor takes the lists already shown out of the view again. The
// view's selection event is not bound here; only SetView3D does that.
std::unique_ptr<TCADModel> TCADModel::Load(view::TModellerComponent* AOwner,
                                           platform::BinaryReader& s, view::TView3DCore* aView3D,
                                           view::TLayerList* pLayerList) {
  auto model = std::make_unique<TCADModel>(AOwner);
  model->mLayerList = pLayerList;
  model->mView3D = aView3D;
  model->readLists(s);
  return model;
}

// The copy shares the original's layer list until RebindLayers gives it another. SelectList,
// OnForgetGeometry and the selection switch start out empty or off, since they concern the
// original's elements and listeners.
std::unique_ptr<TCADModel> TCADModel::Copy(const TCADModel* Instance) {
  if (!Instance)
    throw TCADModelError("Undefined instance of Cadmodel in copy constructor");
  auto model = std::make_unique<TCADModel>(Instance->Parent());
  model->mShowlabel = Instance->mShowlabel;
  model->mView3D = Instance->mView3D;
  model->mState = Instance->mState;
  model->mLayerList = Instance->mLayerList;
  model->SetUndo(Instance->Undo());
  model->SetUndoID(Instance->UndoID());
  for (const auto& list : Instance->mGeoList) {
    std::unique_ptr<view::TView3DList> copy = view::TView3DList::Copy(list.get());
    copy->SetName(list->Name());
    copy->SetActive(list->Active());
    model->adopt(*copy);
    model->mGeoList.push_back(std::move(copy));
  }
  return model;
}

// Lists leave the view here, while they still exist; the members are freed after this body.
// OnForgetGeometry is not called on this path, so whoever holds element pointers must let go
// before the model is destroyed.
TCADModel::~TCADModel() {
  unbindSelection();
  for (const auto& list : mGeoList)
    hide(*list);
  SelectList.clear();
}

uint32_t TCADModel::ClassTag() const {
  return static_cast<uint32_t>(view::TModellerClassType::ctTCadModel);
}

std::string TCADModel::ClassName() const {
  return "TCADModel";
}

// ---------------------------------------------------------------- lists

void TCADModel::adopt(view::TView3DList& list) {
  list.SetParent(this);
  list.SetUndo(Undo());
}

// The view hands its own layer list to what it registers; model geometry
// stays on the project's layers.
void TCADModel::show(view::TView3DList& list) {
  if (mView3D) {
    mView3D->AddList(&list);
    if (mLayerList)
      list.SetLayerList(mLayerList);
  }
  list.SetActive((mState & sfCadActive) != 0);
}

// Also called for lists that may not be registered, as SetView3D does ahead of each show, so
// callers count on DeleteList accepting those.
void TCADModel::hide(const view::TView3DList& list) {
  if (mView3D)
    mView3D->DeleteList(&list);
}

// Must run while the list still has its elements: the listener may look them up, and IsInclude
// finds the SelectList entries to drop by asking the list itself.
void TCADModel::forget(const view::TView3DList& list) {
  if (OnForgetGeometry)
    OnForgetGeometry(list);
  std::erase_if(SelectList, [&list](const view::TGraphBase* e) { return list.IsInclude(e); });
}

void TCADModel::readLists(platform::BinaryReader& s) {
  TModellerComponent::LoadData(s);
  mShowlabel = s.ReadBoolean();
  // The count is checked before the loop, so a damaged number raises an error instead of driving a
  // long run of reads. With 80 bytes left, at 8 bytes a list, no more than 10 lists can be
  // genuine.
  const size_t n = s.CheckCount(s.ReadInt32(), kMinListRecord);
  const view::TProjection3D* projection = mView3D ? &mView3D->Projection3D() : nullptr;
  for (size_t i = 0; i < n; ++i) {
    std::unique_ptr<view::TView3DList> list;
    try {
      list = std::make_unique<view::TView3DList>(s, projection, mLayerList);
    } catch (const platform::EStreamError&) {
      // Already the error type that callers expect, so it passes on unchanged.
      throw;
    } catch (const platform::Exception& e) {
      // A list refuses an element it does not know with a plain error; for
      // the model that is damage of its record like any other.
      throw platform::EStreamError(e.what());
    }
    adopt(*list);
    // The model owns the list before the view learns of it. The other way round, a failing
    // push_back would free a list the view still points to.
    mGeoList.push_back(std::move(list));
    show(*mGeoList.back());
  }
}

// The view and layer list are kept, so the lists read next are registered in the same view. State
// and label flag return to their defaults first; the state is not part of the record, and the flag
// is read from it.
int TCADModel::LoadData(platform::BinaryReader& s) {
  Clear();
  SelectList.clear();
  mShowlabel = false;
  mState = sfCadActive;
  readLists(s);
  return 0;
}

// The order must match readLists: header, label flag, count, lists. An empty model takes 8 + 1 + 4
// = 13 bytes.
int TCADModel::Store(platform::BinaryWriter& s) const {
  TModellerComponent::Store(s);
  s.WriteBoolean(mShowlabel);
  s.WriteInt32(GetCount());
  for (const auto& list : mGeoList)
    list->Store(s);
  return 0;
}

view::TView3DList* TCADModel::CreateGeoList(std::string_view Name) {
  auto list = std::make_unique<view::TView3DList>();
  list->SetName(Name);
  list->SetLayerList(mLayerList);
  adopt(*list);
  mGeoList.push_back(std::move(list));
  show(*mGeoList.back());
  // The pointer stays good when more lists are added, because the vector moves its unique_ptrs and
  // not the lists. It ends with DeleteGeoList, Clear or the model.
  return mGeoList.back().get();
}

view::TView3DList* TCADModel::CreateGeoList(std::string_view Name, view::TImportType aImportType) {
  view::TView3DList* list = CreateGeoList(Name);
  list->SetImportType(aImportType);
  return list;
}

int TCADModel::DeleteGeoList(const view::TView3DList* V3D) {
  if (!mView3D)
    return 3;
  mView3D->DeleteList(V3D);
  const auto at = std::find_if(mGeoList.begin(), mGeoList.end(),
                               [V3D](const auto& list) { return list.get() == V3D; });
  if (at == mGeoList.end())
    return 2;
  forget(**at);
  mGeoList.erase(at);
  return 0;
}

// Lists go from the back, so the flat indices of those still held do not shift while
// OnForgetGeometry is being called.
void TCADModel::Clear() {
  while (!mGeoList.empty()) {
    hide(*mGeoList.back());
    forget(*mGeoList.back());
    mGeoList.pop_back();
  }
}

void TCADModel::ReloadGeoList(int Index, platform::BinaryReader& s) {
  view::TView3DList* const list = Get(Index);
  if (!list)
    throw TCADModelError("List index out of bounds");
  forget(*list);
  // Elements read before a damage stay, and take the project's layers too.
  struct Relink {
    view::TView3DList& list;
    view::TLayerList* layers;
    // A destructor does this so that it happens both on a normal return and when LoadData throws
    // part way.
    ~Relink() {
      if (layers)
        list.SetLayerList(layers);
    }
  } relink{*list, mLayerList};
  list->LoadData(s);
}

view::TView3DList* TCADModel::Get(int Index) const {
  if (Index < 0 || Index >= GetCount())
    return nullptr;
  return mGeoList[static_cast<size_t>(Index)].get();
}

std::unique_ptr<view::TView3DList> TCADModel::SetItem(int index,
                                                      std::unique_ptr<view::TView3DList> Value) {
  if (index < 0 || index >= GetCount())
    return Value;
  // Only the slot changes. Neither list has its parent, undo, view registration or SelectList
  // entries touched, so the caller sees to those.
  return std::exchange(mGeoList[static_cast<size_t>(index)], std::move(Value));
}

int32_t TCADModel::GetIndex(const view::TModellerComponent* Instance) const {
  const auto* list = dynamic_cast<const view::TView3DList*>(Instance);
  if (!list)
    throw TCADModelError("Wrong Instance Type");
  for (int i = 0; i < GetCount(); ++i) {
    if (mGeoList[static_cast<size_t>(i)].get() == list)
      return i;
  }
  return -1;
}

// ---------------------------------------------------------------- flat index

int TCADModel::IndexOf(const view::TGraphBase* p) const {
  // Counts the elements of the lists already passed. With lists of 3 and 5 elements, the element
  // at position 2 of the second list gets 3 + 2 = 5.
  int passed = 0;
  for (const auto& list : mGeoList) {
    const int at = list->IndexOf(p);
    if (at >= 0)
      return passed + at;
    passed += list->GetCount();
  }
  return -1;
}

view::TGraphBase* TCADModel::GetByIndex(int index) const {
  if (index < 0)
    return nullptr;
  // Undoes IndexOf: for lists of 3 and 5 elements, index 5 is not below 3, then is below 3 + 5, so
  // it yields element 5 - 3 = 2 of the second list. An empty list can never match and is stepped
  // over.
  int passed = 0;
  for (const auto& list : mGeoList) {
    if (index < passed + list->GetCount())
      return list->Get(index - passed);
    passed += list->GetCount();
  }
  return nullptr;
}

// ---------------------------------------------------------------- settings

void TCADModel::SetLayerList(view::TLayerList* aLayerList) {
  mLayerList = aLayerList;
  for (const auto& list : mGeoList)
    list->SetLayerList(aLayerList);
}

void TCADModel::RebindLayers(const view::TLayerList& from, view::TLayerList& to) {
  mLayerList = &to;
  for (const auto& list : mGeoList) {
    // The position is looked up while the element still refers to a layer of `from`, hence before
    // the list gets `to`. A layer at position 3 gives 3; one that `from` lacks gives -1, which max
    // turns into 0.
    for (const auto& element : list->List())
      element->SetLayerListIndexOf(std::max(0, from.IndexOf(element->Layer())));
    list->SetLayerList(&to);
  }
}

void TCADModel::bindSelection() {
  if (mView3D)
    mView3D->OnChangeSelectionCAD = SelectionBinding{this};
}

void TCADModel::unbindSelection() {
  if (!mView3D)
    return;
  // target yields null when the event is empty or holds some other callable. The model is compared
  // as well because a copy shares its original's view: destroying the copy must not cut off the
  // original's binding.
  const auto* binding = mView3D->OnChangeSelectionCAD.target<SelectionBinding>();
  if (binding && binding->model == this)
    mView3D->OnChangeSelectionCAD = nullptr;
}

// A change of view first withdraws the event and the lists from the old one, while mView3D still
// points there. Passing null stops after that, leaving the model without a view. Passing the same
// view again just renews the binding and registrations.
void TCADModel::SetView3D(view::TView3DCore* View3D) {
  if (mView3D && mView3D != View3D) {
    unbindSelection();
    for (const auto& list : mGeoList)
      hide(*list);
  }
  mView3D = View3D;
  if (!mView3D)
    return;
  bindSelection();
  for (const auto& list : mGeoList) {
    // A list is registered once, whatever the callers do.
    hide(*list);
    show(*list);
  }
}

void TCADModel::OnChangeSelection(view::TGraphBase* /*selobj*/) {
  if (mSelection && mView3D)
    mView3D->Invalidate();
}

// Other bits keep their value. From state 3, clearing bit 1 leaves 2 and the lists turn inactive;
// setting it again gives 3 and they turn active. The cast brings the int that ~ produces back to
// 16 bits.
void TCADModel::SetState(uint16_t NewState, bool enable) {
  if (enable)
    mState |= NewState;
  else
    mState &= static_cast<uint16_t>(~NewState);
  for (const auto& list : mGeoList)
    list->SetActive((mState & sfCadActive) != 0);
}

void TCADModel::SetShowLabel(bool State) {
  mShowlabel = State;
  for (size_t i = 0; i < mGeoList.size(); ++i) {
    const std::string label = std::to_string(i + 1);
    for (const auto& element : mGeoList[i]->List())
      element->SetTextM(label);
  }
}

// ---------------------------------------------------------------- selection

template <typename Take>
void TCADModel::selectWhere(Take take) {
  // Adds to SelectList without emptying it, so SelectLine followed by SelectArc leaves both kinds
  // selected. Call DeSelectAll first for a fresh selection.
  for (const auto& list : mGeoList) {
    for (const auto& element : list->List()) {
      if (take(*element)) {
        element->SetState(view::sfSelected, true);
        SelectList.push_back(element.get());
      }
    }
  }
}

// Rebuilds SelectList from the elements' own selected flags, for when these were set outside the
// model, and changes no flag itself.
void TCADModel::SelectView() {
  SelectList.clear();
  for (const auto& list : mGeoList) {
    for (const auto& element : list->List()) {
      if (element->State() & view::sfSelected)
        SelectList.push_back(element.get());
    }
  }
}

void TCADModel::SelectAll() {
  SelectList.clear();
  for (const auto& list : mGeoList) {
    for (const auto& element : list->List())
      SelectList.push_back(element.get());
  }
}

void TCADModel::DeSelectAll() {
  for (const auto& list : mGeoList) {
    for (const auto& element : list->List())
      element->SetState(view::sfSelected, false);
  }
  SelectList.clear();
}

void TCADModel::SelectLine() {
  selectWhere(isKind<view::TGBLine>);
}

void TCADModel::SelectPLine() {
  selectWhere(isKind<view::TGBPolyLine>);
}

void TCADModel::SelectArc() {
  selectWhere(isKind<view::TGBArc>);
}

void TCADModel::SelectArcByRMinMax(double Rmin, double Rmax) {
  selectWhere([Rmin, Rmax](const view::TGraphBase& e) {
    const auto* arc = dynamic_cast<const view::TGBArc*>(&e);
    // Both bounds are included: 2 to 5 takes radii 2 and 5. The null test comes first because
    // elements that are not arcs have no radius to ask for; Rmin above Rmax selects nothing.
    return arc && Rmin <= arc->R() && arc->R() <= Rmax;
  });
}

void TCADModel::SelectCircle() {
  selectWhere(isKind<view::TGBCircle>);
}

}  // namespace nelvo::modeller

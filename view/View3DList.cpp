/*
 * Keeps an ordered list of graphic elements that it owns through unique_ptr. Elements enter
 * through Add, whether a caller or the record reader brings them, and removeAt takes single ones
 * out again and hands them to the caller. Store and readRecord follow one record layout, and
 * removal writes the same record as its undo snapshot, so the two must change together. The
 * projection and the layer list are plain pointers that the list passes on to its elements and
 * does not own. Repainting is requested through the OnPaint callback, after the list has reached
 * its new state.
 */
#include "view/View3DList.h"

#include <algorithm>
#include <utility>

#include "platform/BinaryStream.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "view/ElementStream.h"
#include "view/GBPLine.h"
#include "view/Projection3D.h"
#include "view/UndoHistory.h"

namespace nelvo::view {

namespace {

// The class tag of the component header; display lists have no modeller
// class ordinal of their own.
constexpr uint32_t kView3DListTag = 101;
// Undo labels are cut to this many characters.
constexpr size_t kMaxUndoLabel = 255;

// Rejects negative indexes only. An index past the end is left to the callers, which answer it
// with a null result.
void checkNotNegative(int index) {
  if (index < 0)
    throw platform::EListError("List index out of bounds (" + std::to_string(index) + ")");
}

}  // namespace

TView3DList::TView3DList() = default;

TView3DList::TView3DList(const TProjection3D* aProjection3D, const TLayerList* LayerList)
    : mProjection3D(aProjection3D), mLayerList(LayerList), mChanged(true), mEnableSelect(false) {}

TView3DList::TView3DList(platform::BinaryReader& s) {
  // If the record is damaged the exception leaves the constructor, and the elements read so far
  // are freed with mList.
  readRecord(s);
}

TView3DList::TView3DList(platform::BinaryReader& s, const TProjection3D* aProjection3D,
                         const TLayerList* ALayerList) {
  // The projection is still null while the record is read, so Add passes null to each element. The
  // setters must therefore run afterwards, when all elements are in the list to receive the real
  // pointers.
  readRecord(s);
  SetProjection3D(aProjection3D);
  SetLayerList(ALayerList);
}

TView3DList::~TView3DList() = default;

std::unique_ptr<TView3DList> TView3DList::Copy(const TView3DList* Instance) {
  if (!Instance)
    throw platform::Exception("Error in copy constructor of TView3DList, instance = null");
  auto list = std::make_unique<TView3DList>();
  list->mProjection3D = Instance->mProjection3D;
  list->mLayerList = Instance->mLayerList;
  list->OnGetSelect = Instance->OnGetSelect;
  list->mChanged = Instance->mChanged;
  list->mImportType = Instance->mImportType;
  list->mList.reserve(Instance->mList.size());
  // The clones are pushed directly and not through Add, which would set mChanged and lose the
  // value just taken from Instance.
  for (const auto& element : Instance->mList)
    list->mList.push_back(element->clone());
  return list;
}

uint32_t TView3DList::ClassTag() const {
  return kView3DListTag;
}

std::string TView3DList::ClassName() const {
  return "TView3DList";
}

// ---------------------------------------------------------------- elements

int TView3DList::Add(std::unique_ptr<TGraphBase> obj) {
  if (!obj)
    return -1;
  // Only the projection is handed on here. The layer list reaches the elements through
  // SetLayerList or handOutLinks.
  obj->SetProjection(mProjection3D);
  mList.push_back(std::move(obj));
  mChanged = true;
  return GetCount() - 1;
}

TGraphBase* TView3DList::Get(int Index) const {
  checkNotNegative(Index);
  return Index < GetCount() ? mList[static_cast<size_t>(Index)].get() : nullptr;
}

std::unique_ptr<TGraphBase> TView3DList::SetItem(int index, std::unique_ptr<TGraphBase> Value) {
  if (index < 0 || index >= GetCount())
    return Value;
  return std::exchange(mList[static_cast<size_t>(index)], std::move(Value));
}

int TView3DList::IndexOf(const TGraphBase* obj) const {
  const auto at =
      std::find_if(mList.begin(), mList.end(), [obj](const auto& e) { return e.get() == obj; });
  return at == mList.end() ? -1 : static_cast<int>(at - mList.begin());
}

template <typename Match>
int TView3DList::lastIndexWhere(Match match) const {
  // Runs from the end, so of several matches the one added last wins: with block numbers 10, 20,
  // 10 a search for 10 gives index 2.
  for (int i = GetCount() - 1; i >= 0; --i) {
    if (match(*mList[static_cast<size_t>(i)]))
      return i;
  }
  return -1;
}

int TView3DList::Search(int32_t aN) const {
  return lastIndexWhere([aN](const TGraphBase& e) { return e.N() == aN; });
}

int TView3DList::Search(const void* aInfoPtr) const {
  // Without this test a null argument would match an element whose own InfoPtr is null.
  if (!aInfoPtr)
    return -1;
  return lastIndexWhere([aInfoPtr](const TGraphBase& e) { return e.InfoPtr() == aInfoPtr; });
}

int TView3DList::SearchObj(const TGraphBase* aObj) const {
  if (!aObj)
    return -1;
  return lastIndexWhere([aObj](const TGraphBase& e) { return &e == aObj; });
}

std::optional<TVector> TView3DList::GetMaxY() const {
  if (mList.empty())
    return std::nullopt;
  // The start value is also the floor of the result. Elements with largest y 5 and 12 give (0, 12,
  // 0).
  double y = -999999999999;
  for (const auto& element : mList)
    y = std::max(y, element->GetMaxY());
  return TVector(0, y, 0);
}

std::optional<TVector> TView3DList::GetMinY() const {
  if (mList.empty())
    return std::nullopt;
  double y = 999999999999;
  for (const auto& element : mList)
    y = std::min(y, element->GetMinY());
  return TVector(0, y, 0);
}

// ---------------------------------------------------------------- removal

void TView3DList::raisePaint() const {
  // Calling an empty std::function throws, and a list without an owner has no handler.
  if (OnPaint)
    OnPaint();
}

std::unique_ptr<TGraphBase> TView3DList::removeAt(int Index, bool recordUndo) {
  checkNotNegative(Index);
  if (Index >= GetCount())
    return nullptr;
  // The iterator stays valid up to the erase because writing the snapshot only reads mList.
  const auto at = mList.begin() + Index;
  UndoHistory* const undo = recordUndo ? Undo() : nullptr;
  if (undo) {
    // The snapshot holds the list with the element, so undo brings it back.
    std::string label = "Delete Obeject " + std::string((*at)->className()) +
                        platform::Format(" %u", {static_cast<uint32_t>(Index)});
    if (label.size() > kMaxUndoLabel)
      label.resize(kMaxUndoLabel);
    // The step is opened, then its header is written, then the record. All of it has to happen
    // before the element is moved out, since Store calls every element and would meet a null
    // pointer.
    platform::BinaryWriter& snapshot = undo->Start(label);
    undo->CreateHeader(this);
    Store(snapshot);
  }
  // Erasing destroys what the slot owns, so ownership is moved out first. Later elements then move
  // down by one: after removing index 1 of three, the former index 2 is found at 1.
  std::unique_ptr<TGraphBase> taken = std::move(*at);
  mList.erase(at);
  // Both notifications come after the erase, so a handler that looks at the list no longer finds
  // the element.
  raisePaint();
  if (undo)
    undo->NotifyChanged();
  return taken;
}

std::unique_ptr<TGraphBase> TView3DList::Delete(const TGraphBase* obj) {
  const int index = IndexOf(obj);
  if (index < 0)
    return nullptr;
  return removeAt(index, true);
}

std::unique_ptr<TGraphBase> TView3DList::Delete(int Index) {
  return removeAt(Index, true);
}

std::unique_ptr<TGraphBase> TView3DList::DeleteIndex(int Index) {
  return removeAt(Index, false);
}

void TView3DList::Clear() {
  mList.clear();
}

void TView3DList::DeleteObjects() {
  mList.clear();
}

void TView3DList::Explode() {
  if (mList.empty())
    return;
  // The old contents are moved aside so that Add can rebuild the list from empty in the same
  // order. A line, a polyline of three segments and an arc become five elements, and the emptied
  // polyline is freed with this vector.
  std::vector<std::unique_ptr<TGraphBase>> before = std::exchange(mList, {});
  for (auto& element : before) {
    if (element->ObjectID() != ObjID_PolyLine) {
      Add(std::move(element));
      continue;
    }
    // The object id alone justifies the static_cast, so any class that reports ObjID_PolyLine has
    // to be a TGBPLine.
    for (auto& segment : static_cast<TGBPLine&>(*element).TakeLineList())
      Add(std::move(segment));
  }
}

// ---------------------------------------------------------------- flags and links

void TView3DList::SetVisible(bool aVisible) {
  mVisible = aVisible;
  mChanged = true;
  for (const auto& element : mList)
    element->SetState(sfVisible, aVisible);
}

void TView3DList::SetTransparent(bool aTransparent) {
  mTransparent = aTransparent;
  mChanged = true;
  for (const auto& element : mList)
    element->SetState(sfTransparent, aTransparent);
}

void TView3DList::SetSelect(bool state) {
  for (const auto& element : mList) {
    if (state)
      element->Select();
    else
      element->Deselect();
  }
}

void TView3DList::SetGetSelect(bool state) {
  mGetSelect = state;
  // Withdrawing a request raises nothing, so the collector can clear the flag from inside this
  // callback without being called again.
  if (state && OnGetSelect)
    OnGetSelect();
}

void TView3DList::SetLayerList(const TLayerList* aLayerList) {
  mLayerList = aLayerList;
  for (const auto& element : mList)
    element->SetLayerList(aLayerList);
}

void TView3DList::SetProjection3D(const TProjection3D* aProjection3D) {
  mProjection3D = aProjection3D;
  for (const auto& element : mList)
    element->SetProjection(aProjection3D);
}

// ---------------------------------------------------------------- streams

int TView3DList::Store(platform::BinaryWriter& s) {
  s.WriteWideString(mName);
  s.WriteInt32(GetCount());
  for (const auto& element : mList)
    element->Store(s);
  return 0;
}

// Counts are checked against the bytes left before anything is read, and
// each element is in the list as soon as it is read, so a damaged record
// leaves what came before it.
void TView3DList::readRecord(platform::BinaryReader& s) {
  mName = s.ReadWideString();
  const size_t n = s.CheckCount(s.ReadInt32(), kMinElementRecord);
  for (size_t i = 0; i < n; ++i)
    Add(ReadListElement(s));
}

void TView3DList::handOutLinks() {
  // Both pointers must be set. With only one of them the elements keep the projection that Add
  // gave them.
  if (!mProjection3D || !mLayerList)
    return;
  for (const auto& element : mList) {
    element->SetProjection(mProjection3D);
    element->SetLayerList(mLayerList);
  }
}

int TView3DList::LoadData(platform::BinaryReader& s) {
  // The old elements are gone before the first byte is read, so a failed load does not bring them
  // back.
  DeleteObjects();
  try {
    readRecord(s);
  } catch (...) {
    // The elements read before the failure stay in the list and need their links before the
    // exception goes on to the caller. OnPaint is not raised on this path.
    handOutLinks();
    throw;
  }
  handOutLinks();
  raisePaint();
  return 0;
}

}  // namespace nelvo::view

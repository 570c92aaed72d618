/*
 * Keeps the layers in an owned, ordered list whose index 0 is the default layer, the answer when a
 * lookup by index or name finds nothing. Delete, Clear, SetItem, Reorder, NameReserved and Store
 * leave that first entry alone, so stored records hold only the layers behind it. Add is the usual
 * way in: it checks the limit, hooks the layer's change event to this list and reports through
 * OnChange. ClearAll parks the default layer in mSpareDefault, and ensureDefaultLayer puts it back
 * before a load appends anything.
 */
#include "view/LayerList.h"

#include <algorithm>
#include <array>
#include <exception>
#include <limits>

#include "platform/BinaryStream.h"
#include "platform/ErrorReport.h"
#include "platform/Translate.h"
#include "view/NewLayerName.h"

namespace nelvo::view {

namespace {

constexpr const char* kIndexOutOfBounds = "Layer list index out of bounds";
// The least a stored layer takes: its record with an empty name.
constexpr size_t kMinLayerRecord = 31;
// Stored counts are checked against the 16-bit indices before any layer is
// read, leaving room for the default layer in front.
constexpr int64_t kMaxStoredLayers = TLayerList::kMaxLayers - 1;

struct DefaultSetRow {
  const char* name;
  TColor color;
};

// The default layer set; the modeller's default tool assignments refer to
// the first three by name.
constexpr std::array<DefaultSetRow, 24> kDefaultSet = {{
    {"fast positioning", clLime},
    {"arbitration", clRed},
    {"scrubbing", clGreen},
    {"0", clYellow},
    {"fast positioning", clLime},
    {"dressing", clWhite},
    {"rough-cutting", clRed},
    {"Bemassung", clLime},
    {"WHITE", clWhite},
    {"GREEN", clGreen},
    {"BLUE", clBlue},
    {"Yellow", clYellow},
    {"Mitte", clSilver},
    {"Kontur", clRed},
    {"G01Code", clNavy},
    {"Layer 0", clSilver},
    {"Layer 1", clRed},
    {"Layer 2", clNavy},
    {"Layer 3", clSilver},
    {"T0", clLime},
    {"T1", clYellow},
    {"T2", clRed},
    {"T3", clWhite},
    {"T4", clGreen},
}};

// Identifier 9999 counts in GetFreeID like any other: with the default layer and layers 0 to 23 in
// the list, the next free identifier is 10000.
std::unique_ptr<TLayer> makeDefaultLayer() {
  auto layer = std::make_unique<TLayer>(9999, "Default", clWhite, TPenStyle::psDot, 1, true, false);
  layer->SetState(sfActive, true);
  return layer;
}

// The operator sees the text in a window captioned "Error"; the operation
// goes on with what it has.
void reportError(std::string_view text) {
  platform::ReportError(platform::tr(text));
}

void checkNotNegative(int index) {
  if (index < 0)
    throw platform::EListError("List index out of bounds (" + std::to_string(index) + ")");
}

}  // namespace

TLayerList::TLayerList() {
  ensureDefaultLayer();
}

TLayerList::TLayerList(UndoHistory* AUndo) : TModellerComponent(AUndo) {
  ensureDefaultLayer();
}

TLayerList::TLayerList(platform::BinaryReader& s, UndoHistory* AUndo) : TModellerComponent(AUndo) {
  // Has to come before readRecord, which appends: the stored layers then start at index 1. If
  // reading fails, the list is still usable and keeps the layers read up to that point.
  ensureDefaultLayer();
  try {
    readRecord(s);
  } catch (const std::exception&) {
    reportError("Error in load layer list?");
  }
}

std::unique_ptr<TLayerList> TLayerList::Copy(const TLayerList& Instance, UndoHistory* AUndo) {
  auto list = std::make_unique<TLayerList>(AUndo);
  if (Instance.mLayerList.empty())
    return list;
  // Drops the default layer the constructor made, so that the copies, the default one included,
  // get the same indices as in Instance. Add then points each copy's OnLayerChanged at the new
  // list.
  list->mLayerList.clear();
  for (const auto& layer : Instance.mLayerList)
    list->Add(TLayer::Copy(*layer));
  return list;
}

TLayerList::~TLayerList() = default;

uint32_t TLayerList::ClassTag() const {
  return static_cast<uint32_t>(TModellerClassType::ctTLayerList);
}

std::string TLayerList::ClassName() const {
  return "TLayerList";
}

// ---------------------------------------------------------------- queries

TLayer* TLayerList::DefaultLayer() const {
  return mLayerList.empty() ? mSpareDefault.get() : mLayerList.front().get();
}

TLayer* TLayerList::Get(int Index) const {
  if (Index < 0 || Index >= Count())
    return DefaultLayer();
  return mLayerList[static_cast<size_t>(Index)].get();
}

// Stricter than the one-argument form: a negative index raises EListError, and one past the end
// gives null instead of the default layer.
TLayer* TLayerList::Get(int Index, TLayer*& Layer) const {
  checkNotNegative(Index);
  Layer = Index < Count() ? mLayerList[static_cast<size_t>(Index)].get() : nullptr;
  return Layer;
}

TLayer* TLayerList::Get(std::string_view Name) const {
  // The first match wins. The default set holds "fast positioning" twice, and the earlier one is
  // found.
  for (const auto& layer : mLayerList) {
    if (layer->Name() == Name)
      return layer.get();
  }
  return DefaultLayer();
}

void TLayerList::checkIndex(int index) const {
  checkNotNegative(index);
  if (index >= Count())
    throw ELayerListError(kIndexOutOfBounds);
}

std::string TLayerList::GetName(int LayerNo) const {
  checkIndex(LayerNo);
  return mLayerList[static_cast<size_t>(LayerNo)]->Name();
}

TColor TLayerList::GetColor(int LayerNo) const {
  checkIndex(LayerNo);
  return mLayerList[static_cast<size_t>(LayerNo)]->Color();
}

// Compares addresses, not contents. Null gives -1, since the list holds no null entries; CopyLayer
// relies on that before it dereferences its argument.
int TLayerList::IndexOf(const TLayer* layer) const {
  for (size_t i = 0; i < mLayerList.size(); ++i) {
    if (mLayerList[i].get() == layer)
      return static_cast<int>(i);
  }
  return -1;
}

int32_t TLayerList::GetFreeID() const {
  if (mLayerList.empty())
    return 0;
  // Starting from the smallest value lets negative identifiers count: -5 and -3 give -2.
  int32_t largest = std::numeric_limits<int32_t>::min();
  for (const auto& layer : mLayerList)
    largest = std::max(largest, layer->ID());
  // Wraps as the 32-bit identifiers of the stored records would.
  return static_cast<int32_t>(static_cast<uint32_t>(largest) + 1u);
}

int TLayerList::NameReserved(std::string_view LayerName) const {
  for (size_t i = 1; i < mLayerList.size(); ++i) {
    if (mLayerList[i]->Name() == LayerName)
      return 1;
  }
  return 0;
}

int TLayerList::GetNewName(std::string& LayerName) const {
  return NewLayerName(
      mLayerList.size(), [this](size_t i) -> const std::string& { return mLayerList[i]->Name(); },
      LayerName);
}

// ---------------------------------------------------------------- changes

void TLayerList::attach(TLayer& layer) {
  // The handler captures this list's address, so a layer that leaves the list and may outlive it
  // must have the handler removed, as Delete does.
  layer.OnLayerChanged = [this](TLayer& sender) { LayerChanged(sender); };
  layer.SetParent(this);
}

int TLayerList::Add(std::unique_ptr<TLayer> Layer) {
  if (!Layer)
    return -1;
  if (Count() >= kMaxLayers)
    throw ELayerListError(kIndexOutOfBounds);
  attach(*Layer);
  // The layer is in the list before OnChange runs, so a handler can already find it there.
  mLayerList.push_back(std::move(Layer));
  if (OnChange)
    OnChange(*this, *mLayerList.back());
  return Count() - 1;
}

void TLayerList::ensureDefaultLayer() {
  if (!mLayerList.empty())
    return;
  // Reusing the parked object keeps pointers to the default layer valid across ClearAll.
  Add(mSpareDefault ? std::move(mSpareDefault) : makeDefaultLayer());
}

void TLayerList::SetItem(int index, const TLayer& Value) {
  if (index < 1 || index >= Count())
    throw ELayerListError(kIndexOutOfBounds);
  TLayer& layer = *mLayerList[static_cast<size_t>(index)];
  // Writes into the existing object, so pointers to it and its other events stay. Nothing is
  // raised. The attach that follows also hooks up a layer from the default set, which starts
  // without a handler or parent.
  layer.Assign(Value);
  attach(layer);
}

std::unique_ptr<TLayer> TLayerList::Delete(uint16_t ID) {
  for (size_t i = 1; i < mLayerList.size(); ++i) {
    if (mLayerList[i]->ID() == ID) {
      // Ownership is taken out first, because erase would otherwise destroy the layer that the
      // caller is to receive.
      std::unique_ptr<TLayer> layer = std::move(mLayerList[i]);
      mLayerList.erase(mLayerList.begin() + static_cast<std::ptrdiff_t>(i));
      // Its handler would call into this list, which may go before it.
      layer->OnLayerChanged = nullptr;
      layer->SetParent(nullptr);
      return layer;
    }
  }
  return nullptr;
}

TLayer* TLayerList::CopyLayer(const TLayer* L) {
  if (IndexOf(L) < 0)
    return nullptr;
  std::unique_ptr<TLayer> copy = TLayer::Copy(*L);
  std::string name = "copy of " + L->Name();
  // With "A" and "copy of A" in the list, copying "A" tries "copy of A", finds it taken and
  // settles on "copy of copy of A". The identifier stays that of the original.
  while (NameReserved(name) == 1)
    name = "copy of " + name;
  copy->SetName(name);
  TLayer* const result = copy.get();
  Add(std::move(copy));
  return result;
}

TLayer* TLayerList::CopyLayer(int Index) {
  checkNotNegative(Index);
  if (Index >= Count())
    return nullptr;
  return CopyLayer(mLayerList[static_cast<size_t>(Index)].get());
}

void TLayerList::ClearLayer(int /*Index*/) {
  throw ELayerListError("Undefined Method in Layerlist");
}

void TLayerList::Clear() {
  if (mLayerList.size() > 1)
    mLayerList.resize(1);
}

void TLayerList::ClearAll() {
  // A default layer that is already parked is kept, and the front entry then goes with the rest.
  if (!mLayerList.empty() && !mSpareDefault) {
    mSpareDefault = std::move(mLayerList.front());
    mSpareDefault->SetParent(nullptr);
  }
  mLayerList.clear();
}

void TLayerList::CreateDefaultLayers() {
  // Checked for the whole set in advance, so either all 24 layers are added or none.
  if (Count() + static_cast<int>(kDefaultSet.size()) > kMaxLayers)
    throw ELayerListError(kIndexOutOfBounds);
  int32_t id = 0;
  for (const DefaultSetRow& row : kDefaultSet) {
    // Bypasses Add: these layers get no parent and no handler, and OnChange is not raised. Behind
    // a lone default layer they take indices 1 to 24 with identifiers 0 to 23; Reorder would make
    // the two agree.
    mLayerList.push_back(
        std::make_unique<TLayer>(id++, row.name, row.color, TPenStyle::psSolid, 1, true, false));
  }
}

void TLayerList::SetDefaultLayers(bool State) {
  mDefaultLayers = State;
  if (State) {
    // Without this the set would be added behind the layers already present. Passing false only
    // records the flag.
    Clear();
    CreateDefaultLayers();
  }
}

void TLayerList::Reorder() {
  // Goes through SetID, so each renumbered layer raises its events. The default layer keeps its
  // identifier.
  for (size_t i = 1; i < mLayerList.size(); ++i)
    mLayerList[i]->SetID(static_cast<int32_t>(i));
}

void TLayerList::SetState(uint8_t Flag, bool Enable) {
  if (Enable)
    mState |= Flag;
  else
    mState &= static_cast<uint16_t>(~Flag);
}

void TLayerList::LayerChanged(TLayer& Sender) {
  if (OnChange)
    OnChange(*this, Sender);
}

// ---------------------------------------------------------------- streams

int TLayerList::Store(platform::BinaryWriter& s) const {
  try {
    TModellerComponent::Store(s);
    s.WriteUInt16(mState);
    // After ClearAll the list is empty and Count() - 1 would be -1; the record then says 0.
    s.WriteInt32(std::max(Count() - 1, 0));
    for (size_t i = 1; i < mLayerList.size(); ++i)
      mLayerList[i]->Store(s);
    return 0;
  } catch (const std::exception&) {
    reportError("Error in store layer list?");
    return -1;
  }
}

// Header, state and count, then the layers behind what the list holds. A
// count is checked against the bytes left before any layer is read, so a
// damaged count cannot make the list allocate or loop for long.
void TLayerList::readRecord(platform::BinaryReader& s) {
  TModellerComponent::LoadData(s);
  mState = s.ReadUInt16();
  const int32_t n = s.ReadInt32();
  if (n <= 0)
    return;
  if (n > kMaxStoredLayers)
    throw ELayerListError(kIndexOutOfBounds);
  // Three layers, for example, need at least 93 bytes.
  s.CheckCount(n, kMinLayerRecord);
  for (int32_t i = 0; i < n; ++i)
    Add(TLayer::Load(s));
}

int TLayerList::LoadData(platform::BinaryReader& s) {
  // The old layers go before anything is read, so a failed load leaves the default layer and
  // whatever was read before the error.
  Clear();
  ensureDefaultLayer();
  try {
    readRecord(s);
    return 0;
  } catch (const std::exception&) {
    reportError("Error on loading layer list?");
    return -1;
  }
}

int TLayerList::SaveToFile(const std::string& name) const {
  platform::BinaryWriter w;
  // The record is built in memory first, so the file is not touched when Store fails.
  if (Store(w) != 0)
    return -1;
  try {
    w.SaveToFile(name);
    return 0;
  } catch (const std::exception&) {
    return -1;
  }
}

int TLayerList::LoadFromFile(const std::string& name) {
  platform::BinaryReader r;
  try {
    // Reading the file comes before LoadData clears anything, so a file that cannot be read leaves
    // the list as it was.
    r = platform::BinaryReader::LoadFromFile(name);
  } catch (const std::exception&) {
    return -1;
  }
  return LoadData(r);
}

}  // namespace nelvo::view

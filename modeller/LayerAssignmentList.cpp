/*
 * Translates layer names of an imported drawing into layers of the project, through a table of
 * rows that each pair an import name with a bound layer and that layer's name. The layer pointers
 * are borrowed from a layer list, while the names let rows be bound again after a load or a change
 * of list. A table therefore needs its layer list before a record is read into it, or the rows
 * stay unbound. Binding goes by name in AttachByName, MatchLayerList and LoadData, and by position
 * in Attach. Reading and storing turn exceptions into a reported error.
 */
#include "modeller/LayerAssignmentList.h"

#include <exception>

#include "modeller/RecordError.h"
#include "modeller/RecordRows.h"
#include "platform/BinaryStream.h"
#include "view/LayerList.h"

namespace nelvo::modeller {

namespace {

constexpr const char* kLoadError = "Error in loading layer assignment list?";
constexpr const char* kStoreError = "Error in storing layer assignment list?";

}  // namespace

// ---------------------------------------------------------------- rows

TFilterConfigItem::TFilterConfigItem() = default;

TFilterConfigItem::TFilterConfigItem(std::string_view ImportLayerName,
                                     std::string_view InternalLayername)
    : mImportLayerName(ImportLayerName), mInternalLayerName(InternalLayername) {}

std::unique_ptr<TFilterConfigItem> TFilterConfigItem::Copy(const TFilterConfigItem& Instance) {
  auto item =
      std::make_unique<TFilterConfigItem>(Instance.mImportLayerName, Instance.mInternalLayerName);
  // Set directly, not through SetLayer, so the copy keeps the stored internal name even when the
  // row is unbound; SetLayer(nullptr) would overwrite it.
  item->mLayer = Instance.mLayer;
  return item;
}

std::unique_ptr<TFilterConfigItem> TFilterConfigItem::Load(platform::BinaryReader& s) {
  std::string importName = s.ReadWideString();
  std::string internalName = s.ReadWideString();
  return std::make_unique<TFilterConfigItem>(importName, internalName);
}

void TFilterConfigItem::Store(platform::BinaryWriter& s) const {
  s.WriteWideString(mImportLayerName);
  // The pointer decides, not the name: an unbound row named "T3" is written with the placeholder,
  // not with "T3".
  s.WriteWideString(mLayer ? std::string_view(mInternalLayerName) : "unknown unternal layer");
}

void TFilterConfigItem::SetLayer(view::TLayer* L) {
  // Pointer and name change together. Binding to null also discards the earlier name, so a later
  // bind by name can no longer find the layer the row once had.
  mLayer = L;
  mInternalLayerName = L ? L->Name() : "unknown internal layer";
}

// ---------------------------------------------------------------- table

TLayerAssignmentList::TLayerAssignmentList() {
  addDefaultRows();
}

TLayerAssignmentList::TLayerAssignmentList(view::TLayerList* ALayerList, view::UndoHistory* pUndo)
    : TModellerComponent(pUndo) {
  addDefaultRows();
  // Runs before AttachByName because it also records the list's undo identifier. With a null list
  // both calls leave the five rows unbound but still named "T0" to "T4".
  SetLayerList(ALayerList);
  mDefaultLayer = ALayerList ? ALayerList->DefaultLayer() : nullptr;
  AttachByName(ALayerList);
}

void TLayerAssignmentList::addDefaultRows() {
  for (const char* name : {"T0", "T1", "T2", "T3", "T4"})
    mFilterConfigItemList.push_back(std::make_unique<TFilterConfigItem>(name, name));
}

std::unique_ptr<TLayerAssignmentList> TLayerAssignmentList::Load(platform::BinaryReader& Stream,
                                                                 view::TLayerList* LayerList1) {
  auto list = std::make_unique<TLayerAssignmentList>();
  // The constructor has put in five default rows; without this, a record of two rows would give a
  // table of seven.
  list->mFilterConfigItemList.clear();
  try {
    list->readRecord(Stream);
  } catch (const std::exception&) {
    ReportRecordError(kLoadError);
    return list;
  }
  if (LayerList1) {
    // AttachByName makes the layer at position 0 the default, so the list's own default layer has
    // to be set after it.
    list->AttachByName(LayerList1);
    list->mDefaultLayer = LayerList1->DefaultLayer();
  }
  return list;
}

std::unique_ptr<TLayerAssignmentList> TLayerAssignmentList::Copy(
    const TLayerAssignmentList& Instance, view::TLayerList* LayerList1,
    view::TLayerList* LayerList2, view::UndoHistory* pUndo) {
  auto list = std::make_unique<TLayerAssignmentList>();
  list->mFilterConfigItemList.clear();
  list->SetUndo(pUndo);
  list->mFileName = Instance.mFileName;
  list->mLayerList = Instance.mLayerList;
  list->mLayerListUndoID = Instance.mLayerListUndoID;
  list->mDefaultLayer = Instance.mDefaultLayer;
  list->OnChange = Instance.OnChange;
  for (const auto& row : Instance.mFilterConfigItemList)
    list->mFilterConfigItemList.push_back(TFilterConfigItem::Copy(*row));
  // Without both lists the copied rows go on pointing at the layers Instance uses.
  if (LayerList1 && LayerList2)
    list->Attach(LayerList1, LayerList2);
  return list;
}

TLayerAssignmentList::~TLayerAssignmentList() = default;

uint32_t TLayerAssignmentList::ClassTag() const {
  return static_cast<uint32_t>(view::TModellerClassType::ctTLayerAssignmentList);
}

std::string TLayerAssignmentList::ClassName() const {
  return "TLayerAssignmentList";
}

TFilterConfigItem* TLayerAssignmentList::Add(std::unique_ptr<TFilterConfigItem> Item) {
  if (!Item)
    return nullptr;
  mFilterConfigItemList.push_back(std::move(Item));
  TFilterConfigItem& row = *mFilterConfigItemList.back();
  // Raised after the row is in the table, so a handler that looks through the sender finds it
  // there.
  if (OnChange)
    OnChange(*this, row);
  return &row;
}

int TLayerAssignmentList::SetLayer(std::string_view ImportName, view::TLayer* Layer) {
  int result = -1;
  for (const auto& row : mFilterConfigItemList) {
    // No early exit: import names may repeat, and each row with this name has to get the layer.
    // GetLayer, by contrast, stops at the first match.
    if (row->ImportLayerName() == ImportName) {
      row->SetLayer(Layer);
      result = 0;
    }
  }
  return result;
}

view::TLayer* TLayerAssignmentList::GetLayer(std::string_view ImportLayerName) const {
  for (const auto& row : mFilterConfigItemList) {
    if (row->ImportLayerName() == ImportLayerName)
      return row->Layer();
  }
  // Reached when no row has the name. A matching but unbound row has already returned null above.
  return mDefaultLayer;
}

void TLayerAssignmentList::SetLayerList(view::TLayerList* LayerList) {
  mLayerList = LayerList;
  // Rows are not touched here, with or without a list; binding them is left to AttachByName,
  // MatchLayerList or Attach.
  if (!LayerList) {
    mDefaultLayer = nullptr;
    return;
  }
  mLayerListUndoID = LayerList->UndoID();
  if (LayerList->Count() > 0)
    mDefaultLayer = LayerList->DefaultLayer();
}

void TLayerAssignmentList::bindByName(TFilterConfigItem& row) const {
  if (mLayerList)
    row.SetLayer(mLayerList->Get(std::string_view(row.InternalLayerName())));
}

void TLayerAssignmentList::MatchLayerList() {
  if (!mLayerList)
    return;
  for (const auto& row : mFilterConfigItemList) {
    bindByName(*row);
    // The fallback also renames the row: if "T7" finds no layer, its internal name becomes that of
    // the default layer, and a later bind by name looks for that one.
    if (!row->Layer())
      row->SetLayer(mLayerList->DefaultLayer());
    if (OnChange)
      OnChange(*this, *row);
  }
}

int TLayerAssignmentList::Attach(view::TLayerList* LayerList1, view::TLayerList* LayerList2) {
  if (!LayerList1 || !LayerList2)
    return -1;
  mLayerList = LayerList2;
  mDefaultLayer = LayerList2->Get(0);
  // Both lists must hold corresponding layers in the same order: a row on the layer at position 3
  // of LayerList1 moves to position 3 of LayerList2, whatever that layer is called, and takes its
  // name.
  for (const auto& row : mFilterConfigItemList)
    row->SetLayer(LayerList2->Get(LayerList1->IndexOf(row->Layer())));
  return 0;
}

int TLayerAssignmentList::AttachByName(view::TLayerList* LayerList1) {
  if (!LayerList1 || LayerList1->Count() == 0)
    return -1;
  mLayerList = LayerList1;
  mDefaultLayer = LayerList1->Get(0);
  for (const auto& row : mFilterConfigItemList)
    bindByName(*row);
  return 0;
}

// ---------------------------------------------------------------- streams

void TLayerAssignmentList::readRecord(platform::BinaryReader& Stream) {
  TModellerComponent::LoadData(Stream);
  mLayerListUndoID = Stream.ReadInt32();
  // Each row is appended as soon as it is read, so an exception further on leaves the earlier rows
  // in the table.
  ReadRows<TFilterConfigItem>(Stream, [this](std::unique_ptr<TFilterConfigItem> row) {
    mFilterConfigItemList.push_back(std::move(row));
  });
}

int TLayerAssignmentList::LoadData(platform::BinaryReader& Stream) {
  Clear();
  try {
    readRecord(Stream);
  } catch (const std::exception&) {
    ReportRecordError(kLoadError);
    return -1;
  }
  // Rows come from the stream with names alone. The layer list set beforehand supplies the
  // pointers; without one, bindByName does nothing.
  for (const auto& row : mFilterConfigItemList)
    bindByName(*row);
  return 0;
}

int TLayerAssignmentList::Store(platform::BinaryWriter& Stream) const {
  try {
    TModellerComponent::Store(Stream);
    Stream.WriteInt32(mLayerListUndoID);
    WriteRows(Stream, mFilterConfigItemList);
    return 0;
  } catch (const std::exception&) {
    ReportRecordError(kStoreError);
    return -2;
  }
}

int TLayerAssignmentList::LoadFromFile(const std::string& name) {
  // Tested before Clear, so this exception leaves the present rows as they were.
  if (!mLayerList)
    throw view::ELayerListError("Layerlist not defined");
  Clear();
  platform::BinaryReader r = platform::BinaryReader::LoadFromFile(name);
  return LoadData(r);
}

int TLayerAssignmentList::SaveToFile(const std::string& name) const {
  if (mFilterConfigItemList.empty())
    return -2;
  platform::BinaryWriter w;
  // The record is built in memory first, so a failed Store never reaches the file.
  const int result = Store(w);
  if (result == 0)
    w.SaveToFile(name);
  return result;
}

void TLayerAssignmentList::Clear() {
  mFilterConfigItemList.clear();
}

}  // namespace nelvo::modeller

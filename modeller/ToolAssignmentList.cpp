/*
 * Keeps a table that pairs layers with tools and carries it through records, files and copies.
 * Rows hold names and plain pointers: loading fills in the names, and Attach then looks them up in
 * a layer list and a tool list to set the pointers. Loading and saving share readRecord and
 * writeRecord and differ in how they report a failure. The table owns its rows, but not the
 * layers, tools and lists, which must stay alive while rows are bound to them.
 */
#include "modeller/ToolAssignmentList.h"

#include <exception>

#include "modeller/RecordError.h"
#include "modeller/RecordRows.h"
#include "modeller/ToolList.h"
#include "platform/BinaryStream.h"
#include "view/LayerList.h"

namespace nelvo::modeller {

// ---------------------------------------------------------------- rows

TToolAssignmentItem::TToolAssignmentItem() = default;

// Going through the setters fills in the names as well, which a later binding by name needs.
TToolAssignmentItem::TToolAssignmentItem(view::TLayer* pLayer, TTool* pTool) {
  SetLayer(pLayer);
  SetTool(pTool);
}

std::unique_ptr<TToolAssignmentItem> TToolAssignmentItem::Copy(const TToolAssignmentItem& Instance,
                                                               view::TLayerList* LayerList,
                                                               TToolList* ToolList) {
  auto item = std::make_unique<TToolAssignmentItem>();
  // Without both lists the new row keeps pointing at the same layer and tool as Instance.
  item->mLayer = Instance.mLayer;
  item->mTool = Instance.mTool;
  item->mLayerName = Instance.mLayerName;
  item->mToolName = Instance.mToolName;
  if (LayerList && ToolList)
    item->Attach(LayerList, ToolList);
  return item;
}

std::unique_ptr<TToolAssignmentItem> TToolAssignmentItem::Named(std::string_view layerName,
                                                                std::string_view toolName) {
  auto item = std::make_unique<TToolAssignmentItem>();
  item->mLayerName = layerName;
  item->mToolName = toolName;
  return item;
}

std::unique_ptr<TToolAssignmentItem> TToolAssignmentItem::Load(platform::BinaryReader& s) {
  // The layer name needs a statement of its own: C++ does not fix the order in which arguments are
  // evaluated, so two reads inside one call could swap the names.
  std::string layerName = s.ReadWideString();
  return Named(layerName, s.ReadWideString());
}

void TToolAssignmentItem::Store(platform::BinaryWriter& s) const {
  s.WriteWideString(mLayerName);
  s.WriteWideString(mToolName);
}

void TToolAssignmentItem::SetLayer(view::TLayer* L) {
  mLayer = L;
  // The name is a copy taken at this moment; renaming the layer later does not change the row
  // until a layer is set again.
  mLayerName = L ? L->Name() : "unknown layer";
}

void TToolAssignmentItem::SetTool(TTool* T) {
  mTool = T;
  mToolName = T ? T->Name() : "unknown tool";
}

int TToolAssignmentItem::Attach(view::TLayerList* LayerList, TToolList* ToolList) {
  if (!LayerList || !ToolList)
    return -1;
  // Both names first: binding the layer renames the row.
  const std::string layerName = mLayerName;
  const std::string toolName = mToolName;
  SetLayer(LayerList->Get(std::string_view(layerName)));
  // The tool list answers null for a name it lacks, and SetTool then replaces the row's tool name
  // with "unknown tool".
  SetTool(ToolList->Get(std::string_view(toolName)));
  return 0;
}

// ---------------------------------------------------------------- table

namespace {

constexpr const char* kLoadError = "Error in loading tool assignment list?";
constexpr const char* kStoreError = "Error in storing tool assignment list?";

}  // namespace

TToolAssignmentList::TToolAssignmentList() {
  mToolAssignmentList.push_back(TToolAssignmentItem::Named("fast positioning", "Tool 0"));
  mToolAssignmentList.push_back(TToolAssignmentItem::Named("arbitration", "Tool 1"));
  mToolAssignmentList.push_back(TToolAssignmentItem::Named("scrubbing", "Tool 2"));
  // The default points at a row owned by the vector. Each row sits behind a unique_ptr, so its
  // address stays the same when the vector grows.
  mDefaultToolAssignment = mToolAssignmentList.front().get();
}

TToolAssignmentList::TToolAssignmentList(view::TLayerList* pLayerList, TToolList* pToolList,
                                         view::UndoHistory* pUndo)
    : TToolAssignmentList() {
  // The delegated constructor has already made the three named rows, so there are names to look up
  // here.
  if (pLayerList && pToolList)
    Attach(pLayerList, pToolList);
  SetUndo(pUndo);
}

std::unique_ptr<TToolAssignmentList> TToolAssignmentList::Load(platform::BinaryReader& Stream,
                                                               view::TLayerList* LayerList,
                                                               TToolList* ToolList,
                                                               view::UndoHistory* pUndo) {
  auto list = std::make_unique<TToolAssignmentList>();
  // The constructor has added three default rows. They must go before the record is read, or a
  // record of 2 rows would give a table of 5.
  list->Clear();
  list->SetUndo(pUndo);
  try {
    list->readRecord(Stream);
  } catch (const std::exception&) {
    ReportRecordError(kLoadError);
    return list;
  }
  if (LayerList && ToolList)
    list->Attach(LayerList, ToolList);
  return list;
}

std::unique_ptr<TToolAssignmentList> TToolAssignmentList::Copy(const TToolAssignmentList& instance,
                                                               view::TLayerList* LayerList2,
                                                               TToolList* ToolList2,
                                                               view::UndoHistory* pUndo) {
  auto list = std::make_unique<TToolAssignmentList>();
  list->Clear();
  list->SetUndo(pUndo);
  list->mFileName = instance.mFileName;
  list->OnChange = instance.OnChange;
  list->mLayerList = LayerList2;
  list->mToolList = ToolList2;
  for (const auto& row : instance.mToolAssignmentList) {
    // Null lists keep the row from binding by name; the binding by position follows once the rows
    // are all there.
    list->mToolAssignmentList.push_back(TToolAssignmentItem::Copy(*row, nullptr, nullptr));
    // The default is matched by address, so the copy's default is its own row at the same
    // position. If Instance has no default, the copy has none either.
    if (row.get() == instance.mDefaultToolAssignment)
      list->mDefaultToolAssignment = list->mToolAssignmentList.back().get();
  }
  // When one of the four lists is missing, the copied rows still point at Instance's layers and
  // tools.
  if (instance.mLayerList && instance.mToolList && LayerList2 && ToolList2)
    list->Attach(instance.mLayerList, instance.mToolList, LayerList2, ToolList2);
  return list;
}

TToolAssignmentList::~TToolAssignmentList() = default;

uint32_t TToolAssignmentList::ClassTag() const {
  return static_cast<uint32_t>(view::TModellerClassType::ctTToolAssignmentList);
}

std::string TToolAssignmentList::ClassName() const {
  return "TToolAssignmentList";
}

TToolAssignmentItem* TToolAssignmentList::Add(std::unique_ptr<TToolAssignmentItem> Item) {
  if (!Item)
    return nullptr;
  // The row is in the table before the event is raised, so a handler already finds it there.
  mToolAssignmentList.push_back(std::move(Item));
  TToolAssignmentItem& row = *mToolAssignmentList.back();
  if (OnChange)
    OnChange(*this, row);
  return &row;
}

// The comparison uses the bound layer's present name, not the name kept in the row. Unbound rows
// are passed over, so a table that was never bound answers its default assignment for any name.
TToolAssignmentItem* TToolAssignmentList::GetAssignment(std::string_view LayerName) const {
  for (const auto& row : mToolAssignmentList) {
    if (row->Layer() && row->Layer()->Name() == LayerName)
      return row.get();
  }
  return mDefaultToolAssignment;
}

// With a list missing, each row's Attach returns -1 and leaves the row as it was, so a table
// without its lists keeps its names.
void TToolAssignmentList::bindAll() {
  for (const auto& row : mToolAssignmentList)
    row->Attach(mLayerList, mToolList);
}

int TToolAssignmentList::Attach(view::TLayerList* LayerList, TToolList* ToolList) {
  if (!LayerList || !ToolList)
    return -1;
  // The lists are kept too, so a later LoadData binds to them.
  mLayerList = LayerList;
  mToolList = ToolList;
  // The ids now describe the lists just bound, replacing those read from a record.
  mLayerListUndoID = LayerList->UndoID();
  mToolListUndoID = ToolList->UndoID();
  bindAll();
  return 0;
}

int TToolAssignmentList::Attach(view::TLayerList* LayerList1, TToolList* ToolList1,
                                view::TLayerList* LayerList2, TToolList* ToolList2) {
  if (!LayerList1 || !ToolList1 || !LayerList2 || !ToolList2)
    return -1;
  mLayerList = LayerList2;
  mToolList = ToolList2;
  mLayerListUndoID = LayerList2->UndoID();
  mToolListUndoID = ToolList2->UndoID();
  for (const auto& row : mToolAssignmentList) {
    // A row whose layer is at position 2 of LayerList1 gets the layer at position 2 of LayerList2.
    // For a tool that ToolList1 lacks, or no tool, GetToolIndex gives -1, and ToolList2 answers
    // its default tool for that.
    row->Rebind(LayerList2->Get(LayerList1->IndexOf(row->Layer())),
                ToolList2->Get(ToolList1->GetToolIndex(row->Tool())));
  }
  return 0;
}

void TToolAssignmentList::SetLayerList(view::TLayerList* LayerList) {
  mLayerList = LayerList;
  if (LayerList)
    mLayerListUndoID = LayerList->UndoID();
  addDefaultRowOnceBound();
}

void TToolAssignmentList::SetToolList(TToolList* ToolList) {
  mToolList = ToolList;
  if (ToolList)
    mToolListUndoID = ToolList->UndoID();
  addDefaultRowOnceBound();
}

// Both setters call this, so the lists may come in either order: the first call finds the other
// list missing and adds nothing. Rows already in the table are neither replaced nor bound again.
void TToolAssignmentList::addDefaultRowOnceBound() {
  if (mLayerList && mToolList && mToolAssignmentList.empty())
    Add(std::make_unique<TToolAssignmentItem>(mLayerList->DefaultLayer(),
                                              mToolList->DefaultTool()));
}

// ---------------------------------------------------------------- streams

void TToolAssignmentList::readRecord(platform::BinaryReader& Stream) {
  // The component header comes first, and the reads must follow the order of writeRecord.
  TModellerComponent::LoadData(Stream);
  mLayerListUndoID = Stream.ReadInt32();
  mToolListUndoID = Stream.ReadInt32();
  ReadRows<TToolAssignmentItem>(Stream, [this](std::unique_ptr<TToolAssignmentItem> row) {
    // Rows are appended as they are read, so those before a damaged one remain when the exception
    // leaves this method. Going past Add means no OnChange is raised for them.
    mToolAssignmentList.push_back(std::move(row));
  });
}

void TToolAssignmentList::writeRecord(platform::BinaryWriter& Stream) const {
  TModellerComponent::Store(Stream);
  Stream.WriteInt32(mLayerListUndoID);
  Stream.WriteInt32(mToolListUndoID);
  WriteRows(Stream, mToolAssignmentList);
}

int TToolAssignmentList::LoadData(platform::BinaryReader& Stream) {
  // The return comes before the first read, so the stream still stands at the start of the record.
  if (mToolAssignmentList.empty())
    return -2;
  // The old rows are gone from here on: after a failed read the table holds just the rows read so
  // far, unbound.
  Clear();
  try {
    readRecord(Stream);
  } catch (const std::exception&) {
    ReportRecordError(kLoadError);
    return -3;
  }
  // The rows bind to the lists kept from an earlier Attach or from the setters.
  bindAll();
  return 0;
}

int TToolAssignmentList::Store(platform::BinaryWriter& Stream) const {
  if (mToolAssignmentList.empty())
    return -2;
  try {
    writeRecord(Stream);
    return 0;
  } catch (const std::exception&) {
    ReportRecordError(kStoreError);
    return -3;
  }
}

int TToolAssignmentList::LoadFromFile(const std::string& name) {
  // Unlike LoadData, this also fills an empty table. The old rows are dropped before the file is
  // opened, so they are lost even when it cannot be read.
  Clear();
  try {
    platform::BinaryReader r = platform::BinaryReader::LoadFromFile(name);
    readRecord(r);
  } catch (const std::exception&) {
    return -2;
  }
  // A well-formed record without rows gives the same -2 as an unreadable file.
  if (mToolAssignmentList.empty())
    return -2;
  bindAll();
  return 0;
}

int TToolAssignmentList::SaveToFile(const std::string& name) const {
  if (mToolAssignmentList.empty())
    return -2;
  // The record is built in memory first, so a failure in making it returns -3 before the file is
  // touched.
  platform::BinaryWriter w;
  try {
    writeRecord(w);
  } catch (const std::exception&) {
    return -3;
  }
  // This stands outside the try block, so a failed write reaches the caller as an exception and
  // not as a code.
  w.SaveToFile(name);
  return 0;
}

void TToolAssignmentList::Clear() {
  // The default assignment is one of the rows; it must not outlive them.
  mDefaultToolAssignment = nullptr;
  mToolAssignmentList.clear();
}

}  // namespace nelvo::modeller

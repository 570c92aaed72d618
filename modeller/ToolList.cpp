/*
 * Keeps an ordered catalogue of tools, normally with a default tool at position 0 that also
 * answers lookups by a bad position. Storing, deleting, clearing and renumbering start at position
 * 1 and so leave that tool alone; ClearAll is the exception. Add hooks each tool to the list, so a
 * tool's change event runs through ToolChanged to OnChange. Loading appends the record's tools
 * behind those already held.
 */
#include "modeller/ToolList.h"

#include <algorithm>
#include <exception>

#include "core/AppDataDir.h"
#include "modeller/RecordError.h"
#include "modeller/RecordRows.h"
#include "platform/BinaryStream.h"
#include "view/LayerList.h"
#include "view/NewLayerName.h"

namespace nelvo::modeller {

namespace {

constexpr const char* kIndexOutOfBounds = "Tool list index out of bounds";
constexpr int kDefaultToolCount = 10;

}  // namespace

std::string StdToollistPath() {
  return core::AppDataDir() + StdToollistFileName;
}

// An empty text passes too, as all_of holds for an empty range; "12" passes, "-1" and "1.5" do
// not.
bool IsNumber(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// ---------------------------------------------------------------- creation

TToolList::TToolList() {
  addDefaultTool(nullptr);
}

TToolList::TToolList(view::TLayerList* aLayerList, view::UndoHistory* AUndo)
    : TModellerComponent(AUndo) {
  // The layer has to be given at creation: Attach calls TTool::SetLayer, which leaves a tool's
  // layer unchanged.
  addDefaultTool(aLayerList ? aLayerList->Get(0) : nullptr);
  mLayerList = aLayerList;
  if (aLayerList)
    Attach(aLayerList);
}

void TToolList::addDefaultTool(view::TLayer* layer) {
  auto tool = std::make_unique<TTool>(9999, "Default tool", TTooltype::tpUnknown, 1, 100, 100, 20.0,
                                      1.0, layer);
  // The 1 passed to the constructor is the layer state; the tool's own state flag is set here.
  tool->SetState(1, true);
  // The plain pointer is taken before the move hands ownership to the list.
  mDefaultTool = tool.get();
  Add(std::move(tool));
}

std::unique_ptr<TToolList> TToolList::Load(platform::BinaryReader& s,
                                           view::TLayerList* ALayerList) {
  // The new list already has its default tool, so the record's tools land from position 1 on,
  // matching Store, which leaves position 0 out.
  auto list = std::make_unique<TToolList>();
  try {
    list->readRecord(s);
  } catch (const std::exception&) {
    ReportRecordError("Error in load tool list?");
    return list;
  }
  if (ALayerList)
    list->Attach(ALayerList);
  return list;
}

std::unique_ptr<TToolList> TToolList::Copy(const TToolList* Instance, view::TLayerList* ALayerList,
                                           view::UndoHistory* AUndo) {
  auto list = std::make_unique<TToolList>();
  if (!Instance)
    return list;
  // The constructor's default tool is dropped because Instance's tools bring their own; keeping it
  // would shift each position by one.
  list->mToolList.clear();
  list->mDefaultTool = nullptr;
  list->mState = Instance->mState;
  list->OnChange = Instance->OnChange;
  list->mDefaultTools = Instance->mDefaultTools;
  list->mLayerListUndoID = Instance->mLayerListUndoID;
  list->SetUndo(AUndo);
  // TTool::Copy takes over the event that leads to Instance, and Add replaces it with one for the
  // new list. OnChange is already set, so a handler is called for each copied tool.
  for (const auto& tool : Instance->mToolList)
    list->Add(TTool::Copy(*tool));
  if (!list->mToolList.empty())
    list->mDefaultTool = list->mToolList.front().get();
  if (ALayerList)
    list->Attach(ALayerList);
  return list;
}

TToolList::~TToolList() = default;

uint32_t TToolList::ClassTag() const {
  return static_cast<uint32_t>(view::TModellerClassType::ctTToolList);
}

std::string TToolList::ClassName() const {
  return "TToolList";
}

// ---------------------------------------------------------------- queries

TTool* TToolList::Get(int index) const {
  // With 3 tools, both -1 and 3 give the default tool. The result is null only when the list has
  // no default, as after ClearAll.
  if (index < 0 || index >= Count())
    return mDefaultTool;
  return mToolList[static_cast<size_t>(index)].get();
}

TTool* TToolList::Get(int Index, TTool*& Tool) const {
  Tool = Get(Index);
  return Tool;
}

// Names must match exactly, and the first of equal names wins. A miss gives null, not the default
// tool.
TTool* TToolList::Get(std::string_view Name) const {
  for (const auto& tool : mToolList) {
    if (tool->Name() == Name)
      return tool.get();
  }
  return nullptr;
}

int TToolList::GetToolIndex(const TTool* aTool) const {
  for (size_t i = 0; i < mToolList.size(); ++i) {
    if (mToolList[i].get() == aTool)
      return static_cast<int>(i);
  }
  return -1;
}

// Position 0 is allowed here, so the default tool can be asked for its name, depth and zUp;
// SetItem refuses it.
void TToolList::checkIndex(int index) const {
  if (index < 0 || index >= Count())
    throw EToolListError(kIndexOutOfBounds);
}

std::string TToolList::GetName(int ToolNo) const {
  checkIndex(ToolNo);
  return mToolList[static_cast<size_t>(ToolNo)]->Name();
}

double TToolList::GetDepth(int ToolNo) const {
  checkIndex(ToolNo);
  return mToolList[static_cast<size_t>(ToolNo)]->Depth();
}

double TToolList::GetZUp(int ToolNo) const {
  checkIndex(ToolNo);
  return mToolList[static_cast<size_t>(ToolNo)]->zUp();
}

int TToolList::NameReserved(std::string_view ToolName) const {
  // Starting at 1 leaves the default tool's name unreserved.
  for (size_t i = 1; i < mToolList.size(); ++i) {
    if (mToolList[i]->Name() == ToolName)
      return 1;
  }
  return 0;
}

// The prefix is "Layer ", not "Tool ": the list proposes names as the
// layer list does.
int TToolList::GetNewName(std::string& ToolName) const {
  return view::NewLayerName(
      mToolList.size(), [this](size_t i) -> const std::string& { return mToolList[i]->Name(); },
      ToolName);
}

// ---------------------------------------------------------------- changes

void TToolList::hook(TTool& tool) {
  // The event holds the address of this list, so a tool whose event was overwritten must be hooked
  // again.
  tool.OnToolChanged = [this](TTool& sender) { ToolChanged(sender); };
  tool.SetParent(this);
}

int TToolList::Add(std::unique_ptr<TTool> Tool) {
  if (!Tool)
    return -1;
  hook(*Tool);
  mToolList.push_back(std::move(Tool));
  if (OnChange)
    OnChange(*this, *mToolList.back());
  // The position is narrowed to 16 bits, so it is exact up to 65535.
  return static_cast<uint16_t>(mToolList.size() - 1);
}

void TToolList::SetItem(int index, const TTool& Value) {
  if (index < 1 || index >= Count())
    throw EToolListError(kIndexOutOfBounds);
  TTool& tool = *mToolList[static_cast<size_t>(index)];
  tool.Assign(Value);
  // Assign has also copied Value's event, which may lead to another list or nowhere.
  hook(tool);
}

int TToolList::Delete(uint16_t ID) {
  if (mToolList.size() < 2)
    return -1;
  // Tools are matched by id, not by position, and all matches go. With ids 9999, 3, 5, 3,
  // Delete(3) leaves 9999, 5 and returns 0, while Delete(7) returns -1. The search starts behind
  // the default tool, so Delete(9999) spares it.
  const auto first = mToolList.begin() + 1;
  const auto kept = std::remove_if(first, mToolList.end(), [ID](const std::unique_ptr<TTool>& t) {
    return t->ID() == static_cast<int32_t>(ID);
  });
  const bool removed = kept != mToolList.end();
  mToolList.erase(kept, mToolList.end());
  return removed ? 0 : -1;
}

void TToolList::Clear() {
  // The first tool stays, so mDefaultTool remains valid. The check also keeps resize from adding a
  // null entry to an empty list.
  if (mToolList.size() > 1)
    mToolList.resize(1);
}

void TToolList::ClearAll() {
  mToolList.clear();
  // The tool it pointed to has just been destroyed.
  mDefaultTool = nullptr;
}

void TToolList::ClearTool(int /*Index*/) {
  throw EToolListError("Undefined Method in ToolList");
}

void TToolList::SetDefaultTools(bool State) {
  mDefaultTools = State;
  if (State) {
    // Clearing first leaves the default tool and the ten new ones, whatever was there before.
    // Passing false changes the flag alone.
    Clear();
    CreateDefaultTools();
  }
}

void TToolList::CreateDefaultTools() {
  view::TLayer* const layer = mLayerList ? mLayerList->Get(0) : nullptr;
  for (int id = 0; id < kDefaultToolCount; ++id) {
    // Behind the default tool, id 0 sits at position 1 and id 9 at position 10. The names matter:
    // the default rows of TToolAssignmentList look for "Tool 0" to "Tool 2".
    mToolList.push_back(std::make_unique<TTool>(
        id, "Tool " + std::to_string(id), TTooltype::tpUnknown, 1, 100, 100, 20.0, 1.0, layer));
  }
  // The new tools went in without Add, so they are hooked here and raise no OnChange.
  for (const auto& tool : mToolList)
    hook(*tool);
}

void TToolList::SetLayerList(view::TLayerList* aLayerList) {
  mLayerList = aLayerList;
  // Each tool looks up the layer at its stored position; a null list leaves the tools' layers as
  // they are.
  for (const auto& tool : mToolList)
    tool->SetLayerList(aLayerList);
}

int TToolList::Attach(view::TLayerList* LayerList2) {
  if (!LayerList2)
    return -1;
  // The undo id is taken even from an empty list, before -2 is returned.
  mLayerListUndoID = LayerList2->UndoID();
  if (LayerList2->Count() == 0)
    return -2;
  for (const auto& tool : mToolList)
    tool->SetLayer(LayerList2->DefaultLayer());
  return 0;
}

void TToolList::ToolChanged(TTool& Sender) {
  if (OnChange)
    OnChange(*this, Sender);
}

// Ids become positions: ids 7, 7, 2 behind the default tool turn into 1, 2, 3.
void TToolList::Reorder() {
  for (size_t i = 1; i < mToolList.size(); ++i)
    mToolList[i]->SetID(static_cast<int32_t>(i));
}

void TToolList::SetState(uint8_t Flag, bool Enable) {
  if (Enable)
    mState |= Flag;
  else
    mState &= static_cast<uint16_t>(~Flag);
}

// ---------------------------------------------------------------- streams

int TToolList::Store(platform::BinaryWriter& s) const {
  try {
    TModellerComponent::Store(s);
    s.WriteInt32(mLayerListUndoID);
    s.WriteUInt16(mState);
    // The default tool is not counted, so 4 tools give 3; max turns the -1 of an empty list into
    // 0.
    s.WriteInt32(std::max(Count() - 1, 0));
    for (size_t i = 1; i < mToolList.size(); ++i)
      mToolList[i]->Store(s);
    return 0;
  } catch (const std::exception&) {
    ReportRecordError("Error in store toollist?");
    return -1;
  }
}

void TToolList::readRecord(platform::BinaryReader& s) {
  TModellerComponent::LoadData(s);
  mLayerListUndoID = s.ReadInt32();
  mState = s.ReadUInt16();
  ReadRows<TTool>(s, [this](std::unique_ptr<TTool> tool) {
    // The layer is looked up before Add, so an OnChange handler sees the tool with its layer if
    // the list is set.
    tool->SetLayerList(mLayerList);
    Add(std::move(tool));
  });
}

int TToolList::LoadData(platform::BinaryReader& s) {
  Clear();
  try {
    readRecord(s);
    return 0;
  } catch (const std::exception&) {
    // A cut record must not pass for a whole one: a project reading on
    // would take the rest of this record for its next part.
    ReportRecordError("Error in Tool list?");
    return -1;
  }
}

int TToolList::LoadFromFile(const std::string& name) {
  platform::BinaryReader r;
  try {
    // The file is read before LoadData clears anything, so one that cannot be opened leaves the
    // tools in place.
    r = platform::BinaryReader::LoadFromFile(name);
  } catch (const std::exception&) {
    return -1;
  }
  return LoadData(r);
}

int TToolList::SaveToFile(const std::string& name) const {
  platform::BinaryWriter w;
  // Store has already reported its own failure, and the file is not touched. A failed write below
  // returns -1 without a message from here.
  if (Store(w) != 0)
    return -1;
  try {
    w.SaveToFile(name);
    return 0;
  } catch (const std::exception&) {
    return -1;
  }
}

}  // namespace nelvo::modeller

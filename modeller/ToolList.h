#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "modeller/Tool.h"
#include "platform/Exceptions.h"
#include "view/ModellerComponent.h"

namespace nelvo::view {
class TLayerList;
class UndoHistory;
}  // namespace nelvo::view

namespace nelvo::modeller {

class EToolListError : public platform::Exception {
public:
  using platform::Exception::Exception;
};

class TToolList;

// The list that raises it, and the tool concerned.
using TToolListEvent = std::function<void(TToolList& sender, TTool& tool)>;

// The file every new project writes its default tools to and reads them
// back from.
inline constexpr const char* StdToollistFileName = "DefaultTools.tol";
// StdToollistFileName in the application-data folder.
std::string StdToollistPath();

// True when every character is a decimal digit; also for the empty text.
bool IsNumber(std::string_view s);

// The tools of one project. Position 0 holds the list's default tool
// ("Default tool", id 9999), which answers for every position the list
// lacks and is never stored, so a CAM operation whose tool went missing
// still machines with sane values.
//
// Record (also the file "DefaultTools.tol"), little-endian:
//   8 bytes  component header (undo identifier, class tag 7)
//   i32      undo identifier of the layer list the tools were attached to
//   u16      state word
//   i32      N = Count - 1, then N tool records for positions 1 .. Count - 1
// A count is checked against the bytes left, each tool taking at least 66,
// before any tool is read.
class TToolList : public view::TModellerComponent {
public:
  // A new list with its default tool, no layer list.
  TToolList();
  // The same, then the layer list and the undo history, and Attach.
  TToolList(view::TLayerList* aLayerList, view::UndoHistory* AUndo);
  // A list read from a record, its tools behind a new default tool, then
  // Attach when a layer list is given. A damaged record is reported ("Error
  // in load tool list?"), the tools read so far stay and Attach is skipped.
  static std::unique_ptr<TToolList> Load(platform::BinaryReader& s, view::TLayerList* ALayerList);
  // With Instance: a copy of each of its tools, the first becoming the
  // default tool, with its state, OnChange, flags and layer list undo id,
  // then Attach when a layer list is given. Without: a list as TToolList().
  static std::unique_ptr<TToolList> Copy(const TToolList* Instance, view::TLayerList* ALayerList,
                                         view::UndoHistory* AUndo);
  ~TToolList() override;

  uint32_t ClassTag() const override;
  std::string ClassName() const override;

  const std::vector<std::unique_ptr<TTool>>& ToolList() const { return mToolList; }
  // None once ClearAll emptied the list.
  TTool* DefaultTool() const { return mDefaultTool; }
  int Count() const { return static_cast<int>(mToolList.size()); }

  // The tool at index; the default tool for any index the list lacks.
  TTool* Get(int index) const;
  TTool* Get(int Index, TTool*& Tool) const;
  // The first tool, from position 0 on, named exactly Name; none when no
  // tool has the name.
  TTool* Get(std::string_view Name) const;
  // The position of that very tool; -1 when the list lacks it.
  int GetToolIndex(const TTool* aTool) const;
  // Raise EToolListError "Tool list index out of bounds" for a position the
  // list lacks.
  std::string GetName(int ToolNo) const;
  double GetDepth(int ToolNo) const;
  double GetZUp(int ToolNo) const;
  // Assigns Value to the tool at index (1 .. Count - 1); position 0 and
  // positions outside raise EToolListError.
  void SetItem(int index, const TTool& Value);

  // Takes the tool, hooks its event, makes this list its parent, raises
  // OnChange and returns the position, as 16 bits.
  int Add(std::unique_ptr<TTool> Tool);
  // Frees every tool from position 1 on with this id; 0 when one went, -1
  // otherwise and for a list of fewer than two tools.
  int Delete(uint16_t ID);
  // Frees every tool but the default tool.
  void Clear();
  // Frees every tool, the default tool too.
  void ClearAll();
  // Raises EToolListError "Undefined Method in ToolList".
  [[noreturn]] void ClearTool(int Index);

  void SetDefaultTools(bool State);
  bool GenerateDefaultTools() const { return mDefaultTools; }
  // Appends "Tool 0" .. "Tool 9" (ids 0 .. 9) on the layer list's layer 0,
  // raising nothing.
  void CreateDefaultTools();
  void SetLayerList(view::TLayerList* aLayerList);
  view::TLayerList* LayerList() const { return mLayerList; }
  // -1 without a layer list, -2 for one without layers, else 0; records the
  // layer list's undo id either way it has one.
  int Attach(view::TLayerList* LayerList2);
  void ToolChanged(TTool& Sender);
  // 1 when a tool from position 1 on has exactly this name, else 0.
  int NameReserved(std::string_view ToolName) const;
  // The first free "Layer k" below Count: 0 with ToolName set; 1 with it
  // empty when every k is taken or the list is empty.
  int GetNewName(std::string& ToolName) const;
  // Ids equal to positions from position 1 on.
  void Reorder();
  void SetState(uint8_t Flag, bool Enable);
  uint16_t State() const { return mState; }
  int32_t LayerListUndoID() const { return mLayerListUndoID; }

  // Writes the record; 0, or -1 after a reported error.
  int Store(platform::BinaryWriter& s) const;
  // Frees every tool but the default one and reads a record behind it; 0,
  // or -1 after a reported error ("Error in Tool list?"), the tools read so
  // far staying.
  int LoadData(platform::BinaryReader& s);
  // 0, or -1 when the file cannot be read or its record is damaged.
  int LoadFromFile(const std::string& name);
  // The whole record, then the file replaced, so a failure keeps the old
  // one; 0, or -1 on any error.
  int SaveToFile(const std::string& name) const;

  TToolListEvent OnChange;
  // Declared for callers; the list raises it nowhere.
  TToolListEvent OnToolChanged;

private:
  void hook(TTool& tool);
  void addDefaultTool(view::TLayer* layer);
  void readRecord(platform::BinaryReader& s);
  void checkIndex(int index) const;

  std::vector<std::unique_ptr<TTool>> mToolList;
  TTool* mDefaultTool = nullptr;
  uint16_t mState = 0;
  bool mDefaultTools = false;
  int32_t mLayerListUndoID = -1;
  view::TLayerList* mLayerList = nullptr;
};

}  // namespace nelvo::modeller

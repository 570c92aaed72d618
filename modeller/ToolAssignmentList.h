#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "view/ModellerComponent.h"

namespace nelvo::platform {
class BinaryReader;
class BinaryWriter;
}  // namespace nelvo::platform

namespace nelvo::view {
class TLayer;
class TLayerList;
class UndoHistory;
}  // namespace nelvo::view

namespace nelvo::modeller {

class TTool;
class TToolList;

// One row of the tool assignment table: a project layer and the tool that
// machines what is drawn on it, each held as a reference and by name.
//
// Row record: the layer name and the tool name, each an i32 count of
// UTF-16 code units and the units.
class TToolAssignmentItem {
public:
  // The least a row takes: two empty names.
  static constexpr size_t kMinRecordSize = 8;

  // No layer, no tool, empty names.
  TToolAssignmentItem();
  TToolAssignmentItem(view::TLayer* pLayer, TTool* pTool);
  TToolAssignmentItem(const TToolAssignmentItem&) = delete;
  TToolAssignmentItem& operator=(const TToolAssignmentItem&) = delete;
  virtual ~TToolAssignmentItem() = default;

  // Instance's layer, tool and names; bound again by name when both lists
  // are given.
  static std::unique_ptr<TToolAssignmentItem> Copy(const TToolAssignmentItem& Instance,
                                                   view::TLayerList* LayerList,
                                                   TToolList* ToolList);
  // An unbound row of these names.
  static std::unique_ptr<TToolAssignmentItem> Named(std::string_view layerName,
                                                    std::string_view toolName);
  // An unbound row; a short record raises platform::EStreamError.
  static std::unique_ptr<TToolAssignmentItem> Load(platform::BinaryReader& s);
  virtual void Store(platform::BinaryWriter& s) const;

  // Bind the object, the name following it ("unknown layer", "unknown tool"
  // without one).
  void SetLayer(view::TLayer* L);
  void SetTool(TTool* T);
  // Binds the layer and the tool of the row's names: the layer list answers
  // its default layer for a name it lacks, the tool list none. -1 unless
  // both lists are given, else 0.
  int Attach(view::TLayerList* LayerList, TToolList* ToolList);

  view::TLayer* Layer() const { return mLayer; }
  TTool* Tool() const { return mTool; }
  const std::string& LayerName() const { return mLayerName; }
  const std::string& ToolName() const { return mToolName; }
  // Moves the binding alone; the names stay.
  void Rebind(view::TLayer* layer, TTool* tool) {
    mLayer = layer;
    mTool = tool;
  }

  view::UndoHistory* mUndo = nullptr;

private:
  view::TLayer* mLayer = nullptr;
  TTool* mTool = nullptr;
  std::string mLayerName;
  std::string mToolName;
};

class TToolAssignmentList;

using TToolAssignmentChangedEvent =
    std::function<void(TToolAssignmentList& sender, TToolAssignmentItem& item)>;

// Maps project layers onto tools. Its default rows give the three toolpath
// layers of a project their tools: "fast positioning" "Tool 0",
// "arbitration" "Tool 1", "scrubbing" "Tool 2".
//
// Record (also an assignment file), little-endian:
//   8 bytes  component header (undo identifier, class tag 8)
//   i32      undo identifier of the layer list
//   i32      undo identifier of the tool list
//   i32      N, then N rows
class TToolAssignmentList : public view::TModellerComponent {
public:
  // The three default rows, unbound; the first is the default assignment.
  TToolAssignmentList();
  // The same, bound by name when both lists are given.
  TToolAssignmentList(view::TLayerList* pLayerList, TToolList* pToolList, view::UndoHistory* pUndo);
  // A table of the stored rows alone, no default assignment, bound by name
  // when both lists are given. A damaged record is reported ("Error in
  // loading tool assignment list?"); the rows read so far stay, unbound.
  static std::unique_ptr<TToolAssignmentList> Load(platform::BinaryReader& Stream,
                                                   view::TLayerList* LayerList, TToolList* ToolList,
                                                   view::UndoHistory* pUndo);
  // Instance's file name, event and a copy of each row with its layer and
  // tool; bound by position from Instance's lists to LayerList2 and
  // ToolList2 when all four are there.
  static std::unique_ptr<TToolAssignmentList> Copy(const TToolAssignmentList& instance,
                                                   view::TLayerList* LayerList2,
                                                   TToolList* ToolList2, view::UndoHistory* pUndo);
  ~TToolAssignmentList() override;

  uint32_t ClassTag() const override;
  std::string ClassName() const override;

  const std::vector<std::unique_ptr<TToolAssignmentItem>>& ToolAssignmentList() const {
    return mToolAssignmentList;
  }
  // Appends and raises OnChange; returns the row.
  TToolAssignmentItem* Add(std::unique_ptr<TToolAssignmentItem> Item);
  // The first row whose bound layer has exactly this name; else the default
  // assignment (none once its row is gone).
  TToolAssignmentItem* GetAssignment(std::string_view LayerName) const;
  TToolAssignmentItem* DefaultToolAssignment() const { return mDefaultToolAssignment; }
  void SetDefaultToolAssignment(TToolAssignmentItem* item) { mDefaultToolAssignment = item; }

  // Takes both lists and their undo ids and binds every row by name; -1
  // unless both are given, else 0.
  int Attach(view::TLayerList* LayerList, TToolList* ToolList);
  // Takes LayerList2 and ToolList2 and their undo ids; every row is bound to
  // the layer and tool at the positions its own have in LayerList1 and
  // ToolList1, its names kept. -1 unless all four are given, else 0.
  int Attach(view::TLayerList* LayerList1, TToolList* ToolList1, view::TLayerList* LayerList2,
             TToolList* ToolList2);
  // Store the list and its undo id; once both lists are set, an empty table
  // gets one row of the default layer and the default tool.
  void SetLayerList(view::TLayerList* LayerList);
  void SetToolList(TToolList* ToolList);
  view::TLayerList* LayerList() const { return mLayerList; }
  TToolList* ToolList() const { return mToolList; }
  int32_t ToolListUndoID() const { return mToolListUndoID; }
  int32_t LayerListUndoID() const { return mLayerListUndoID; }
  const std::string& Filename() const { return mFileName; }
  void FSetFileName(std::string_view name) { mFileName = name; }

  // -2 for an empty table; else the rows replaced by a stored record's,
  // bound by name: 0, or -3 after a reported error.
  virtual int LoadData(platform::BinaryReader& Stream);
  // -2 for an empty table; 0, or -3 after a reported error.
  virtual int Store(platform::BinaryWriter& Stream) const;
  // 0, or -2 when the file cannot be read, its record is damaged or holds
  // no row; no message.
  virtual int LoadFromFile(const std::string& name);
  // -2 for an empty table and no file; -3 when the record cannot be made;
  // else the whole record replaces the file (a failure raises
  // platform::EStreamError, the old file kept) and 0.
  virtual int SaveToFile(const std::string& name) const;
  int SaveFile() const { return SaveToFile(mFileName); }
  int LoadFile() { return LoadFromFile(mFileName); }
  void Clear();

  TToolAssignmentChangedEvent OnChange;

private:
  void readRecord(platform::BinaryReader& Stream);
  void writeRecord(platform::BinaryWriter& Stream) const;
  void bindAll();
  void addDefaultRowOnceBound();

  std::string mFileName;
  view::TLayerList* mLayerList = nullptr;
  TToolList* mToolList = nullptr;
  std::vector<std::unique_ptr<TToolAssignmentItem>> mToolAssignmentList;
  TToolAssignmentItem* mDefaultToolAssignment = nullptr;
  int32_t mToolListUndoID = -1;
  int32_t mLayerListUndoID = -1;
};

}  // namespace nelvo::modeller

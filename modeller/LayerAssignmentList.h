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

// One row of the layer assignment table: a layer name of an imported
// drawing and the project layer it is drawn on. The bound layer is held
// both as a reference and by its name, so the table can be bound again to
// another layer list.
//
// Row record: the import name and the internal name, each an i32 count of
// UTF-16 code units and the units; an unbound row stores the internal name
// "unknown unternal layer", which no layer has, so it reads back bound to
// the default layer.
class TFilterConfigItem {
public:
  // The least a row takes: two empty names.
  static constexpr size_t kMinRecordSize = 8;

  // No layer, "unknown", "not definded".
  TFilterConfigItem();
  TFilterConfigItem(std::string_view ImportLayerName, std::string_view InternalLayername);
  TFilterConfigItem(const TFilterConfigItem&) = delete;
  TFilterConfigItem& operator=(const TFilterConfigItem&) = delete;
  virtual ~TFilterConfigItem() = default;

  static std::unique_ptr<TFilterConfigItem> Copy(const TFilterConfigItem& Instance);
  // A row without a layer; a short record raises platform::EStreamError.
  static std::unique_ptr<TFilterConfigItem> Load(platform::BinaryReader& s);
  virtual void Store(platform::BinaryWriter& s) const;

  // Binds L, the internal name following it; "unknown internal layer"
  // without one.
  void SetLayer(view::TLayer* L);
  view::TLayer* Layer() const { return mLayer; }
  const std::string& ImportLayerName() const { return mImportLayerName; }
  void SetImportLayerName(std::string_view name) { mImportLayerName = name; }
  const std::string& InternalLayerName() const { return mInternalLayerName; }
  void SetInternalLayerName(std::string_view name) { mInternalLayerName = name; }

private:
  view::TLayer* mLayer = nullptr;
  std::string mImportLayerName = "unknown";
  std::string mInternalLayerName = "not definded";
};

class TLayerAssignmentList;

using TLayerAssignmentChangedEvent =
    std::function<void(TLayerAssignmentList& sender, TFilterConfigItem& item)>;

// Maps the layer names of an imported drawing onto the project's layers.
// Names no row holds are drawn on the default layer.
//
// Record (also an assignment file), little-endian:
//   8 bytes  component header (undo identifier, class tag 9)
//   i32      undo identifier of the layer list
//   i32      N, then N rows
class TLayerAssignmentList : public view::TModellerComponent {
public:
  // The rows ("T0", "T0") .. ("T4", "T4"), none bound, no layer list.
  TLayerAssignmentList();
  // The same rows bound by name to ALayerList.
  TLayerAssignmentList(view::TLayerList* ALayerList, view::UndoHistory* pUndo);
  // A table of the stored rows alone, bound by name to LayerList1 when it
  // is given. A damaged record is reported ("Error in loading layer
  // assignment list?"); the rows read so far stay, unbound.
  static std::unique_ptr<TLayerAssignmentList> Load(platform::BinaryReader& Stream,
                                                    view::TLayerList* LayerList1);
  // Instance's file name, layer list, default layer, event and a copy of
  // each row; bound again by position from LayerList1 to LayerList2 when
  // both are given.
  static std::unique_ptr<TLayerAssignmentList> Copy(const TLayerAssignmentList& Instance,
                                                    view::TLayerList* LayerList1,
                                                    view::TLayerList* LayerList2,
                                                    view::UndoHistory* pUndo);
  ~TLayerAssignmentList() override;

  uint32_t ClassTag() const override;
  std::string ClassName() const override;

  const std::vector<std::unique_ptr<TFilterConfigItem>>& FilterConfigItemList() const {
    return mFilterConfigItemList;
  }
  // Appends and raises OnChange; returns the row.
  TFilterConfigItem* Add(std::unique_ptr<TFilterConfigItem> Item);
  // Binds every row with this import name; 0 when one matched, else -1.
  int SetLayer(std::string_view ImportName, view::TLayer* Layer);
  // The layer of the first row with this import name; else the default.
  virtual view::TLayer* GetLayer(std::string_view ImportLayerName) const;

  void SetLayerList(view::TLayerList* LayerList);
  view::TLayerList* LayerList() const { return mLayerList; }
  view::TLayer* DefaultLayer() const { return mDefaultLayer; }
  void SetDefaultLayer(view::TLayer* DefaultLayer) { mDefaultLayer = DefaultLayer; }
  int32_t LayerListUndoID() const { return mLayerListUndoID; }
  const std::string& Filename() const { return mFileName; }
  void FSetFileName(std::string_view name) { mFileName = name; }

  // Binds every row to the layer of its internal name, the default layer
  // where none is found, raising OnChange for each.
  void MatchLayerList();
  // Binds every row to the layer of LayerList2 at the position its layer
  // has in LayerList1; 0, or -1.
  int Attach(view::TLayerList* LayerList1, view::TLayerList* LayerList2);
  // Binds every row to the layer of LayerList1 named by its internal name;
  // -1 without a list or for an empty one, else 0.
  int AttachByName(view::TLayerList* LayerList1);

  // Replaces the rows by a stored record's; 0, or -1 after a reported error.
  virtual int LoadData(platform::BinaryReader& Stream);
  // 0, or -2 after a reported error.
  virtual int Store(platform::BinaryWriter& Stream) const;
  // Raises ELayerListError "Layerlist not defined" without a layer list and
  // platform::EStreamError for a file that cannot be read; else LoadData's
  // result.
  virtual int LoadFromFile(const std::string& name);
  // -2 for an empty table and no file; else the whole record replaces the
  // file (a failure raises platform::EStreamError, the old file kept).
  virtual int SaveToFile(const std::string& name) const;
  int SaveFile() const { return SaveToFile(mFileName); }
  int LoadFile() { return LoadFromFile(mFileName); }
  void Clear();

  TLayerAssignmentChangedEvent OnChange;

private:
  void addDefaultRows();
  void readRecord(platform::BinaryReader& Stream);
  void bindByName(TFilterConfigItem& row) const;

  std::string mFileName;
  view::TLayer* mDefaultLayer = nullptr;
  std::vector<std::unique_ptr<TFilterConfigItem>> mFilterConfigItemList;
  view::TLayerList* mLayerList = nullptr;
  int32_t mLayerListUndoID = -1;
};

}  // namespace nelvo::modeller

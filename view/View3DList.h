#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "view/GraphBase.h"
#include "view/ModellerComponent.h"

namespace nelvo::view {

class TLayerList;
class TProjection3D;

// The kind of file a list's geometry came from.
enum class TImportType : uint8_t { itUnknown = 0, itHPGL = 1, itGerber = 2, itDRL = 3, itDXF = 4 };

using TView3DListOnPaint = std::function<void()>;
using TView3DListOnGetSelect = std::function<void()>;

// A named, owning list of graphic elements that the 3D view draws as one
// unit: its axes, rulers and grids, the main window's tool path, markers
// and spindle model, the modeller's geometry. It hands its projection and
// layer list to every element and switches visibility and transparency of
// all of them at once.
//
// Record (no component header), little-endian:
//   i32 N, then N UTF-16 code units of the name
//   i32 M, then M element records, each starting with its object id
// The undo history keeps the same record as its snapshot of a list.
class TView3DList : public TModellerComponent {
public:
  // Empty, no projection or layer list, selection enabled.
  TView3DList();
  // Marked changed; selection stays disabled.
  TView3DList(const TProjection3D* aProjection3D, const TLayerList* LayerList);
  // A list read from its record; a damaged record raises and builds none.
  explicit TView3DList(platform::BinaryReader& s);
  // The same, then projection and layer list for the list and every element.
  TView3DList(platform::BinaryReader& s, const TProjection3D* aProjection3D,
              const TLayerList* ALayerList);
  ~TView3DList() override;

  // A list with a copy of every element of Instance, its projection, layer
  // list, OnGetSelect, Changed and ImportType; name and other flags are
  // not copied. No Instance raises platform::Exception "Error in copy
  // constructor of TView3DList, instance = null".
  static std::unique_ptr<TView3DList> Copy(const TView3DList* Instance);

  uint32_t ClassTag() const override;
  std::string ClassName() const override;

  const std::vector<std::unique_ptr<TGraphBase>>& List() const { return mList; }
  // Takes obj, gives it the list's projection, marks the list changed and
  // returns its index; -1 for no element.
  int Add(std::unique_ptr<TGraphBase> obj);
  int GetCount() const { return static_cast<int>(mList.size()); }
  // None for Index >= GetCount; a negative Index raises platform::EListError.
  TGraphBase* Get(int Index) const;
  // Puts Value at an index below GetCount and hands back the element it
  // replaces; at any other index nothing changes and Value comes back.
  std::unique_ptr<TGraphBase> SetItem(int index, std::unique_ptr<TGraphBase> Value);
  int IndexOf(const TGraphBase* obj) const;
  bool IsInclude(const TGraphBase* objfind) const { return IndexOf(objfind) >= 0; }
  // Searching from the last element back: the first with block number aN,
  // with InfoPtr aInfoPtr, or the element itself; -1 when none (or for no
  // InfoPtr or element).
  int Search(int32_t aN) const;
  int Search(const void* aInfoPtr) const;
  int SearchObj(const TGraphBase* aObj) const;
  // (0, y, 0) with the largest or least world y of the elements; none for
  // an empty list.
  std::optional<TVector> GetMaxY() const;
  std::optional<TVector> GetMinY() const;

  // Takes an element out and hands it over. With an undo history the list
  // first records itself, the element still in it ("Delete Obeject " +
  // class name + " " + index); then OnPaint and the history's change event
  // are raised. Nothing happens for an element or index the list lacks; a
  // negative Index raises platform::EListError.
  std::unique_ptr<TGraphBase> Delete(const TGraphBase* obj);
  std::unique_ptr<TGraphBase> Delete(int Index);
  // The same without an undo step.
  std::unique_ptr<TGraphBase> DeleteIndex(int Index);
  // Frees every element.
  void Clear();
  virtual void DeleteObjects();
  // Replaces every element of class TGBPolyLine by its segments, in order.
  void Explode();

  // Set or clear sfVisible (sfTransparent) on every element.
  void SetVisible(bool aVisible);
  void SetTransparent(bool aTransparent);
  // Selects or deselects every element; the Select flag stays.
  void SetSelect(bool state);
  // A true request raises OnGetSelect.
  void SetGetSelect(bool state);
  void SetLayerList(const TLayerList* aLayerList);
  void SetProjection3D(const TProjection3D* aProjection3D);
  void OnPaintDummy() {}

  // Writes the record; returns 0.
  int Store(platform::BinaryWriter& s);
  // Frees the elements and reads a record into the list (the undo history
  // restores a snapshot so), then hands projection and layer list to every
  // element when both are set and raises OnPaint; returns 0. A damaged
  // record raises; the elements read before it stay, with projection and
  // layers.
  int LoadData(platform::BinaryReader& s);

  const TProjection3D* Projection3D() const { return mProjection3D; }
  const TLayerList* LayerList() const { return mLayerList; }
  // The view recomputes the screen points of a changed list, then clears it.
  bool Changed() const { return mChanged; }
  void SetChanged(bool value) { mChanged = value; }
  bool Select() const { return mSelect; }
  bool GetSelect() const { return mGetSelect; }
  // UTF-8; stored as UTF-16.
  const std::string& Name() const { return mName; }
  void SetName(std::string_view name) { mName = name; }
  bool Active() const { return mActive; }
  void SetActive(bool value) { mActive = value; }
  bool EnableSelect() const { return mEnableSelect; }
  void SetEnableSelect(bool value) { mEnableSelect = value; }
  bool Visible() const { return mVisible; }
  bool Transparent() const { return mTransparent; }
  TImportType ImportType() const { return mImportType; }
  void SetImportType(TImportType value) { mImportType = value; }

  // Asks the owner to repaint; the view sets it when the list is added.
  TView3DListOnPaint OnPaint;
  // The view's selection collector.
  TView3DListOnGetSelect OnGetSelect;

private:
  template <typename Match>
  int lastIndexWhere(Match match) const;
  void readRecord(platform::BinaryReader& s);
  void handOutLinks();
  std::unique_ptr<TGraphBase> removeAt(int Index, bool recordUndo);
  void raisePaint() const;

  std::vector<std::unique_ptr<TGraphBase>> mList;
  const TProjection3D* mProjection3D = nullptr;
  const TLayerList* mLayerList = nullptr;
  bool mChanged = false;
  bool mSelect = false;
  bool mGetSelect = false;
  std::string mName;
  bool mActive = false;
  bool mEnableSelect = true;
  bool mVisible = false;
  bool mTransparent = false;
  TImportType mImportType = TImportType::itUnknown;
};

}  // namespace nelvo::view

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Exceptions.h"
#include "view/ModellerComponent.h"
#include "view/View3DList.h"

namespace nelvo::platform {
class BinaryReader;
class BinaryWriter;
}  // namespace nelvo::platform

namespace nelvo::view {
class TGraphBase;
class TLayerList;
class UndoHistory;
class TView3DCore;
}  // namespace nelvo::view

namespace nelvo::modeller {

class TCADModelError : public platform::Exception {
public:
  using platform::Exception::Exception;
};

// Bit of the CAD model's state word: its lists are active.
inline constexpr uint16_t sfCadNull = 0;
inline constexpr uint16_t sfCadActive = 1;

// The imported geometry of one project: one display list per imported
// drawing, drawn in the project's view. CAM operations refer to its
// elements by a flat index that counts through the lists in order, so the
// numbers stay valid as long as the model is not changed.
//
// Record, little-endian:
//   8 bytes  component header (undo identifier, class tag 11)
//   u8       label flag
//   i32      N, then N display list records
// A count is checked against the bytes left, each list taking at least 8,
// before any list is read.
class TCADModel : public view::TModellerComponent {
public:
  // Called with a list whose elements are about to be freed or reloaded,
  // so whatever refers to them can let go first.
  using TForgetGeometry = std::function<void(const view::TView3DList& list)>;

  // Empty, active, no view; AOwner becomes the parent.
  explicit TCADModel(view::TModellerComponent* AOwner);
  TCADModel(view::TModellerComponent* AOwner, view::TLayerList* pLayerList,
            view::UndoHistory* pUndo);
  // A model read from its record, each list registered with aView3D when
  // one is given. A damaged record raises platform::EStreamError.
  static std::unique_ptr<TCADModel> Load(view::TModellerComponent* AOwner,
                                         platform::BinaryReader& s, view::TView3DCore* aView3D,
                                         view::TLayerList* pLayerList = nullptr);
  // Instance's parent, label flag, view, state, undo and a copy of each of
  // its lists (names kept); the copies are not registered with the view.
  // No Instance raises TCADModelError "Undefined instance of Cadmodel in
  // copy constructor".
  static std::unique_ptr<TCADModel> Copy(const TCADModel* Instance);
  // Unregisters every list and lets go of the view's selection event.
  ~TCADModel() override;

  uint32_t ClassTag() const override;
  std::string ClassName() const override;

  // Empties the model, then reads a record as Load does; 0. A damaged
  // record raises platform::EStreamError, the lists read before it stay.
  int LoadData(platform::BinaryReader& s);
  int Store(platform::BinaryWriter& s) const;

  // A new list owned by the model, registered with the view.
  virtual view::TView3DList* CreateGeoList(std::string_view Name);
  view::TView3DList* CreateGeoList(std::string_view Name, view::TImportType aImportType);
  // 3 without a view; else the list leaves the view, then 2 when the model
  // does not hold it (nothing freed), else it is freed: 0.
  int DeleteGeoList(const view::TView3DList* V3D);
  // Unregisters and frees every list.
  void Clear();
  // Frees the elements of the list at Index and reads them anew from a
  // display list record, as an undo step does; raises TCADModelError "List
  // index out of bounds" for a list the model lacks.
  void ReloadGeoList(int Index, platform::BinaryReader& s);

  int GetCount() const { return static_cast<int>(mGeoList.size()); }
  const std::vector<std::unique_ptr<view::TView3DList>>& GeoList() const { return mGeoList; }
  // None for an index the model lacks.
  view::TView3DList* Get(int Index) const;
  // Puts Value at an index inside the model and hands back the list it
  // replaces; elsewhere Value comes back.
  std::unique_ptr<view::TView3DList> SetItem(int index, std::unique_ptr<view::TView3DList> Value);
  // A list's position (-1 when not held); any other kind raises
  // TCADModelError "Wrong Instance Type".
  int32_t GetIndex(const view::TModellerComponent* Instance) const override;

  // The flat index of an element across all lists; -1 when none holds it.
  int IndexOf(const view::TGraphBase* p) const;
  // Its inverse; none at or past the total.
  view::TGraphBase* GetByIndex(int index) const;

  void SetLayerList(view::TLayerList* aLayerList);
  view::TLayerList* LayerList() const { return mLayerList; }
  // Every element moves from its layer in `from` to the layer at the same
  // position in `to` (to's default layer for one `from` lacks), and the
  // model takes `to`: a copied model lets go of its original's layers.
  void RebindLayers(const view::TLayerList& from, view::TLayerList& to);
  // Binds the view's selection event to this model and registers every list.
  void SetView3D(view::TView3DCore* View3D);
  view::TView3DCore* View3D() const { return mView3D; }
  void OnChangeSelection(view::TGraphBase* selobj);
  // Sets or clears bits; the lists are active exactly while bit 1 is set.
  void SetState(uint16_t NewState, bool enable);
  uint16_t State() const { return mState; }
  // Stores the flag; every element of list i gets the middle label i + 1.
  void SetShowLabel(bool State);
  bool ShowLabel() const { return mShowlabel; }
  bool Changed() const { return mChanged; }
  void SetChanged(bool) {}
  bool Selection() const { return mSelection; }
  void SetSelection(bool value) { mSelection = value; }

  // Selections over every element of every list, in order.
  void SelectView();
  void SelectAll();
  void DeSelectAll();
  void SelectLine();
  void SelectPLine();
  void SelectArc();
  void SelectArcByRMinMax(double Rmin, double Rmax);
  void SelectCircle();

  std::vector<view::TGraphBase*> SelectList;
  TForgetGeometry OnForgetGeometry;

private:
  void adopt(view::TView3DList& list);
  void show(view::TView3DList& list);
  void hide(const view::TView3DList& list);
  void forget(const view::TView3DList& list);
  void readLists(platform::BinaryReader& s);
  void bindSelection();
  void unbindSelection();
  template <typename Take>
  void selectWhere(Take take);

  std::vector<std::unique_ptr<view::TView3DList>> mGeoList;
  uint16_t mState = sfCadActive;
  bool mChanged = false;
  view::TView3DCore* mView3D = nullptr;
  bool mShowlabel = false;
  view::TLayerList* mLayerList = nullptr;
  bool mSelection = false;
};

}  // namespace nelvo::modeller

#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "modeller/cam/CamRounding.h"
#include "view/ModellerComponent.h"
#include "view/Vector.h"

namespace nelvo::platform {
class BinaryReader;
class BinaryWriter;
}  // namespace nelvo::platform

namespace nelvo::view {
class TGraphBase;
class TLayer;
class TView3DCore;
class TView3DList;
}  // namespace nelvo::view

namespace nelvo::modeller {

class TCADModel;
class TTool;
class TToolList;

// Whether Optimize may reorder an operation's items.
enum class TPathOptimize : uint8_t { POStandard = 0, POUser = 1 };

// The record kind written first in every operation record.
inline constexpr int32_t kObjContour = 1;
inline constexpr int32_t kObjContourGroup = 2;
inline constexpr int32_t kObjDrillGroup = 4;
inline constexpr int32_t kObjDrill = 5;
inline constexpr int32_t kObjCamProgram = 6;

// The exact class of an operation: containers dispatch on it, so a derived
// class never takes its base's branch by accident.
enum class TProcessKind : uint8_t {
  Base,
  Contour,
  ContourGroup,
  Drill,
  DrillGroup,
  CamProgram,
  WorkPieceZero
};

// The smallest operation record: kind, header, an empty name, the flags and
// values, no references.
inline constexpr size_t kMinOperationRecord = 59;
// One geometry reference.
inline constexpr size_t kGeometryReferenceSize = 4;

using TInfoText = std::vector<std::string>;

// The base of every CAM operation: its machining values, the tool it uses
// (by position in the project's tool list), the CAD elements it machines
// and three display lists of its own in the view: the machined shape, the
// toolpath and the rapid "home" move that leads to it.
//
// Operation record, little-endian (subclasses append their fields):
//   i32 kind, 8-byte component header, i32 n + n single-byte name bytes,
//   u8 inherit, f64 eps, f64 feed, f64 speed, f64 delta z,
//   i32 m + m i32 flat CAD indexes, i32 tool index, u8 show toolpath,
//   u8 active
// The Z feed and the optimise mode are not stored; toolpaths, shapes and
// start and end points are rebuilt by Process.
class TProcessingBase : public view::TModellerComponent {
public:
  using TItemList = std::vector<std::unique_ptr<TProcessingBase>>;
  using TGeometryList = std::vector<view::TGraphBase*>;
  using TChangeEvent = std::function<void(TProcessingBase* Sender)>;

  // Knows no view, CAD model or tool list, so it has no display lists.
  TProcessingBase();
  TProcessingBase(view::TView3DCore* View3D, TCADModel* CADModel, TToolList* ToolList);
  // Unregisters the display lists from the view they were registered in.
  ~TProcessingBase() override;

  // A copy of the instance's class: "Copy of " + name, its values, its
  // references to the same CAD elements and the instance's InfoText.
  virtual std::unique_ptr<TProcessingBase> Duplicate() const;
  static std::unique_ptr<TProcessingBase> Copy(const TProcessingBase& instance);
  // An operation read from its record after the kind; undo id -1, no undo
  // history. A damaged record or an index the CAD model lacks raises.
  static std::unique_ptr<TProcessingBase> Load(platform::BinaryReader& s,
                                               view::TView3DCore* View3D, TCADModel* CADModel,
                                               TToolList* ToolList);

  uint32_t ClassTag() const override;
  std::string ClassName() const override;
  virtual TProcessKind Kind() const { return TProcessKind::Base; }
  int32_t ObjID() const { return mObjID; }

  // Refills from the record after the kind (the header refills the undo
  // id); -1.
  virtual int LoadData(platform::BinaryReader& s);
  virtual void Store(platform::BinaryWriter& s) const;
  void StoreGeometryList(platform::BinaryWriter& s) const;
  void LoadGeometryList(platform::BinaryReader& s);

  // ------------------------------------------------------------ setters
  virtual void SetShowToolpath(bool state);
  virtual void SetView3D(view::TView3DCore* v) { mView3D = v; }
  // The home list takes the model's layers.
  virtual void SetCADModel(TCADModel* m);
  virtual void SetToolList(TToolList* l);
  virtual void SetVisible(bool b);
  virtual void SetEnableSelect(bool b);
  virtual void SetTransparent(bool b);
  virtual void SetName(std::string_view aName);
  virtual void SetInherit(bool aInherit);
  virtual void SetTool(TTool* t);
  virtual void SetActive(bool state);
  virtual void SetLayerG00(view::TLayer* layer) { mLayerG00 = layer; }
  virtual void SetLayerG01A(view::TLayer* layer) { mLayerG01A = layer; }
  virtual void SetLayerG01S(view::TLayer* layer) { mLayerG01S = layer; }
  void SetFeed(double v) { mFeed = v; }
  void SetZFeed(double v) { mZFeed = v; }
  void SetSpeed(double v) { mSpeed = v; }
  void SetDeltaZ(double v) { mDeltaZ = v; }
  void SetEps(double v) { mEps = v; }
  void SetPathOptimize(TPathOptimize v) { mPathOptimize = v; }
  void SetGeometryLayer(view::TLayer* layer) { mGeometryLayer = layer; }
  void SetPStart(const view::TVector* p = nullptr);
  void SetPEnd(const view::TVector* p = nullptr);

  // ------------------------------------------------------------ operations
  // The first toolpath element; none without one.
  virtual view::TGraphBase* First() const;
  virtual void OnMouseDownSetPStart() {}
  virtual void OnMouseDownSetPEnd() {}
  // Puts the items into tour order of their start points: 0 when nothing
  // may or can be reordered, else -1. Items past the tour's capacity follow
  // the route in their old order.
  virtual int Optimize();
  // Without a tool notes "no tool defined" and reports a change.
  virtual void Process();
  virtual void Select();
  virtual void Deselect();
  // Takes the geometry out of List; the base takes nothing.
  virtual void SetGeometry(TGeometryList* List, double eps);
  // Lets go of every element of list, in this operation and its items.
  virtual void ForgetGeometry(const view::TView3DList& list);
  // Empties the toolpath, the shape and the machined elements, not the
  // settings.
  virtual void ClearLists();
  void Changed(TProcessingBase* Sender);
  // Frees the items and empties the lists.
  void Clear();
  // Takes obj out of the items and hands it over; none when it is no item.
  std::unique_ptr<TProcessingBase> Remove(const TProcessingBase* obj);
  // Removes and frees an item, first recording this container in the undo
  // history when there is one.
  void Delete(const TProcessingBase* obj);
  void Delete(int Index);
  void DeleteIndex(int Index);
  // Appends and takes ownership; returns the item.
  TProcessingBase* Append(std::unique_ptr<TProcessingBase> item);
  int32_t GetIndex(const view::TModellerComponent* Instance) const override;

  // ------------------------------------------------------------ access
  const std::string& Name() const { return mName; }
  bool Inherit() const { return mInherit; }
  double Eps() const { return mEps; }
  double Feed() const { return mFeed; }
  double ZFeed() const { return mZFeed; }
  double Speed() const { return mSpeed; }
  double DeltaZ() const { return mDeltaZ; }
  TPathOptimize PathOptimize() const { return mPathOptimize; }
  bool Active() const { return mActive; }
  bool ShowToolpath() const { return mShowToolPath; }
  bool Visible() const { return mVisible; }
  bool EnableSelect() const { return mEnableSelect; }
  bool Transparent() const { return mTransparent; }
  view::TLayer* LayerG00() const { return mLayerG00; }
  view::TLayer* LayerG01A() const { return mLayerG01A; }
  view::TLayer* LayerG01S() const { return mLayerG01S; }
  view::TLayer* GeometryLayer() const { return mGeometryLayer; }
  const view::TVector* PStart() const { return mPStart.get(); }
  const view::TVector* PEnd() const { return mPEnd.get(); }
  TTool* Tool() const { return mTool; }
  int32_t ToolIndex() const { return mToolIndex; }
  TToolList* ToolList() const { return mToolList; }
  TCADModel* CADModel() const { return mCADModel; }
  view::TView3DCore* View3D() const { return mView3D; }
  const TItemList& ItemList() const { return mItemList; }
  TItemList& ItemList() { return mItemList; }
  const TGeometryList& GeometryList() const { return mGeometryList; }
  TGeometryList& GeometryList() { return mGeometryList; }
  view::TView3DList* ShapeList() const { return mShapeList.get(); }
  view::TView3DList* PathList() const { return mPathList.get(); }
  view::TView3DList* HomeList() const { return mHomeList.get(); }
  TInfoText& InfoText() const { return *mInfoText; }
  const std::shared_ptr<TInfoText>& SharedInfoText() const { return mInfoText; }

  TChangeEvent OnChange;

protected:
  // The Copy steps shared by every class: values, references, InfoText.
  void copyFrom(const TProcessingBase& instance);
  // A new T beside the instance, made without the CAD model (so a group
  // takes no selection), then given the instance's values.
  template <typename T>
  static std::unique_ptr<T> copyAs(const T& instance) {
    auto copy = std::make_unique<T>(instance.View3D(), nullptr, instance.ToolList());
    copy->copyFrom(instance);
    copy->SetName(copy->Name());
    return copy;
  }
  // A new T read from the base record after the kind; undo id -1.
  template <typename T>
  static std::unique_ptr<T> loadAs(platform::BinaryReader& s, view::TView3DCore* View3D,
                                   TCADModel* CADModel, TToolList* ToolList) {
    auto op = std::make_unique<T>(View3D, nullptr, ToolList);
    op->SetCADModel(CADModel);
    op->readRecord(s);
    op->SetUndoID(-1);
    return op;
  }
  // The instance's items, copied as T and made this one's.
  template <typename T>
  void copyItems(const TProcessingBase& instance) {
    for (const auto& item : instance.mItemList) {
      std::unique_ptr<T> c = T::Copy(static_cast<const T&>(*item));
      c->SetParent(this);
      Append(std::move(c));
    }
  }
  // An i32 count and that many records of T, each after its kind, which
  // is passed over: a group holds one kind only.
  template <typename T>
  void loadItems(platform::BinaryReader& s, view::TView3DCore* View3D, TCADModel* CADModel,
                 TToolList* ToolList) {
    const size_t count = readItemCount(s);
    for (size_t i = 0; i < count; ++i) {
      readItemKind(s);
      std::unique_ptr<T> item = T::Load(s, View3D, CADModel, ToolList);
      item->SetParent(this);
      Append(std::move(item));
    }
  }
  // The i32 count of items and their records.
  void storeItems(platform::BinaryWriter& s) const;
  static size_t readItemCount(platform::BinaryReader& s);
  static void readItemKind(platform::BinaryReader& s);
  // An empty List empties the geometry and the shape: true then.
  bool takeEmpty(const TGeometryList& List);
  // The record after the kind: header, then the base fields.
  void readRecord(platform::BinaryReader& s);
  void setObjID(int32_t id) { mObjID = id; }
  // Shows or hides the three lists.
  void showLists(bool state);
  // The tool at the tool index again, with its display layer.
  void refreshTool();
  // The view's projection for the path list and its elements; hidden
  // elements when the toolpath is not shown.
  void finishPath();
  // The parent as an operation; raises the invalid-cast error when it is
  // another kind of object.
  TProcessingBase* parentOperation() const;
  // Creates the shape list when there is a view and none exists.
  void ensureShapeList(std::string_view name);
  // A processor that failed: no toolpath and no shape, its message in
  // InfoText, and the change announced.
  void dropFailedPath(const std::exception& e);
  // Middle labels on the toolpath's elements, or none.
  void labelPath(bool on);

  TItemList mItemList;
  TGeometryList mGeometryList;
  std::unique_ptr<view::TView3DList> mShapeList;
  std::unique_ptr<view::TView3DList> mPathList;
  std::unique_ptr<view::TView3DList> mHomeList;
  bool mInherit = false;
  double mEps = 0.001;
  double mFeed = 0;
  double mZFeed = 0;
  double mSpeed = 0;
  double mDeltaZ = 0;
  bool mActive = false;
  bool mShowToolPath = false;
  view::TLayer* mLayerG00 = nullptr;
  view::TLayer* mLayerG01A = nullptr;
  view::TLayer* mLayerG01S = nullptr;

private:
  void registerList(view::TView3DList& list);
  // The tour over the items' start points (ProcessingBaseTour.cpp).
  int optimizeByTour();

  int32_t mObjID = kObjContour;
  std::shared_ptr<TInfoText> mInfoText = std::make_shared<TInfoText>();
  TPathOptimize mPathOptimize = TPathOptimize::POStandard;
  view::TView3DCore* mView3D = nullptr;
  // The view the lists are registered in, which SetView3D does not change.
  view::TView3DCore* mListView = nullptr;
  TCADModel* mCADModel = nullptr;
  std::string mName;
  std::unique_ptr<view::TVector> mPStart;
  std::unique_ptr<view::TVector> mPEnd;
  bool mVisible = false;
  bool mEnableSelect = false;
  bool mTransparent = false;
  view::TLayer* mGeometryLayer = nullptr;
  TToolList* mToolList = nullptr;
  int32_t mToolIndex = 0;
  TTool* mTool = nullptr;
  std::unique_ptr<view::TLayer> mToolLayer;
};

// Raised where an object is not of the class its container implies.
[[noreturn]] void ThrowInvalidCast();

// The operation's exact kind; false for none.
inline bool IsKind(const view::TModellerComponent* c, TProcessKind kind) {
  const auto* p = dynamic_cast<const TProcessingBase*>(c);
  return p && p->Kind() == kind;
}

}  // namespace nelvo::modeller

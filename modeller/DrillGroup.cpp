/*
 * Splits the circles of the CAD selection into drills, one for each radius, and runs them
 * together. SetGeometry creates drills until no circle that can start one is left, and each new
 * drill removes its circles from the shared selection. Tool, view and display settings are pushed
 * down to the drills by the setters here, whereas an inheriting drill fetches depth and rises from
 * its parent when it is processed. Store and Load keep the same field order, with the drills last.
 */
#include "modeller/DrillGroup.h"

#include "modeller/CadModel.h"
#include "modeller/Drill.h"
#include "platform/BinaryStream.h"
#include "platform/Format.h"
#include "view/GBArc.h"
#include "view/View3DList.h"

namespace nelvo::modeller {

TDrillGroup::TDrillGroup(view::TView3DCore* View3D, TCADModel* CADModel, TToolList* ToolList)
    : TProcessingBase(View3D, CADModel, ToolList) {
  setObjID(kObjDrillGroup);
  // The base part and the empty item list exist by now, so drills can be appended during
  // construction. A group made without a model starts empty.
  if (CADModel)
    SetGeometry(&CADModel->SelectList, 0.001);
}

TDrillGroup::~TDrillGroup() = default;

uint32_t TDrillGroup::ClassTag() const {
  return 107;
}

std::string TDrillGroup::ClassName() const {
  return "TDrillGroup";
}

// The unchecked cast needs a list of TDrill objects only, which newDrill, loadItems<TDrill> and
// copyItems<TDrill> provide.
template <typename Each>
void TDrillGroup::eachDrill(Each each) const {
  for (const auto& item : mItemList)
    each(static_cast<TDrill&>(*item));
}

TDrill* TDrillGroup::Drill(size_t i) const {
  return i < mItemList.size() ? static_cast<TDrill*>(mItemList[i].get()) : nullptr;
}

// Group values are copied one by one, then the drills, so a field added later needs a line here,
// in Load and in Store.
std::unique_ptr<TDrillGroup> TDrillGroup::Copy(const TDrillGroup& instance) {
  auto copy = copyAs(instance);
  copy->mDepth = instance.mDepth;
  copy->mDeltaT = instance.mDeltaT;
  copy->mDrillDeltaZ = instance.mDrillDeltaZ;
  copy->mZBack = instance.mZBack;
  copy->copyItems<TDrill>(instance);
  return copy;
}

std::unique_ptr<TDrillGroup> TDrillGroup::Load(platform::BinaryReader& s,
                                               view::TView3DCore* View3D, TCADModel* CADModel,
                                               TToolList* ToolList) {
  auto group = loadAs<TDrillGroup>(s, View3D, CADModel, ToolList);
  group->mDepth = s.ReadDouble();
  group->mDeltaT = s.ReadDouble();
  group->mDrillDeltaZ = s.ReadDouble();
  group->mZBack = s.ReadDouble();
  group->loadItems<TDrill>(s, View3D, CADModel, ToolList);
  return group;
}

void TDrillGroup::Store(platform::BinaryWriter& s) const {
  TProcessingBase::Store(s);
  s.WriteDouble(mDepth);
  s.WriteDouble(mDeltaT);
  s.WriteDouble(mDrillDeltaZ);
  s.WriteDouble(mZBack);
  storeItems(s);
}

// StartIndex works both ways: the search begins there, and on success it is moved to the circle
// found. On failure it is left as it was.
bool TDrillGroup::CheckGeometry(const TGeometryList* List, size_t& StartIndex) {
  if (!List)
    return false;
  for (size_t i = StartIndex; i < List->size(); ++i)
    if (dynamic_cast<const view::TGBCircle*>((*List)[i])) {
      StartIndex = i;
      return true;
    }
  return false;
}

TDrill* TDrillGroup::newDrill(unsigned number) {
  auto drill = std::make_unique<TDrill>(View3D(), CADModel(), ToolList());
  // The number is padded to three digits, so 7 becomes Drill007.
  drill->SetName(platform::Format("Drill%3.3u", {number}));
  drill->SetParent(this);
  drill->SetUndo(Undo());
  drill->SetInherit(true);
  drill->SetActive(true);
  drill->SetShowToolpath(true);
  if (CADModel())
    drill->SetGeometry(&CADModel()->SelectList, 0.001);
  // Append takes ownership, and the returned pointer is valid only while the group keeps the
  // drill.
  return static_cast<TDrill*>(Append(std::move(drill)));
}

void TDrillGroup::SetGeometry(TGeometryList* /*List*/, double /*eps*/) {
  if (!CADModel())
    return;
  // Every selected circle ends in a drill: each drill takes its radius out
  // of the selection, and the scan starts over until none is left. A
  // circle no drill can start from is passed over.
  TGeometryList& selection = CADModel()->SelectList;
  size_t start = 0;
  // Numbering goes on from the drills already present: with two in the group, the next is number
  // 3.
  unsigned j = static_cast<unsigned>(mItemList.size());
  // Radii 5, 3, 5 give two drills: the first takes both circles of radius 5, the selection shrinks
  // from 3 to 1, and the second takes the remaining circle. Each pass either shrinks the selection
  // or moves start forward, which is what ends the loop.
  while (CheckGeometry(&selection, start)) {
    const size_t before = selection.size();
    TDrill* drill = newDrill(++j);
    // An unchanged size means the drill took nothing. This can happen because the scan accepts any
    // TGBCircle by type, while TDrill::SetGeometry starts from an element whose ObjectID is
    // ObjID_Circle. The empty drill is removed and its number given back, so names stay
    // consecutive.
    if (selection.size() == before) {
      Remove(drill);
      --j;
      ++start;
    } else {
      // Taking circles out shifts the entries behind them, so the old index no longer marks what
      // has been searched.
      start = 0;
    }
  }
}

// Unlike the loop in SetGeometry, this keeps the drill even if the selection had no circle for it.
TDrill* TDrillGroup::AddDrill() {
  return newDrill(static_cast<unsigned>(mItemList.size() + 1));
}

void TDrillGroup::Process() {
  TProcessingBase::Process();
  if (!mActive) {
    // Clearing a drill's lists also empties its holes, while the geometry it took from the
    // selection is not touched by this loop.
    for (auto& item : mItemList)
      item->ClearLists();
    return;
  }
  for (auto& item : mItemList)
    item->Process();
}

view::TGraphBase* TDrillGroup::First() const {
  for (const auto& item : mItemList) {
    const view::TView3DList* path = item->PathList();
    // Drills with no path list or an empty one are passed over, so the result is the first element
    // of the first drill that has a path, or null.
    if (path && path->GetCount() > 0)
      return path->Get(0);
  }
  return nullptr;
}

void TDrillGroup::SetTool(TTool* aTool) {
  TProcessingBase::SetTool(aTool);
  eachDrill([&](TDrill& d) {
    // A drill that no longer inherits keeps its own tool. The setters below make no such test and
    // reach every drill.
    if (d.Inherit())
      d.SetTool(aTool);
  });
}

void TDrillGroup::SetView3D(view::TView3DCore* v) {
  TProcessingBase::SetView3D(v);
  eachDrill([&](TDrill& d) { d.SetView3D(v); });
}

void TDrillGroup::SetCADModel(TCADModel* m) {
  TProcessingBase::SetCADModel(m);
  eachDrill([&](TDrill& d) { d.SetCADModel(m); });
}

void TDrillGroup::SetVisible(bool b) {
  TProcessingBase::SetVisible(b);
  eachDrill([&](TDrill& d) { d.SetVisible(b); });
}

void TDrillGroup::SetTransparent(bool b) {
  TProcessingBase::SetTransparent(b);
  eachDrill([&](TDrill& d) { d.SetTransparent(b); });
}

void TDrillGroup::SetShowToolpath(bool state) {
  mShowToolPath = state;
  eachDrill([&](TDrill& d) { d.SetShowToolpath(state); });
}

void TDrillGroup::SetLayerG00(view::TLayer* layer) {
  mLayerG00 = layer;
  eachDrill([&](TDrill& d) { d.SetLayerG00(layer); });
}

void TDrillGroup::SetLayerG01A(view::TLayer* layer) {
  mLayerG01A = layer;
  eachDrill([&](TDrill& d) { d.SetLayerG01A(layer); });
}

void TDrillGroup::SetLayerG01S(view::TLayer* layer) {
  mLayerG01S = layer;
  eachDrill([&](TDrill& d) { d.SetLayerG01S(layer); });
}

void TDrillGroup::Select() {
  eachDrill([](TDrill& d) { d.Select(); });
}

void TDrillGroup::Deselect() {
  eachDrill([](TDrill& d) { d.Deselect(); });
}

}  // namespace nelvo::modeller

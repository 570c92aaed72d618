/*
 * Groups contours cut out of the CAD selection and keeps one set of machining values over them.
 * Construction builds contours until the selection holds no more lines, arcs or polylines. From
 * then on a setter stores its value in the group and hands it down through eachContour; depth,
 * orientation, correction and tool reach a contour only while it inherits. Changing orientation or
 * correction also runs Process, which checks the chains of the contours and then lets each compute
 * its own path. Load must read the fields in the order Store writes them, with the contours last.
 */
#include "modeller/ContourGroup.h"

#include "modeller/CadModel.h"
#include "modeller/Contour.h"
#include "platform/BinaryStream.h"
#include "platform/Format.h"
#include "view/GBArc.h"
#include "view/GBLine.h"
#include "view/GBPLine.h"
#include "view/UndoHistory.h"
#include "view/View3DCore.h"
#include "view/View3DList.h"

namespace nelvo::modeller {

TContourGroup::TContourGroup(view::TView3DCore* View3D, TCADModel* CADModel, TToolList* ToolList)
    : TProcessingBase(View3D, CADModel, ToolList) {
  setObjID(kObjContourGroup);
  // The item list is still empty here, so these setters fill only the group's own fields, and the
  // Process call inside SetCorrection finds no contour to compute. Building from the selection
  // comes last, so that contours are made under a group whose values are already set.
  SetCorrection(view::TCorrection::correction_center);
  SetDepth(0);
  SetAdjustHit(0);
  SetArbitration(0);
  if (CADModel)
    buildFromSelection();
}

TContourGroup::~TContourGroup() = default;

uint32_t TContourGroup::ClassTag() const {
  return 105;
}

std::string TContourGroup::ClassName() const {
  return "TContourGroup";
}

// The cast is unchecked, so mItemList must hold nothing but TContour objects. In this class they
// come from newContour, loadItems<TContour> and copyItems<TContour>.
template <typename Each>
void TContourGroup::eachContour(Each each) const {
  for (const auto& item : mItemList)
    each(static_cast<TContour&>(*item));
}

// An index past the end gives null. The group keeps ownership of the contour it returns.
TContour* TContourGroup::Contour(size_t i) const {
  return i < mItemList.size() ? static_cast<TContour*>(mItemList[i].get()) : nullptr;
}

// The fields are listed by hand, so a new group field has to be added here as well as in Load and
// Store.
std::unique_ptr<TContourGroup> TContourGroup::Copy(const TContourGroup& instance) {
  auto copy = copyAs(instance);
  copy->mGMode = instance.mGMode;
  copy->mDepth = instance.mDepth;
  copy->mAdjustHit = instance.mAdjustHit;
  copy->mArbitration = instance.mArbitration;
  copy->mOrientation = instance.mOrientation;
  copy->mCorrection = instance.mCorrection;
  copy->copyItems<TContour>(instance);
  return copy;
}

std::unique_ptr<TContourGroup> TContourGroup::Load(platform::BinaryReader& s,
                                                   view::TView3DCore* View3D, TCADModel* CADModel,
                                                   TToolList* ToolList) {
  auto group = loadAs<TContourGroup>(s, View3D, CADModel, ToolList);
  group->mGMode = s.ReadUInt8();
  group->mDepth = s.ReadDouble();
  group->mAdjustHit = s.ReadDouble();
  group->mArbitration = s.ReadDouble();
  const uint8_t orientation = s.ReadUInt8();
  const uint8_t correction = s.ReadUInt8();
  // Both bytes are checked before the casts, so a record with orientation 2, for instance, throws
  // here instead of putting a value without a name into the enum field. The half-read group is
  // freed by its unique_ptr on the way out.
  if (orientation > 1 || correction > 2)
    throw platform::EStreamError("Contour group record out of range");
  group->mOrientation = static_cast<TContourOrientation>(orientation);
  group->mCorrection = static_cast<view::TCorrection>(correction);
  group->loadItems<TContour>(s, View3D, CADModel, ToolList);
  return group;
}

void TContourGroup::Store(platform::BinaryWriter& s) const {
  TProcessingBase::Store(s);
  s.WriteUInt8(mGMode);
  s.WriteDouble(mDepth);
  s.WriteDouble(mAdjustHit);
  s.WriteDouble(mArbitration);
  s.WriteUInt8(static_cast<uint8_t>(mOrientation));
  s.WriteUInt8(static_cast<uint8_t>(mCorrection));
  storeItems(s);
}

TContour* TContourGroup::newContour(unsigned number) {
  auto contour = std::make_unique<TContour>(View3D(), CADModel(), ToolList());
  contour->SetName(platform::Format("Contour%3.3u", {number}));
  // Parent, undo history and inheritance are set before the geometry, so the contour already
  // belongs to the group when it takes its elements. Append then receives ownership, and the
  // caller gets a borrowed pointer.
  contour->SetParent(this);
  contour->SetUndo(Undo());
  contour->SetInherit(true);
  if (CADModel())
    contour->SetGeometry(&CADModel()->SelectList, 0.001);
  return static_cast<TContour*>(Append(std::move(contour)));
}

void TContourGroup::buildFromSelection() {
  unsigned i = 0;
  // The condition looks at the selection afresh on each pass, so the loop ends only once the
  // contours have taken out its last line, arc or polyline. Elements of other kinds may remain.
  while (CADModel() && CheckGeometry(&CADModel()->SelectList))
    newContour(++i);
}

void TContourGroup::SetGeometry(TGeometryList* /*List*/, double /*eps*/) {
  buildFromSelection();
}

// With two contours in the group the new one is Contour003. It is appended even when the selection
// has nothing to give it.
TContour* TContourGroup::AddContour() {
  return newContour(static_cast<unsigned>(mItemList.size() + 1));
}

bool TContourGroup::CheckGeometry(const TGeometryList* List) {
  if (!List)
    return false;
  for (const view::TGraphBase* e : *List)
    if (dynamic_cast<const view::TGBLine*>(e) || dynamic_cast<const view::TGBArc*>(e) ||
        dynamic_cast<const view::TGBPLine*>(e))
      return true;
  return false;
}

bool TContourGroup::CheckMultiplePoint(const TGeometryList* List, double eps) {
  if (!List)
    return false;
  const size_t n = List->size();
  // Comparing each element only with later ones is enough, because the earliest element at a
  // shared point sees the others. Three lines starting at (0,0) give p1 = 2 for the first line,
  // while an ordinary joint of two lines gives 1.
  for (size_t i = 0; i < n; ++i) {
    const view::TGraphBase* e = (*List)[i];
    int p1 = 0, p2 = 0;
    for (size_t j = i + 1; j < n; ++j) {
      const view::TGraphBase* k = (*List)[j];
      p1 += Touches(e->P1(), k->P1(), eps) + Touches(e->P1(), k->P2(), eps);
      p2 += Touches(e->P2(), k->P1(), eps) + Touches(e->P2(), k->P2(), eps);
    }
    if (p1 >= 2 || p2 >= 2)
      return true;
  }
  return false;
}

void TContourGroup::Process() {
  TProcessingBase::Process();
  // An inactive group empties the lists of its contours and skips both the check and the redraw.
  if (!mActive) {
    for (auto& item : mItemList)
      item->ClearLists();
    return;
  }
  // Each contour's own chain: the selection that built the group is gone
  // by now, and a later one says nothing about these contours.
  for (const auto& item : mItemList) {
    if (CheckMultiplePoint(&item->GeometryList(), 0.001)) {
      InfoText().push_back("multiple point on contour");
      return;
    }
  }
  for (auto& item : mItemList)
    item->Process();
  if (View3D())
    View3D()->Invalidate();
  Changed(this);
}

void TContourGroup::ChangeDepth(double aDepth) {
  if (Undo()) {
    // The snapshot must be stored before SetDepth runs, since it has to hold the old depth for
    // undo. The history is notified only after the new value is in place.
    platform::BinaryWriter& s = Undo()->Start(("change depth contour group " + Name()).substr(0, 255));
    Undo()->CreateHeader(this);
    Store(s);
  }
  SetDepth(aDepth);
  if (Undo())
    Undo()->NotifyChanged();
}

view::TGraphBase* TContourGroup::First() const {
  for (const auto& item : mItemList) {
    const view::TView3DList* path = item->PathList();
    if (!path)
      return nullptr;
    if (path->GetCount() > 0)
      return path->Get(0);
  }
  return nullptr;
}

// This stores and hands down the depth without computing paths; the caller runs Process when new
// ones are wanted.
void TContourGroup::SetDepth(double aDepth) {
  mDepth = aDepth;
  eachContour([&](TContour& c) {
    if (c.Inherit())
      c.SetDepth(aDepth);
  });
}

void TContourGroup::SetAdjustHit(double v) {
  mAdjustHit = v;
  eachContour([&](TContour& c) { c.SetAdjustHit(v); });
}

void TContourGroup::SetArbitration(double v) {
  mArbitration = v;
  eachContour([&](TContour& c) { c.SetArbitration(v); });
}

void TContourGroup::SetOrientation(TContourOrientation Orientation) {
  mOrientation = Orientation;
  eachContour([&](TContour& c) {
    if (c.Inherit())
      c.SetOrientation(Orientation);
  });
  // Runs after the loop, so every inheriting contour has the new direction before any path is
  // computed.
  Process();
}

void TContourGroup::SetCorrection(view::TCorrection Correction) {
  mCorrection = Correction;
  eachContour([&](TContour& c) {
    if (c.Inherit())
      c.SetCorrection(Correction);
  });
  Process();
}

void TContourGroup::SetTool(TTool* aTool) {
  TProcessingBase::SetTool(aTool);
  eachContour([&](TContour& c) {
    if (c.Inherit())
      c.SetTool(aTool);
  });
}

// The view goes to each contour whether it inherits or not, because inheritance here covers
// machining values and the tool, not the surroundings a contour works in.
void TContourGroup::SetView3D(view::TView3DCore* v) {
  TProcessingBase::SetView3D(v);
  eachContour([&](TContour& c) { c.SetView3D(v); });
}

void TContourGroup::SetCADModel(TCADModel* m) {
  TProcessingBase::SetCADModel(m);
  eachContour([&](TContour& c) { c.SetCADModel(m); });
}

void TContourGroup::SetToolList(TToolList* l) {
  TProcessingBase::SetToolList(l);
  eachContour([&](TContour& c) { c.SetToolList(l); });
}

void TContourGroup::SetVisible(bool b) {
  TProcessingBase::SetVisible(b);
  eachContour([&](TContour& c) { c.SetVisible(b); });
}

void TContourGroup::SetTransparent(bool b) {
  TProcessingBase::SetTransparent(b);
  eachContour([&](TContour& c) { c.SetTransparent(b); });
}

void TContourGroup::SetShowToolpath(bool state) {
  mShowToolPath = state;
  eachContour([&](TContour& c) { c.SetShowToolpath(state); });
}

void TContourGroup::SetLayerG00(view::TLayer* layer) {
  mLayerG00 = layer;
  eachContour([&](TContour& c) { c.SetLayerG00(layer); });
}

void TContourGroup::SetLayerG01A(view::TLayer* layer) {
  mLayerG01A = layer;
  eachContour([&](TContour& c) { c.SetLayerG01A(layer); });
}

void TContourGroup::SetLayerG01S(view::TLayer* layer) {
  mLayerG01S = layer;
  eachContour([&](TContour& c) { c.SetLayerG01S(layer); });
}

void TContourGroup::Select() {
  eachContour([](TContour& c) { c.Select(); });
}

void TContourGroup::Deselect() {
  eachContour([](TContour& c) { c.Deselect(); });
}

}  // namespace nelvo::modeller

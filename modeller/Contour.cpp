/*
 * Turns a chain of touching CAD elements into a milling toolpath. SetGeometry collects the chain,
 * and Process copies it into working elements, orders and orients them, and hands them to an open
 * or closed contour processor that fills the path list and the shape. The CAD elements are only
 * referred to, so joints are closed on the working copies alone. When the contour inherits from a
 * contour group, the cutting values come from the group while the direction comes from the
 * contour's own field, which SetInherit fills.
 */
#include "modeller/Contour.h"

#include <exception>

#include "modeller/ContourGroup.h"
#include "modeller/Tool.h"
#include "modeller/cam/ContourProcessing.h"
#include "platform/BinaryStream.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "view/Canvas.h"
#include "view/GBArc.h"
#include "view/GBLine.h"
#include "view/GBMoves.h"
#include "view/GBPLine.h"
#include "view/View3DList.h"

namespace nelvo::modeller {

namespace {

// CAD elements outlive the operation that labels them, so the font they
// point at never goes.
const view::TFont kPathLabelFont{"Tahoma", 30, true, view::clBlack};

}  // namespace

void LabelElements(const std::vector<view::TGraphBase*>& elements, bool on) {
  unsigned number = 0;
  for (view::TGraphBase* e : elements) {
    if (on) {
      e->SetTextM(platform::Format("%u", {++number}));
      e->SetState(view::sfTextM, true);
      e->SetFont(&kPathLabelFont);
    } else {
      // Only the display flag goes; the text stays on the element until the next numbering
      // replaces it.
      e->SetState(view::sfTextM, false);
    }
  }
}

TContour::TContour(view::TView3DCore* View3D, TCADModel* CADModel, TToolList* ToolList)
    : TProcessingBase(View3D, CADModel, ToolList) {
  setObjID(kObjContour);
}

uint32_t TContour::ClassTag() const {
  return 104;
}

std::string TContour::ClassName() const {
  return "TContour";
}

std::unique_ptr<TContour> TContour::Copy(const TContour& instance) {
  auto copy = copyAs(instance);
  // The fields are written directly because SetOrientation and SetCorrection would each run
  // Process on a copy whose other values are not all there yet.
  copy->mDepth = instance.mDepth;
  copy->mAdjustHit = instance.mAdjustHit;
  copy->mArbitration = instance.mArbitration;
  copy->mOrientation = instance.mOrientation;
  copy->mCorrection = instance.mCorrection;
  copy->SetName(copy->Name());
  return copy;
}

std::unique_ptr<TContour> TContour::Load(platform::BinaryReader& s, view::TView3DCore* View3D,
                                         TCADModel* CADModel, TToolList* ToolList) {
  auto contour = loadAs<TContour>(s, View3D, CADModel, ToolList);
  contour->readContour(s);
  return contour;
}

int TContour::LoadData(platform::BinaryReader& s) {
  readRecord(s);
  readContour(s);
  return -1;
}

void TContour::readContour(platform::BinaryReader& s) {
  // The order and widths must match Store exactly, as the record has no field markers.
  mDepth = s.ReadDouble();
  mAdjustHit = s.ReadDouble();
  mArbitration = s.ReadDouble();
  const uint8_t orientation = s.ReadUInt8();
  const uint8_t correction = s.ReadUInt8();
  // Tested before the casts, so that a byte outside 0 to 1 for the orientation or 0 to 2 for the
  // correction never becomes an enum value.
  if (orientation > 1 || correction > 2)
    throw platform::EStreamError("Contour record out of range");
  mOrientation = static_cast<TContourOrientation>(orientation);
  mCorrection = static_cast<view::TCorrection>(correction);
}

void TContour::Store(platform::BinaryWriter& s) const {
  TProcessingBase::Store(s);
  s.WriteDouble(mDepth);
  s.WriteDouble(mAdjustHit);
  s.WriteDouble(mArbitration);
  s.WriteUInt8(static_cast<uint8_t>(mOrientation));
  s.WriteUInt8(static_cast<uint8_t>(mCorrection));
}

view::TGraphBase* TContour::NextGeometryObj(TGeometryList& List, double eps,
                                            const view::TGraphBase* objref) {
  // Any end may meet any end, so the direction in which an element was drawn does not matter.
  // Where several elements touch objref, the one that stands first in List is taken.
  for (auto it = List.begin(); it != List.end(); ++it) {
    view::TGraphBase* e = *it;
    if (Touches(objref->P1(), e->P1(), eps) || Touches(objref->P1(), e->P2(), eps) ||
        Touches(objref->P2(), e->P1(), eps) || Touches(objref->P2(), e->P2(), eps)) {
      List.erase(it);
      return e;
    }
  }
  return nullptr;
}

void TContour::SetGeometry(TGeometryList* List, double eps) {
  if (!List)
    return;
  if (takeEmpty(*List))
    return;
  view::TGraphBase* first = List->front();
  mGeometryList.clear();
  // The front element touches itself, so this first call takes it out of List and makes it the
  // first of the chain.
  mGeometryList.push_back(NextGeometryObj(*List, eps, first));
  const view::TGraphBase* last = first;
  while (view::TGraphBase* next = NextGeometryObj(*List, eps, last)) {
    mGeometryList.push_back(next);
    last = next;
  }
  // The first loop followed the chain one way until nothing touched; this one starts again at the
  // first element for the other side. With A (0,0)-(10,0), B (10,0)-(10,5) and C (-5,0)-(0,0) the
  // result is A, B, C, although the path runs C, A, B. Process sorts that out on the working
  // elements.
  const view::TGraphBase* previous = first;
  while (view::TGraphBase* next = NextGeometryObj(*List, eps, previous)) {
    mGeometryList.push_back(next);
    previous = next;
  }
}

void TContour::SetInherit(bool aInherit) {
  TProcessingBase::SetInherit(aInherit);
  if (!Parent() || !mInherit)
    return;
  auto* group = dynamic_cast<TContourGroup*>(Parent());
  // Inheriting works only below a contour group; any other parent, such as the program itself,
  // ends here.
  if (!group)
    ThrowInvalidCast();
  SetOrientation(group->Orientation());
  SetDepth(group->Depth());
  mAdjustHit = group->AdjustHit();
  mArbitration = group->Arbitration();
  // Stays last because it runs Process, which then sees all the copied values. SetOrientation
  // above has already run it once with the older ones.
  SetCorrection(group->Correction());
}

void TContour::SetActive(bool state) {
  mActive = state;
  showLists(state);
}

void TContour::ClearLists() {
  mElements.clear();
  TProcessingBase::ClearLists();
}

// Runs Process at once, which SetDepth, SetAdjustHit and SetArbitration do not. Set those first
// when several values change.
void TContour::SetOrientation(TContourOrientation Orientation) {
  mOrientation = Orientation;
  Process();
}

void TContour::SetCorrection(view::TCorrection Correction) {
  mCorrection = Correction;
  Process();
}

void TContour::buildElements() {
  mElements.clear();
  // Works on new elements because runProcessor moves their start points, which must not shift the
  // drawing. A line and a polyline of three segments give four working elements; other element
  // types are left out.
  for (const view::TGraphBase* g : mGeometryList) {
    if (const auto* line = dynamic_cast<const view::TGBLine*>(g)) {
      mElements.push_back(
          std::make_unique<view::TGBExG01>(line->P1(), line->P2(), nullptr, GeometryLayer()));
    } else if (const auto* arc = dynamic_cast<const view::TGBArc*>(g)) {
      mElements.push_back(std::make_unique<view::TGBArc>(arc->M(), arc->R(), arc->phi1(),
                                                         arc->phi2(), nullptr, GeometryLayer()));
    } else if (const auto* poly = dynamic_cast<const view::TGBPolyLine*>(g)) {
      for (const auto& segment : poly->LineList())
        mElements.push_back(std::make_unique<view::TGBExG01>(segment->P1(), segment->P2(),
                                                             nullptr, GeometryLayer()));
    }
  }
}

void TContour::Process() {
  TProcessingBase::Process();
  if (!mActive) {
    ClearLists();
    return;
  }
  buildElements();
  // Ordering comes before orientation, since the direction of a path has a meaning only once its
  // elements follow one another.
  PathOrdFirst(mElements, mEps);
  PathSetOrientation(mElements, mOrientation);
  if (!mPathList)
    throw platform::Exception("In TContour Pathlist not assigned!");
  mPathList->Clear();
  if (!mElements.empty())
    runProcessor();
  refreshTool();
  finishPath();
}

void TContour::runProcessor() {
  // Neighbours may lie a small gap apart within the tolerance. Each start is set to the end before
  // it: after an end at (10, 0), a start at (10.004, 0) becomes (10, 0), so the processor gets a
  // path without gaps.
  for (size_t i = 1; i < mElements.size(); ++i)
    mElements[i]->P1().Copy(mElements[i - 1]->P2());
  const bool closed = PathClosed(mElements, mEps);
  if (closed)
    mElements.front()->P1().Copy(mElements.back()->P2());

  const TContourGroup* group = inheritedGroup();
  const TProcessingBase& values = ValueSource();
  const TTool* tool = values.Tool();
  const double r = tool ? tool->Diameter() / 2 : 0;
  const int32_t xyFeed = RoundToInt32(values.Feed());
  // A project keeps no Z feed, so a reopened or restored operation has
  // none: it plunges at its feed then.
  const int32_t storedZFeed = RoundToInt32(values.ZFeed());
  const int32_t zFeed = storedZFeed > 0 ? storedZFeed : xyFeed;

  TElementPointers list;
  for (const auto& e : mElements)
    list.push_back(e.get());
  const double depth = group ? group->Depth() : mDepth;
  if (!mShapeList)
    throw platform::Exception("In TContour Shapelist not assigned!");
  try {
    std::unique_ptr<TCamOpenContourProcessing> processor =
        closed ? std::make_unique<TCamClosedContourProcessing>(mPathList.get(), nullptr)
               : std::make_unique<TCamOpenContourProcessing>(mPathList.get(), nullptr);
    // Start and end points are handed over only for a closed contour that uses its own values; an
    // open contour or an inheriting one passes none.
    const view::TVector* start = closed && !group ? PStart() : nullptr;
    const view::TVector* end = closed && !group ? PEnd() : nullptr;
    // Reads the group itself and not the copies SetInherit made, so values changed in the group
    // later count at the next Process.
    if (group)
      processor->SetParams(&list, nullptr, nullptr, nullptr, group->DeltaZ(), group->Arbitration(),
                           r, group->Correction(), group->Depth(), group->AdjustHit());
    else
      processor->SetParams(&list, nullptr, start, end, mDeltaZ, mArbitration, r, mCorrection,
                           mDepth, mAdjustHit);
    processor->SetLayer(values.LayerG00(), values.LayerG01A(), values.LayerG01S());
    processor->mzFeed = zFeed;
    processor->mxyFeed = xyFeed;
    processor->Process();
    mShapeList->Clear();
    // The shape is built from the CAD elements as drawn, not from the welded working elements.
    const TElementPointers geometry(mGeometryList.begin(), mGeometryList.end());
    processor->CreateShape(&geometry, mShapeList.get(), depth);
    mShapeList->SetChanged(true);
  } catch (const std::exception& e) {
    // A contour the processor cannot machine keeps no toolpath, so the
    // export writes nothing for it and a project holding it still opens.
    dropFailedPath(e);
  }
}

const TContourGroup* TContour::inheritedGroup() const {
  return mInherit ? dynamic_cast<const TContourGroup*>(Parent()) : nullptr;
}

// The feed check before export asks this too, so it judges the same operation whose feed the
// toolpath was given.
const TProcessingBase& TContour::ValueSource() const {
  if (const TContourGroup* group = inheritedGroup())
    return *group;
  return *this;
}

void TContour::SetPathLabel(bool aPathLabel) {
  mPathLabel = aPathLabel;
  // The geometry is numbered in the order SetGeometry collected it, which can differ from the
  // order along the path.
  LabelElements(mGeometryList, aPathLabel);
  labelPath(aPathLabel);
}

}  // namespace nelvo::modeller

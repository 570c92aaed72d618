/*
 * Turns circles of matching radius into one peck-drilling path. SetGeometry moves the circles out
 * of the caller's list into the drill, and Process copies them to mHoles, picks the parameters and
 * layers from the drill or its group, and runs TDrillProcessing to fill the path and shape lists.
 * The drill refers to the circles by plain pointers, so they must be dropped through
 * ForgetGeometry before their elements go away.
 */
#include "modeller/Drill.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "modeller/Contour.h"
#include "modeller/DrillGroup.h"
#include "modeller/cam/DrillProcessing.h"
#include "platform/BinaryStream.h"
#include "platform/Exceptions.h"
#include "view/ElementStream.h"
#include "view/GBArc.h"
#include "view/View3DList.h"

namespace nelvo::modeller {

TDrill::TDrill(view::TView3DCore* View3D, TCADModel* CADModel, TToolList* ToolList)
    : TProcessingBase(View3D, CADModel, ToolList) {
  setObjID(kObjDrill);
}

uint32_t TDrill::ClassTag() const {
  return 106;
}

std::string TDrill::ClassName() const {
  return "TDrill";
}

std::unique_ptr<TDrill> TDrill::Copy(const TDrill& instance) {
  auto copy = copyAs(instance);
  copy->mDepth = instance.mDepth;
  copy->mDeltaT = instance.mDeltaT;
  copy->mDrillDeltaZ = instance.mDrillDeltaZ;
  copy->mZBack = instance.mZBack;
  return copy;
}

std::unique_ptr<TDrill> TDrill::Load(platform::BinaryReader& s, view::TView3DCore* View3D,
                                     TCADModel* CADModel, TToolList* ToolList) {
  auto drill = loadAs<TDrill>(s, View3D, CADModel, ToolList);
  drill->readDrill(s);
  return drill;
}

int TDrill::LoadData(platform::BinaryReader& s) {
  readRecord(s);
  readDrill(s);
  return -1;
}

// Load and LoadData share this reader, so the order has to be kept in step with Store alone.
void TDrill::readDrill(platform::BinaryReader& s) {
  mDepth = s.ReadDouble();
  mDeltaT = s.ReadDouble();
  mDrillDeltaZ = s.ReadDouble();
  mZBack = s.ReadDouble();
}

void TDrill::Store(platform::BinaryWriter& s) const {
  TProcessingBase::Store(s);
  s.WriteDouble(mDepth);
  s.WriteDouble(mDeltaT);
  s.WriteDouble(mDrillDeltaZ);
  s.WriteDouble(mZBack);
}

view::TGraphBase* TDrill::NextGeometryObj(TGeometryList& List, double eps,
                                          const view::TGraphBase* objref) {
  const auto* ref = dynamic_cast<const view::TGBCircle*>(objref);
  if (!ref)
    return nullptr;
  for (auto it = List.begin(); it != List.end(); ++it) {
    const auto* c = dynamic_cast<const view::TGBCircle*>(*it);
    if (c && std::fabs(c->R() - ref->R()) < eps) {
      // The pointer is saved before erase, which invalidates the iterator. Only the list entry
      // goes; the circle itself lives on.
      view::TGraphBase* found = *it;
      List.erase(it);
      return found;
    }
  }
  return nullptr;
}

void TDrill::SetGeometry(TGeometryList* List, double eps) {
  if (!List)
    return;
  if (takeEmpty(*List))
    return;
  const auto first = std::find_if(List->begin(), List->end(), [](const view::TGraphBase* e) {
    return e->ObjectID() == view::ObjID_Circle;
  });
  // Without a circle the drill keeps the geometry it had, since the list is cleared only further
  // down.
  if (first == List->end())
    return;
  mGeometryList.clear();
  const view::TGraphBase* reference = *first;
  while (view::TGraphBase* next = NextGeometryObj(*List, eps, reference)) {
    mGeometryList.push_back(next);
    // The reference moves along with each circle taken. With eps 0.001, radii 5.0000, 5.0008 and
    // 5.0016 all end in one drill, although the last differs from the first by more than eps. The
    // first pass takes the starting circle itself, whose difference is 0.
    reference = next;
  }
}

void TDrill::SetActive(bool state) {
  mActive = state;
  showLists(state);
}

void TDrill::ClearLists() {
  mHoles.clear();
  TProcessingBase::ClearLists();
}

void TDrill::ForgetGeometry(const view::TView3DList& list) {
  TProcessingBase::ForgetGeometry(list);
  // mHoles is a second set of pointers beside the base class's geometry, so it needs its own
  // removal or it would keep pointing at forgotten elements.
  std::erase_if(mHoles, [&](const view::TGraphBase* e) { return list.IsInclude(e); });
}

void TDrill::Process() {
  TProcessingBase::Process();
  const auto* group = dynamic_cast<const TDrillGroup*>(Parent());
  if (!mActive) {
    ClearLists();
    return;
  }
  mHoles = mGeometryList;
  if (!mPathList)
    throw platform::Exception("In TContour Pathlist not assigned!");
  // The old path is emptied even when there are no holes, so nothing from an earlier run remains
  // in it.
  mPathList->Clear();
  if (!mHoles.empty()) {
    const bool inherits = group && mInherit;
    const double depth = inherits ? group->Depth() : mDepth;
    const view::TVector zero;
    SetPStart(&zero);
    SetPEnd(&zero);
    // Layers follow the group even when the drill does not inherit. A drill with its own depth 4
    // in a group of depth 10 drills to 4 but draws on the group's layers.
    const TProcessingBase& layers = group ? static_cast<const TProcessingBase&>(*group) : *this;
    // Declared outside the try block, so the address handed to SetParams stays valid for as long
    // as the processor exists.
    const TElementPointers holes(mHoles.begin(), mHoles.end());
    ensureShapeList("Drill" + Name() + " ShapeList");
    try {
      TDrillProcessing processor(mPathList.get(), nullptr);
      if (inherits)
        processor.SetParams(&holes, nullptr, PStart(), PEnd(), group->Depth(), group->DeltaT(),
                            group->DeltaZ(), group->ZBack());
      else
        processor.SetParams(&holes, nullptr, PStart(), PEnd(), mDepth, mDeltaT, mDrillDeltaZ,
                            mZBack);
      processor.SetLayer(layers.LayerG00(), layers.LayerG01A(), layers.LayerG01S());
      processor.Process();
      if (mShapeList) {
        const TElementPointers geometry(mGeometryList.begin(), mGeometryList.end());
        processor.CreateShape(&geometry, mShapeList.get(), depth);
        mShapeList->SetChanged(true);
      }
    } catch (const std::exception& e) {
      dropFailedPath(e);
    }
  }
  // Reached after success, after a failed processor and with no holes alike; only an inactive
  // drill or an absent path list leaves earlier.
  refreshTool();
  finishPath();
}

void TDrill::SetPathLabel(bool aPathLabel) {
  mPathLabel = aPathLabel;
  labelPath(aPathLabel);
}

}  // namespace nelvo::modeller

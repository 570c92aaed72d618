#pragma once

#include <cstdint>

#include "core/CncBase.h"

namespace nelvo::core {
class TCVector;
class TCncExG02;
class TCncList;
class TGeometry;
class TCncShape;
}  // namespace nelvo::core

namespace nelvo::interp {
class TCncProcessor;
}  // namespace nelvo::interp

namespace nelvo::view {
class TLayer;
class TLayerList;
class TProjection3D;
class TView3DList;
}  // namespace nelvo::view

namespace nelvo::main {

// Draws a loaded program into the main window's two display lists: the
// programmed contour and the path the machine really travels. Layers are
// taken by index from the window's list ("Layer" + n at index n). Every
// element gets its object's block number, and the object is linked to it
// (mAnimationObj) so that the animation can recolour what has run.
class TPreviewBuilder {
public:
  TPreviewBuilder(const view::TProjection3D& projection, const view::TLayerList& layers,
                  view::TView3DList& path, view::TView3DList& contour);

  // Rebuilds both lists from the interpreter's start-up and root lists;
  // showContour and showPath are the two "show" menu checks. The caller
  // repaints.
  void ShowCncFile(interp::TCncProcessor& proc, bool showContour, bool showPath);

  // Layer indices of a contour element, a path line or arc, a path rapid
  // move, for block NI of a load that starts at StartIndex.
  static int GL(int32_t StartIndex, int32_t NI) { return NI < StartIndex ? 5 : 2; }
  static int GP01(int32_t StartIndex, int32_t NI) { return NI < StartIndex ? 7 : 0; }
  static int GP00(int32_t StartIndex, int32_t NI) { return NI < StartIndex ? 7 : 1; }

  // One element each, on Layer, numbered aN, linked from aObj and appended
  // to viewlist. Only the rapid line keeps its direction arrow.
  void AddG00(int32_t aN, core::TCncBase& aObj, const core::TCVector& aP1,
              const core::TCVector& ap2, view::TView3DList& viewlist, int Layer);
  void AddG01(int32_t aN, core::TCncBase& aObj, const core::TCVector& aP1,
              const core::TCVector& ap2, view::TView3DList& viewlist, int Layer);
  void AddG02(int32_t aN, core::TCncBase& aObj, const core::TCVector& aP1,
              const core::TCVector& ap2, const core::TCVector& aM, view::TView3DList& viewlist,
              int Layer);
  void AddG03(int32_t aN, core::TCncBase& aObj, const core::TCVector& aP1,
              const core::TCVector& ap2, const core::TCVector& aM, view::TView3DList& viewlist,
              int Layer);
  void AddCircle(int32_t aN, core::TCncBase& aObj, const core::TCVector& aM, double radius,
                 view::TView3DList& viewlist, int Layer);
  // A hole from its top aM down by aH (negative for a hole into the part).
  void AddDrill(int32_t aN, core::TCncBase& aObj, const core::TCVector& aM, double aR, double aH,
                view::TView3DList& viewlist, int Layer);
  // Each exact rapid, line or arc of List; aObj stays linked to the last
  // element made. flag 0 clears every element's arrow.
  void AddList(int32_t aN, core::TCncBase& aObj, const core::TCncObjectList* List,
               view::TView3DList& viewlist, int Layer, int flag);

private:
  void addElement(int32_t aN, core::TCncBase& aObj, std::unique_ptr<view::TGraphBase> element,
                  view::TView3DList& viewlist, bool arrow);
  // A line, rapid or arc object as one element; other classes nothing.
  void addMove(core::TCncBase& obj, view::TView3DList& viewlist, int Layer, bool arrow);
  void addArc(core::TCncBase& obj, view::TView3DList& viewlist, int Layer);
  // The arc's chords, made at radiusError only when it has none yet: the
  // command list may point at existing chords.
  void addChords(core::TCncExG02& arc, double radiusError, view::TView3DList& viewlist, int Layer);
  void addStartup(interp::TCncProcessor& proc);
  void addGeometry(interp::TCncProcessor& proc, core::TGeometry& geo);
  void addToolPath(core::TCncList& node);
  void addShape(interp::TCncProcessor& proc, core::TCncShape& shape, bool drillFirst);
  view::TLayer* layer(int index) const;

  const view::TProjection3D& mProjection;
  const view::TLayerList& mLayers;
  view::TView3DList& mPath;
  view::TView3DList& mContour;
};

}  // namespace nelvo::main

#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "view/Point.h"
#include "view/Projection3D.h"
#include "view/Vector.h"
#include "view/ViewModes.h"
#include "view/ViewSystemLists.h"

namespace nelvo::platform {
class BinaryReader;
class BinaryWriter;
class IniFile;
}  // namespace nelvo::platform

namespace nelvo::view {

class TGraphBase;
class TLayer;
class TLayerList;
class TView3DHost;
class TView3DList;
class TViewList;

using TOnMarkObj = std::function<void(TGraphBase* obj)>;
using TOnStatistics = std::function<void()>;
using TOnChangeSelectionCAD = std::function<void(TGraphBase* obj)>;
using TOnChangeSelectionCAM = std::function<void(TGraphBase* obj)>;
using TOnDeleteProcess = std::function<void()>;
// The control's own mouse events: button (mb...), shift (ss...), x, y.
using TViewMouseEvent = std::function<void(int button, int shift, int x, int y)>;
using TViewMouseMoveEvent = std::function<void(int shift, int x, int y)>;

// The wireframe viewer without its window: display lists, the projection
// and the pipeline that draws them, the fit and the presets, the mouse
// modes, keys, picking and the view history. A window hosts it through
// TView3DHost and forwards size, mouse and keys to it.
//
// Every element point passes Transform (projection), Zoom (mZoom) and Pan
// (mXpan, mYpan) before it is drawn; a registered list is re-projected only
// while it is marked changed, the small system lists on every paint.
//
// Screen points are control pixels, y downward. MouseX/MouseY measure y
// upward from the bottom of the canvas; the element tests get (x, height - y).
class TView3DCore {
public:
  TView3DCore(TView3DHost& host, int32_t width, int32_t height);
  TView3DCore(const TView3DCore&) = delete;
  TView3DCore& operator=(const TView3DCore&) = delete;
  // Registered lists are left alone; their callbacks into the view go quiet.
  ~TView3DCore();

  // ------------------------------------------------------------ settings
  const TLayerList* LayerList() const { return mLayerList; }
  void SetLayerList(const TLayerList* l) { mLayerList = l; }
  TLayerList& LayerListSystem() { return *mLayerListSystem; }
  const TLayerList& LayerListSystem() const { return *mLayerListSystem; }
  // The view owns the new list from now on and frees the old one; the
  // system lists are rebuilt on the new layers.
  void SetLayerListSystem(std::unique_ptr<TLayerList> l);
  TLayer* BackGroundLayer() const { return mBackGroundLayer; }
  void SetBackGroundLayer(TLayer* layer) { mBackGroundLayer = layer; }
  TColor GetBackgroundColor() const;
  void SetBackgroundColor(TColor color);
  bool Axis() const { return mAxis; }
  bool Grid() const { return mGrid; }
  bool Ruler() const { return mRuler; }
  void SetAxis(bool state);
  void SetRuler(bool state);
  void SetGrid(bool state);
  TGridPlain GridPlain() const { return mGridPlain; }
  void SetGridPlane(TGridPlain State);
  void SelNextGridPlane();
  void UpdateGrid();
  void UpdateRuler();
  void SetDefaultStyles();
  double GetArrowSize() const { return mArrowSize; }
  void SetArrowSize(double Size);
  TVector& ViewSpaceMin() { return mViewSpaceMin; }
  TVector& ViewSpaceMax() { return mViewSpaceMax; }
  const TVector& ViewSpaceMin() const { return mViewSpaceMin; }
  const TVector& ViewSpaceMax() const { return mViewSpaceMax; }
  int32_t CoordColor() const { return mCoordColor; }
  void SetCoordColor(int32_t c) { mCoordColor = c; }
  // The section "View3D"; both return 0.
  int ReadIni(const platform::IniFile& Ini);
  int WriteIni(platform::IniFile& Ini) const;

  // ------------------------------------------------------------ lists
  // Not owned: the caller keeps the list alive while it is registered.
  int AddList(TView3DList* List);
  // 3 when no list is registered, 2 when this one is not, else 0; the
  // list is not freed.
  int DeleteList(const TView3DList* List);
  int GetCount() const { return static_cast<int>(mView3DLists.size()); }
  int Count() const { return GetCount(); }
  const std::vector<TView3DList*>& Lists() const { return mView3DLists; }
  void Changed();
  // Frees the elements of every list, system lists included, then
  // unregisters all lists.
  void Clear();
  TViewSystemLists& SystemLists() { return mSystem; }

  // ------------------------------------------------------------ drawing
  void Invalidate();
  void Paint();
  void Resize(int32_t width, int32_t height);
  int32_t Width() const { return mWidth; }
  int32_t Height() const { return mHeight; }
  void Transform();
  void Pan();
  void Zoom();
  TRect GetExtent();
  void BringToCenter();
  void ZoomAll();
  void ViewTop();
  void ViewGround();
  void ViewLeft();
  void ViewRight();
  void ViewFront();
  void ViewRevers();
  void ViewISO();
  void GridPaint();
  TProjection3D& Projection3D() { return mProjection3D; }
  const TProjection3D& Projection3D() const { return mProjection3D; }
  float ZoomFactor() const { return mZoom; }
  void SetZoomFactor(float zoom) { mZoom = zoom; }
  int32_t XPan() const { return mXpan; }
  int32_t YPan() const { return mYpan; }
  void SetPan(int32_t x, int32_t y);
  bool NeedsRecompute() const { return mChanged; }

  // ------------------------------------------------------------ streams
  void SystemStore(platform::BinaryWriter& s) const;
  void SystemLoad(platform::BinaryReader& s);
  static void StoreList(platform::BinaryWriter& s, const TView3DList* List);
  // Appends the elements read, each given projection and layers.
  static void LoadList(platform::BinaryReader& s, TView3DList& List,
                       const TProjection3D* Projection, const TLayerList* LayerList);
  void ModelStore(platform::BinaryWriter&) const {}
  void ModelLoad(platform::BinaryReader&) {}

  // ------------------------------------------------------------ modes
  void PanEnable();
  void ZoomEnable();
  void RotateEnable();
  void ZoomWindowEnable();
  void SelectEnable();
  void InfoEnable();
  void MarkEnable();
  void PanDisable();
  void ZoomDisable();
  void RotateDisable();
  void ZoomWindowDisable();
  void SelectDisable();
  void InfoDisable();
  void MarkDisable();
  bool GetPan() const { return (mFncState & fncPan) != 0; }
  bool GetZoom() const { return (mFncState & fncZoom) != 0; }
  bool GetRotate() const { return (mFncState & fncRotate) != 0; }
  bool GetZoomWindow() const { return (mFncState & fncZoomWindow) != 0; }
  bool GetInfo() const { return (mFncState & fncInfo) != 0; }
  uint16_t FncState() const { return mFncState; }
  void SetFncState(uint16_t state) { mFncState = state; }
  void SetCursor(int aCursor);

  // ------------------------------------------------------------ keys
  // A key the view acts on comes back 0.
  void OnKeyDown(uint16_t& Key, int Shift);
  void OnKeyUp(uint16_t& Key, int Shift);
  void DisableShortCuts();
  void EnableShortCuts();
  uint16_t ShortCutZoomAll = vkF6;
  uint16_t ShortCutPan = vkF2;
  uint16_t ShortCutZoom = vkF3;
  uint16_t ShortCutRotate = vkF4;
  uint16_t ShortCutZoomWindow = vkF5;
  uint16_t ShortCutCoord = vkF9;
  uint16_t ShortCutRuler = vkF10;
  uint16_t ShortCutGrid = vkF11;
  uint16_t ShortCutDeleteProcess = 0;

  // ------------------------------------------------------------ mouse
  void MouseDown(int Button, int Shift, int X, int Y);
  void MouseMove(int Shift, int X, int Y);
  void MouseUp(int Button, int Shift, int X, int Y);
  void ZoomMouse(int x, int y);
  void ZoomArray(int x1, int y1, int x2, int y2);
  void DrawReversibleFrame(int x1, int y1, int x2, int y2);

  // ------------------------------------------------------------ picking
  bool SelectXY(int x, int y, TGraphBase*& selobj);
  bool SelectWindow(int x1, int y1, int x2, int y2, TGraphBase*& selobj);
  void DeselectAll();
  void SelectAll();
  void GetSelect();
  void MarkXY(int x, int y);
  void InfoXY(int x, int y);
  void OnMarkObjDummy(TGraphBase*) {}
  TGraphBase* MarkObj() const { return mMarkobj; }
  TGraphBase* InfoObj() const { return mInfoobj; }
  const TVector& CurrentMarked() const { return mCurrentMarked; }

  // ------------------------------------------------------------ history
  void ViewListAdd();
  void ViewBack();
  void ViewForward();
  void SetViewList(TViewList* aViewList);
  TViewList* ViewList() const { return mViewList; }

  // ------------------------------------------------------------ events
  TOnMarkObj OnMarkObj;
  TOnStatistics OnStatistics;
  TOnChangeSelectionCAD OnChangeSelectionCAD;
  TOnChangeSelectionCAM OnChangeSelectionCAM;
  TOnDeleteProcess OnDeleteProcess;
  TViewMouseEvent OnMouseDown;
  TViewMouseMoveEvent OnMouseMove;
  TViewMouseEvent OnMouseUp;

  int MouseX = 0;
  int MouseY = 0;

private:
  friend class TView3DSettings;

  void buildSystemLists();
  // Whether a registered list still holds the element.
  bool registered(const TGraphBase* element) const;
  void forEachElement(const std::function<void(TView3DList&, TGraphBase&)>& f) const;
  void refreshSystemList(TView3DList& list, bool shown);
  template <typename Step>
  void eachActiveElement(Step step);
  // Which elements a drawing pass draws: all of them, or all but those whose
  // layer draws in XOR (a spindle model moved by redrawing), which it keeps
  // in mDeferredXor to be drawn last.
  enum class TDrawPass : uint8_t { all, copying };
  void drawList(TView3DList& list, TDrawPass pass = TDrawPass::all);
  void fitExtent(int& tx, int& ty, bool& nothingToFit);
  void restoreView(int index);
  void setMode(uint16_t set, uint16_t clear, int cursor);
  void clearMode(uint16_t clear, int cursor);
  void clearMarkBits();
  void rotateByMouse();
  void raiseSelection(TGraphBase* obj) const;
  void trackMouse(int X, int Y);
  void writeInfo(TGraphBase& obj, const TView3DList& list, int x, int y);
  int canvasBottom();

  TView3DHost& mHost;
  // Callbacks handed to lists hold it weakly, so they do nothing once the
  // view is gone.
  std::shared_ptr<TView3DCore*> mSelf;
  double mArrowSize = 100.0;
  TProjection3D mProjection3D;
  TViewList* mViewList = nullptr;
  bool mSelectionChanged = false;
  bool mChanged = true;
  float mZoom = 1.0f;
  int32_t mXpan = 0;
  int32_t mYpan = 0;
  int32_t mWidth = 0;
  int32_t mHeight = 0;
  std::vector<TView3DList*> mView3DLists;
  // The XOR elements of a paint, kept between its two steps (reused).
  std::vector<TGraphBase*> mDeferredXor;
  std::unique_ptr<TLayerList> mLayerListSystem;
  const TLayerList* mLayerList = nullptr;
  TLayer* mBackGroundLayer = nullptr;
  TViewSystemLists mSystem;
  TGraphBase* mMarkobj = nullptr;
  TGraphBase* mInfoobj = nullptr;
  uint16_t mFncState = fncOff;
  bool MouseLeftBtnDown = false;
  int MouseXStart = 0;
  int MouseYStart = 0;
  float ZoomStart = 1.0f;
  int PanXStart = 0;
  int PanYStart = 0;
  int MouseXOld = 0;
  int MouseYOld = 0;
  int ZoomWindowXStart = 0;
  int ZoomWindowYStart = 0;
  int ZoomWindowXOld = 0;
  int ZoomWindowYOld = 0;
  int32_t mCoordColor = 0;
  TVector mCurrentMarked;
  bool mAxis = false;
  bool mGrid = false;
  TGridPlain mGridPlain = TGridPlain::GridPlainOff;
  bool mRuler = false;
  TVector mViewSpaceMin{-300, -300, -300};
  TVector mViewSpaceMax{500, 500, 200};
  // Pan, zoom, rotate, zoom window, zoom all, coordinates, ruler, grid.
  std::array<uint16_t, 8> mShortCutValues{};
};

using View3DCore = TView3DCore;

}  // namespace nelvo::view

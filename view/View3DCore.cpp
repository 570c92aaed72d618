/*
 * Draws registered element lists together with the view's own axes, ruler and grid, fits them to
 * the control, and streams lists and view settings. Invalidate sets mChanged and asks the host for
 * a repaint; Paint then brings stale lists up to date through Transform, Zoom and Pan and draws
 * everything in a fixed order. The projection, mZoom, mXpan and mYpan are shared by these steps,
 * while a list's changed flag decides whether Transform projects it again. ZoomAll measures with
 * GetExtent and corrects zoom and pan in rounds, and the view presets set a projection and then
 * rely on it.
 */
#include "view/View3DCore.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/BinaryStream.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/Rounding.h"
#include "view/Canvas.h"
#include "view/ElementStream.h"
#include "view/GraphBase.h"
#include "view/Layer.h"
#include "view/LayerList.h"
#include "view/LayerStyles.h"
#include "view/PixelMath.h"
#include "view/View3DHost.h"
#include "view/View3DList.h"
#include "view/ViewHistory.h"

namespace nelvo::view {

namespace {

// The drawing keeps this margin on every side when it is fitted.
constexpr int32_t kFitMargin = 20;
// The fit runs again while points were held at the pixel limit, since their
// extent then says little about the drawing.
constexpr int kFitRounds = 4;

struct TSystemLayer {
  const char* name;
  TColor color;
  int32_t width;
};

// The system layers after creation, identifiers 0 to 9 in this order.
constexpr std::array<TSystemLayer, 10> kSystemLayers = {{
    {"Background", clBlack, 1},
    {"CoordX", clLime, 2},
    {"CoordY", clRed, 2},
    {"CoordZ", clYellow, 2},
    {"RulerX", clLime, 2},
    {"RulerY", clRed, 2},
    {"RulerZ", clYellow, 2},
    {"GridXY", 0x323232, 2},
    {"GridXZ", 0x282828, 1},
    {"GridYZ", clGray, 1},
}};

// The array index becomes the layer identifier, so reordering kSystemLayers renumbers the layers.
std::unique_ptr<TLayerList> newSystemLayers() {
  auto list = std::make_unique<TLayerList>();
  for (size_t i = 0; i < kSystemLayers.size(); ++i) {
    const TSystemLayer& l = kSystemLayers[i];
    list->Add(std::make_unique<TLayer>(static_cast<int32_t>(i), l.name, l.color, TPenStyle::psSolid,
                                       l.width, true, false));
  }
  return list;
}

// Rows are matched to layers by name, not by identifier. A null list is skipped, since the shared
// layer list may not be set yet.
template <size_t N>
void applyStyles(const std::array<TDefaultLayerStyle, N>& styles, const TLayerList* list) {
  if (!list)
    return;
  for (const TDefaultLayerStyle& row : styles) {
    TLayer* layer = list->Get(row.LayerName);
    layer->SetColor(row.PenColor);
    layer->SetWidth(row.PenWidth);
    layer->SetPenStyle(row.PenStyle);
  }
}

// The element classes a stored list may hold.
constexpr std::array<int32_t, 16> kListClasses = {
    ObjID_GraphBase,  ObjID_Point,    ObjID_Line,     ObjID_PLine, ObjID_Arc,   ObjID_Circle,
    ObjID_ExGroup,    ObjID_ExG00,    ObjID_ExG01,    ObjID_ExG02, ObjID_ExG03, ObjID_ExTool,
    ObjID_ExCylinder, ObjID_ExCenter, ObjID_ExPStart, ObjID_ExPEnd};

// Tells whether an extent may have been cut off at the pixel limit. With a pan of -800 and -600
// the slack is 800, so a coordinate within 800 of the limit already counts. The 64-bit arithmetic
// keeps abs defined for the lowest int32_t.
bool touchesLimit(const TRect& e, int32_t xpan, int32_t ypan) {
  // A held point lies at the limit minus at most the pan.
  const int64_t reach = std::max({std::abs(int64_t{e.Left}), std::abs(int64_t{e.Right}),
                                  std::abs(int64_t{e.Top}), std::abs(int64_t{e.Bottom})});
  const int64_t slack = std::max(std::abs(int64_t{xpan}), std::abs(int64_t{ypan}));
  return reach >= kPixelLimit - slack;
}

}  // namespace

// The host must accept requestRepaint while the view is still being constructed, because
// buildSystemLists already ends in Invalidate. mSystem receives the address of mProjection3D,
// which is declared before it and therefore already exists.
TView3DCore::TView3DCore(TView3DHost& host, int32_t width, int32_t height)
    : mHost(host),
      mSelf(std::make_shared<TView3DCore*>(this)),
      mWidth(width),
      mHeight(height),
      mLayerListSystem(newSystemLayers()),
      mSystem(&mProjection3D, nullptr) {
  mProjection3D.SetIMax(width);
  mProjection3D.SetJMax(height);
  mXpan = -width;
  mYpan = -height;
  mBackGroundLayer = mLayerListSystem->Get("Background");
  buildSystemLists();
  Changed();
  mGrid = false;
  mGridPlain = TGridPlain::GridPlainOff;
  Invalidate();
}

// mSelf is the only lasting strong reference, so after the reset lock() in the callbacks set by
// AddList yields null.
TView3DCore::~TView3DCore() {
  // The lists outlive the view with their callbacks disarmed by mSelf.
  mSelf.reset();
}

// The plane is applied last because GridCreate has just rebuilt the grid. SetGridPlane also
// derives mGrid from the plane, so a visibility set separately through SetGrid is overwritten
// here.
void TView3DCore::buildSystemLists() {
  mSystem.CoordCreate(*mLayerListSystem);
  mSystem.RulerCreate(mViewSpaceMin, mViewSpaceMax, *mLayerListSystem);
  mSystem.GridCreate(mViewSpaceMin, mViewSpaceMax, *mLayerListSystem);
  SetGridPlane(mGridPlain);
}

// ------------------------------------------------------------ settings

void TView3DCore::SetLayerListSystem(std::unique_ptr<TLayerList> l) {
  // Ignoring null keeps mLayerListSystem set, which the other methods rely on when they
  // dereference it unchecked.
  if (!l)
    return;
  // The old layers die with the old list: everything that points at them
  // is rebuilt on the new ones first.
  std::unique_ptr<TLayerList> old = std::exchange(mLayerListSystem, std::move(l));
  mBackGroundLayer = mLayerListSystem->Get("Background");
  buildSystemLists();
  Invalidate();
}

TColor TView3DCore::GetBackgroundColor() const {
  return mBackGroundLayer ? mBackGroundLayer->ReadPenColor() : clBlack;
}

void TView3DCore::SetBackgroundColor(TColor color) {
  if (mBackGroundLayer)
    mBackGroundLayer->SetColor(color);
  Invalidate();
}

void TView3DCore::SetAxis(bool state) {
  mAxis = state;
  Invalidate();
}

void TView3DCore::SetRuler(bool state) {
  mRuler = state;
  Invalidate();
}

// Changes visibility alone and leaves mGridPlain as chosen, whereas SetGridPlane sets both.
void TView3DCore::SetGrid(bool state) {
  mGrid = state;
  Invalidate();
}

void TView3DCore::SetGridPlane(TGridPlain State) {
  mGridPlain = State;
  // A value above GridPlainOff is stored but not applied, and mGrid keeps its state;
  // SelNextGridPlane leads back from it to GridPlainOff.
  if (static_cast<uint8_t>(State) <= static_cast<uint8_t>(TGridPlain::GridPlainOff)) {
    mSystem.ApplyGridPlane(State);
    mGrid = State != TGridPlain::GridPlainOff;
  }
  Invalidate();
}

// Cycles Off, XY, XZ, YZ, XYZ and back to Off; the default branch takes XYZ as well as
// out-of-range values.
void TView3DCore::SelNextGridPlane() {
  switch (mGridPlain) {
    case TGridPlain::GridPlainOff:
      SetGridPlane(TGridPlain::GridPlainXY);
      break;
    case TGridPlain::GridPlainXY:
      SetGridPlane(TGridPlain::GridPlainXZ);
      break;
    case TGridPlain::GridPlainXZ:
      SetGridPlane(TGridPlain::GridPlainYZ);
      break;
    case TGridPlain::GridPlainYZ:
      SetGridPlane(TGridPlain::GridPlainXYZ);
      break;
    default:
      SetGridPlane(TGridPlain::GridPlainOff);
      break;
  }
}

// To be called after the bounds were changed through ViewSpaceMin or ViewSpaceMax, which notify
// nobody. A grid hidden by SetGrid while a plane is selected becomes visible again.
void TView3DCore::UpdateGrid() {
  mSystem.GridCreate(mViewSpaceMin, mViewSpaceMax, *mLayerListSystem);
  SetGridPlane(mGridPlain);
}

void TView3DCore::UpdateRuler() {
  mSystem.RulerCreate(mViewSpaceMin, mViewSpaceMax, *mLayerListSystem);
  Invalidate();
}

void TView3DCore::SetDefaultStyles() {
  applyStyles(cDefaultLayerStyle, mLayerListSystem.get());
  applyStyles(cDefaultLayerListStyle, mLayerList);
  Invalidate();
}

void TView3DCore::SetArrowSize(double Size) {
  // Written as a negated range test so that NaN is refused too, since every comparison with it is
  // false.
  if (!(Size >= 0 && Size <= 200))
    return;
  mArrowSize = Size;
  // The size acts as a percentage: 100 gives width 3 and length 10, 50 gives 1.5 and 5.
  SetArrowWidth(3 * Size / 100);
  SetArrowLength(10 * Size / 100);
}

// ------------------------------------------------------------ lists

int TView3DCore::AddList(TView3DList* List) {
  if (!List)
    return -1;
  List->SetProjection3D(&mProjection3D);
  List->SetLayerList(mLayerList);
  // The callbacks hold a weak pointer instead of this, because the list may outlive the view and
  // call them later.
  std::weak_ptr<TView3DCore*> self = mSelf;
  List->OnPaint = [self] {
    if (auto view = self.lock())
      (*view)->Paint();
  };
  List->OnGetSelect = [self] {
    if (auto view = self.lock())
      (*view)->GetSelect();
  };
  // The handler runs before the list is registered, so GetCount still returns the old number
  // inside it.
  if (OnStatistics)
    OnStatistics();
  mView3DLists.push_back(List);
  return GetCount() - 1;
}

int TView3DCore::DeleteList(const TView3DList* List) {
  if (mView3DLists.empty())
    return 3;
  const auto at = std::find(mView3DLists.begin(), mView3DLists.end(), List);
  if (at == mView3DLists.end())
    return 2;
  // Removes the first match only, so a list added twice stays registered once. Its projection,
  // layers and callbacks are left set.
  mView3DLists.erase(at);
  return 0;
}

// Covers registered lists only; the system lists get their flag from Transform.
void TView3DCore::Changed() {
  for (TView3DList* list : mView3DLists)
    list->SetChanged(true);
}

// The marked and info objects may point into the elements freed here, so both pointers are dropped
// with them. The axes, ruler and grid stay empty until they are created again.
void TView3DCore::Clear() {
  mSystem.Clear();
  for (TView3DList* list : mView3DLists)
    list->Clear();
  mView3DLists.clear();
  mMarkobj = nullptr;
  mInfoobj = nullptr;
}

bool TView3DCore::registered(const TGraphBase* element) const {
  for (const TView3DList* list : mView3DLists) {
    if (list->IndexOf(element) >= 0)
      return true;
  }
  return false;
}

// Visits inactive lists as well. The callback must not add or remove lists or elements, which
// would invalidate the running iterators.
void TView3DCore::forEachElement(const std::function<void(TView3DList&, TGraphBase&)>& f) const {
  for (TView3DList* list : mView3DLists) {
    for (const auto& element : list->List())
      f(*list, *element);
  }
}

// ------------------------------------------------------------ drawing

void TView3DCore::Invalidate() {
  // Without this flag Paint skips the density update and the check for stale lists, and just
  // redraws the existing points.
  mChanged = true;
  mHost.requestRepaint();
}

void TView3DCore::Resize(int32_t width, int32_t height) {
  mWidth = width;
  mHeight = height;
  mProjection3D.SetIMax(width);
  mProjection3D.SetJMax(height);
  Invalidate();
}

// Only stores the clamped values; the elements get them at the next Pan, and no repaint is
// requested.
void TView3DCore::SetPan(int32_t x, int32_t y) {
  mXpan = SaturatedPixel(int64_t{x});
  mYpan = SaturatedPixel(int64_t{y});
}

void TView3DCore::drawList(TView3DList& list, TDrawPass pass) {
  TCanvas& canvas = mHost.canvas();
  for (const auto& element : list.List()) {
    const TLayer* layer = element->Layer();
    const bool xoring = layer && layer->Pen().Mode == TPenMode::pmXor;
    // Elements without a layer count as copying ones and are drawn at once. The deferred pointers
    // are borrowed from the list and are used only until the end of the same Paint.
    if (pass == TDrawPass::copying && xoring)
      mDeferredXor.push_back(element.get());
    else
      element->Draw(canvas);
  }
}

void TView3DCore::refreshSystemList(TView3DList& list, bool shown) {
  if (!shown || list.GetCount() == 0)
    return;
  // Transform leaves shown system lists marked changed, so this projects them anew at each paint
  // with the current pan and zoom.
  if (list.Changed())
    Transform();
  drawList(list);
}

void TView3DCore::Paint() {
  TCanvas& canvas = mHost.canvas();
  const TPen saved = canvas.pen();
  canvas.setBrush({GetBackgroundColor(), TBrushStyle::bsSolid});
  canvas.fillRect({0, 0, mWidth, mHeight});
  if (mChanged) {
    mSystem.ApplyDensity(mZoom);
    // A changed list that is inactive does not trigger the work, as it is not drawn.
    const bool stale =
        std::any_of(mView3DLists.begin(), mView3DLists.end(),
                    [](const TView3DList* l) { return l->Active() && l->Changed(); });
    if (stale) {
      // Transform comes first because it clears the flags; otherwise Zoom would find a changed
      // list and start the projection itself.
      Transform();
      Zoom();
      Pan();
    }
    mChanged = false;
  }
  // The grid goes first so that the drawing covers it, while axes and rulers follow the copying
  // elements and lie on top of them.
  refreshSystemList(mSystem.GridList(), mGrid);
  mDeferredXor.clear();
  for (TView3DList* list : mView3DLists) {
    if (list->Active())
      drawList(*list, TDrawPass::copying);
  }
  refreshSystemList(mSystem.CoordList(), mAxis);
  refreshSystemList(mSystem.RulerList(), mRuler);
  // XOR elements go over everything else: drawn again later over the same
  // pixels (to erase them at a move) they give back exactly what lay
  // beneath, which the axes and rulers drawn over them would spoil.
  for (TGraphBase* element : mDeferredXor)
    element->Draw(canvas);
  mDeferredXor.clear();
  canvas.setPen(saved);
}

// Projects each changed list, active or not, and refreshes the shown system lists on every call.
void TView3DCore::Transform() {
  for (TView3DList* list : mView3DLists) {
    if (!list->Changed())
      continue;
    for (const auto& element : list->List()) {
      // Hidden elements are skipped although the list's flag is cleared below, so showing one
      // later requires marking its list changed again.
      if (element->State() & sfVisible)
        element->Transform();
    }
    list->SetChanged(false);
  }
  auto system = [this](TView3DList& list, bool shown) {
    if (!shown || list.GetCount() == 0)
      return;
    for (const auto& element : list.List()) {
      element->Transform();
      element->Pan(mXpan, mYpan);
      element->Zoom(mZoom);
    }
    // Set to true on purpose: refreshSystemList takes the flag as the order to project again at
    // the next paint.
    list.SetChanged(true);
  };
  system(mSystem.CoordList(), mAxis);
  system(mSystem.RulerList(), mRuler);
  system(mSystem.GridList(), mGrid);
}

// Over every active list, re-projecting a changed one first.
template <typename Step>
void TView3DCore::eachActiveElement(Step step) {
  for (TView3DList* list : mView3DLists) {
    if (!list->Active())
      continue;
    // One Transform call handles all changed lists, so later lists in this loop normally find
    // their flags already cleared.
    if (list->Changed())
      Transform();
    for (const auto& element : list->List())
      step(*element);
  }
}

void TView3DCore::Pan() {
  eachActiveElement([this](TGraphBase& e) { e.Pan(mXpan, mYpan); });
}

void TView3DCore::Zoom() {
  eachActiveElement([this](TGraphBase& e) { e.Zoom(mZoom); });
}

// Not a plain query: it marks every registered list changed and projects it again.
TRect TView3DCore::GetExtent() {
  TRect r;
  if (mView3DLists.empty())
    return r;
  Changed();
  Transform();
  const TView3DList& first = *mView3DLists.front();
  if (first.GetCount() == 0)
    return r;
  const TGraphBase& seed = *first.List().front();
  r = {seed.GetLeft(), seed.GetTop(), seed.GetRight(), seed.GetBottom()};
  for (const TView3DList* list : mView3DLists) {
    if (!list->Active())
      continue;
    for (const auto& e : list->List()) {
      r.Right = std::max(r.Right, e->GetRight());
      r.Left = std::min(r.Left, e->GetLeft());
      // Top is the larger y here and Bottom the smaller, so heights are computed as Top - Bottom.
      r.Top = std::max(r.Top, e->GetTop());
      r.Bottom = std::min(r.Bottom, e->GetBottom());
    }
  }
  return r;
}

void TView3DCore::BringToCenter() {
  Pan();
  Zoom();
  const TRect e = GetExtent();
  // Moves the pan by half the space left over after a fit against the margins. In a control 800
  // wide, a drawing 560 wide gives 280 - 380 = -100; a smaller pan shifts the drawing right, from
  // 20..580 to 120..680.
  mXpan = SaturatedPixel(int64_t{mXpan} + (int64_t{e.Right} - e.Left) / 2 -
                         (int64_t{mWidth} - 2 * kFitMargin) / 2);
  mYpan = SaturatedPixel(int64_t{mYpan} + (int64_t{e.Top} - e.Bottom) / 2 -
                         (int64_t{mHeight} - 2 * kFitMargin) / 2);
  Pan();
  Zoom();
}

// One fit of the extent into the control less its margins; nothingToFit
// when the drawing has no size on the screen.
void TView3DCore::fitExtent(int& tx, int& ty, bool& nothingToFit) {
  // Relies on ZoomAll having checked that the control exceeds its margins, so wdx and wdy are
  // positive. tx and ty become the wanted right and top edges of the fitted drawing.
  const TRect e = GetExtent();
  double wdx = mWidth - 2 * kFitMargin;
  double wdy = mHeight - 2 * kFitMargin;
  const double dx = static_cast<double>(int64_t{e.Right} - e.Left);
  const double dy = static_cast<double>(int64_t{e.Top} - e.Bottom);
  nothingToFit = dx == 0 && dy == 0;
  if (nothingToFit)
    return;
  double zoom = mZoom;
  // A flat drawing is fitted along its one extended direction, which avoids dividing by the zero
  // one.
  if (dy == 0) {
    zoom = zoom * wdx / dx;
    tx = static_cast<int>(platform::roundEven(wdx)) + kFitMargin;
    ty = kFitMargin;
  } else if (dx == 0) {
    zoom = zoom * wdy / dy;
    tx = kFitMargin;
    ty = static_cast<int>(platform::roundEven(wdy)) + kFitMargin;
  } else {
    // The tighter direction decides. At 800 by 600 the free area is 760 by 560, ratio about 1.36:
    // a 400 by 400 drawing has ratio 1, so wdx shrinks to 560 and the zoom grows by 1.4. A 400 by
    // 100 one has ratio 4, so wdy becomes 190 and the zoom grows by 1.9.
    const double kx = dx / dy;
    const double kw = wdx / wdy;
    if (kx < kw)
      wdx = kx * wdy;
    else
      wdy = wdx / kx;
    tx = static_cast<int>(platform::roundEven(wdx)) + kFitMargin;
    ty = static_cast<int>(platform::roundEven(wdy)) + kFitMargin;
    zoom = zoom * wdx / dx;
  }
  // Rounds up to hundredths, so 1.234 becomes 1.24, and a tiny positive zoom becomes 0.01 instead
  // of zero.
  mZoom = static_cast<float>(std::ceil(static_cast<double>(static_cast<float>(zoom)) * 100) / 100);
  Zoom();
  // Measured again because the rounded zoom differs from the computed one. With tx 580 and a right
  // edge at 700, the pan rises by 120, moving the drawing left.
  const TRect fitted = GetExtent();
  mXpan = SaturatedPixel(int64_t{mXpan} - (int64_t{tx} - fitted.Right));
  mYpan = SaturatedPixel(int64_t{mYpan} - (int64_t{ty} - fitted.Top));
}

void TView3DCore::ZoomAll() {
  // Nothing fits inside the margins: the fit would give a zero or negative
  // zoom, a mirrored drawing, so the view stays as it is until it grows.
  if (mWidth <= 2 * kFitMargin || mHeight <= 2 * kFitMargin)
    return;
  int tx = 0;
  int ty = 0;
  Changed();
  Pan();
  Zoom();
  if (!mView3DLists.empty()) {
    for (int round = 0; round < kFitRounds; ++round) {
      const TRect before = GetExtent();
      // Taken before fitExtent changes the pan, since the measured points still carry the old one.
      const bool held = touchesLimit(before, mXpan, mYpan);
      bool nothingToFit = false;
      fitExtent(tx, ty, nothingToFit);
      // A drawing without size, such as a single point, keeps its zoom and gets a fixed pan: -80
      // and -540 for 800 by 600. This path adds no history entry.
      if (nothingToFit && round == 0 && !held) {
        mXpan = -(mWidth / 10);
        mYpan = mHeight / 10 - mHeight;
        Invalidate();
        return;
      }
      if (nothingToFit) {
        // Everything was held at one corner: shrink until it comes apart.
        mZoom /= 1000;
        Zoom();
        continue;
      }
      if (!held)
        break;
    }
  }
  BringToCenter();
  Changed();
  Pan();
  Zoom();
  // Comes after the last pan and zoom change, so the history entry holds the finished view.
  ViewListAdd();
  Invalidate();
}

// Like the other presets, it leaves marking the lists changed to ZoomAll, which makes them pick up
// the new projection.
void TView3DCore::ViewTop() {
  mProjection3D.SetView(TTransformType::pOrthoXY, 0, 90);
  ZoomAll();
}

void TView3DCore::ViewGround() {
  mProjection3D.SetView(TTransformType::pOrthoXY, 0, -90);
  ZoomAll();
}

void TView3DCore::ViewLeft() {
  mProjection3D.SetView(TTransformType::pOrthoYZ, 270, 0);
  ZoomAll();
}

// 270 and -270 degrees are half a turn apart, so this is the side opposite to ViewLeft.
void TView3DCore::ViewRight() {
  mProjection3D.SetView(TTransformType::pOrthoYZ, -270, 0);
  ZoomAll();
}

void TView3DCore::ViewFront() {
  mProjection3D.SetView(TTransformType::pOrthoXZ, 0, 0);
  ZoomAll();
}

void TView3DCore::ViewRevers() {
  mProjection3D.SetView(TTransformType::pOrthoXZ, 180, 0);
  ZoomAll();
}

void TView3DCore::ViewISO() {
  mProjection3D.SetView(TTransformType::pISO, 30, 45);
  ZoomAll();
}

void TView3DCore::GridPaint() {
  if (mGridPlain != TGridPlain::GridPlainXY || !mGrid)
    return;
  TCanvas& canvas = mHost.canvas();
  TPen pen = canvas.pen();
  pen.Color = clWhite;
  pen.Width = 1;
  canvas.setPen(pen);
  // Projects a point of the plane z = 0 and flips y, because control pixels count downward from
  // the top.
  auto place = [this](float x, float y) {
    const T2DVector p = mProjection3D.Transform(x, y, 0);
    return TPoint{ClampToPixel(p.x), PixelOffset(mProjection3D.jMax(), -ClampToPixel(p.y))};
  };
  // Gives 11 lines, from x = -100 to x = 400, each running from y = -100 to y = 500.
  for (int x = -100; x <= 400; x += 50) {
    const TPoint a = place(static_cast<float>(x), -100);
    const TPoint b = place(static_cast<float>(x), 500);
    canvas.moveTo(a.x, a.y);
    canvas.lineTo(b.x, b.y);
  }
}

// ------------------------------------------------------------ streams

void TView3DCore::SystemStore(platform::BinaryWriter& s) const {
  // The order and widths written here are the stream format; SystemLoad must read them in the same
  // sequence.
  mLayerListSystem->Store(s);
  s.WriteDouble(mZoom);
  s.WriteInt32(mXpan);
  s.WriteInt32(mYpan);
  s.WriteBoolean(mAxis);
  s.WriteBoolean(mGrid);
  s.WriteBoolean(mRuler);
}

void TView3DCore::SystemLoad(platform::BinaryReader& s) {
  mLayerListSystem->LoadData(s);
  // Layers were replaced: the background and the system lists follow.
  mBackGroundLayer = mLayerListSystem->Get("Background");
  // Must precede reading the flags: it sets mGrid from the current plane, and the stored value has
  // to win.
  buildSystemLists();
  mZoom = static_cast<float>(s.ReadDouble());
  // Read into a local first, because the evaluation order of function arguments is unspecified and
  // two reads in one call could swap x and y.
  const int32_t xpan = s.ReadInt32();
  SetPan(xpan, s.ReadInt32());
  mAxis = s.ReadUInt8() != 0;
  mGrid = s.ReadUInt8() != 0;
  mRuler = s.ReadUInt8() != 0;
  Invalidate();
}

void TView3DCore::StoreList(platform::BinaryWriter& s, const TView3DList* List) {
  if (!List) {
    // A null list is stored like an empty one, so LoadList reads it back as zero elements.
    s.WriteInt32(0);
    return;
  }
  s.WriteInt32(List->GetCount());
  for (const auto& element : List->List())
    element->Store(s);
}

void TView3DCore::LoadList(platform::BinaryReader& s, TView3DList& List,
                           const TProjection3D* Projection, const TLayerList* LayerList) {
  // A count the stream cannot hold is refused before anything is built.
  const size_t count = s.CheckCount(s.ReadInt32(), kMinElementRecord);
  for (size_t i = 0; i < count; ++i) {
    // The tag is only peeked at: the position is restored below so that ReadListElement sees the
    // whole record.
    const size_t at = s.Position();
    const int32_t tag = s.ReadInt32();
    // Elements appended before an unknown tag stay in the list when this throws.
    if (std::find(kListClasses.begin(), kListClasses.end(), tag) == kListClasses.end())
      throw platform::Exception(platform::Format(
          "Detect unknown class >> %s << in TView3D.LoadList routine!", {std::to_string(tag)}));
    s.Seek(at);
    TGraphBase* const element = List.Get(List.Add(ReadListElement(s)));
    element->SetProjection(Projection);
    element->SetLayerList(LayerList);
  }
}

}  // namespace nelvo::view

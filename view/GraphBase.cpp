/*
 * Holds what the elements share, namely two end points, a layer, a state word and three texts,
 * with default ways to store, draw, hit-test and measure them. Transform, Pan and Zoom are passed
 * to both points, and drawing, selection and the pixel extents then read the pixel positions the
 * points hold. An element read from a stream has only a layer index, so it needs SetLayerList or
 * mSetLayer before drawable() lets it draw. Subclasses rely on virtual calls such as ObjectID,
 * Select and GetLeft reaching their own versions.
 */
#include "view/GraphBase.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "platform/BinaryStream.h"
#include "platform/Format.h"
#include "view/Canvas.h"
#include "view/ElementStream.h"
#include "view/IntersectionPoint.h"
#include "view/Layer.h"
#include "view/LayerList.h"
#include "view/PixelMath.h"
#include "view/Vector2D.h"

namespace nelvo::view {

namespace {

// Shared by all elements; drawArrow reads both afresh each time, so a change shows at the next
// drawing.
double gArrowLength = ArrowLengthDefault;
double gArrowWidth = ArrowWidthDefault;

// Mark circles: small where a point may be marked, large where it is.
constexpr int32_t kMarkEnableRadius = 4;
constexpr int32_t kMarkRadius = 8;
constexpr int32_t kMarkPenWidth = 2;
// Screen segments this short (squared pixels) get no arrow head.
constexpr double kArrowMinSquared = 10.0;

using CoordNames = std::array<const char*, 3>;
// Two sets, so that the error message names the argument as the constructor called spells it: x2
// for six numbers, P2.x for two vectors.
constexpr CoordNames kSixFirst = {"x1", "y1", "z1"};
constexpr CoordNames kSixSecond = {"x2", "y2", "z2"};
constexpr CoordNames kVectorFirst = {"P1.x", "P1.y", "P1.z"};
constexpr CoordNames kVectorSecond = {"P2.x", "P2.y", "P2.z"};

// A single as the decimal number it was written as (its shortest form), so
// a message shows -1.5e10 rather than the binary value -15000000512.
double asWritten(float value) {
  if (!std::isfinite(value))
    return value;
  std::array<char, 32> text{};
  const auto end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
  // 0.1 held as a single widens to about 0.100000001; its shortest text is 0.1, which is read back
  // as the double 0.1.
  double result = value;
  std::from_chars(text.data(), end, result);
  return result;
}

TVector checkedPoint(const TVector& p, const CoordNames& names) {
  CheckCoord(asWritten(p.x()), names[0]);
  CheckCoord(asWritten(p.y()), names[1]);
  CheckCoord(asWritten(p.z()), names[2]);
  return TVector(&p);
}

TVector checkedPoint(double x, double y, double z, const CoordNames& names) {
  CheckCoord(x, names[0]);
  CheckCoord(y, names[1]);
  CheckCoord(z, names[2]);
  return TVector(x, y, z);
}

// A square, not a circle, with its border left out: at a snap of 5, the offset (4, 4) hits and (5,
// 0) misses. The subtraction is done in double because distant int32_t values could overflow.
bool near(const TPoint& p, int32_t x, int32_t y, double snap) {
  return std::abs(static_cast<double>(p.x) - x) < snap &&
         std::abs(static_cast<double>(p.y) - y) < snap;
}

bool within(const TPoint& p, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  return p.x >= std::min(x1, x2) && p.x <= std::max(x1, x2) && p.y >= std::min(y1, y2) &&
         p.y <= std::max(y1, y2);
}

T2DVector real(const TPoint& p) {
  return {static_cast<float>(p.x), static_cast<float>(p.y)};
}

TPoint pixel(const T2DVector& p) {
  return {ClampToPixel(p.x), ClampToPixel(p.y)};
}

}  // namespace

double ArrowLength() {
  return gArrowLength;
}

double ArrowWidth() {
  return gArrowWidth;
}

void SetArrowLength(double Length) {
  gArrowLength = Length;
}

void SetArrowWidth(double Width) {
  gArrowWidth = Width;
}

void DrawCircle(TCanvas& Canvas, const TPoint& centre, int32_t r) {
  Canvas.ellipse(PixelOffset(centre.x, r), PixelOffset(centre.y, r), PixelOffset(centre.x, -r),
                 PixelOffset(centre.y, -r));
}

// The direction of the drag chooses the mode: left to right asks for whole elements, while right
// to left or zero width asks only for a touch.
bool SelectWindowInside(int32_t x1, int32_t /*y1*/, int32_t x2, int32_t /*y2*/) {
  return x2 > x1;
}

// Values equal to a limit pass.
void CheckCoord(double value, std::string_view name) {
  // A NaN compares false with both limits; it is reported as over.
  if (value > MAXCOORD || std::isnan(value))
    throw ECoordError(platform::Format("%s=%f over  %f", {name, value, MAXCOORD}, '.'));
  if (value < MINCOORD)
    throw ECoordError(platform::Format("%s=%f under %f", {name, value, MINCOORD}, '.'));
}

// ---------------------------------------------------------------- construction

TGraphBase::TGraphBase(const TProjection* Projection)
    : mP1(0, 0, 0, Projection), mP2(0, 0, 0, Projection) {}

TGraphBase::TGraphBase(double x1, double y1, double z1, double x2, double y2, double z2,
                       const TProjection* Projection, TLayer* Layer)
    : mP1(checkedPoint(x1, y1, z1, kSixFirst), Projection),
      mP2(checkedPoint(x2, y2, z2, kSixSecond), Projection),
      mLayer(Layer) {}

TGraphBase::TGraphBase(const TVector& P1, const TVector& P2, const TProjection* Projection,
                       TLayer* Layer)
    : mP1(checkedPoint(P1, kVectorFirst), Projection),
      mP2(checkedPoint(P2, kVectorSecond), Projection),
      mLayer(Layer) {}

// Starts behind the object id that Store writes first, so the caller must have read that already.
// Members are initialised in declaration order, so mP1 has to stay declared before mP2 or the
// points would be exchanged.
TGraphBase::TGraphBase(platform::BinaryReader& s)
    : mP1(ReadElementPoint(s), nullptr), mP2(ReadElementPoint(s), nullptr) {
  mState = s.ReadUInt16();
  mLayerListIndexOf = s.ReadInt32();
}

// The layer and projection are shared with the original. Intersection points, pan, zoom and
// mchangedP1P2 are not copied. A virtual call in a constructor runs the version of the class under
// construction, so SetState here touches no derived members.
TGraphBase::TGraphBase(const TGraphBase& instance)
    : mP1(instance.mP1, instance.mP1.Projection()),
      mP2(instance.mP2, instance.mP2.Projection()),
      mLayer(instance.mLayer),
      mLayerListIndexOf(instance.mLayerListIndexOf),
      mState(instance.mState),
      mCAMState(instance.mCAMState),
      mN(instance.mN),
      mFont(instance.mFont),
      mInfoPtr(instance.mInfoPtr) {
  // Through the setters, so a copy always carries the three label flags.
  SetTextP1(instance.mTextP1);
  SetTextP2(instance.mTextP2);
  SetTextM(instance.mTextM);
}

TGraphBase::~TGraphBase() = default;

std::unique_ptr<TGraphBase> TGraphBase::clone() const {
  return std::make_unique<TGraphBase>(*this);
}

int32_t TGraphBase::ObjectID() const {
  return ObjID_GraphBase;
}

std::string_view TGraphBase::className() const {
  return "TGraphBase";
}

// ---------------------------------------------------------------- fields

void TGraphBase::SetTextP1(std::string_view aText) {
  // SetState is virtual, so on a polyline the flag also reaches the segments, while the text stays
  // here. An empty text sets the flag too.
  mTextP1 = aText;
  SetState(sfTextP1, true);
}

void TGraphBase::SetTextP2(std::string_view aText) {
  mTextP2 = aText;
  SetState(sfTextP2, true);
}

void TGraphBase::SetTextM(std::string_view aText) {
  mTextM = aText;
  SetState(sfTextM, true);
}

void TGraphBase::mSetLayer(TLayer* Layer) {
  mLayer = Layer;
}

void TGraphBase::Store(platform::BinaryWriter& s) {
  // The layer's position in the list that holds it; 0 for none.
  int32_t index = 0;
  if (mLayer && mLayer->Parent())
    index = std::max(0, mLayer->Parent()->IndexOf(mLayer));
  // Remembered as well as written, so a later SetLayerList looks up the same position as the
  // stored record. A negative result from IndexOf counts as 0.
  mLayerListIndexOf = index;
  s.WriteInt32(ObjectID());
  mP1.Store(s);
  mP2.Store(s);
  s.WriteUInt16(mState);
  s.WriteInt32(index);
}

void TGraphBase::SetProjection(const TProjection* p) {
  mP1.SetProjection(p);
  mP2.SetProjection(p);
}

void TGraphBase::SetLayerList(const TLayerList* LayerList) {
  if (LayerList)
    mSetLayer(LayerList->Get(mLayerListIndexOf));
}

void TGraphBase::SetZ(double z) {
  mP1.SetZ(z);
  mP2.SetZ(z);
}

void TGraphBase::SetState(uint16_t NewState, bool enable) {
  // Taking 0x0004 out of 0x0005 leaves 0x0001; the cast is there because ~ yields an int.
  if (enable)
    mState |= NewState;
  else
    mState &= static_cast<uint16_t>(~NewState);
}

void TGraphBase::SetCAMState(uint16_t NewCAMState, bool enable) {
  if (enable)
    mCAMState |= NewCAMState;
  else
    mCAMState &= static_cast<uint16_t>(~NewCAMState);
}

// ---------------------------------------------------------------- drawing

bool TGraphBase::drawable() const {
  return mLayer && (mState & sfVisible) != 0;
}

void TGraphBase::Draw(TCanvas& Canvas) {
  if (!drawable())
    return;
  Canvas.setPenMode(mLayer->Pen().Mode);
  drawMarks(Canvas);
  drawLabels(Canvas, mP1.Id(), mP2.Id());
}

void TGraphBase::drawMarks(TCanvas& Canvas) const {
  if ((mState & sfMarkBits) == 0)
    return;
  // A copy of the current pen, so its other settings carry over. The red pen stays on the canvas
  // afterwards.
  TPen red = Canvas.pen();
  red.Color = clRed;
  red.Width = kMarkPenWidth;
  Canvas.setPen(red);
  if (mState & sfMarkedP1Enable)
    DrawCircle(Canvas, mP1.Id(), kMarkEnableRadius);
  if (mState & sfMarkedP2Enable)
    DrawCircle(Canvas, mP2.Id(), kMarkEnableRadius);
  if (mState & sfMarkedP1)
    DrawCircle(Canvas, mP1.Id(), kMarkRadius);
  if (mState & sfMarkedP2)
    DrawCircle(Canvas, mP2.Id(), kMarkRadius);
}

void TGraphBase::prepareLabelFont(TCanvas& Canvas) const {
  // Needs a layer for the colour, so drawLabels may be called only once drawable() has held.
  TFont font = mFont ? *mFont : Canvas.font();
  font.Size = FontSize;
  font.Color = mLayer->Pen().Color;
  Canvas.setFont(font);
  Canvas.setBrushStyle(TBrushStyle::bsClear);
}

void TGraphBase::drawLabels(TCanvas& Canvas, const TPoint& a, const TPoint& b) const {
  if (mState & sfTextP1) {
    prepareLabelFont(Canvas);
    Canvas.textOut(mP1.xid(), mP1.yjd(), mTextP1);
  }
  if (mState & sfTextP2) {
    prepareLabelFont(Canvas);
    // Shifted by the font size, so the two end texts differ in height where P1 and P2 coincide, as
    // on a point. The size is read after prepareLabelFont has set it.
    Canvas.textOut(mP2.xid(), PixelOffset(mP2.yjd(), Canvas.font().Size), mTextP2);
  }
  if (mState & sfTextM) {
    prepareLabelFont(Canvas);
    // Adding in double keeps two large pixel values from overflowing int32_t.
    Canvas.textOut(ClampToPixel((static_cast<double>(a.x) + b.x) / 2),
                   ClampToPixel((static_cast<double>(a.y) + b.y) / 2), mTextM);
  }
}

void TGraphBase::drawArrow(TCanvas& Canvas, const TPoint& from, const TPoint& to) const {
  const double dx = static_cast<double>(to.x) - from.x;
  const double dy = static_cast<double>(to.y) - from.y;
  // A step of (3, 1) gives exactly 10 and gets no head; (3, 2) gives 13 and goes on.
  if (dx * dx + dy * dy <= kArrowMinSquared)
    return;
  T2DVector v1;
  T2DVector v2;
  if (!D2GetVectorArrow(real(from), real(to), ArrowLength(), ArrowWidth(), v1, v2))
    return;
  Canvas.setBrush({mLayer->Pen().Color, TBrushStyle::bsSolid});
  const std::array<TPoint, 4> head = {to, pixel(v1), pixel(v2), to};
  Canvas.polygon(head);
  // A solid brush left behind would fill shapes drawn later on this canvas.
  Canvas.setBrushStyle(TBrushStyle::bsClear);
}

// ---------------------------------------------------------------- screen pipeline

void TGraphBase::Transform() {
  mP1.Transform();
  mP2.Transform();
}

void TGraphBase::Pan(int32_t x, int32_t y) {
  mXPan = x;
  mYPan = y;
  mP1.Pan(x, y);
  mP2.Pan(x, y);
}

void TGraphBase::Zoom(float f) {
  mZoom = f;
  mP1.Zoom(f);
  mP2.Zoom(f);
}

// ---------------------------------------------------------------- hit tests

void TGraphBase::toggleSelected() {
  // Changes only this element's own bit, without the virtual Select, so TGBPLine::SelectXY passes
  // the result on itself.
  mState ^= sfSelected;
}

bool TGraphBase::SelectXY(int32_t x, int32_t y) {
  if (!near(mP1.Id(), x, y, SelectSnap))
    return false;
  toggleSelected();
  return true;
}

bool TGraphBase::SelectWindow(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  const bool hit =
      SelectWindowInside(x1, y1, x2, y2) ? Inside(x1, y1, x2, y2) : Include(x1, y1, x2, y2);
  // Adds to the selection and never takes away: an element that is not hit keeps its state.
  if (hit)
    Select();
  return hit;
}

bool TGraphBase::MarkXY(int32_t x, int32_t y) {
  // P1 is tried first, so where both enabled ends lie within the snap only P1 is marked.
  if ((mState & sfMarkedP1Enable) && near(mP1.Id(), x, y, MarkSnap)) {
    mState |= sfMarkedP1;
    return true;
  }
  if ((mState & sfMarkedP2Enable) && near(mP2.Id(), x, y, MarkSnap)) {
    mState |= sfMarkedP2;
    return true;
  }
  return false;
}

void TGraphBase::Deselect() {
  mState &= static_cast<uint16_t>(~sfSelected);
}

void TGraphBase::Select() {
  mState |= sfSelected;
}

bool TGraphBase::Inside(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const {
  // The virtual getters make this cover a polyline's whole extent. Bottom is the smaller pixel y
  // and top the larger; borders count as inside.
  return GetLeft() >= std::min(x1, x2) && GetRight() <= std::max(x1, x2) &&
         GetBottom() >= std::min(y1, y2) && GetTop() <= std::max(y1, y2);
}

bool TGraphBase::Include(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const {
  return within(mP1.Id(), x1, y1, x2, y2);
}

// ---------------------------------------------------------------- geometry

void TGraphBase::ChangeP12() {
  // Unlike SwapP1P2, this records the exchange; a second call restores both the points and the
  // flag.
  std::swap(mP1, mP2);
  mchangedP1P2 = !mchangedP1P2;
}

TPoint TGraphBase::GetPLeft() const {
  // With equal x both this and GetPRight return P1.
  return mP2.xid() < mP1.xid() ? mP2.Id() : mP1.Id();
}

TPoint TGraphBase::GetPRight() const {
  return mP1.xid() < mP2.xid() ? mP2.Id() : mP1.Id();
}

TRect TGraphBase::GetExtent() const {
  return {1, 5, 5, 1};
}

int32_t TGraphBase::GetRight() const {
  return std::max(mP1.xid(), mP2.xid());
}

int32_t TGraphBase::GetLeft() const {
  return std::min(mP1.xid(), mP2.xid());
}

int32_t TGraphBase::GetTop() const {
  return std::max(mP1.yjd(), mP2.yjd());
}

int32_t TGraphBase::GetBottom() const {
  return std::min(mP1.yjd(), mP2.yjd());
}

double TGraphBase::GetMaxY() const {
  return std::max(mP1.y(), mP2.y());
}

double TGraphBase::GetMinY() const {
  return std::min(mP1.y(), mP2.y());
}

void TGraphBase::SwapP1P2() {
  mP1.Swap(mP2);
}

void TGraphBase::ChangeP1(const TVector& aP) {
  mP1.Copy(aP);
}

void TGraphBase::ChangeP2(const TVector& aP) {
  mP2.Copy(aP);
}

void TGraphBase::SortByLambda() {
  // Along this element, which every point of its own list lies on.
  std::stable_sort(mIntersectionPoints.begin(), mIntersectionPoints.end(),
                   [this](const auto& a, const auto& b) {
                     // NaN goes last: 0.75, NaN, 0.25 sorts to 0.25, 0.75, NaN. With a plain < a
                     // NaN would count as equal to every value, which breaks the ordering
                     // std::stable_sort requires.
                     const double la = GetLambda(a->SP);
                     const double lb = GetLambda(b->SP);
                     return la < lb || (std::isnan(lb) && !std::isnan(la));
                   });
}

std::shared_ptr<TIntersectionPoint> TGraphBase::GetNextIsp(const TIntersectionPoint*) const {
  return nullptr;
}

std::shared_ptr<TIntersectionPoint> TGraphBase::GetPreviousIsp(const TIntersectionPoint*) const {
  return nullptr;
}

double TGraphBase::GetLambda(const TVector& SP) const {
  // A ratio of distances, so it has no sign. From P1 (0,0,0) to P2 (10,0,0), the point (4,0,0)
  // gives 0.4, and so would (-4,0,0). Where both ends coincide the result is 0 instead of a
  // division by zero.
  const double length =
      std::hypot(double{mP2.x()} - mP1.x(), double{mP2.y()} - mP1.y(), double{mP2.z()} - mP1.z());
  if (length == 0)
    return 0;
  return std::hypot(double{SP.x()} - mP1.x(), double{SP.y()} - mP1.y(), double{SP.z()} - mP1.z()) /
         length;
}

}  // namespace nelvo::view

/*
 * Builds, copies, stores and edits a chain of line segments that acts as one element. New segments
 * come in through PLineTo, from callers and from the reading constructor alike, and P2 moves along
 * with them. Setters such as SetState and screen steps such as Pan run the base version first and
 * then repeat the call on the segments. Drawing, hit tests and extents are worked out from the
 * segments instead.
 */
#include "view/GBPLine.h"

#include <algorithm>
#include <utility>

#include "platform/BinaryStream.h"
#include "view/ElementStream.h"
#include "view/PartExtent.h"

namespace nelvo::view {

TGBPLine::TGBPLine(const TProjection* Projection) : TGraphBase(Projection) {}

TGBPLine::TGBPLine(double x0, double y0, double z0, const TProjection* Projection, TLayer* Layer)
    : TGraphBase(x0, y0, z0, x0, y0, z0, Projection, Layer) {}

TGBPLine::TGBPLine(const TVector& P0, const TProjection* Projection, TLayer* Layer)
    : TGraphBase(P0, P0, Projection, Layer) {}

TGBPLine::TGBPLine(platform::BinaryReader& s) : TGraphBase(s) {
  // The base record is already read, so PLineTo can hand its state and layer index on to the
  // segments. P2 goes back to P1 so that a record without end points leaves both together.
  const size_t n = s.CheckCount(s.ReadInt32(), kPointRecord);
  P2().Copy(P1());
  for (size_t i = 0; i < n; ++i)
    PLineTo(ReadElementPoint(s));
}

TGBPLine::TGBPLine(const TGBPLine& instance) : TGraphBase(instance) {
  mLineList.reserve(instance.mLineList.size());
  for (const auto& segment : instance.mLineList)
    mLineList.push_back(std::make_unique<TGBLine>(*segment));
}

std::unique_ptr<TGraphBase> TGBPLine::clone() const {
  return std::make_unique<TGBPLine>(*this);
}

int32_t TGBPLine::ObjectID() const {
  return ObjID_PLine;
}

std::string_view TGBPLine::className() const {
  return "TGBPLine";
}

// P1 and P2 stay as they were. With the list empty, here or after ClearLineList, the next PLineTo
// starts at P1 and not at the old end.
std::vector<std::unique_ptr<TGBLine>> TGBPLine::TakeLineList() {
  return std::exchange(mLineList, {});
}

// ---------------------------------------------------------------- building

void TGBPLine::PLineTo(double x, double y, double z) {
  const TVector& start = mLineList.empty() ? P1() : mLineList.back()->P2();
  auto segment = std::make_unique<TGBLine>(start.x(), start.y(), start.z(), x, y, z,
                                           P1().Projection(), Layer());
  segment->SetLayerListIndexOf(LayerListIndexOf());
  // Clearing all sixteen bits first leaves the segment with the polyline's flags alone, whatever
  // its constructor set.
  segment->SetState(0xFFFF, false);
  segment->SetState(State(), true);
  mLineList.push_back(std::move(segment));
  P2().Assign(x, y, z);
}

void TGBPLine::PLineTo(const TVector& p) {
  PLineTo(p.x(), p.y(), p.z());
}

void TGBPLine::ClearLineList() {
  mLineList.clear();
}

void TGBPLine::SwapPoly() {
  if (mLineList.empty())
    return;
  // Both steps are needed: A-B, B-C becomes B-A, C-B by the swaps and C-B, B-A by the reversal,
  // which joins up again. P1 and P2 then take the new outer ends, C and A.
  for (const auto& segment : mLineList)
    segment->SwapP1P2();
  std::reverse(mLineList.begin(), mLineList.end());
  P1().Copy(mLineList.front()->P1());
  P2().Copy(mLineList.back()->P2());
}

bool TGBPLine::GetClosed() const {
  return !mLineList.empty() && mLineList.front()->P1().Eps(mLineList.back()->P2(), 0.001);
}

// ---------------------------------------------------------------- passed on to the segments

void TGBPLine::mSetLayer(TLayer* Layer) {
  TGraphBase::mSetLayer(Layer);
  for (const auto& segment : mLineList)
    segment->mSetLayer(Layer);
}

void TGBPLine::Store(platform::BinaryWriter& s) {
  TGraphBase::Store(s);
  s.WriteInt32(static_cast<int32_t>(mLineList.size()));
  // Starts are left out, as PLineTo finds them again from P1 on. The chain (0,0,0), (10,0,0),
  // (10,5,0) is stored with the count 2 and its last two points.
  for (const auto& segment : mLineList)
    segment->P2().Store(s);
}

void TGBPLine::SetProjection(const TProjection* p) {
  TGraphBase::SetProjection(p);
  for (const auto& segment : mLineList)
    segment->SetProjection(p);
}

void TGBPLine::SetLayerList(const TLayerList* LayerList) {
  // The base call reaches the virtual mSetLayer, which passes the polyline's layer down. The loop
  // then has each segment look up its own index, copied in PLineTo.
  TGraphBase::SetLayerList(LayerList);
  for (const auto& segment : mLineList)
    segment->SetLayerList(LayerList);
}

void TGBPLine::SetZ(double z) {
  TGraphBase::SetZ(z);
  for (const auto& segment : mLineList)
    segment->SetZ(z);
}

void TGBPLine::SetState(uint16_t NewState, bool enable) {
  TGraphBase::SetState(NewState, enable);
  for (const auto& segment : mLineList)
    segment->SetState(NewState, enable);
  if ((State() & sfArrow) && !mLineList.empty())
    mLineList.back()->SetState(sfArrow, true);
}

void TGBPLine::SetCAMState(uint16_t NewCAMState, bool enable) {
  TGraphBase::SetCAMState(NewCAMState, enable);
  for (const auto& segment : mLineList)
    segment->SetCAMState(NewCAMState, enable);
}

void TGBPLine::Draw(TCanvas& Canvas) {
  if (!drawable() || mLineList.empty())
    return;
  for (const auto& segment : mLineList)
    segment->Draw(Canvas);
  drawMarks(Canvas);
  // Of 3 segments this takes the second, of 4 the third. TGraphBase::Draw would centre the text
  // between P1 and P2 instead.
  const TGBLine& middle = *mLineList[mLineList.size() / 2];
  drawLabels(Canvas, middle.P1().Id(), middle.P2().Id());
}

void TGBPLine::Transform() {
  TGraphBase::Transform();
  for (const auto& segment : mLineList)
    segment->Transform();
}

void TGBPLine::Pan(int32_t x, int32_t y) {
  TGraphBase::Pan(x, y);
  for (const auto& segment : mLineList)
    segment->Pan(x, y);
}

void TGBPLine::Zoom(float f) {
  TGraphBase::Zoom(f);
  for (const auto& segment : mLineList)
    segment->Zoom(f);
}

bool TGBPLine::SelectXY(int32_t x, int32_t y) {
  for (const auto& segment : mLineList) {
    if (!segment->SelectXY(x, y))
      continue;
    // The polyline's flag decides from here on. Setting it on the hit segment too overrides
    // whatever the hit test did there, so the chain stays uniform.
    toggleSelected();
    const bool selected = (State() & sfSelected) != 0;
    for (const auto& each : mLineList) {
      if (selected)
        each->Select();
      else
        each->Deselect();
    }
    return true;
  }
  return false;
}

void TGBPLine::Deselect() {
  TGraphBase::Deselect();
  for (const auto& segment : mLineList)
    segment->Deselect();
}

void TGBPLine::Select() {
  TGraphBase::Select();
  for (const auto& segment : mLineList)
    segment->Select();
}

// ---------------------------------------------------------------- extent

TPoint TGBPLine::GetPLeft() const {
  return LeftmostOf(mLineList);
}

TPoint TGBPLine::GetPRight() const {
  return RightmostOf(mLineList);
}

int32_t TGBPLine::GetRight() const {
  return ExtremeOf(
      mLineList, [](const TGBLine& s) { return s.GetRight(); }, true, 0);
}

int32_t TGBPLine::GetLeft() const {
  return ExtremeOf(
      mLineList, [](const TGBLine& s) { return s.GetLeft(); }, false, 0);
}

int32_t TGBPLine::GetTop() const {
  return ExtremeOf(
      mLineList, [](const TGBLine& s) { return s.GetTop(); }, true, 0);
}

int32_t TGBPLine::GetBottom() const {
  return ExtremeOf(
      mLineList, [](const TGBLine& s) { return s.GetBottom(); }, false, 0);
}

bool TGBPLine::Include(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const {
  return std::any_of(mLineList.begin(), mLineList.end(),
                     [&](const auto& segment) { return segment->Include(x1, y1, x2, y2); });
}

void TGBPLine::ChangeP1(const TVector& aP) {
  moveEnd(P1(), aP, [](TGBLine& s) -> TCadVector& { return s.P1(); });
}

void TGBPLine::ChangeP2(const TVector& aP) {
  moveEnd(P2(), aP, [](TGBLine& s) -> TCadVector& { return s.P2(); });
}

template <typename End>
void TGBPLine::moveEnd(TCadVector& own, const TVector& aP, End end) {
  // The offset must be taken before own is overwritten, or it would be zero. Moving P1 from
  // (0,0,0) to (5,0,0) adds 5 to the x of each segment's start; the same offset through ChangeP2
  // completes a shift of the whole chain.
  const double dx = double{aP.x()} - own.x(), dy = double{aP.y()} - own.y(),
               dz = double{aP.z()} - own.z();
  own.Copy(aP);
  for (const auto& segment : mLineList) {
    TCadVector& p = end(*segment);
    p.Assign(p.x() + dx, p.y() + dy, p.z() + dz);
  }
}

// ---------------------------------------------------------------- TGBPolyLine

std::unique_ptr<TGraphBase> TGBPolyLine::clone() const {
  // The inherited clone would make a plain TGBPLine and lose the class.
  return std::make_unique<TGBPolyLine>(*this);
}

int32_t TGBPolyLine::ObjectID() const {
  return ObjID_PolyLine;
}

std::string_view TGBPolyLine::className() const {
  return "TGBPolyLine";
}

}  // namespace nelvo::view

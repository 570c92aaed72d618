/*
 * Builds circular arcs as chains of chords and keeps the centre, radius and angles they came from.
 * Constructors and buildMove turn their input into start and end angles, record them with setArc
 * and let buildChords place P1 and append the chords. SetRadius empties the chain and builds it
 * again from the recorded values, and Store writes those values instead of the chords. The centre
 * is a point of its own, so view changes are passed to both the chain and the centre.
 */
#include "view/GBArc.h"

#include <cmath>
#include <numbers>

#include "platform/BinaryStream.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "view/ElementStream.h"
#include "view/PlanarFunctions.h"

namespace nelvo::view {

namespace {

constexpr double kDegree = std::numbers::pi / 180;
// A chain is built from angles the caller gives; one sweeping more than two
// turns is refused rather than left to build millions of chords.
constexpr double kMaxSweep = 720;

// The direction of (dx, dy) in degrees, [0, 360).
double angleOf(double dx, double dy) {
  return NormalizePhi(CalcPhi(TVector(dx, dy, 0)));
}

}  // namespace

TGBArc::TGBArc(const TProjection* Projection) : TGBPLine(Projection), mM(0, 0, 0, Projection) {}

TGBArc::TGBArc(double Mx, double My, double Mz, const TProjection* Projection, TLayer* Layer,
               CentreOnly)
    : TGBPLine(Mx, My, Mz, Projection, Layer), mM(Mx, My, Mz, Projection) {}

TGBArc::TGBArc(double Mx, double My, double Mz, double R, double phi1, double phi2,
               const TProjection* Projection, TLayer* Layer)
    : TGBPLine(Mx, My, Mz, Projection, Layer), mM(Mx, My, Mz, Projection) {
  const double a1 = NormalizePhi(phi1);
  const double a2 = NormalizePhi(phi2);
  setArc(R, a1, a2);
  // The fields keep the normalised end and only the chain runs past 360: 350 to 10 is stored as
  // 350 and 10 but built from 350 to 370.
  buildChords(a1, a1 > a2 ? a2 + 360 : a2, {mM.z(), 0});
}

TGBArc::TGBArc(const TVector& M, double R, double phi1, double phi2, const TProjection* Projection,
               TLayer* Layer)
    : TGBPLine(M, Projection, Layer), mM(M, Projection) {
  setArc(R, phi1, phi1 > phi2 ? phi2 + 360 : phi2);
  buildChords(mphi1, mphi2, {mM.z(), 0});
}

TGBArc::TGBArc(double x1, double y1, double z1, double x2, double y2, double z2, double Mx,
               double My, double Mz, const TProjection* Projection, TLayer* Layer)
    : TGBPLine(Mx, My, Mz, Projection, Layer), mM(Mx, My, Mz, Projection) {
  const double a1 = angleOf(x1 - Mx, y1 - My);
  const double a2 = angleOf(x2 - Mx, y2 - My);
  // The end point gives only its angle. If its distance from the centre differs from the start
  // point's, the chain still ends on the start point's circle.
  setArc(std::hypot(x1 - Mx, y1 - My), a1, a1 > a2 ? a2 + 360 : a2);
  buildChords(mphi1, mphi2, {mM.z(), z2 - z1});
}

TGBArc::TGBArc(const TVector& aP1, const TVector& aP2, const TVector& aM,
               const TProjection* Projection, TLayer* Layer)
    : TGBPLine(aM, Projection, Layer), mM(aM, Projection) {
  const double dx = double{aP1.x()} - aM.x(), dy = double{aP1.y()} - aM.y();
  const double a1 = angleOf(dx, dy);
  const double a2 = angleOf(double{aP2.x()} - aM.x(), double{aP2.y()} - aM.y());
  setArc(std::hypot(dx, dy), a1, a1 > a2 ? a2 + 360 : a2);
  const Height height{aP1.z(), double{aP2.z()} - aP1.z()};
  // The arc length decides. With equal angles or a start point on the centre it is 0; buildChords
  // then only places P1, and the straight segment to aP2 is the whole chain.
  if ((mphi2 - mphi1) * mR * kDegree > 0) {
    buildChords(mphi1, mphi2, height);
  } else {
    buildChords(mphi1, mphi1, height);
  }
  PLineTo(aP2);
}

TGBArc::TGBArc(platform::BinaryReader& s)
    : TGBPLine(s, BaseRecordOnly{}), mM(ReadElementPoint(s), nullptr) {
  // The centre was read in the initialiser list, after the base record, so these reads continue in
  // the order in which Store writes.
  const double r = ReadElementReal(s);
  const double phi1 = ReadElementReal(s);
  const double phi2 = ReadElementReal(s);
  const double a1 = NormalizePhi(phi1);
  double a2 = NormalizePhi(phi2);
  // A full turn stored at any start but 0 (10 to 370) normalises to equal
  // angles; it comes back as the full turn, not as nothing.
  if (a1 > a2 || (a1 == a2 && phi1 != phi2))
    a2 += 360;
  setArc(r, a1, a2);
  buildChords(a1, a2, {mM.z(), 0});
}

TGBArc::TGBArc(const TGBArc& instance)
    : TGBPLine(instance),
      mM(instance.mM, instance.mM.Projection()),
      mR(instance.mR),
      mphi1(instance.mphi1),
      mphi2(instance.mphi2) {}

std::unique_ptr<TGraphBase> TGBArc::clone() const {
  return std::make_unique<TGBArc>(*this);
}

int32_t TGBArc::ObjectID() const {
  return ObjID_Arc;
}

std::string_view TGBArc::className() const {
  return "TGBArc";
}

// Sets the fields only; the chain does not match them until buildChords has run.
void TGBArc::setArc(double R, double phi1, double phi2) {
  mR = R;
  mphi1 = phi1;
  mphi2 = phi2;
}

void TGBArc::buildChords(double a1, double a2, Height height) {
  if (a2 - a1 > kMaxSweep)
    throw platform::ERangeError(
        platform::Format("Arc from %f to %f degrees sweeps more than two turns", {a1, a2}, '.'));
  const double mx = mM.x(), my = mM.y();
  const double x = mx + mR * std::cos(a1 * kDegree), y = my + mR * std::sin(a1 * kDegree);
  CheckCoord(x, "x1");
  CheckCoord(y, "y1");
  P1().Assign(x, y, height.start);
  // With a step of 10 degrees, 0 to 25 gives chord ends at 10, 20 and 25, the last one cut to a2.
  // A rise of 5 puts them 2, 4 and 5 above the start. Inside the loop a2 - a1 cannot be 0.
  const double step = 1.0 / ViewResolution;
  double a = a1;
  while (a < a2) {
    a += step;
    if (a > a2)
      a = a2;
    const double z =
        height.rise == 0 ? height.start : height.start + height.rise * (a - a1) / (a2 - a1);
    PLineTo(mx + mR * std::cos(a * kDegree), my + mR * std::sin(a * kDegree), z);
  }
}

void TGBArc::buildMove(double x1, double y1, double z1, double x2, double y2, double z2,
                       bool clockwise) {
  const double mx = mM.x(), my = mM.y();
  const double start = angleOf(x1 - mx, y1 - my);
  const double end = angleOf(x2 - mx, y2 - my);
  const double r = std::hypot(x1 - mx, y1 - my);
  const double rise = z2 - z1;
  if (!clockwise) {
    // Counter-clockwise from 90 to 0 becomes 90 to 360.
    setArc(r, start, end <= start ? end + 360 : end);
    buildChords(mphi1, mphi2, {mM.z(), rise});
    return;
  }
  setArc(r, end, start <= end ? start + 360 : start);
  // Clockwise from 90 to 0 is kept as 0 to 90. That chain starts at the move's end point, so it
  // begins at the end height and falls; SwapPoly then turns it round to run from start to end.
  buildChords(mphi1, mphi2, {mM.z() + rise, -rise});
  SwapPoly();
}

void TGBArc::SetRadius(double aR) {
  mR = aR;
  ClearLineList();
  // buildChords does not clear the chain itself, hence the call before it. The wrap is needed
  // because one constructor keeps an end angle below the start angle.
  buildChords(mphi1, mphi1 > mphi2 ? mphi2 + 360 : mphi2, {mM.z(), 0});
}

void TGBArc::Store(platform::BinaryWriter& s) {
  // Goes past TGBPLine::Store, since the arc record holds no chain points.
  TGraphBase::Store(s);
  mM.Store(s);
  s.WriteDouble(mR);
  s.WriteDouble(mphi1);
  s.WriteDouble(mphi2);
}

void TGBArc::SetProjection(const TProjection* p) {
  TGBPLine::SetProjection(p);
  mM.SetProjection(p);
}

void TGBArc::SetZ(double z) {
  TGBPLine::SetZ(z);
  // Keeps the centre level with the chain, as a later SetRadius takes its height from the centre.
  mM.SetZ(z);
}

void TGBArc::Transform() {
  TGBPLine::Transform();
  mM.Transform();
}

void TGBArc::Pan(int32_t x, int32_t y) {
  TGBPLine::Pan(x, y);
  mM.Pan(x, y);
}

void TGBArc::Zoom(float f) {
  TGBPLine::Zoom(f);
  mM.Zoom(f);
}

// ---------------------------------------------------------------- TGBCircle

TGBCircle::TGBCircle(const TProjection* Projection)
    : TGBArc(0, 0, 0, 0, 0, 360, Projection, nullptr) {
  centreEnds();
}

TGBCircle::TGBCircle(double Mx, double My, double Mz, double R, const TProjection* Projection,
                     TLayer* Layer)
    : TGBArc(Mx, My, Mz, R, 0, 360, Projection, Layer) {
  centreEnds();
}

TGBCircle::TGBCircle(const TVector& M, double R, const TProjection* Projection, TLayer* Layer)
    : TGBArc(M, R, 0, 360, Projection, Layer) {
  centreEnds();
}

// Has to run after the arc constructor, because buildChords leaves P1 on the circle.
void TGBCircle::centreEnds() {
  P1().Copy(M());
  P2().Copy(M());
}

std::unique_ptr<TGraphBase> TGBCircle::clone() const {
  return std::make_unique<TGBCircle>(*this);
}

int32_t TGBCircle::ObjectID() const {
  return ObjID_Circle;
}

std::string_view TGBCircle::className() const {
  return "TGBCircle";
}

}  // namespace nelvo::view

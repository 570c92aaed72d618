/*
 * Describes circular moves by start point, end point and centre, and splits them into straight
 * chords. Angles are taken in the XY plane from the centre, and a direction sign of -1 or 1
 * decides which way round the sweep is measured. The counter-clockwise type reuses all of the
 * clockwise type's geometry and passes the other sign. The chord list exists after CalcPoly has
 * run, which needs both points, the centre and a positive, finite mRadiusError.
 */
#include "core/CncArcs.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "platform/Rounding.h"

namespace nelvo::core {

namespace {

// These signs multiply the step angle in BuildChords, so clockwise lowers the angle. Sweep
// compares against them exactly; pass no other value.
constexpr double kClockwise = -1;
constexpr double kCounterClockwise = 1;

// More chords than any machine program needs; beyond it a chord error far
// too small for the radius would eat the memory.
constexpr double kMaxChords = 100000;

double Radians(double degrees) {
  return degrees * std::numbers::pi / 180;
}
double Degrees(double radians) {
  return radians * 180 / std::numbers::pi;
}

// The chord constructors are not given the arc's flags, so they are copied here; later changes
// arrive through SetState.
std::unique_ptr<TCncBase> Chord(const TCncExG02& arc, std::unique_ptr<TCncExG01> chord) {
  chord->mFlags = arc.mFlags;
  return chord;
}

}  // namespace

TCncExG02::TCncExG02(int32_t aN, int32_t aPL, std::string_view aHint, const TCVector& aP1,
                     const TCVector& aP2, const TCVector& aM)
    : TCncExG00(aN, aPL, aHint, aP1, aP2), mM(CopyPoint(&aM)) {}

TCncExG02::TCncExG02(int32_t aN, int32_t aPL, const TCVector& aP1, const TCVector& aP2,
                     const TCVector& aM)
    : TCncExG02(aN, aPL, "TCncExG02", aP1, aP2, aM) {}

TCncExG02::TCncExG02(const TCVector& aP1, const TCVector& aP2, const TCVector& aM)
    : TCncExG02(-1, -1, aP1, aP2, aM) {}

// The centre borrows z2 as its z; radius and angles read just its x and y.
TCncExG02::TCncExG02(int32_t aN, int32_t aPL, double x1, double y1, double z1, double x2, double y2,
                     double z2, double Mx, double My)
    : TCncExG02(aN, aPL, TCVector(x1, y1, z1, 0), TCVector(x2, y2, z2, 0),
                TCVector(Mx, My, z2, 0)) {}

// Reads through instance at once, so it must not be null.
TCncExG02::TCncExG02(const TCncExG02* instance)
    : TCncExG00(instance), mM(CopyPoint(instance->mM.get())) {}

// Guards the dereferences of mP1, mP2 and mM in the geometry methods, which call it directly or
// through the angle methods.
void TCncExG02::RequireArc() const {
  RequirePoints();
  if (!mM) {
    throw platform::Exception("Vector not initialized");
  }
}

double TCncExG02::StartAngle() const {
  RequireArc();
  return mM->Phi(*mP1);
}

double TCncExG02::EndAngle() const {
  RequireArc();
  return mM->Phi(*mP2);
}

double TCncExG02::Sweep(double direction) const {
  double a = StartAngle();
  const double b = EndAngle();
  // Moves the start by one turn when the way round crosses 0 degrees. Clockwise from 10 to 350
  // becomes 370 to 350, a sweep of 20; counter-clockwise from 350 to 10 becomes -10 to 10, also
  // 20.
  if (direction == kClockwise && b > a) {
    a += 360;
  } else if (direction == kCounterClockwise && b < a) {
    a -= 360;
  }
  return std::abs(a - b);
}

double TCncExG02::FullSweep(double direction) const {
  const double sweep = Sweep(direction);
  // Equal start and end angles mean a full circle here, whereas Sweep reports 0 for them.
  return sweep == 0 ? 360 : sweep;
}

void TCncExG02::AddOfs(const TCVector& Offsett) {
  TCncExG00::AddOfs(Offsett);
  if (mM) {
    // The centre takes the same offset as the one passed to the base class, so the arc is shifted
    // without changing its radius or angles.
    mM->AddOfs(Offsett);
  }
}

double TCncExG02::ExecutionTime(double Param) const {
  RequireArc();
  if (Param == 0) {
    throw platform::Exception("Feed value may not be zero");
  }
  const TCVector start(*mM, *mP1);
  const TCVector end(*mM, *mP2);
  return Radians(TCVector::PhiVtoW_xy(start, end)) / 1000 / Param;
}

void TCncExG02::SetState(uint16_t aFlag, bool Enable) {
  TCncExG00::SetState(aFlag, Enable);
  // Chords copied their flags when they were built, so an existing list has to be updated along
  // with the arc.
  if (mPolyList) {
    for (const auto& chord : *mPolyList) {
      chord->SetState(aFlag, Enable);
    }
  }
}

void TCncExG02::SetIdxVal(int Index, double Value) {
  TCncExG00::SetIdxVal(Index, Value);
  if (mM) {
    mM->SetItem(Index, Value);
  }
}

double TCncExG02::mGetsIII() const {
  return PointDistance() * Radians(Sweep(kClockwise));
}

void TCncExG02::CalcPoly() {
  BuildChords(kClockwise, "G02");
}

double TCncExG02::GetDeltaPhi() const {
  return FullSweep(kClockwise);
}

TCncExG01* TCncExG02::GetStartVec() const {
  // The pointer still belongs to mPolyList and dies when the chords are rebuilt. The cast holds
  // because BuildChords stores nothing but TCncExG01 objects.
  return mPolyList && !mPolyList->empty() ? static_cast<TCncExG01*>(mPolyList->front().get())
                                          : nullptr;
}

TCncExG01* TCncExG02::GetEndVec() const {
  return mPolyList && !mPolyList->empty() ? static_cast<TCncExG01*>(mPolyList->back().get())
                                          : nullptr;
}

double TCncExG02::ChordRadius() const {
  RequireArc();
  return std::hypot(mP1->x() - mM->x(), mP1->y() - mM->y());
}

bool TCncExG02::IsChordSized(double radius) const {
  // Such an arc becomes a single straight move. This also keeps a zero radius out of the division
  // in InnerChordPoints.
  return radius < 0.01 || radius < mRadiusError;
}

double TCncExG02::InnerChordPoints(double radius, double sweep) const {
  // A chord spanning angle s strays from the arc by radius * (1 - cos(s / 2)); solving for s gives
  // the widest allowed step. Radius 10 and error 0.01 give about 5.13 degrees, so a sweep of 90
  // yields 17.56, rounded to 18.
  double step = 2 * std::acos((radius - mRadiusError) / radius);
  if (std::isnan(step)) {
    step = 1;
  }
  return platform::roundEven(sweep / Degrees(step));
}

// Predicts the number of chords without building them. Infinity stands for the cases in which
// BuildChords throws over the chord error or the chord limit.
double TCncExG02::ChordCount() const {
  if (!(mRadiusError > 0) || !std::isfinite(mRadiusError)) {
    return std::numeric_limits<double>::infinity();
  }
  const double radius = ChordRadius();
  if (IsChordSized(radius)) {
    return 1;
  }
  const double inner = InnerChordPoints(radius, GetDeltaPhi());
  return inner < kMaxChords ? inner + 1 : std::numeric_limits<double>::infinity();
}

// The chords run from P1 to exactly P2. Their inner points lie on the circle
// of P1's radius, z and a change in equal steps (a helix when the ends differ
// in z), and the step angle keeps every chord within mRadiusError of the arc.
void TCncExG02::BuildChords(double direction, std::string_view smallArcHint) {
  RequireArc();
  // Written as a negated comparison so that NaN is refused together with zero and negative values.
  if (!(mRadiusError > 0) || !std::isfinite(mRadiusError)) {
    throw platform::Exception("Chord error must be greater than 0");
  }
  const double radius = ChordRadius();
  // Collected locally and moved into mPolyList at the end, so an exception leaves the previous
  // chords in place.
  TCncObjectList chords;
  if (IsChordSized(radius)) {
    chords.push_back(Chord(*this, std::make_unique<TCncExG01>(mN, mPL, smallArcHint, *mP1, *mP2)));
    mPolyList = std::move(chords);
    return;
  }
  const double sweep = FullSweep(direction);
  const double inner = InnerChordPoints(radius, sweep);
  // Must come before the cast to int. An error too small to change radius gives a step of 0 and an
  // infinite quotient, which is stopped here, as is NaN.
  if (!(inner < kMaxChords)) {
    throw platform::Exception("Arc cannot be split into chords");
  }
  // The extra chord makes up for rounding down: 17.4 becomes 17, then 18 chords, so the real step
  // stays below the allowed one. With 18 inner points there are 19 chords, about 4.74 degrees each
  // over 90 degrees.
  const int count = static_cast<int>(inner) + 1;
  const double stepAngle = direction * sweep / count;
  const double dz = (mP2->z() - mP1->z()) / count;
  const double da = (mP2->a() - mP1->a()) / count;

  double angle = StartAngle();
  TCVector previous = *mP1;
  // Makes all chords but the last; a count of 1 skips the loop.
  for (int i = 0; i < count - 1; ++i) {
    angle += stepAngle;
    TCVector next(mM->x() + radius * std::cos(Radians(angle)),
                  mM->y() + radius * std::sin(Radians(angle)), previous.z() + dz,
                  previous.a() + da);
    chords.push_back(Chord(*this, std::make_unique<TCncExG01>(mN, mPL, previous, next)));
    previous = next;
  }
  // Ends on the stored P2 instead of a computed point, so rounding in the summed steps cannot
  // shift the end of the move.
  chords.push_back(Chord(*this, std::make_unique<TCncExG01>(mN, mPL, previous, *mP2)));
  mPolyList = std::move(chords);
}

TCncExG03::TCncExG03(int32_t aN, int32_t aPL, const TCVector& aP1, const TCVector& aP2,
                     const TCVector& aM)
    : TCncExG02(aN, aPL, "TCncExG03", aP1, aP2, aM) {}

TCncExG03::TCncExG03(const TCVector& aP1, const TCVector& aP2, const TCVector& aM)
    : TCncExG03(-1, -1, aP1, aP2, aM) {}

TCncExG03::TCncExG03(int32_t aN, int32_t aPL, double x1, double y1, double z1, double x2, double y2,
                     double z2, double Mx, double My)
    : TCncExG03(aN, aPL, TCVector(x1, y1, z1, 0), TCVector(x2, y2, z2, 0),
                TCVector(Mx, My, z2, 0)) {}

TCncExG03::TCncExG03(const TCncExG03* instance) : TCncExG02(instance) {
  // Set after the base copy, so this hint replaces whatever that copy left.
  SetHint("TCncExG03");
}

void TCncExG03::CalcPoly() {
  BuildChords(kCounterClockwise, "G03");
}

// Without this version the clockwise sweep would be reported, which for a 90 degree
// counter-clockwise arc is 270.
double TCncExG03::GetDeltaPhi() const {
  return FullSweep(kCounterClockwise);
}

}  // namespace nelvo::core

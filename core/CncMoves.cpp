#include "core/CncMoves.h"

#include <bit>
#include <cmath>

#include "platform/FormatFloat.h"
#include "platform/Translate.h"

namespace nelvo::core {

namespace {

constexpr std::string_view kMoveHint = "TCncExG01";

std::string Coordinate(std::string_view label, double value) {
  return std::string("  ") + std::string(label) + "=" + platform::FormatFloat("#00000.00", value);
}

}  // namespace

TCncExG01::TCncExG01(int32_t aN, int32_t aPL, double x1, double y1, double z1, double x2, double y2,
                     double z2)
    : TCncExG01(aN, aPL, x1, y1, z1, 0, x2, y2, z2, 0) {}

TCncExG01::TCncExG01(int32_t aN, int32_t aPL, double x1, double y1, double z1, double w1, double x2,
                     double y2, double z2, double w2)
    : TCncExG01(aN, aPL, kMoveHint, TCVector(x1, y1, z1, w1), TCVector(x2, y2, z2, w2)) {}

TCncExG01::TCncExG01(double x1, double y1, double z1, double x2, double y2, double z2)
    : TCncExG01(-1, -1, x1, y1, z1, x2, y2, z2) {}

TCncExG01::TCncExG01(int32_t aN, int32_t aPL, const TCVector& aP1, const TCVector& aP2)
    : TCncExG01(aN, aPL, kMoveHint, aP1, aP2) {}

TCncExG01::TCncExG01(int32_t aN, int32_t aPL, std::string_view aHint, const TCVector& aP1,
                     const TCVector& aP2)
    : TCncBase(aN, aPL, aHint) {
  mP1 = aP1;
  mP2 = aP2;
}

TCncExG01::TCncExG01(const TCVector& aP1, const TCVector& aP2) : TCncExG01(-1, -1, aP1, aP2) {}

TCncExG01::TCncExG01(int32_t aN, const TCVector& aP1, const TCVector& aP2)
    : TCncExG01(aN, -1, aP1, aP2) {}

TCncExG01::TCncExG01(const TCncExG01* instance) : TCncBase(instance) {}

// The tail padding holds the owner count; a move grown past this wastes
// twice its growth on every shared line.
static_assert(sizeof(TCncExG01) == 224);

void TCncExG01::ShareAsCopy() {
  if (mSharedOwners != 0) {
    throw platform::Exception("Move already shared");
  }
  ForgetIdentity();
  // Field by field: a load shares a million moves.
  msI = msII = msIII = 0;
  mv0 = mvI = mvII = mvIII = mvMax = 0;
  maI = maII = mF = 0;
  mvEdgeE = mvEdgeS = 0;
  mDoUpDn = false;
  maChanged = false;
  mSharedOwners = 1;
}

bool TCncExG01::DropSharedOwner() {
  if (mSharedOwners == 0) {
    return false;
  }
  --mSharedOwners;
  return true;
}

double TCncExG01::ExecutionTime(double Param) const {
  const double length = PointDistance();
  if (Param == 0) {
    throw platform::Exception("Feed value may not be zero");
  }
  return length / 1000 / Param;
}

int32_t TCncExG01::mGetCommandLen() const {
  RequirePoints();
  // Three bytes of header and four for every axis that moves.
  const int axes = std::popcount(static_cast<unsigned>(mP1->ChangedXYZ(*mP2, 1e-7)));
  return axes == 0 ? 0 : 3 + 4 * axes;
}

std::string TCncExG01::GetCommandStr() const {
  if (!mP1 || !mP2) {
    throw platform::Exception("Fehler");
  }
  // The start point lists x a second time under W1 before a; the stored
  // expected listings of the regression check hold exactly this form.
  return TCncBase::GetCommandStr() + Coordinate("X1", mP1->x()) + Coordinate("Y1", mP1->y()) +
         Coordinate("Z1", mP1->z()) + Coordinate("W1", mP1->x()) + Coordinate("W1", mP1->a()) +
         Coordinate("X2", mP2->x()) + Coordinate("Y2", mP2->y()) + Coordinate("Z2", mP2->z()) +
         Coordinate("W2", mP2->a());
}

// The distance even for arcs, whose mGetsIII follows another rule.
void TCncExG01::CalcS() {
  msIII = PointDistance();
}

double TCncExG01::mGetsIII() const {
  return PointDistance();
}

void TCncExG01::CalcSpeedProfile() {
  // sS: where the acceleration curve from vI meets the braking curve into vIII.
  double sS = (mvI * mvI - mvIII * mvIII + 2 * maII * msIII) / (2 * (maII - maI));
  if (sS < 0) {
    if (sS < -0.05) {
      throw platform::Exception(
          platform::tr("vStart zu hoch, so schnell kann nicht mehr verzögert werden"));
    }
    sS = 0;
  }
  const double length = mGetsIII();
  if (length < sS) {
    // The curves do not meet on this move: accelerate all the way.
    msI = msIII;
    msII = msIII;
    mvIII = std::sqrt(mvI * mvI + 2 * maI * msIII);
    mvII = mvIII;
    return;
  }
  const double vS = std::sqrt(mvI * mvI + 2 * maI * sS);
  if (vS < mF) {
    msI = sS;
    msII = sS;
    mvII = vS;
    return;
  }
  msI = (mF * mF - mvI * mvI) / (2 * maI);
  msII = length + (mF * mF - mvIII * mvIII) / (2 * maII);
  mvII = mF;
}

double TCncExG01::CalcvEntry() const {
  return std::sqrt(mvII * mvII - 2 * maII * mGetsIII());
}

TCncZylinder::TCncZylinder(int32_t aN, int32_t aPL, const TCVector& aM, double aRadius,
                           double aDepth)
    : TCncExG01(aN, aPL, aM.x(), aM.y(), aM.z(), aM.x(), aM.y(), aM.z() - aDepth),
      mRadius(aRadius) {}

TCncZylinder::TCncZylinder(const TCncZylinder* instance)
    : TCncExG01(RequireInstance(instance, "Instance not Initialized")),
      mRadius(instance->mRadius) {}

double TCncZylinder::Depth() const {
  RequirePoints();
  return mP1->z() - mP2->z();
}

void TCncZylinder::SetDepth(double aDepth) {
  RequirePoints();
  mP2->SetItem(2, mP1->z() - aDepth);
}

}  // namespace nelvo::core

/*
 * Gives program objects their shared behaviour: construction, copying, deletion through an owner,
 * and base versions of operations that other classes override. Code that works on the two points
 * either skips an absent one or calls RequirePoints first. Setz and Seta go through the virtual
 * SetIdxVal, so overriding that changes them too.
 */
#include "core/CncBase.h"

#include <cmath>
#include <numbers>

#include "platform/FormatFloat.h"

namespace nelvo::core {

namespace {

bool IsUtf8Continuation(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The byte length of the first `count` characters of a UTF-8 text.
size_t Utf8PrefixLength(std::string_view text, size_t count) {
  size_t characters = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // Characters are counted at their lead byte, so the cut falls where the first surplus one
    // starts. With count 2, "äbc" gives 3: two bytes for ä, one for b.
    if (!IsUtf8Continuation(text[i]) && characters++ == count) {
      return i;
    }
  }
  return text.size();
}

}  // namespace

// The points' padding holds the small fields; a layout that loses it costs
// every program object 16 bytes.
static_assert(sizeof(TCncBase) == 112);

std::unique_ptr<TCVector> CopyPoint(const TCVector* point) {
  return point != nullptr ? std::make_unique<TCVector>(*point) : nullptr;
}

TCncBase::TCncBase(int32_t aN, int32_t aPL, std::string_view aHint)
    : mObjectId(-1), mN(aN), mPL(aPL) {
  SetHint(aHint);
}

// The null check sits in the first initializer because mP1 is built first; a null source raises
// before the later initializers read from it.
TCncBase::TCncBase(const TCncBase* instance)
    : mP1(RequireInstance(instance)->mP1.get()),
      mObjectId(0),
      mFlags(instance->mFlags),
      mN(instance->mN),
      mP2(instance->mP2.get()),
      mCommandLen(instance->mCommandLen),
      mPL(instance->mPL),
      mHint(instance->mHint) {}

TCncBase::~TCncBase() = default;

void TCncBase::operator delete(TCncBase* object, std::destroying_delete_t) noexcept {
  if (object->DropSharedOwner()) {
    return;
  }
  // The size must be read before the destructor runs, while the virtual call still reaches the
  // object's exact class.
  const size_t size = object->ObjectSize();
  object->~TCncBase();
  TObjectArena::Release(object, size);
}

void TCncBase::ForgetIdentity() {
  mObjectId = 0;
  LocalFlag = 0;
  mAnimationObj = nullptr;
}

std::unique_ptr<TCncBase> TCncBase::clone() const {
  return std::make_unique<TCncBase>(this);
}

void TCncBase::SetHint(std::string_view aHint) {
  mHint = aHint.substr(0, Utf8PrefixLength(aHint, HintLength));
}

void TCncBase::AddOfs(const TCVector& Offsett) {
  for (TCVector* point : {mP1.get(), mP2.get()}) {
    if (point != nullptr) {
      point->AddOfs(Offsett);
    }
  }
}

void TCncBase::RequirePoints() const {
  if (!mP1 || !mP2) {
    throw platform::Exception("Vector not initialized");
  }
}

double TCncBase::PointDistance() const {
  RequirePoints();
  return mP1->Distance(*mP2);
}

double TCncBase::ExecutionTime(double) const {
  return PointDistance();
}

void TCncBase::SetState(uint16_t aFlag, bool Enable) {
  mFlags = Enable ? (mFlags | aFlag) : (mFlags & ~aFlag);
}

void TCncBase::Setz(double z) {
  SetIdxVal(2, z);
}

void TCncBase::Seta(double a) {
  SetIdxVal(3, a);
}

void TCncBase::SetIdxVal(int Index, double Value) {
  // The check precedes both writes, so a bad index changes neither point.
  if (Index < 0 || Index > 3) {
    throw platform::Exception("Vector index out of bounds");
  }
  for (TCVector* point : {mP1.get(), mP2.get()}) {
    if (point != nullptr) {
      point->SetItem(Index, Value);
    }
  }
}

std::string TCncBase::ListingPrefix() const {
  return "Idx: " + std::to_string(mPL) + " N" + platform::FormatFloat("#00000", mN);
}

std::string TCncBase::GetCommandStr() const {
  return ListingPrefix() + "  " + std::string(className());
}

double TCncBase::CalcPhiXY() const {
  RequirePoints();
  const double dx = mP2->x() - mP1->x();
  const double dy = mP2->y() - mP1->y();
  if (std::abs(dx) < 1e-6) {
    return dy > 0 ? 90 : 270;
  }
  // atan only covers -90 to 90 degrees, so the signs pick the quadrant: dx -1, dy 1 gives -45 +
  // 180 = 135; dx 1, dy -1 gives -45 + 360 = 315.
  const double theta = std::atan(dy / dx) * 180 / std::numbers::pi;
  if (dx < 0) {
    return theta + 180;
  }
  return dy < -1e-6 ? theta + 360 : theta;
}

}  // namespace nelvo::core

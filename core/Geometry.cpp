#include "core/Geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "core/OCopy.h"
#include "platform/Exceptions.h"

namespace nelvo::core {

namespace {

constexpr std::array kHoleKinds{TCncKind::Zylinder};
constexpr double kClosedTolerance = 0.01;  // mm

void RequireElement(const TCncBase* El) {
  if (El == nullptr) {
    throw platform::Exception("Element not Assinged");
  }
}

// True when both points are there and lie within tolerance in x and y.
bool MeetInXY(const TCVector* end, const TCVector* start, double tolerance) {
  return end != nullptr && start != nullptr && std::abs(end->x() - start->x()) <= tolerance &&
         std::abs(end->y() - start->y()) <= tolerance;
}

// A member the path may share with the program: an exact feed or rapid move.
TCncExG01* SharableMove(TCncBase* member) {
  return IsExactly<TCncExG01>(member) || IsExactly<TCncExG00>(member)
             ? static_cast<TCncExG01*>(member)
             : nullptr;
}

}  // namespace

TGeometry::TGeometry(int32_t aN, int32_t aPL, uint8_t aGMode, int32_t aToolNo)
    : TCncList(aN, aPL, "Geometry"), mGMode(aGMode), mToolNo(aToolNo) {}

// The base copy has refused a null instance before the snap distance is read.
TGeometry::TGeometry(const TGeometry* instance)
    : TCncList(instance), mMaxPointDistance(instance->mMaxPointDistance) {}

void TGeometry::AddOfs(const TCVector& Offsett) {
  UnsharePath();
  TCncBase::AddOfs(Offsett);
  OffsetMotions(mGeoList, Offsett);
}

int TGeometry::Add(std::unique_ptr<TCncBase> El) {
  RequireElement(El.get());
  mGeoList.push_back(std::move(El));
  return 0;
}

int TGeometry::Add(TCncObjectList* Geometry) {
  if (Geometry == nullptr) {
    throw platform::Exception("Geometry not Assinged");
  }
  // Our own list is already ours; moving it onto itself would only lose it.
  if (Geometry == &mGeoList) {
    return 0;
  }
  std::ranges::for_each(*Geometry, [](const auto& entry) { RequireElement(entry.get()); });
  mGeoList.reserve(mGeoList.size() + Geometry->size());
  std::ranges::move(*Geometry, std::back_inserter(mGeoList));
  Geometry->clear();
  return 0;
}

TCncObjectList TGeometry::Clear() {
  UnsharePath();
  return std::exchange(mGeoList, {});
}

std::unique_ptr<TCncBase> TGeometry::Delete(int32_t Index) {
  if (Index < 0 || Index >= Count()) {
    throw platform::EListError("index in mGeoList out of bounds");
  }
  UnsharePath();
  const auto position = mGeoList.begin() + Index;
  std::unique_ptr<TCncBase> removed = std::move(*position);
  mGeoList.erase(position);
  return removed;
}

int TGeometry::ConnectPoints() {
  UnsharePath();
  if (mGeoList.size() < 2) {
    return 0;
  }
  std::vector<TCncExG01*> motions;
  for (const auto& member : mGeoList) {
    if (TCncExG01* motion = MoveOf(member.get(), kMotionKinds)) {
      motions.push_back(motion);
    }
  }
  if (motions.size() < 2) {
    return 0;
  }
  const auto snap = [this](const TCncBase& previous, TCncBase& next) {
    if (MeetInXY(previous.mP2.get(), next.mP1.get(), mMaxPointDistance)) {
      *next.mP1 = *previous.mP2;
    }
  };
  for (size_t i = 1; i < motions.size(); ++i) {
    snap(*motions[i - 1], *motions[i]);
  }
  // Also across the ends: an open contour whose ends are farther apart than
  // the snap distance stays open.
  snap(*motions.back(), *motions.front());
  return 0;
}

TCncExG01* TGeometry::GetLastGeo() const {
  return LastOf(mGeoList, kFeedKinds);
}

TCncExG01* TGeometry::GetFirstGeo() const {
  return FirstOf(mGeoList, kMotionKinds);
}

bool TGeometry::Closed() const {
  const TCncExG01* first = GetFirstGeo();
  const TCncExG01* last = GetLastGeo();
  if (first == nullptr || last == nullptr || first == last) {
    return false;
  }
  return MeetInXY(last->mP2.get(), first->mP1.get(), kClosedTolerance);
}

void TGeometry::SharePathWithProgram() {
  // Made at its size only when the whole path comes at once: a path that
  // follows its program member by member grows as any list does.
  if (mPathList.empty()) {
    mPathList.reserve(mGeoList.size());
  }
  for (size_t i = mPathList.size(); i < mGeoList.size(); ++i) {
    TCncBase* member = mGeoList[i].get();
    TCncExG01* move = SharableMove(member);
    if (move == nullptr || move->Shared()) {
      mPathList.push_back(OCopy(member));
      continue;
    }
    // The slot is made before the move gains its second owner, so a full
    // list cannot leave a count without an owner behind.
    mPathList.emplace_back();
    move->ShareAsCopy();
    mPathList.back().reset(move);
    mSharesPath = true;
  }
}

void TGeometry::UnshareMove(const TCncBase& pathMove) {
  if (!mSharesPath) {
    return;
  }
  // Searched from both ends, where the repairs bend.
  const size_t n = mGeoList.size();
  for (size_t k = 0; k < (n + 1) / 2; ++k) {
    for (const size_t i : {k, n - 1 - k}) {
      std::unique_ptr<TCncBase>& member = mGeoList[i];
      if (member.get() != &pathMove) {
        continue;
      }
      const TCncExG01* move = SharableMove(member.get());
      if (move != nullptr && move->Shared()) {
        // The copy is made before the slot lets go of the shared move.
        std::unique_ptr<TCncBase> copy = move->clone();
        member = std::move(copy);
      }
      return;
    }
  }
}

void TGeometry::UnsharePath() {
  if (!mSharesPath) {
    return;
  }
  for (auto& member : mGeoList) {
    const TCncExG01* move = SharableMove(member.get());
    if (move != nullptr && move->Shared()) {
      // The copy is made before the slot lets go of the shared move.
      std::unique_ptr<TCncBase> copy = move->clone();
      member = std::move(copy);
    }
  }
  mSharesPath = false;
}

TCncExG01* TCncShape::GetLastGeo() const {
  return LastOf(mGeoList, kHoleKinds);
}

TCncExG01* TCncShape::GetFirstGeo() const {
  return FirstOf(mGeoList, kHoleKinds);
}

TCncFlatShape::TCncFlatShape(int32_t aN, int32_t aPL, const TCVector& aP, double aThickness)
    : TCncShape(aN, aPL, 40, 1), mThickness(aThickness) {
  mP1 = aP;
}

}  // namespace nelvo::core

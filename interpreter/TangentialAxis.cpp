#include "interpreter/TangentialAxis.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <filesystem>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

#include "core/AppDataDir.h"
#include "core/CncArcs.h"
#include "core/Geometry.h"
#include "interpreter/ContourElement.h"
#include "interpreter/PlanePoint.h"
#include "platform/ErrorReport.h"
#include "platform/Exceptions.h"
#include "platform/IniFile.h"
#include "platform/Rounding.h"

namespace nelvo::interp {

namespace {

using core::IsExactly;
using core::TCncExG00;
using core::TCncExG01;
using core::TCncExG02;
using core::TCncObjectList;

bool HasPoints(const TCncBase& object) {
  return object.mP1 != nullptr && object.mP2 != nullptr;
}

bool IsStraightKind(const TCncBase& object) {
  return IsExactly<TCncExG01>(&object) || IsExactly<TCncExG00>(&object);
}

bool IsArcWithCentre(const TCncBase& object) {
  const TCncExG02* arc = AsArc(object);
  return arc != nullptr && arc->mM != nullptr;
}

// A move the knife follows: exactly a feed move, a rapid move or an arc,
// with its points (and an arc with its centre).
bool IsKnifeMotion(const TCncBase& object) {
  return HasPoints(object) && (IsStraightKind(object) || IsArcWithCentre(object));
}

TCncExG01* AsStraight(TCncBase* object) {
  return object != nullptr && HasPoints(*object) && IsStraightKind(*object)
             ? static_cast<TCncExG01*>(object)
             : nullptr;
}

TCncExG02* AsKnifeArc(TCncBase* object) {
  return object != nullptr && HasPoints(*object) && IsArcWithCentre(*object)
             ? static_cast<TCncExG02*>(object)
             : nullptr;
}

TCncExG00* AsRapid(TCncBase* object) {
  return object != nullptr && HasPoints(*object) ? core::ExactCast<TCncExG00>(object) : nullptr;
}

TPlanePoint DirectionOf(const TCncBase& move) {
  if (!HasPoints(move)) {
    return {};
  }
  return TPlanePoint(*move.mP2) - TPlanePoint(*move.mP1);
}

// The tangent at point on the arc around centre, along the arc's rotation.
TPlanePoint TangentAt(bool clockwise, const TCVector& point, const TCVector& centre) {
  const TPlanePoint r = TPlanePoint(point) - TPlanePoint(centre);
  return clockwise ? TPlanePoint(r.y, -r.x) : TPlanePoint(-r.y, r.x);
}

TPlanePoint TangentAt(const TCncExG02& arc, const TCVector& point) {
  return TangentAt(IsExactly<TCncExG02>(&arc), point, *arc.mM);
}

struct TTurn {
  double DeltaPhi = 0;  // degrees, 0..180
  double cross = 0;     // > 0 turns left
};

// The cosine is clamped: for nearly parallel directions rounding pushes it
// past 1, and its arc cosine would make the whole a axis NaN.
TTurn TurnBetween(TPlanePoint d1, TPlanePoint d2) {
  const double lengths = d1.Length() * d2.Length();
  if (lengths == 0) {
    return {};
  }
  const double cosine = std::clamp(Dot(d1, d2) / lengths, -1.0, 1.0);
  return {std::acos(cosine) * 180 / std::numbers::pi, Cross(d1, d2)};
}

double PlaneAngle(TPlanePoint d) {
  return TCVector::CalcPhi_xy(TCVector(d.x, d.y, 0));
}

void SetAngles(TCncBase& move, double start, double end) {
  move.mP1->a() = start;
  move.mP2->a() = end;
}

// The sweep of an arc in degrees, negative when it runs clockwise. Ends that
// meet within the full-circle gap run once round, as radius compensation
// cuts them.
double SignedSweep(const TCncExG02& arc) {
  const double sweep = IsFullCircle(arc) ? 360 : arc.GetDeltaPhi();
  return IsExactly<TCncExG02>(&arc) ? -sweep : sweep;
}

// Lift, turn and plunge: the three moves that stand before a move whose
// turn is too sharp to cut. They start where that move starts, which is
// where the tool stands even after a z move since the corner.
struct TLift {
  size_t before = 0;  // index in the path list of the move they precede
  std::array<std::unique_ptr<TCncBase>, 3> moves;
};

// One contour's tool path: the walk that sets the a axis of every move and
// collects the lifts, which go into the path list only once the walk is
// done, in one merge.
class TKnifeWalk {
public:
  TKnifeWalk(const TTANSettings& settings, TCncObjectList& path, double w0a)
      : s_(settings), path_(path), w0a_(w0a) {}

  // False when nothing in the path moves in x or y; the path is then left
  // alone.
  bool Run() {
    const int32_t k = TTANModeCalc::GetNextChangedItem(path_, 0);
    if (k < 0) {
      return false;
    }
    const double firstAngle = Begin(*path_[static_cast<size_t>(k)]);
    for (int32_t i = 0; i < k; ++i) {
      if (TCncExG01* m = AsStraight(path_[static_cast<size_t>(i)].get())) {
        m->maChanged = true;
        SetAngles(*m, firstAngle, firstAngle);
      }
    }
    for (size_t n = static_cast<size_t>(k) + 1; n < path_.size(); ++n) {
      Step(n);
    }
    MergeLifts();
    return true;
  }

  // The angle at the end of the path.
  double Angle() const { return angle_; }

private:
  // The first XY move; returns the angle the knife has at its start.
  double Begin(TCncBase& first) {
    ref_ = &first;
    if (TCncExG02* arc = AsKnifeArc(&first)) {
      const double start = PlaneAngle(TangentAt(*arc, *arc->mP1)) * s_.aFactor - w0a_;
      EndArc(*arc, start);
      return start;
    }
    angle_ = first.CalcPhiXY() * s_.aFactor - w0a_;
    SetAngles(first, angle_, angle_);
    direction_ = DirectionOf(first);
    return angle_;
  }

  void Step(size_t n) {
    TCncBase* entry = path_[n].get();
    if (TCncExG01* line = AsStraight(entry)) {
      if (XYChanged(*line)) {
        const TPlanePoint d = DirectionOf(*line);
        double turn = 0;
        const double next = Turned(d, turn);
        line->mDoUpDn = std::fabs(turn) > s_.phiMax && XYChanged(*line, s_.MinXYChange);
        SetAngles(*line, next, next);
        AddLiftIfSet(n, *line, next);
        angle_ = next;
        direction_ = d;
        ref_ = line;
      } else {
        SetAngles(*line, angle_, angle_);
      }
    } else if (TCncExG02* arc = AsKnifeArc(entry)) {
      if (MovesInXY(*arc)) {
        double turn = 0;
        const double next = Turned(TangentAt(*arc, *arc->mP1), turn);
        arc->mDoUpDn = std::fabs(turn) > s_.phiMax;
        AddLiftIfSet(n, *arc, next);
        EndArc(*arc, next);
        ref_ = arc;
      } else {
        SetAngles(*arc, angle_, angle_);
      }
    }
  }

  // The arc's start angle is given; its end angle follows the sweep, and the
  // direction goes on along the end tangent.
  void EndArc(TCncExG02& arc, double start) {
    SetAngles(arc, start, start + SignedSweep(arc) * s_.aFactor);
    angle_ = arc.mP2->a();
    direction_ = TangentAt(arc, *arc.mP2);
  }

  // The angle after turning from the current direction onto d.
  double Turned(TPlanePoint d, double& turn) const {
    const TTurn t = TurnBetween(direction_, d);
    turn = t.DeltaPhi;
    if (t.cross > 0) {
      return angle_ + t.DeltaPhi * s_.aFactor;
    }
    if (t.cross < 0) {
      return angle_ - t.DeltaPhi * s_.aFactor;
    }
    // Straight on, or a reversal, which turns the knife left round.
    return t.DeltaPhi > 0 ? angle_ + t.DeltaPhi * s_.aFactor : angle_;
  }

  void AddLiftIfSet(size_t n, const TCncExG01& move, double newAngle) {
    if (!move.mDoUpDn) {
      return;
    }
    const TCVector& at = *move.mP1;
    const TCVector corner(at.x(), at.y(), at.z(), angle_);
    TCVector up = corner;
    up.z() += s_.dzUp;
    TCVector turned = up;
    turned.a() = newAngle;
    TCVector down = turned;
    down.z() = at.z() - s_.dzDn;
    TLift lift;
    lift.before = n;
    lift.moves[0] = std::make_unique<TCncExG00>(ref_->mN, ref_->mPL, corner, up);
    auto turn = std::make_unique<TCncExG01>(ref_->mN, ref_->mPL, up, turned);
    turn->maChanged = true;
    lift.moves[1] = std::move(turn);
    lift.moves[2] = std::make_unique<TCncExG01>(ref_->mN, ref_->mPL, turned, down);
    lifts_.push_back(std::move(lift));
  }

  // One pass over the path instead of an insertion per corner, which would
  // move the rest of a long contour each time.
  void MergeLifts() {
    if (lifts_.empty()) {
      return;
    }
    TCncObjectList merged;
    merged.reserve(path_.size() + 3 * lifts_.size());
    auto lift = lifts_.begin();
    for (size_t n = 0; n < path_.size(); ++n) {
      if (lift != lifts_.end() && lift->before == n) {
        for (auto& move : lift->moves) {
          merged.push_back(std::move(move));
        }
        ++lift;
      }
      merged.push_back(std::move(path_[n]));
    }
    path_ = std::move(merged);
  }

  const TTANSettings& s_;
  TCncObjectList& path_;
  const double w0a_;
  double angle_ = 0;               // a at the end of the last move walked
  TPlanePoint direction_;          // XY direction at that point
  const TCncBase* ref_ = nullptr;  // last XY move: block and line of a lift
  std::vector<TLift> lifts_;
};

// First pass: the contours get their angles, and a top-level rapid move
// after a contour starts and ends at the contour's last angle.
void SetContourAngles(TCncObjectList& list, const TTANSettings& settings, double w0a) {
  bool angleSet = false;
  double angle = 0;
  for (auto& object : list) {
    if (TCncExG00* rapid = AsRapid(object.get())) {
      if (angleSet) {
        SetAngles(*rapid, angle, angle);
        angleSet = false;
      }
    } else if (auto* contour = core::ExactCast<core::TGeometry>(object.get())) {
      // The walk turns the path's a; the program keeps its own.
      contour->UnsharePath();
      TKnifeWalk walk(settings, contour->mPathList, w0a);
      if (walk.Run()) {
        angle = walk.Angle();
        angleSet = true;
      }
    }
  }
}

// Second pass, backwards: a top-level rapid move before a contour ends at
// the angle at which the contour starts, so the knife turns on the way.
void SetRapidEndAngles(TCncObjectList& list) {
  bool angleSet = false;
  double angle = 0;
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if (auto* contour = core::ExactCast<core::TGeometry>(it->get())) {
      const int32_t first = TTANModeCalc::GetFirstMotionItem(contour->mPathList, 0);
      if (first >= 0) {
        angle = contour->mPathList[static_cast<size_t>(first)]->mP1->a();
        angleSet = true;
      }
    } else if (TCncExG00* rapid = AsRapid(it->get())) {
      if (angleSet) {
        rapid->mP2->a() = angle;
        angleSet = false;
      }
    }
  }
}

// The keys of the settings file and the parameters they hold.
struct TSettingsKey {
  const char* key;
  double TTANSettings::*field;
};
constexpr TSettingsKey kSettingsKeys[] = {
    {"phiMax", &TTANSettings::phiMax},
    {"dzUp", &TTANSettings::dzUp},
    {"dzDn", &TTANSettings::dzDn},
    {"FeedDn", &TTANSettings::FeedDn},
    {"Feeda", &TTANSettings::Feeda},
    {"aFactor", &TTANSettings::aFactor},
    {"MinXYChange", &TTANSettings::MinXYChange},
};

template <class Accept>
int32_t FirstFrom(const TCncObjectList& List, int32_t StartIndex, Accept accept) {
  if (StartIndex < 0) {
    return -1;
  }
  for (size_t i = static_cast<size_t>(StartIndex); i < List.size(); ++i) {
    if (accept(*List[i])) {
      return static_cast<int32_t>(i);
    }
  }
  return -1;
}

}  // namespace

bool XYChanged(const TCncExG01& G01, double MinChange) {
  return HasPoints(G01) && (std::fabs(G01.mP2->x() - G01.mP1->x()) >= MinChange ||
                            std::fabs(G01.mP2->y() - G01.mP1->y()) >= MinChange);
}

bool XYChanged(const TCncExG01& G01) {
  return HasPoints(G01) && (G01.mP2->x() != G01.mP1->x() || G01.mP2->y() != G01.mP1->y());
}

void GetTanVec(const TCncBase& BaseVec, TCncExG01& TanVec, const TCVector& P1, const TCVector& P2) {
  if (TanVec.mP2 == nullptr) {
    throw platform::Exception("Vector not initialized");
  }
  const TPlanePoint t = TangentAt(IsExactly<TCncExG02>(&BaseVec), P1, P2);
  TanVec.mP2->x() = t.x;
  TanVec.mP2->y() = t.y;
}

void GetScalarAndCrossXYPlane(const TCncBase& Item1, const TCncBase& Item2, double& DeltaPhi,
                              double& cross) {
  const TTurn t = TurnBetween(DirectionOf(Item1), DirectionOf(Item2));
  DeltaPhi = t.DeltaPhi;
  cross = t.cross;
}

TTANModeCalc::TTANModeCalc() {
  ReadConfiguration();
}

int TTANModeCalc::Process(const TCVector* W0) {
  if (W0 == nullptr) {
    throw platform::Exception("W0 not assigned yet, exit Tangential mode");
  }
  if (mCmdList == nullptr) {
    return 3;
  }
  if (mFinished) {
    return 2;
  }
  if (mCmdList->empty()) {
    mFinished = true;
    TANFinished(this);
    return 2;
  }
  const TTANSettings settings = Settings();
  SetContourAngles(*mCmdList, settings, W0->a());
  SetRapidEndAngles(*mCmdList);
  TANFinished(this);
  return 0;
}

std::string TTANModeCalc::SettingsFileName() {
  return core::AppDataDir() + "TANCalc" + ".ini";
}

int TTANModeCalc::ReadConfiguration() {
  try {
    const std::string fileName = SettingsFileName();
    std::error_code error;
    if (!std::filesystem::is_regular_file(fileName, error) && WriteConfiguration() != 0) {
      return -1;
    }
    const platform::IniFile ini(fileName);
    // A key that is missing or unreadable takes its default, not the value
    // in force.
    const TTANSettings defaults;
    TTANSettings s;
    for (const auto& [key, field] : kSettingsKeys) {
      s.*field = ini.ReadFloat(SettingsSection, key, defaults.*field);
    }
    SetSettings(s);
    return 0;
  } catch (const std::exception& e) {
    platform::ReportError(e.what());
    return -1;
  }
}

int TTANModeCalc::WriteConfiguration() {
  try {
    const TTANSettings s = FileSettings();
    platform::IniFile ini(SettingsFileName());
    for (const auto& [key, field] : kSettingsKeys) {
      ini.WriteFloat(SettingsSection, key, s.*field);
    }
    ini.UpdateFile();
    return 0;
  } catch (const std::exception& e) {
    // A settings file that could not be written is a failure, not a success.
    platform::ReportError(e.what());
    return -1;
  }
}

int32_t TTANModeCalc::FGetProgress() {
  if (mCmdList == nullptr) {
    mProgress = 0;
  } else if (mCmdList->empty()) {
    mProgress = 100;
  } else {
    mProgress = static_cast<int32_t>(platform::roundEven(static_cast<double>(mCmdListIdx) * 100 /
                                                         static_cast<double>(mCmdList->size())));
  }
  return mProgress;
}

void TTANModeCalc::TANFinished(const void* Sender) const {
  if (mOnFinished) {
    mOnFinished(Sender);
  }
}

int32_t TTANModeCalc::GetNextChangedItem(const TCncObjectList& List, int32_t StartIndex) {
  return FirstFrom(List, StartIndex,
                   [](const TCncBase& o) { return IsKnifeMotion(o) && MovesInXY(o); });
}

int32_t TTANModeCalc::GetFirstMotionItem(const TCncObjectList& List, int32_t StartIndex) {
  return FirstFrom(List, StartIndex, IsKnifeMotion);
}

TTANSettings TTANModeCalc::Settings() const {
  std::lock_guard lock(mSettingsLock);
  return mSettings;
}

void TTANModeCalc::SetSettings(const TTANSettings& aSettings) {
  std::lock_guard lock(mSettingsLock);
  mSettings = aSettings;
  mFileSettings = aSettings;
}

void TTANModeCalc::SetProgramSettings(const TTANSettings& aSettings) {
  std::lock_guard lock(mSettingsLock);
  mSettings = aSettings;
}

TTANSettings TTANModeCalc::FileSettings() const {
  std::lock_guard lock(mSettingsLock);
  return mFileSettings;
}

double TTANModeCalc::Get(double TTANSettings::*field) const {
  std::lock_guard lock(mSettingsLock);
  return mSettings.*field;
}

void TTANModeCalc::Set(double TTANSettings::*field, double value) {
  std::lock_guard lock(mSettingsLock);
  mSettings.*field = value;
  mFileSettings.*field = value;
}

}  // namespace nelvo::interp

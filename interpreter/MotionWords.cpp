#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "core/CncArcs.h"
#include "core/CncMoves.h"
#include "core/CncWords.h"
#include "core/Geometry.h"
#include "interpreter/CncProcessor.h"
#include "interpreter/NumberWords.h"
#include "platform/Rounding.h"

// The motion words G00, G01, G02 and G03, and the contours they build.
//
// A handler reads its parameter words into a target of its own, starting
// from the move's start point, and commits the current position only
// together with the object it makes. A line whose later word cannot be read
// thus leaves the position where it was, and an incremental target always
// counts from the start of the move, however often its letter is given.
namespace nelvo::interp {

namespace {

// Farthest the end of an arc may lie off the circle through its start.
constexpr double ArcRadiusTolerance = 0.02;  // mm

// "N<block number><suffix>", the hint of a move and of its feed and speed
// words. Written into one buffer: a million moves make a million hints.
class BlockHint {
public:
  BlockHint(int32_t n, std::string_view suffix) {
    mText[0] = 'N';
    char* end = std::to_chars(mText.data() + 1, mText.data() + kNumberEnd, n).ptr;
    end = std::copy(suffix.begin(), suffix.begin() + std::min(suffix.size(), kSuffixBytes), end);
    mSize = static_cast<size_t>(end - mText.data());
  }
  operator std::string_view() const { return {mText.data(), mSize}; }

private:
  static constexpr size_t kNumberEnd = 13;  // "N" and a sign and ten digits
  static constexpr size_t kSuffixBytes = 16;
  std::array<char, kNumberEnd + kSuffixBytes> mText{};
  size_t mSize = 0;
};

}  // namespace

bool TCncProcessor::ReadReal(std::string_view valueText, double factor, double& value) {
  if (cStrToE(valueText, value) != 0) {
    return false;
  }
  value *= factor;
  // Sizes from -999999999 on stand for coordinates that are not set.
  return std::isfinite(value) && std::fabs(value) < -core::InfinitValue;
}

int32_t TCncProcessor::ReadMoveWords(const TParams& Params, int32_t RowIndex,
                                     std::string_view letters, TMoveWords& words) const {
  words.main = Cm;
  words.aux = CmAux;
  words.centre = core::TCVector(Cm.x(), Cm.y(), Cm.z(), 0);
  int32_t i = RowIndex + 1;
  for (; i < Params.Count; ++i) {
    const std::string& word = Params.Param[static_cast<size_t>(i)];
    const char letter = WordLetter(word);
    if (LetterIndex(letter, letters) < 0) {
      break;
    }
    // F and S are counts per minute, never scaled.
    const bool count = letter == 'F' || letter == 'S';
    double value = 0;
    if (!ReadReal(std::string_view(word).substr(1), count ? 1.0 : mModal.mMassStabFaktor, value)) {
      return -1;
    }
    if (const int axis = LetterIndex(letter, "XYZA"); axis >= 0) {
      const core::TCVector& base = mModal.mKM ? Cm : ActiveZero();
      words.main.SetItem(axis, value + base.GetItem(axis));
      words.hasMain = true;
    } else if (const int auxAxis = LetterIndex(letter, "BCDE"); auxAxis >= 0) {
      words.aux.SetItem(auxAxis, value);
      words.hasAux = true;
    } else if (letter == 'I' || letter == 'J') {
      // Centres are relative to the start in either mode.
      const int centreAxis = letter == 'I' ? 0 : 1;
      words.centre.SetItem(centreAxis, value + Cm.GetItem(centreAxis));
      words.hasCentre = true;
    } else {
      (letter == 'F' ? words.feed : words.speed) =
          TCountWord{static_cast<int64_t>(platform::roundEven(value)), word};
    }
  }
  return i - 1;
}

int32_t TCncProcessor::ProcessG00(const TParams& Params, int32_t& RowIndex, int32_t LineNo) {
  TMoveWords words;
  if (!ReadStraightMove(Params, RowIndex, LineNo, "XYZABCDE", words)) {
    return 1;
  }
  if (words.hasMain) {
    AddAndSwitchToRootList(
        std::make_unique<core::TCncExG00>(mModal.mCurrentN, LineNo, "G00 ", Cm, words.main));
    mC0 = words.main;
  } else if (words.hasAux) {
    AddAndSwitchToRootList(std::make_unique<core::TCncExG00Aux>(mModal.mCurrentN, LineNo, "G00 aux",
                                                                CmAux, words.aux));
    *mC0Aux = words.aux;
  } else {
    Report("Error", LineNo, "has not enough parameters");
    return 1;
  }
  return 0;
}

int32_t TCncProcessor::ProcessG01(const TParams& Params, int32_t& RowIndex, int32_t LineNo) {
  TMoveWords words;
  if (!ReadStraightMove(Params, RowIndex, LineNo, "XYZABCDEFS", words)) {
    return 1;
  }
  if (words.hasMain) {
    AddFeedMove(words, LineNo,
                std::make_unique<core::TCncExG01>(mModal.mCurrentN, LineNo,
                                                  BlockHint(mModal.mCurrentN, " G01 geo "), Cm,
                                                  words.main));
  } else if (words.hasAux) {
    // Feeds and speeds belong to the main axes; an auxiliary move drops them.
    AddAndSwitchToRootList(std::make_unique<core::TCncExG01Aux>(mModal.mCurrentN, LineNo, "G01 aux",
                                                                CmAux, words.aux));
    *mC0Aux = words.aux;
  } else {
    Report("Warning", LineNo, "has not enough parameters");
    return 1;
  }
  return 0;
}

int32_t TCncProcessor::ProcessG02G03(const TParams& Params, int32_t& RowIndex, int32_t LineNo,
                                     int32_t CircleMode) {
  Cm = mC0;
  TMoveWords words;
  const int32_t last = ReadMoveWords(Params, RowIndex, "XYZAIJFS", words);
  if (last < 0) {
    return 1;
  }
  RowIndex = last;
  if (!words.hasMain && !words.hasCentre) {
    Report("Warning", LineNo, "has not enough parameters");
    return 1;
  }
  const double startRadius = std::hypot(Cm.x() - words.centre.x(), Cm.y() - words.centre.y());
  const double endRadius =
      std::hypot(words.main.x() - words.centre.x(), words.main.y() - words.centre.y());
  if (std::fabs(startRadius - endRadius) > ArcRadiusTolerance) {
    Report("Error", LineNo, "Arc end point does not lie on the circle");
  }
  std::unique_ptr<core::TCncBase> arc;
  if (CircleMode == 2) {
    arc = std::make_unique<core::TCncExG02>(mModal.mCurrentN, LineNo, Cm, words.main, words.centre);
  } else {
    arc = std::make_unique<core::TCncExG03>(mModal.mCurrentN, LineNo, Cm, words.main, words.centre);
  }
  AddFeedMove(words, LineNo, std::move(arc));
  return 0;
}

bool TCncProcessor::ReadStraightMove(const TParams& Params, int32_t& RowIndex, int32_t LineNo,
                                     std::string_view letters, TMoveWords& words) {
  Cm = mC0;
  CmAux = mC0Aux != nullptr ? *mC0Aux : core::TCVector();
  const int32_t last = ReadMoveWords(Params, RowIndex, letters, words);
  if (last < 0) {
    return false;
  }
  RowIndex = last;
  if (words.hasAux && mC0Aux == nullptr) {
    Report("Error", LineNo, "C0 aux not defined");
    words.hasAux = false;
    return words.hasMain;
  }
  if (words.hasMain && words.hasAux) {
    // Both groups cannot move in one move: the main axes move, the
    // auxiliary ones only take their new position.
    Report("Warning", LineNo,
           "Simulatneously moving in XYZW-axis as well as in ABCD-axis not supported");
    *mC0Aux = words.aux;
  }
  return true;
}

void TCncProcessor::AddFeedMove(const TMoveWords& words, int32_t LineNo,
                                std::unique_ptr<core::TCncBase> move) {
  const int32_t n = mModal.mCurrentN;
  std::optional<int32_t> feed;
  std::optional<int32_t> speed;
  if (words.feed) {
    feed = SixteenBitValue(words.feed->value, words.feed->word, LineNo);
  }
  if (words.speed) {
    speed = SixteenBitValue(words.speed->value, words.speed->word, LineNo);
  }
  if (mCreateGeometryClasses && mGeometryList == nullptr) {
    auto contour =
        std::make_unique<core::TGeometry>(n, LineNo, mModal.mG40Mode, mModal.mCurrentTool);
    mGeometryList = contour.get();
    mRootList.push_back(std::move(contour));
  }
  if (feed) {
    AddToList(std::make_unique<core::TCncF>(n, LineNo, BlockHint(n, "F"), *feed));
  }
  if (speed) {
    AddToList(std::make_unique<core::TCncS>(n, LineNo, BlockHint(n, "S"), *speed));
  }
  AddToList(std::move(move));
  mC0 = words.main;
}

}  // namespace nelvo::interp

/*
 * Splits a program line into words and passes each to the handler its table row names. A handler
 * gets its word's index by reference and may advance it over the parameters it consumes, so the
 * loop goes on behind them. What must outlast the line, such as block number, scale, feed and
 * compensation mode, is kept in mModal. A failed handler only marks the result, while an unknown
 * word ends the line.
 */
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/CncWords.h"
#include "interpreter/CncProcessor.h"
#include "interpreter/NumberWords.h"
#include "platform/Exceptions.h"

// Dispatch of the words of one line, and the simple words: block number,
// radius-compensation mode, units, M words, S, F and dimensions.
namespace nelvo::interp {

namespace {

using P = TCncProcessor;

// Words whose loss changes where the machine goes: the unknown-word entry
// that drops one of them is an error, not a warning.
bool MovesTheMachine(std::string_view word) {
  // Compared as whole words, which is why both spellings such as G1 and G01 are listed.
  static constexpr std::array<std::string_view, 18> moving{
      "G0",  "G00", "G1",  "G01", "G2",  "G02", "G3",  "G03", "G06",
      "G52", "G66", "G79", "G83", "G85", "G86", "G87", "G88", "G89"};
  if (std::string_view("XYZABCDEIJ").find(WordLetter(word)) != std::string_view::npos) {
    return true;
  }
  std::string upper(word);
  if (!upper.empty()) {
    // ProcessLine has normalised only the words up to the one it stopped at; those behind it still
    // stand as they were written.
    upper.front() = WordLetter(word);
  }
  return std::find(moving.begin(), moving.end(), upper) != moving.end();
}

}  // namespace

// Each row sets exactly one of the two method pointers. A row with the second one also passes its
// number, so one method serves many words: G59.3 calls ProcessG54 with 8. The rows marked true
// match by letter alone, whatever number follows. The table is static, so the returned span stays
// valid.
std::span<const TCncProcessor::TWordEntry> TCncProcessor::WordTable() {
  static constexpr TWordEntry table[] = {
      {"N", true, &P::ProcessN, nullptr, 0},
      {"G01", false, &P::ProcessG01, nullptr, 0},
      {"G1", false, &P::ProcessG01, nullptr, 0},
      {"G00", false, &P::ProcessG00, nullptr, 0},
      {"G0", false, &P::ProcessG00, nullptr, 0},
      {"G02", false, nullptr, &P::ProcessG02G03, 2},
      {"G2", false, nullptr, &P::ProcessG02G03, 2},
      {"G03", false, nullptr, &P::ProcessG02G03, 3},
      {"G3", false, nullptr, &P::ProcessG02G03, 3},
      {"G40", false, nullptr, &P::ProcessG40, 40},
      {"G41", false, nullptr, &P::ProcessG40, 41},
      {"G42", false, nullptr, &P::ProcessG40, 42},
      {"G20", false, nullptr, &P::ProcessUnits, 20},
      {"G21", false, nullptr, &P::ProcessUnits, 21},
      {"T", true, &P::ProcessT, nullptr, 0},
      {"M00", false, nullptr, &P::ProcessM, 0},
      {"M03", false, nullptr, &P::ProcessM, 3},
      {"M3", false, nullptr, &P::ProcessM, 3},
      {"M04", false, nullptr, &P::ProcessM, 4},
      {"M4", false, nullptr, &P::ProcessM, 4},
      {"M05", false, nullptr, &P::ProcessM, 5},
      {"M06", false, nullptr, &P::ProcessM, 5},
      {"M08", false, nullptr, &P::ProcessM, 8},
      {"M8", false, nullptr, &P::ProcessM, 8},
      {"M09", false, nullptr, &P::ProcessM, 9},
      {"M9", false, nullptr, &P::ProcessM, 9},
      {"M10", false, nullptr, &P::ProcessM, 10},
      {"M11", false, nullptr, &P::ProcessM, 11},
      {"M12", false, nullptr, &P::ProcessM, 12},
      {"M51", false, nullptr, &P::ProcessM, 51},
      {"M68", false, nullptr, &P::ProcessM, 68},
      {"M69", false, nullptr, &P::ProcessM, 69},
      {"M30", false, &P::ProcessM30, nullptr, 0},
      {"M100", false, &P::ProcessM100, nullptr, 0},
      {"M101", false, &P::ProcessM101, nullptr, 0},
      {"M102", false, &P::ProcessM102, nullptr, 0},
      {"M200", false, nullptr, &P::ProcessM, 200},
      {"M201", false, nullptr, &P::ProcessM, 201},
      {"G81", false, &P::ProcessG81, nullptr, 0},
      {"G79", false, &P::ProcessG79, nullptr, 0},
      {"G82", false, &P::ProcessG82, nullptr, 0},
      {"G06", false, &P::ProcessG06, nullptr, 0},
      {"G126", false, &P::ProcessG126, nullptr, 0},
      {"S", true, &P::ProcessS, nullptr, 0},
      {"F", true, &P::ProcessF, nullptr, 0},
      {"G04", false, &P::ProcessG04, nullptr, 0},
      {"G10", false, &P::ProcessG10, nullptr, 0},
      {"G66", false, &P::ProcessG66, nullptr, 0},
      {"G67", false, &P::ProcessG67, nullptr, 0},
      {"G68", false, &P::ProcessG68, nullptr, 0},
      {"G69", false, &P::ProcessG69, nullptr, 0},
      {"G70", false, &P::ProcessG70, nullptr, 0},
      {"G83", false, &P::ProcessG83, nullptr, 0},
      {"G85", false, &P::ProcessG85, nullptr, 0},
      {"G86", false, &P::ProcessG86, nullptr, 0},
      {"G87", false, &P::ProcessG87, nullptr, 0},
      {"G88", false, &P::ProcessG88, nullptr, 0},
      {"G89", false, &P::ProcessG89, nullptr, 0},
      {"G54", false, nullptr, &P::ProcessG54, 0},
      {"G55", false, nullptr, &P::ProcessG54, 1},
      {"G56", false, nullptr, &P::ProcessG54, 2},
      {"G57", false, nullptr, &P::ProcessG54, 3},
      {"G58", false, nullptr, &P::ProcessG54, 4},
      {"G59", false, nullptr, &P::ProcessG54, 5},
      {"G59.1", false, nullptr, &P::ProcessG54, 6},
      {"G59.2", false, nullptr, &P::ProcessG54, 7},
      {"G59.3", false, nullptr, &P::ProcessG54, 8},
      {"G59.4", false, nullptr, &P::ProcessG54, 9},
      {"G59.5", false, nullptr, &P::ProcessG54, 10},
      {"G59.6", false, nullptr, &P::ProcessG54, 11},
      {"G59.7", false, nullptr, &P::ProcessG54, 12},
      {"G59.8", false, nullptr, &P::ProcessG54, 13},
      {"G59.9", false, nullptr, &P::ProcessG54, 14},
      {"G92", false, &P::ProcessG92, nullptr, 0},
      {"G92.1", false, &P::ProcessG92_1, nullptr, 0},
      {"G92.2", false, &P::ProcessG92_2, nullptr, 0},
      {"G52", false, &P::ProcessG52, nullptr, 0},
      {"G90", false, nullptr, &P::ProcessDimensions, 90},
      {"G91", false, nullptr, &P::ProcessDimensions, 91},
  };
  return table;
}

// The views point into the static table and so stay valid; words matched by letter appear as that
// letter alone.
std::vector<std::string_view> TCncProcessor::DispatchedWords() {
  std::vector<std::string_view> words;
  for (const TWordEntry& entry : WordTable()) {
    words.push_back(entry.word);
  }
  return words;
}

// Expects the first letter already normalised. "T12" is found through the row "T", but "G001" is
// not found because the other rows need the whole word.
const TCncProcessor::TWordEntry* TCncProcessor::FindWord(std::string_view word) {
  for (const TWordEntry& entry : WordTable()) {
    const bool match = entry.letterOnly ? word.substr(0, 1) == entry.word : word == entry.word;
    if (match) {
      return &entry;
    }
  }
  return nullptr;
}

// Returns 1 for an index outside the program, a line that cannot be split, a line without words,
// or when a handler failed. Words before a failure keep their effect, since nothing is rolled
// back.
int32_t TCncProcessor::ProcessLine(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(GCode.size())) {
    return 1;
  }
  const std::string_view line = GCode[static_cast<size_t>(index)];
  // A member buffer that the next line overwrites, so a handler must not keep views into its
  // words.
  TParams& params = mLineWords;
  try {
    params.Count = ZerlegeString(line, params.Param);
  } catch (const platform::ERangeError&) {
    Report("Error", index, "mal formded G-Code line");
    return 1;
  }
  if (params.Count < 0) {
    mLogStack.Add(323, index, mModal.mCurrentN,
                  "Command: " + std::string(line) + " Parameter size exceeds allowed size");
    return 1;
  }
  if (params.Count == 0) {
    return 1;
  }
  int32_t result = 0;
  for (int32_t i = 0; i < params.Count; ++i) {
    std::string& word = params.Param[static_cast<size_t>(i)];
    // Written back into the buffer because the table lookup compares characters exactly, and
    // handlers and their hints then see the same form. front() needs a word that is not empty.
    word.front() = WordLetter(word);
    const TWordEntry* entry = FindWord(word);
    if (entry == nullptr) {
      UnknownWord(params, i, params.Count, index);
      // The rest of the line is dropped, and the result tells only of the words before. For "G21
      // Q1 M30" the unit is set, Q1 is reported, M30 never runs, and 0 is returned.
      return result;
    }
    const int32_t handled = entry->handler != nullptr
                                ? (this->*entry->handler)(params, i, index)
                                : (this->*entry->valued)(params, i, index, entry->value);
    // Remembers the failure but lets the remaining words run.
    if (handled != 0) {
      result = 1;
    }
  }
  return result;
}

// Covers the words from first up to but not including end, all of which are lost. One moving word
// among them is enough: losing "Q1 X5" is an error because of X5, losing "Q1 M3" only a warning.
void TCncProcessor::UnknownWord(const TParams& Params, int32_t first, int32_t end, int32_t LineNo) {
  bool moving = false;
  for (int32_t k = first; k < end; ++k) {
    moving = moving || MovesTheMachine(Params.Param[static_cast<size_t>(k)]);
  }
  // A word that would have moved the machine is an error, and says so.
  const std::string text = std::string(moving ? "Error" : "Warning") +
                           ": Unkown command or parameter in program line No " +
                           std::to_string(mModal.mCurrentN) + ", text line " +
                           std::to_string(LineNo + 1) +
                           ", Code: " + std::string(GCode[static_cast<size_t>(LineNo)]);
  mLogStack.Add(text, moving ? core::TLogCount::Error : core::TLogCount::Warning, LineNo);
}

// Both ends warn but differ in outcome: a negative value yields nothing, so the caller adds no
// node, while one that is too large is cut to MaxValue and still used.
std::optional<int32_t> TCncProcessor::SixteenBitValue(int64_t value, std::string_view word,
                                                      int32_t LineNo) {
  if (value >= 0 && value <= core::TCncS::MaxValue) {
    return static_cast<int32_t>(value);
  }
  Report("Warning", LineNo, "Value out of range " + std::string(word));
  if (value < 0) {
    return std::nullopt;
  }
  return core::TCncS::MaxValue;
}

// The number is everything behind the letter. On success RowIndex does not move. On failure
// dropRest decides how much is lost: the word alone, or it and the rest of the line.
bool TCncProcessor::ReadIntegerWord(const TParams& Params, int32_t& RowIndex, int32_t LineNo,
                                    bool dropRest, int32_t& value) {
  const std::string_view word = Params.Param[static_cast<size_t>(RowIndex)];
  if (cStrToI(word.substr(1), value) == 0) {
    return true;
  }
  UnknownWord(Params, RowIndex, dropRest ? Params.Count : RowIndex + 1, LineNo);
  if (dropRest) {
    // Beyond the last word, so the loop in ProcessLine ends; ProcessS and ProcessF also recognise
    // the failure by it.
    RowIndex = Params.Count;
  }
  return false;
}

// An unreadable block number drops the whole rest of the line. A valid one is stamped on the nodes
// and messages that follow until the next N word, whether or not a node of its own is wanted.
int32_t TCncProcessor::ProcessN(const TParams& Params, int32_t& RowIndex, int32_t LineNo) {
  int32_t n = 0;
  if (!ReadIntegerWord(Params, RowIndex, LineNo, true, n)) {
    return 1;
  }
  mModal.mCurrentN = n;
  if (mGenerateProgramNo) {
    AddToList(std::make_unique<core::TCncN>(n, LineNo, "Empty program line", n));
  }
  return 0;
}

int32_t TCncProcessor::ProcessG40(const TParams& Params, int32_t& RowIndex, int32_t LineNo,
                                  int32_t Mode) {
  // Repeating the active mode adds no node and does not switch lists.
  if (Mode == mModal.mG40Mode) {
    return 0;
  }
  mModal.mG40Mode = static_cast<uint8_t>(Mode);
  AddAndSwitchToRootList(std::make_unique<core::TCncG>(
      mModal.mCurrentN, LineNo, "Set mode " + Params.Param[static_cast<size_t>(RowIndex)], Mode));
  return 0;
}

int32_t TCncProcessor::ProcessUnits(const TParams& Params, int32_t& RowIndex, int32_t LineNo,
                                    int32_t GNumber) {
  const bool inch = GNumber == 20;
  // Millimetres per programmed unit, in force until the next G20 or G21. Unlike the compensation
  // mode, a repeated unit word adds a node again.
  mModal.mMassStabFaktor = inch ? 25.4 : 1.0;
  const std::string hint =
      (inch ? "Set inch mode " : "Set metric mode ") + Params.Param[static_cast<size_t>(RowIndex)];
  AddToList(std::make_unique<core::TCncG>(mModal.mCurrentN, LineNo, hint, GNumber));
  return 0;
}

int32_t TCncProcessor::ProcessM(const TParams&, int32_t&, int32_t LineNo, int32_t MNumber) {
  // Built from the number rather than the word, so M3 and M03 both read "Add M03", while 10 gives
  // "Add M10".
  const std::string hint = (MNumber < 10 ? "Add M0" : "Add M") + std::to_string(MNumber);
  AddToList(std::make_unique<core::TCncM>(mModal.mCurrentN, LineNo, hint, MNumber));
  return 0;
}

int32_t TCncProcessor::ProcessM30(const TParams&, int32_t&, int32_t LineNo) {
  AddAndSwitchToRootList(std::make_unique<core::TCncM>(mModal.mCurrentN, LineNo, "Add M30", 30));
  return 0;
}

std::optional<int32_t> TCncProcessor::ReadSixteenBitWord(const TParams& Params, int32_t& RowIndex,
                                                         int32_t LineNo) {
  int32_t value = 0;
  if (!ReadIntegerWord(Params, RowIndex, LineNo, true, value)) {
    // Must return here: RowIndex now equals Count, and the lookup below would go past the words of
    // the line.
    return std::nullopt;
  }
  return SixteenBitValue(value, Params.Param[static_cast<size_t>(RowIndex)], LineNo);
}

int32_t TCncProcessor::ProcessS(const TParams& Params, int32_t& RowIndex, int32_t LineNo) {
  if (const std::optional<int32_t> speed = ReadSixteenBitWord(Params, RowIndex, LineNo)) {
    AddToList(std::make_unique<core::TCncS>(mModal.mCurrentN, LineNo, "Change Speed", *speed));
  }
  // Tells an unreadable number from one out of range. S-5 is warned about and adds no node but
  // returns 0; only an unreadable number moves RowIndex to Count and returns 1.
  return RowIndex < Params.Count ? 0 : 1;
}

int32_t TCncProcessor::ProcessF(const TParams& Params, int32_t& RowIndex, int32_t LineNo) {
  if (const std::optional<int32_t> feed = ReadSixteenBitWord(Params, RowIndex, LineNo)) {
    AddToList(std::make_unique<core::TCncF>(mModal.mCurrentN, LineNo, "Change Feed", *feed));
    // Node, modal feed and generators all receive the value after limiting, so they agree. A
    // negative feed changes none of them.
    mModal.mCurrentFeed = *feed;
    Generators.SetShapeFeed(*feed);
  }
  return RowIndex < Params.Count ? 0 : 1;
}

// Adds no node; the flag alone changes, and it stays until the next G90 or G91.
int32_t TCncProcessor::ProcessDimensions(const TParams&, int32_t&, int32_t, int32_t GNumber) {
  mModal.mKM = GNumber == 91;
  return 0;
}

}  // namespace nelvo::interp

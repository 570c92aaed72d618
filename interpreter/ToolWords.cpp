/*
 * Turns a tool, dwell or extended M word, with the parameter words behind it, into command nodes
 * for the program being built. On success each handler leaves RowIndex on the last word it
 * consumed, so the caller's loop steps to the next one; a nonzero return marks the line as faulty.
 * A tool change strings together stored sequences of the outgoing and incoming tool, carrying one
 * working position through them, and commits nodes and modal state only at the end. The extended M
 * words share a table-driven reader that fills three value slots.
 */
#include <array>
#include <span>
#include <string>

#include "core/CR0MoveProc.h"
#include "core/CToolList.h"
#include "core/CncWords.h"
#include "core/ToolChange.h"
#include "interpreter/CncProcessor.h"
#include "interpreter/NumberWords.h"

// Tool change, dwell and the extended M words M100, M101 and M102.
namespace nelvo::interp {

namespace {

// How far the parameter words of an extended M word were read.
struct TMexRead {
  int32_t last;         // position of the last word read
  int32_t failed = -1;  // position of a word whose value cannot be used
  uint32_t given = 0;   // bit per slot that a word filled
};

// Stops at the first word whose letter is not in letters, leaving that word to the caller. Slots
// without a word keep what the caller put into values, which is how defaults work, and a repeated
// slot takes the later word. For M101 the words "C5 O7 X1" fill slots 0 and 1, so given is 3 and
// last points at O7.
TMexRead ReadMexWords(const TParams& Params, int32_t RowIndex, std::span<const TMexParam> letters,
                      std::array<uint32_t, 3>& values) {
  TMexRead read{RowIndex};
  for (int32_t i = RowIndex + 1; i < Params.Count; ++i) {
    const std::string_view word = Params.Param[static_cast<size_t>(i)];
    const char letter = WordLetter(word);
    const TMexParam* param = nullptr;
    for (const TMexParam& p : letters) {
      param = p.letter == letter ? &p : param;
    }
    if (param == nullptr) {
      break;
    }
    uint32_t value = 0;
    const std::string_view text = word.substr(1);
    // On an unreadable value, last, given and values still describe the words before it;
    // ProcessM102 relies on that.
    if ((param->binHex ? cStrToBinHexDW(text, value) : cStrToDW(text, value)) != 0) {
      read.failed = i;
      break;
    }
    values[param->slot] = value;
    read.given |= 1u << param->slot;
    read.last = i;
  }
  return read;
}

}  // namespace

int32_t TCncProcessor::ToolCount() const {
  return mToolList->Count();
}

// Hands the finished copies over to dest. RepairC0 gets the whole list while it still owns its
// objects, and c0 goes by reference so that the next sequence can start from it. An empty list
// returns early and leaves c0 alone.
void TCncProcessor::MoveRepairedSequence(core::TCncObjectList& copies, core::TCVector& c0,
                                         core::TCncObjectList& dest) {
  if (copies.empty()) {
    return;
  }
  core::RepairC0(copies, c0);
  for (std::unique_ptr<core::TCncBase>& object : copies) {
    object->SetState(core::sfIgnoreToolHeightCorrectionZ, true);
    dest.push_back(std::move(object));
  }
  // The loop has left null pointers behind, so the list is emptied rather than returned full of
  // them.
  copies.clear();
}

// Uses a fresh list for each sequence, so that repair and flagging touch only the new copies and
// not what dest already holds.
void TCncProcessor::CopyToolSequence(core::TCTool& tool, int32_t Sequence, int32_t LineNo,
                                     core::TCVector& c0, core::TCncObjectList& dest) {
  core::TCncObjectList copies;
  tool.FillPathList(copies, Sequence, LineNo, mModal.mCurrentN);
  MoveRepairedSequence(copies, c0, dest);
}

// Valid numbers run from 0 to ToolCount() - 1: with ten tools T9 passes and T10 is refused with a
// warning.
int32_t TCncProcessor::ProcessT(const TParams& Params, int32_t& RowIndex, int32_t LineNo) {
  const std::string_view word = Params.Param[static_cast<size_t>(RowIndex)];
  // Reset before the number is checked, so a refused T word clears it too.
  mGeometryList = nullptr;
  int32_t tool = 0;
  // With dropRest false only the T word itself is lost; the other words of the line still run.
  if (!ReadIntegerWord(Params, RowIndex, LineNo, false, tool)) {
    return 1;
  }
  if (tool < 0 || tool >= ToolCount()) {
    Report("Warning", LineNo, "tool number out of bounds");
    return 1;
  }
  // Everything is built aside first: a broken sequence file raises out of
  // here and leaves tool, feed and position as they were.
  const int32_t n = mModal.mCurrentN;
  const auto oldTool = mToolList->Get(mModal.mCurrentTool);
  const auto newTool = mToolList->Get(tool);
  // A working copy that all sequences advance in turn; mC0 takes it over only after everything has
  // been built.
  core::TCVector position = mC0;
  auto change = std::make_unique<core::TToolChange>(n, LineNo, tool);
  CopyToolSequence(*oldTool, core::tcHome, LineNo, position, change->mPathList);
  CopyToolSequence(*oldTool, core::tcStore, LineNo, position, change->mPathList);
  CopyToolSequence(*newTool, core::tcHome, LineNo, position, change->mPathList);
  CopyToolSequence(*newTool, core::tcSelect, LineNo, position, change->mPathList);
  auto toolWord =
      std::make_unique<core::TCncT>(n, LineNo, "Set tool T" + std::to_string(tool), tool);
  CopyToolSequence(*newTool, core::tcGet, LineNo, position, change->mPathList);
  auto feedWord = std::make_unique<core::TCncF>(
      n, LineNo, "Set feed " + std::string(word.substr(1)), newTool->Feed());
  // Collected apart so that its nodes can follow the feed word in the root list. It stays empty
  // for a tool without the auto-measure flag.
  core::TCncObjectList measurement;
  InsertAutoToolMeasurementCode(LineNo, n, measurement, tool, position);

  // Read now because feedWord is null once it has been moved into the list.
  const int32_t feed = feedWord->F();
  mRootList.push_back(std::move(change));
  mRootList.push_back(std::move(toolWord));
  mRootList.push_back(std::move(feedWord));
  for (std::unique_ptr<core::TCncBase>& node : measurement) {
    mRootList.push_back(std::move(node));
  }
  mModal.mCurrentTool = tool;
  mModal.mCurrentFeed = feed;
  Generators.SetToolDiameter(newTool->Diameter());
  mC0 = position;
  return 0;
}

// Extends c0 through both measuring sequences, so ProcessT ends up with the position after the
// measurement.
void TCncProcessor::InsertAutoToolMeasurementCode(int32_t aLine, int32_t CurrentN,
                                                  core::TCncObjectList& CmdList, int32_t aTool,
                                                  core::TCVector& c0) {
  if ((mToolList->Get(aTool)->Flags() & core::ttAutoMeasure) == 0) {
    return;
  }
  auto node = std::make_unique<core::TAutoToolMeasurement>(CurrentN, aLine, 99);
  CopyToolSequence(*mAutoToolMeasurementProc, 0, aLine, c0, node->mPathList);
  CopyToolSequence(*mAutoToolMeasurementProc, 1, aLine, c0, node->mPathList);
  node->mPathList.push_back(std::make_unique<core::TCncPop>(0, 0, "Pop F auto tool"));
  CmdList.push_back(std::move(node));
}

// With several P words the last one counts: "G04 P100 P250" waits 250.
int32_t TCncProcessor::ProcessG04(const TParams& Params, int32_t& RowIndex, int32_t LineNo) {
  std::optional<int32_t> delay;
  std::string_view delayWord;
  int32_t i = RowIndex + 1;
  for (; i < Params.Count; ++i) {
    const std::string_view word = Params.Param[static_cast<size_t>(i)];
    if (WordLetter(word) != 'P') {
      break;
    }
    int32_t value = 0;
    if (cStrToI(word.substr(1), value) != 0) {
      // No message is needed: RowIndex still stands on G04, so ProcessLine meets the P words next
      // and reports them as unknown.
      return 1;
    }
    delay = value;
    delayWord = word;
  }
  // The loop stopped one word past the last P, so step back. In "G04 P100 X5" that puts RowIndex
  // on P100, and X5 is dispatched next.
  RowIndex = i - 1;
  if (!delay) {
    Report("Error", LineNo, "Wrong or undefined G04 definition, missing delay value ");
    return 1;
  }
  // The controller would take a negative dwell as an endless one.
  if (*delay < 0) {
    Report("Error", LineNo, "Value out of range " + std::string(delayWord));
    return 1;
  }
  AddToList(std::make_unique<core::TCncG04>(mModal.mCurrentN, LineNo, "Wait ms ", 4, *delay));
  return 0;
}

// Takes values by copy, holding the defaults. One parameter word is enough: M100 with only D5
// gives 5, 0, 0.
int32_t TCncProcessor::AddExtendedM(const TParams& Params, int32_t& RowIndex, int32_t LineNo,
                                    int32_t MNumber, std::span<const TMexParam> letters,
                                    std::array<uint32_t, 3> values) {
  const TMexRead read = ReadMexWords(Params, RowIndex, letters, values);
  if (read.failed >= 0) {
    return 1;
  }
  RowIndex = read.last;
  if (read.given == 0) {
    Report("Warning", LineNo, "has not enough parameters");
    return 1;
  }
  AddToList(std::make_unique<core::TCncMex>(mModal.mCurrentN, LineNo,
                                            "Add M" + std::to_string(MNumber), MNumber, values[0],
                                            values[1], values[2]));
  return 0;
}

int32_t TCncProcessor::ProcessM100(const TParams& Params, int32_t& RowIndex, int32_t LineNo) {
  // M and V fill the same slot, so the later of the two wins.
  static constexpr TMexParam letters[] = {{'D', 0, false}, {'M', 1, true}, {'V', 1, true}};
  return AddExtendedM(Params, RowIndex, LineNo, 100, letters, {0, 0, 0});
}

int32_t TCncProcessor::ProcessM101(const TParams& Params, int32_t& RowIndex, int32_t LineNo) {
  static constexpr TMexParam letters[] = {{'C', 0, false}, {'O', 1, false}, {'M', 2, true}};
  // Without a C word the first value is 255.
  return AddExtendedM(Params, RowIndex, LineNo, 101, letters, {255, 0, 0});
}

// Stricter than AddExtendedM: both M and O must be given, only C may be missing, and an unreadable
// value is reported here.
int32_t TCncProcessor::ProcessM102(const TParams& Params, int32_t& RowIndex, int32_t LineNo) {
  // Value 1 is C, value 2 M and value 3 O.
  static constexpr TMexParam letters[] = {{'C', 0, true}, {'M', 1, true}, {'O', 2, false}};
  std::array<uint32_t, 3> values{0, 0, 0};
  const TMexRead read = ReadMexWords(Params, RowIndex, letters, values);
  RowIndex = read.last;
  if (read.failed >= 0) {
    const std::string& word = Params.Param[static_cast<size_t>(read.failed)];
    const char letter = WordLetter(word);
    Report("Error", LineNo, std::string(1, letter) + "-parameter error " + word);
    // The reading ends here: the rest of the parameter words goes with it.
    RowIndex = EndOfParameters(Params, read.failed, "CMO") - 1;
    // A bad M value goes on to the check below, so M and O values read before it still make a
    // node.
    if (letter != 'M') {
      Report("Warning", LineNo, "has not enough parameters");
      return 1;
    }
  }
  // The mask is 6, the bits of slots 1 and 2. C and M alone give 3, and 3 & 6 is 2, so the word is
  // refused.
  const uint32_t needed = (1u << 1) | (1u << 2);
  if ((read.given & needed) != needed) {
    Report("Warning", LineNo, "has not enough parameters");
    return 1;
  }
  AddToList(std::make_unique<core::TCncMex>(mModal.mCurrentN, LineNo, "Add M102", 102, values[0],
                                            values[1], values[2]));
  return 0;
}

}  // namespace nelvo::interp

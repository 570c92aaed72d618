#pragma once

#include <atomic>
#include <cstdint>

namespace nelvo::interp {

// Pass states of a load.
enum TPassState : int32_t {
  psLines = 0,    // text lines become program objects
  psOffsets = 1,  // contour offsets
  psFinal = 2,    // repairs, tangential axis, command list
  psDone = 3,
};

// One consistent-enough reading of the progress for the display: each value
// is read once, so a percentage never mixes two readings of one field.
struct TLineProcessingSnapshot {
  int32_t Index = 0;
  int32_t State = psLines;
  int32_t CurrentN = 0;
  int32_t MaxItems = 0;
  int32_t MaxItemsStep2 = 0;
  int32_t IndexStep2 = 0;

  // Percentages of the line pass and of the offset pass.
  int32_t LineProgress() const { return Percent(Index, MaxItems); }
  int32_t OffsetProgress() const { return Percent(IndexStep2, MaxItemsStep2); }

private:
  static int32_t Percent(int32_t done, int32_t total) {
    return static_cast<int32_t>(static_cast<int64_t>(done) * 100 /
                                (static_cast<int64_t>(total) + 1));
  }
};

// Pass state and progress of the interpreter. The processing thread writes
// it while the user-interface thread reads it, so every field is atomic; the
// reader takes a Snapshot.
struct TLineProcessingInfo {
  std::atomic<int32_t> Index{0};          // next text line to interpret
  std::atomic<int32_t> State{psLines};    // TPassState
  std::atomic<int32_t> CurrentN{0};       // 0 at the start, read by nobody
  std::atomic<int32_t> MaxItems{0};       // text lines
  std::atomic<int32_t> MaxItemsStep2{0};  // root objects at the end of the line pass
  std::atomic<int32_t> IndexStep2{0};     // next root object of the offset pass

  TLineProcessingSnapshot Snapshot() const {
    TLineProcessingSnapshot s;
    s.Index = Index.load();
    s.State = State.load();
    s.CurrentN = CurrentN.load();
    s.MaxItems = MaxItems.load();
    s.MaxItemsStep2 = MaxItemsStep2.load();
    s.IndexStep2 = IndexStep2.load();
    return s;
  }
};

}  // namespace nelvo::interp

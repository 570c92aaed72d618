#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace nelvo::interp {
class TCncProcessor;
}  // namespace nelvo::interp

namespace nelvo::view {
class TLayerList;
class TView3DList;
}  // namespace nelvo::view

namespace nelvo::main {

// Recolours the milling path up to the line the board reports as running:
// rapid moves already made go to layer 4, every other element to layer 7.
// It works incrementally from the last recoloured element and repaints once
// per handled line.
class TPreviewAnimation {
public:
  using RefreshFn = std::function<void()>;
  // True while a program load runs: its worker builds the command list.
  using LoadRunningFn = std::function<bool()>;

  TPreviewAnimation(view::TView3DList& path, const view::TLayerList& layers, RefreshFn refresh,
                    LoadRunningFn loadRunning);

  // The cursor of a fresh window or a newly opened program.
  void Reset();
  // Recolours up to the element of command-list entry aN; always 0.
  int AnimateContour(const interp::TCncProcessor* proc, int32_t aN);
  // The TMRAnimation tick: processingState is the controller's processing
  // state, none without a controller object.
  void TMRAnimationTimer(const interp::TCncProcessor* proc, std::optional<uint32_t> processingState,
                         int32_t currentControllerProgramNo);

  int32_t LastAnimationIndex() const { return mLastAnimationIndex; }
  int32_t LastAnimatedProcIndex() const { return mLastAnimatedProcIndex; }

  static constexpr int kTimerIntervalMs = 2000;

private:
  int32_t targetOf(const interp::TCncProcessor& proc, int32_t aN) const;

  view::TView3DList& mPath;
  const view::TLayerList& mLayers;
  RefreshFn mRefresh;
  LoadRunningFn mLoadRunning;
  int32_t mLastAnimationIndex = 0;
  int32_t mLastAnimatedProcIndex = -1;
};

}  // namespace nelvo::main

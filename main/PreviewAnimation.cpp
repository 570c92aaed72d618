/*
 * Turns the program number of a running controller into recoloured path elements. A tick passes
 * the number on only while the run bit is set; the command-list entry then leads to a path index,
 * and the elements from the last index up to it change layer. Both cursors carry over between
 * ticks until Reset.
 */
#include "main/PreviewAnimation.h"

#include <utility>

#include "core/CncWords.h"
#include "interpreter/CncProcessor.h"
#include "machine/protocol/StateBits.h"
#include "view/ElementStream.h"
#include "view/GraphBase.h"
#include "view/LayerList.h"
#include "view/View3DList.h"

namespace nelvo::main {

namespace {
constexpr int32_t kProgramEnd = 30;  // M30
constexpr int kRapidDoneLayer = 4;
constexpr int kMoveDoneLayer = 7;
}  // namespace

TPreviewAnimation::TPreviewAnimation(view::TView3DList& path, const view::TLayerList& layers,
                                     RefreshFn refresh, LoadRunningFn loadRunning)
    : mPath(path),
      mLayers(layers),
      mRefresh(std::move(refresh)),
      mLoadRunning(std::move(loadRunning)) {}

void TPreviewAnimation::Reset() {
  mLastAnimationIndex = 0;
  mLastAnimatedProcIndex = -1;
}

// The caller rules out a null entry first, as it is dereferenced here. M30 maps to the last
// element: 39 for a path of 40, and -1, nothing to recolour, for an empty one.
int32_t TPreviewAnimation::targetOf(const interp::TCncProcessor& proc, int32_t aN) const {
  const core::TCncBase& entry = *proc.CommandList()[static_cast<size_t>(aN)];
  if (entry.kind() == core::TCncKind::M) {
    return static_cast<const core::TCncM&>(entry).Value() == kProgramEnd ? mPath.GetCount() - 1
                                                                         : -1;
  }
  return entry.mAnimationObj != nullptr ? mPath.SearchObj(entry.mAnimationObj) : -1;
}

int TPreviewAnimation::AnimateContour(const interp::TCncProcessor* proc, int32_t aN) {
  // A load's event pump may run this tick while its worker still fills the
  // command list.
  if (mLoadRunning && mLoadRunning()) {
    return 0;
  }
  if (proc == nullptr || aN == mLastAnimatedProcIndex || aN < 0 ||
      aN >= proc->mGetCommandItemCount()) {
    return 0;
  }
  if (proc->CommandList()[static_cast<size_t>(aN)] != nullptr) {
    const int32_t target = targetOf(*proc, aN);
    if (target >= 0) {
      // The old cursor is included: going from 4 to 7 recolours 7, 6, 5 and 4. A target below the
      // cursor recolours nothing but still becomes the cursor.
      for (int32_t i = target; i >= mLastAnimationIndex; --i) {
        view::TGraphBase* element = mPath.Get(i);
        const bool rapid = element->ObjectID() == view::ObjID_ExG00;
        element->SetLayer(mLayers.Get(rapid ? kRapidDoneLayer : kMoveDoneLayer));
      }
      mLastAnimationIndex = target;
    }
    if (mRefresh) {
      mRefresh();
    }
  }
  // Set even without a target, so a repeated number causes no second repaint; the early returns
  // leave it unchanged.
  mLastAnimatedProcIndex = aN;
  return 0;
}

void TPreviewAnimation::TMRAnimationTimer(const interp::TCncProcessor* proc,
                                          std::optional<uint32_t> processingState,
                                          int32_t currentControllerProgramNo) {
  if (processingState && (*processingState & machine::protocol::mbCNC_RUN) != 0) {
    AnimateContour(proc, currentControllerProgramNo);
  }
}

}  // namespace nelvo::main

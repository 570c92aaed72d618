/*
 * Records zoom, pan and the two spin angles in a view list supplied from outside, and moves its
 * CurrentView index to step through them.
 */
#include "view/View3DCore.h"
#include "view/ViewHistory.h"

namespace nelvo::view {

void TView3DCore::ViewListAdd() {
  if (!mViewList)
    return;
  const TViewParam now{mZoom, mXpan, mYpan, mProjection3D.SpinAlpha(), mProjection3D.SpinBetha()};
  if (!mViewList->Empty() && mViewList->Last() == now)
    return;
  mViewList->CurrentView = mViewList->Add(now);
}

// Needs a view list and a valid index. Changed makes the next Paint project again with the
// restored angles.
void TView3DCore::restoreView(int index) {
  const TViewParam& v = (*mViewList)[index];
  mZoom = static_cast<float>(v.zoom);
  SetPan(v.xPan, v.yPan);
  mProjection3D.SetSpinAlpha(v.alpha);
  mProjection3D.SetSpinBetha(v.betha);
  Changed();
  Invalidate();
}

void TView3DCore::ViewBack() {
  if (!mViewList || mViewList->Empty() || mViewList->CurrentView <= 0)
    return;
  // An index the owner left beyond the list is taken as its end.
  if (mViewList->CurrentView > mViewList->Count())
    mViewList->CurrentView = mViewList->Count();
  // With 3 entries, an index of 7 becomes 3 and then 2, the last entry.
  restoreView(--mViewList->CurrentView);
}

void TView3DCore::ViewForward() {
  if (!mViewList || mViewList->Empty() || mViewList->CurrentView >= mViewList->Count() - 1)
    return;
  // An index of -5 becomes -1, so the step lands on entry 0.
  if (mViewList->CurrentView < -1)
    mViewList->CurrentView = -1;
  restoreView(++mViewList->CurrentView);
}

void TView3DCore::SetViewList(TViewList* aViewList) {
  mViewList = aViewList;
  if (mViewList && !mViewList->Empty() && mViewList->CurrentView >= 0 &&
      mViewList->CurrentView < mViewList->Count())
    restoreView(mViewList->CurrentView);
}

}  // namespace nelvo::view

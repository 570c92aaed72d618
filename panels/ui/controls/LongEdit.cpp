/*
 * Checks the integer when the focus leaves: an accepted text raises the exit notice, a refused one
 * may call the focus back.
 */
#include "panels/ui/controls/LongEdit.h"

#include <QFocusEvent>
#include <QTimer>

namespace nelvo::panels {

TLongEdit::TLongEdit(QWidget* parent) : TRightEdit(parent) {
  Bind(mCore, &TLongEditCore::AcceptsChar);
}

void TLongEdit::focusOutEvent(QFocusEvent* event) {
  const Qt::FocusReason reason = event->reason();
  const bool judged = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                      reason == Qt::MouseFocusReason;
  const bool leavesWindow = reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
  TRightEdit::focusOutEvent(event);
  if (leavesWindow)
    return;
  if (mCore.AcceptExit()) {
    RaiseExited();
    return;
  }
  if (!judged)
    return;
  // The toolkit cannot veto a focus change: take the focus back at once.
  QTimer::singleShot(0, this, [this] {
    // OtherFocusReason is not judged, so a TLongEdit that loses the focus through this call cannot
    // demand it back.
    setFocus(Qt::OtherFocusReason);
    selectAll();
  });
}

}  // namespace nelvo::panels

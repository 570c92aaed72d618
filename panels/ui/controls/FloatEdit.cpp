/*
 * Ties the real-number core to the TRightEdit base and calls RaiseExited when the focus leaves,
 * except when the window deactivates or a popup opens.
 */
#include "panels/ui/controls/FloatEdit.h"

#include <QFocusEvent>

namespace nelvo::panels {

TFloatEdit::TFloatEdit(QWidget* parent) : TRightEdit(parent) {
  Bind(mCore, &TFloatEditCore::AcceptsChar, &TFloatEditCore::TypedAs);
}

void TFloatEdit::focusOutEvent(QFocusEvent* event) {
  TRightEdit::focusOutEvent(event);
  if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
    RaiseExited();
}

}  // namespace nelvo::panels

#include "panels/ui/ModalOnTop.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace nelvo::panels {

namespace {

bool IsModal(const QWidget& window) {
  return window.isWindow() && window.windowModality() != Qt::NonModal;
}

// Menus, lists and tips go with the input that opened them; they are no
// window that could wait above a modal one.
bool HasStayOnTopHint(const QWidget& window) {
  const Qt::WindowType type = window.windowType();
  return window.isWindow() && type != Qt::Popup && type != Qt::ToolTip &&
         window.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

bool StaysOnTop(const QWidget& window) {
  return !IsModal(window) && HasStayOnTopHint(window);
}

// Puts a modal window in the stay-on-top layer before it is mapped, so it
// goes above a stay-on-top modal window it blocks (one waiting in its own
// modal loop, which hiding would end).
void LiftAbove(QWidget& modal) {
  if (QWindow* handle = modal.windowHandle()) {
    handle->setFlags(handle->flags() | Qt::WindowStaysOnTopHint);
  }
}

bool IsWithin(const QWidget& widget, const QWidget& ancestor) {
  for (const QWidget* w = &widget; w != nullptr; w = w->parentWidget()) {
    if (w == &ancestor) {
      return true;
    }
  }
  return false;
}

// Qt's own rule: a window's children stay usable; a window-modal one blocks
// only the windows it stands on.
bool Blocks(const QWidget& modal, const QWidget& window) {
  if (IsWithin(window, modal)) {
    return false;
  }
  return modal.windowModality() == Qt::ApplicationModal || IsWithin(modal, window);
}

}  // namespace

TModalOnTop::TModalOnTop(QObject* parent) : QObject(parent) {
  qApp->installEventFilter(this);
}

TModalOnTop::~TModalOnTop() {
  qApp->removeEventFilter(this);
}

bool TModalOnTop::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Show && event->type() != QEvent::Hide) {
    return false;
  }
  auto* window = qobject_cast<QWidget*>(watched);
  if (window == nullptr || !window->isWindow()) {
    return false;
  }
  if (IsModal(*window)) {
    if (event->type() == QEvent::Show) {
      holdBlockedBy(*window);
    } else {
      // The closed window leaves Qt's modal stack after this event.
      QTimer::singleShot(0, this, [this] { releaseUnblocked(); });
    }
  } else if (event->type() == QEvent::Show && StaysOnTop(*window)) {
    // A window cannot be hidden again inside its own show; it goes at once
    // after.
    QTimer::singleShot(0, this, [this, shown = QPointer<QWidget>(window)] {
      const QWidget* modal = QApplication::activeModalWidget();
      if (shown && shown->isVisible() && modal != nullptr && Blocks(*modal, *shown)) {
        hold(*shown);
      }
    });
  }
  return false;
}

void TModalOnTop::holdBlockedBy(QWidget& modal) {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window == &modal || !window->isVisible() || !HasStayOnTopHint(*window) ||
        !Blocks(modal, *window)) {
      continue;
    }
    if (IsModal(*window)) {
      LiftAbove(modal);
    } else {
      hold(*window);
    }
  }
}

void TModalOnTop::hold(QWidget& window) {
  if (!held_.contains(&window)) {
    held_.append(&window);
  }
  window.hide();
}

void TModalOnTop::releaseUnblocked() {
  const QWidget* modal = QApplication::activeModalWidget();
  const QList<QPointer<QWidget>> held = std::exchange(held_, {});
  for (const QPointer<QWidget>& window : held) {
    if (!window) {
      continue;
    }
    if (modal != nullptr && Blocks(*modal, *window)) {
      held_.append(window);
    } else {
      window->show();
    }
  }
}

}  // namespace nelvo::panels

#include "machine/controller/ui/KeyFilterHook.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "platform/ErrorReport.h"

namespace nelvo::machine {
namespace {

// The character a key press types, 0 for keys the filters leave alone
// (cursor keys, Delete, shortcuts).
char KeyChar(const QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_Backspace:
      return kKeyBackspace;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return kKeyEnter;
    case Qt::Key_Escape:
      return kKeyEscape;
    default:
      break;
  }
  if ((event.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) != 0) {
    return 0;
  }
  const QString text = event.text();
  if (text.size() != 1 || !text[0].isPrint()) {
    return 0;
  }
  if (text[0].unicode() > 0x7F) {
    return '?';  // refused like any other letter
  }
  return static_cast<char>(text[0].unicode());
}

}  // namespace

TKeyFilterHook::TKeyFilterHook(QLineEdit* edit, TKeyFilter filter)
    : QObject(edit), mEdit(edit), mFilter(filter) {
  edit->installEventFilter(this);
}

bool TKeyFilterHook::eventFilter(QObject* watched, QEvent* event) {
  if (watched != mEdit ||
      (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)) {
    return false;
  }
  auto* key = static_cast<QKeyEvent*>(event);
  const char c = KeyChar(*key);
  if (c == 0) {
    return false;
  }
  if (event->type() == QEvent::ShortcutOverride) {
    // Claims Esc and Enter from the dialog's default and cancel buttons.
    event->accept();
    return true;
  }
  using TAction = TKeyOutcome::TAction;
  const TKeyOutcome outcome =
      FilterKey(mFilter, c, mEdit->text().toStdString(), mEdit->cursorPosition());
  if (!outcome.message.empty()) {
    platform::ReportError(outcome.message);
  }
  switch (outcome.action) {
    case TAction::Accept:
      return false;
    case TAction::Drop:
      break;
    case TAction::FocusNext:
      // Tab's way through the focus chain, which the edit itself walks.
      {
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(mEdit, &tab);
      }
      break;
    case TAction::Replace:
      mEdit->setText(QString::fromStdString(outcome.text));
      break;
  }
  return true;
}

}  // namespace nelvo::machine

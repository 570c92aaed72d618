/*
 * Turns Qt key events into set and clear calls on a jog key table owned elsewhere. Nothing arrives
 * until Install has hooked the application; from then on eventFilter translates keys through
 * KeyCodeOf and records press or release. Loss of activity comes in two ways, as a state signal
 * and as a deactivate event, and both clear the table.
 */
#include "machine/controller/ui/KeyStateFeeder.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>

#include "machine/controller/CursorKey.h"

namespace nelvo::machine {

TKeyStateFeeder::TKeyStateFeeder(TKeyStateTable& keys, QObject* parent)
    : QObject(parent), mKeys(keys) {}

void TKeyStateFeeder::Install(QApplication& app) {
  app.installEventFilter(this);
  connect(&app, &QGuiApplication::applicationStateChanged, this,
          [this](Qt::ApplicationState state) { ApplicationStateChanged(state); });
}

int TKeyStateFeeder::KeyCodeOf(int qtKey) {
  struct KeyCode {
    int qtKey;
    int code;
  };
  static constexpr KeyCode kJogKeys[] = {
      {Qt::Key_Right, CURSOR_BTN_POS_X}, {Qt::Key_Left, CURSOR_BTN_NEG_X},
      {Qt::Key_Up, CURSOR_BTN_POS_Y},    {Qt::Key_Down, CURSOR_BTN_NEG_Y},
      {Qt::Key_F2, CURSOR_BTN_POS_Z},    {Qt::Key_F1, CURSOR_BTN_NEG_Z},
      {Qt::Key_K, CURSOR_BTN_POS_A},     {Qt::Key_J, CURSOR_BTN_NEG_A},
      {Qt::Key_F3, F3_BTN},              {Qt::Key_F4, F4_BTN}};
  for (const auto& key : kJogKeys) {
    if (key.qtKey == qtKey) {
      return key.code;
    }
  }
  // eventFilter takes a negative code as a key to pass over, so table codes must be 0 or above.
  return -1;
}

void TKeyStateFeeder::ApplicationStateChanged(Qt::ApplicationState state) {
  if (state != Qt::ApplicationActive) {
    mKeys.Clear();
  }
}

// Never consumes an event: the windows still get their keys. A key event
// passes here once per widget it is offered to; setting a key twice is
// harmless.
bool TKeyStateFeeder::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      const auto* key = static_cast<const QKeyEvent*>(event);
      const int code = KeyCodeOf(key->key());
      // While a key is held Qt may send release and press pairs marked as auto-repeat; taking
      // those releases would make the held key look let go.
      if (code >= 0 && !key->isAutoRepeat()) {
        mKeys.SetDown(code, event->type() == QEvent::KeyPress);
      }
      break;
    }
    case QEvent::ApplicationDeactivate:
      mKeys.Clear();
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace nelvo::machine

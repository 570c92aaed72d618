#pragma once

#include <QObject>
#include <Qt>

#include "machine/controller/KeyStateTable.h"

class QApplication;
class QEvent;

namespace nelvo::machine {

// Feeds the jog key table from the program's own key events. As an event
// filter of the application it sees every key pressed or released in any
// of its windows: the jog keys (arrows, F1, F2, J, K) and the feed keys
// (F3, F4) are set on press and cleared on release, auto-repeats are passed
// over. When the program stops
// being the active one every key counts as released, so a key held while
// the focus moves away never keeps the machine moving, and keys typed into
// another program never reach it.
class TKeyStateFeeder : public QObject {
public:
  explicit TKeyStateFeeder(TKeyStateTable& keys, QObject* parent = nullptr);

  // Installs the filter on the application and follows its state. The
  // filter goes with this object.
  void Install(QApplication& app);

  // The table's code of a Qt key, -1 for a key that does not jog.
  static int KeyCodeOf(int qtKey);

  void ApplicationStateChanged(Qt::ApplicationState state);
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  TKeyStateTable& mKeys;
};

}  // namespace nelvo::machine

#pragma once

#include <QObject>

#include "machine/controller/EditKeyFilter.h"

class QLineEdit;

namespace nelvo::machine {

// Puts a number filter on a line edit: every typed key goes through the
// filter first, Esc included, so it never reaches the dialog. Messages go
// to the operator through platform::ReportError.
class TKeyFilterHook : public QObject {
public:
  TKeyFilterHook(QLineEdit* edit, TKeyFilter filter);

  static void Install(QLineEdit* edit, TKeyFilter filter) { new TKeyFilterHook(edit, filter); }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QLineEdit* mEdit;
  TKeyFilter mFilter;
};

}  // namespace nelvo::machine

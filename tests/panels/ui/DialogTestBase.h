#pragma once

#include <QImage>
#include <QWidget>

#include "tests/panels/ui/PanelsUiTest.h"

namespace nelvo::panels {

// The dialogs' tests share the windows' application; their screenshot shows
// the dialog first, since a dialog is not yet on screen when it is built.
class DialogTest : public PanelsUiTest {
protected:
  static QImage Screenshot(QWidget& w, const char* file) {
    w.show();
    Settle();
    return PanelsUiTest::Screenshot(w, file);
  }
};

}  // namespace nelvo::panels

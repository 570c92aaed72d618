#pragma once

#include <stdlib.h>

// The one Qt application of a window benchmark, on the offscreen platform:
// fonts, painters and widgets want one, no display is needed. App is
// QGuiApplication for painting alone, QApplication for widgets.
template <class App>
App& OffscreenApplication() {
  static int argc = 1;
  static char name[] = "NelvoBench";
  static char* argv[] = {name, nullptr};
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static App app(argc, argv);
  return app;
}

/*
 * Runs one QApplication per test suite and gives the tests helpers to pump events and to save a
 * widget's picture.
 */
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QWidget>
#include <memory>

namespace nelvo::panels {

// The windows' tests share one application per suite and save their
// screenshots beside the test program.
class PanelsUiTest : public testing::Test {
protected:
  static void SetUpTestSuite() {
    if (QApplication::instance() == nullptr) {
      // QApplication refers to argc and argv for as long as it lives, so both must be static.
      static int argc = 1;
      static char name[] = "panels_ui_tests";
      static char* argv[] = {name, nullptr};
      app = std::make_unique<QApplication>(argc, argv);
    }
  }
  static void TearDownTestSuite() { app.reset(); }

  static void Settle() {
    // Handling an event can post another one, hence several passes.
    for (int i = 0; i < 5; ++i)
      QApplication::processEvents();
  }
  static QImage Screenshot(QWidget& w, const char* file) {
    const QImage shot = w.grab().toImage();
    EXPECT_TRUE(shot.save(QDir(QCoreApplication::applicationDirPath()).filePath(file)));
    return shot;
  }

  static inline std::unique_ptr<QApplication> app;
};

}  // namespace nelvo::panels

#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QWidget>
#include <memory>

namespace nelvo::panels {

// One application for the dialogs' tests, and the screenshot each window
// leaves in the build folder.
class DialogTest : public testing::Test {
protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "panels_ui_tests";
    static char* argv[] = {name, nullptr};
    app = std::make_unique<QApplication>(argc, argv);
  }
  static void TearDownTestSuite() { app.reset(); }
  static void Settle() {
    for (int i = 0; i < 5; ++i) {
      QApplication::processEvents();
    }
  }
  static QImage Screenshot(QWidget& w, const char* file) {
    w.show();
    Settle();
    const QImage shot = w.grab().toImage();
    EXPECT_TRUE(shot.save(QDir(QCoreApplication::applicationDirPath()).filePath(file)));
    return shot;
  }

  static inline std::unique_ptr<QApplication> app;
};

}  // namespace nelvo::panels

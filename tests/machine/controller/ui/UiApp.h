#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPlainTextEdit>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace nelvo::test {

// The QApplication of one window-test suite: the other suites of the
// program make and drop their own, so each suite starts and stops it.
struct UiApp {
  static void Start() {
    static int argc = 1;
    static char name[] = "machine_ui_tests";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) {
      app() = std::make_unique<QApplication>(argc, argv);
    }
  }
  static void Stop() { app().reset(); }
  static std::unique_ptr<QApplication>& app() {
    static std::unique_ptr<QApplication> instance;
    return instance;
  }
};

// Grabs the window into the build folder and gives the image back.
inline QImage SaveScreenshot(QWidget& window, const char* file) {
  window.show();
  QApplication::processEvents();
  const QImage shot = window.grab().toImage();
  EXPECT_TRUE(shot.save(QDir(NELVO_SCREENSHOT_DIR).filePath(file)));
  return shot;
}

// A memo's text, one string a line.
inline std::vector<std::string> MemoTextLines(const QPlainTextEdit& memo) {
  std::vector<std::string> lines;
  for (const QString& line : memo.toPlainText().split('\n')) {
    lines.push_back(line.toStdString());
  }
  return lines;
}
inline bool MemoHasLine(const QPlainTextEdit& memo, const std::string& line) {
  const auto lines = MemoTextLines(memo);
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

}  // namespace nelvo::test

/*
 * Common ground for tests that open real Qt windows. The fixture creates the application a suite
 * needs, finds widgets by object name, presses them, and checks a window's layout while saving a
 * picture of it. Lookups report a missing widget as a test failure and return null, so the helpers
 * that act on one test for null first.
 */
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QWidget>
#include <memory>
#include <string>

#include "platform/FloatText.h"

namespace nelvo::import::test {

// One application for the window tests of the program.
class DialogTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    if (QApplication::instance() == nullptr) {
      // QApplication keeps references to argc and argv, so they have to outlive it; locals would
      // be gone when this function returns.
      static int argc = 1;
      static char name[] = "import_ui_tests";
      static char* argv[] = {name, nullptr};
      app = std::make_unique<QApplication>(argc, argv);
    }
  }
  // The application goes before the program's statics do.
  static void TearDownTestSuite() { app.reset(); }
  // The separator is process-wide; setting it on both sides keeps a test that changes it from
  // affecting the next.
  void SetUp() override { platform::SetDecimalSeparator('.'); }
  void TearDown() override { platform::SetDecimalSeparator('.'); }

  static void Settle() {
    // Handling one event can post others, such as a layout pass after showing, so several rounds
    // are made.
    for (int i = 0; i < 5; ++i) {
      QApplication::processEvents();
    }
  }
  template <typename T = QWidget>
  static T* Child(const QObject& window, const char* name) {
    // The search goes through all levels below the window and needs the exact type or a base of
    // it.
    T* child = window.findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name;
    return child;
  }
  static void Trigger(const QObject& window, const char* name) {
    if (auto* action = Child<QAction>(window, name)) {
      action->trigger();
    }
  }
  static void Click(const QObject& window, const char* name) {
    if (auto* button = Child<QAbstractButton>(window, name)) {
      // Qt ignores a click on a disabled button, so a test only notices that by its missing
      // effect.
      button->click();
    }
  }
  static std::string LastLine(const QPlainTextEdit* memo) {
    const QStringList lines = memo->toPlainText().split('\n');
    return lines.isEmpty() ? std::string() : lines.back().toStdString();
  }

  // Saves the window as file in the build folder and checks what an
  // operator would see first: no caption cut off, no two controls on top
  // of each other.
  static void Screenshot(QWidget& window, const char* file) {
    window.show();
    Settle();
    // Grabbed only after the events have been handled, when the layout has its final sizes.
    const QImage shot = window.grab().toImage();
    EXPECT_FALSE(shot.isNull());
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(file);
    EXPECT_TRUE(shot.save(path)) << path.toStdString();
    CheckWidgets(window);
  }

  static void CheckWidgets(const QWidget& window) {
    const QList<QWidget*> all = window.findChildren<QWidget*>();
    QList<QWidget*> shown;
    for (QWidget* w : all) {
      // Hidden widgets and separate windows take no room in this window.
      if (!w->isVisibleTo(&window) || w->isWindow()) {
        continue;
      }
      const bool captioned = qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w);
      if (captioned && w->parentWidget() == &window) {
        EXPECT_GE(w->width(), w->minimumSizeHint().width())
            << w->objectName().toStdString() << " cut off";
      }
      // Only direct children are compared, since a nested widget lies within its parent and would
      // count as an overlap.
      if (w->parentWidget() == &window) {
        shown.push_back(w);
      }
    }
    for (qsizetype i = 0; i < shown.size(); ++i) {
      // Starting at i + 1 looks at each pair once and never at a widget with itself. Controls that
      // merely touch do not intersect.
      for (qsizetype j = i + 1; j < shown.size(); ++j) {
        EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry()))
            << shown[i]->metaObject()->className() << " " << shown[i]->objectName().toStdString()
            << " overlaps " << shown[j]->metaObject()->className() << " "
            << shown[j]->objectName().toStdString();
      }
    }
  }

  static inline std::unique_ptr<QApplication> app;
};

}  // namespace nelvo::import::test

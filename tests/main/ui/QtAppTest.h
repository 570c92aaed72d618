#pragma once

#include <gtest/gtest.h>

#include <QApplication>

#include <memory>

namespace nelvo::test {

// A test suite whose windows share one offscreen application.
class QtAppTest : public testing::Test {
protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "main_ui_tests";
    static char* argv[] = {name, nullptr};
    app = std::make_unique<QApplication>(argc, argv);
  }
  static void TearDownTestSuite() { app.reset(); }

  static inline std::unique_ptr<QApplication> app;
};

}  // namespace nelvo::test

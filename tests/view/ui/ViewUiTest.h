#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

namespace nelvo::view::test {

// A suite of view window tests: one application for the whole suite.
class ViewUiTest : public testing::Test {
protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "view_ui_tests";
    static char* argv[] = {name, nullptr};
    app = std::make_unique<QApplication>(argc, argv);
  }
  static void TearDownTestSuite() { app.reset(); }

  static inline std::unique_ptr<QApplication> app;
};

}  // namespace nelvo::view::test

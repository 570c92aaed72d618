#pragma once

#include <gtest/gtest.h>

#include <QApplication>

#include <memory>

namespace nelvo::test {

// A suite of window tests sharing one application on the offscreen platform.
class QtWindowTest : public testing::Test {
protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "main_ui_tests";
    static char* argv[] = {name, nullptr};
    app() = std::make_unique<QApplication>(argc, argv);
  }
  static void TearDownTestSuite() { app().reset(); }

  static std::unique_ptr<QApplication>& app() {
    static std::unique_ptr<QApplication> instance;
    return instance;
  }
};

}  // namespace nelvo::test

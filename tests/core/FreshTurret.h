#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "core/AppDataDir.h"
#include "core/ToolChangeTemplates.h"
#include "tests/core/TestFiles.h"

namespace nelvo::test {

// The whole test program shares one data folder, so every tool test starts
// from a data folder without "Turret" and "R0.txt".
class FreshTurret : public testing::Test {
protected:
  void SetUp() override {
    std::filesystem::remove_all(core::TurretDir());
    std::filesystem::remove(core::AppDataDir() + "R0.txt");
  }
  void TearDown() override { SetUp(); }

  static std::set<std::string> TurretFiles() {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(core::TurretDir())) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }
};

}  // namespace nelvo::test

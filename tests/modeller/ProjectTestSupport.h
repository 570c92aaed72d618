#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "modeller/CadModel.h"
#include "modeller/ModellerProject.h"
#include "tests/modeller/CamModelDouble.h"
#include "tests/support/TempDir.h"
#include "tests/view/View3DTestSupport.h"
#include "view/GBArc.h"
#include "view/GBLine.h"
#include "view/LayerList.h"

namespace nelvo::modeller::test {

// Every test runs in an empty working folder of its own, beside a view.
class ProjectFixture : public ::testing::Test {
protected:
  ProjectFixture() {
    oldCwd = std::filesystem::current_path();
    std::filesystem::current_path(work.path());
    View = std::make_unique<view::TView3DCore>(Host, 400, 300);
  }
  // Leaving the folder here, before the members are destroyed, means work is no longer the current
  // directory when it goes.
  ~ProjectFixture() override { std::filesystem::current_path(oldCwd); }

  std::vector<std::string> WorkFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(work.path()))
      names.push_back(entry.path().filename().string());
    return names;
  }
  // A CAD list "Geo" of a line and an arc on the project's layer 3.
  static view::TView3DList* AddGeometry(TModellerProject& p) {
    view::TView3DList* geo = p.CadModel()->CreateGeoList("Geo");
    view::TLayer* layer = p.LayerList()->Get(3);
    geo->Add(std::make_unique<view::TGBLine>(0, 0, 0, 10, 5, 0, nullptr, layer));
    geo->Add(std::make_unique<view::TGBArc>(1, 2, 0, 4.0, 0, 90, nullptr, layer));
    return geo;
  }
  // The cast is unchecked, so it holds just for projects built with Factory.
  static EmptyCamModel& Cam(const TModellerProject& p) {
    return static_cast<EmptyCamModel&>(*p.CamModel());
  }

  nelvo::test::TempDir work;
  std::filesystem::path oldCwd;
  // Declared before View, so the host outlives the view made on it.
  view::TestViewHost Host;
  std::unique_ptr<view::TView3DCore> View;
  TCamModelFactory Factory = MakeEmptyCamModel;
};

}  // namespace nelvo::modeller::test

/*
 * Makes a CAM model through a factory held as TCamModelFactory, checks its class name and parent,
 * then stores it and reads the same bytes back to their end.
 */
#include "modeller/CamModelInterface.h"

#include <gtest/gtest.h>

#include "platform/BinaryStream.h"
#include "tests/modeller/CamModelDouble.h"

namespace nelvo::modeller {
namespace {

TEST(CamModelInterfaceTest, AFactoryMakesTheProjectsCamModelUnderItsUndoName) {
  view::TModellerComponent project;
  const TCamModelFactory factory = test::MakeEmptyCamModel;
  const std::unique_ptr<CamModelInterface> model = factory(project, nullptr);
  EXPECT_EQ(model->ClassName(), "TCAMModel");
  EXPECT_EQ(model->Parent(), &project);
  platform::BinaryWriter w;
  EXPECT_EQ(model->Store(w), 0);
  // The count takes 4 bytes, which leaves 8 for the header.
  EXPECT_EQ(w.Size(), 12u);
  platform::BinaryReader r(w.Data());
  EXPECT_EQ(model->LoadData(r), 0);
  EXPECT_TRUE(r.AtEnd());
}

}  // namespace
}  // namespace nelvo::modeller

#include "modeller/CamModelInterface.h"

#include <gtest/gtest.h>

#include "platform/BinaryStream.h"
#include "view/Layer.h"

namespace nelvo::modeller {
namespace {

// The CAM model a project gets until the real one exists: no programs, and
// the empty record of header and count.
class EmptyCamModel : public CamModelInterface {
public:
  using CamModelInterface::CamModelInterface;
  uint32_t ClassTag() const override { return 102; }
  int Store(platform::BinaryWriter& s) override {
    TModellerComponent::Store(s);
    s.WriteInt32(0);
    return 0;
  }
  int LoadData(platform::BinaryReader& s) override {
    TModellerComponent::LoadData(s);
    s.CheckCount(s.ReadInt32(), 8);
    return 0;
  }
  void Process() override {}
  void SetState(uint16_t NewState, bool enable) override {
    mState = enable ? (mState | NewState) : (mState & ~NewState);
  }
  void SetView3D(view::View3DCore*) override {}
  void SetCADModel(TCADModel*) override {}
  void SetToolList(TToolList*) override {}
  void SetLayerG00(view::TLayer*) override {}
  void SetLayerG01A(view::TLayer*) override {}
  void SetLayerG01S(view::TLayer*) override {}
  void Clear() override {}
  void SetExpandedAll(bool) override {}
  int LoadProgram(int32_t, platform::BinaryReader&) override { return -1; }
  void ForgetGeometry(const view::TView3DList&) override {}

  uint16_t mState = 0;
};

TEST(CamModelInterfaceTest, AFactoryMakesTheProjectsCamModelUnderItsUndoName) {
  view::TModellerComponent project;
  const TCamModelFactory factory = [](view::TModellerComponent& parent, view::UndoHistory* undo) {
    auto model = std::make_unique<EmptyCamModel>(undo);
    model->SetParent(&parent);
    return std::unique_ptr<CamModelInterface>(std::move(model));
  };
  const std::unique_ptr<CamModelInterface> model = factory(project, nullptr);
  EXPECT_EQ(model->ClassName(), "TCAMModel");
  EXPECT_EQ(model->Parent(), &project);
  platform::BinaryWriter w;
  EXPECT_EQ(model->Store(w), 0);
  EXPECT_EQ(w.Size(), 12u);
  platform::BinaryReader r(w.Data());
  EXPECT_EQ(model->LoadData(r), 0);
  EXPECT_TRUE(r.AtEnd());
}

}  // namespace
}  // namespace nelvo::modeller

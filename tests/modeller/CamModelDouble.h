#pragma once

#include <memory>
#include <string>
#include <vector>

#include "modeller/CamModelInterface.h"
#include "platform/BinaryStream.h"
#include "platform/Exceptions.h"
#include "view/View3DList.h"

namespace nelvo::modeller::test {

// The CAM model a project gets until the real one exists: no programs, and
// the empty record of header and count. It notes what the document asked
// of it.
class EmptyCamModel : public CamModelInterface {
public:
  using CamModelInterface::CamModelInterface;
  uint32_t ClassTag() const override { return 102; }
  int Store(platform::BinaryWriter& s) override {
    if (FailStore)
      throw platform::EStreamError("no room");
    TModellerComponent::Store(s);
    s.WriteInt32(0);
    return 0;
  }
  int LoadData(platform::BinaryReader& s) override {
    TModellerComponent::LoadData(s);
    s.CheckCount(s.ReadInt32(), 8);
    return 0;
  }
  void Process() override { ++Processed; }
  void SetState(uint16_t NewState, bool enable) override {
    mState = enable ? (mState | NewState) : (mState & ~NewState);
  }
  void SetView3D(view::View3DCore*) override {}
  void SetCADModel(TCADModel*) override {}
  void SetToolList(TToolList*) override {}
  void SetLayerG00(view::TLayer* Layer) override { LayerG00 = Layer; }
  void SetLayerG01A(view::TLayer* Layer) override { LayerG01A = Layer; }
  void SetLayerG01S(view::TLayer* Layer) override { LayerG01S = Layer; }
  void Clear() override {}
  void SetExpandedAll(bool) override {}
  int LoadProgram(int32_t, platform::BinaryReader&) override { return -1; }
  void ForgetGeometry(const view::TView3DList& list) override {
    // The elements must still be there when this is called.
    Forgotten.push_back(list.Name() + ":" + std::to_string(list.GetCount()));
  }

  uint16_t mState = 0;
  int Processed = 0;
  bool FailStore = false;
  view::TLayer* LayerG00 = nullptr;
  view::TLayer* LayerG01A = nullptr;
  view::TLayer* LayerG01S = nullptr;
  std::vector<std::string> Forgotten;
};

// Makes an EmptyCamModel for its project.
inline std::unique_ptr<CamModelInterface> MakeEmptyCamModel(view::TModellerComponent& project,
                                                            view::UndoHistory* undo) {
  auto model = std::make_unique<EmptyCamModel>(undo);
  model->SetParent(&project);
  return model;
}

}  // namespace nelvo::modeller::test

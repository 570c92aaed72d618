#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "view/ModellerComponent.h"

namespace nelvo::platform {
class BinaryReader;
class BinaryWriter;
}  // namespace nelvo::platform

namespace nelvo::view {
class TLayer;
class TView3DList;
class UndoHistory;
class TView3DCore;
using View3DCore = TView3DCore;
}  // namespace nelvo::view

namespace nelvo::modeller {

class TCADModel;
class TToolList;

// What a project needs of its CAM model: the programs and operations that
// turn CAD geometry into toolpaths live behind it, so the document side
// stands on its own. Its record follows the CAD model's in a project file,
// because CAM geometry is stored as flat positions in the CAD model.
class CamModelInterface : public view::TModellerComponent {
public:
  CamModelInterface() = default;
  explicit CamModelInterface(view::UndoHistory* undo) : TModellerComponent(undo) {}

  // Undo paths compare the name.
  std::string ClassName() const override { return "TCAMModel"; }

  // The CAM model record: 0 on success.
  virtual int Store(platform::BinaryWriter& s) = 0;
  virtual int LoadData(platform::BinaryReader& s) = 0;
  // Recomputes every toolpath.
  virtual void Process() = 0;
  // Bit value 1 makes the programs active.
  virtual void SetState(uint16_t NewState, bool enable) = 0;
  virtual void SetView3D(view::View3DCore* View3D) = 0;
  virtual void SetCADModel(TCADModel* CadModel) = 0;
  virtual void SetToolList(TToolList* ToolList) = 0;
  // The toolpath layers of rapid moves, finishing and roughing.
  virtual void SetLayerG00(view::TLayer* Layer) = 0;
  virtual void SetLayerG01A(view::TLayer* Layer) = 0;
  virtual void SetLayerG01S(view::TLayer* Layer) = 0;
  virtual void Clear() = 0;
  virtual void SetExpandedAll(bool aExpandedAll) = 0;
  // Reloads the program at index from its record, as an undo step does.
  virtual int LoadProgram(int32_t index, platform::BinaryReader& s) = 0;
  // The CAD model is about to free or reload list's elements: nothing may
  // point at them afterwards.
  virtual void ForgetGeometry(const view::TView3DList& list) = 0;
};

// Makes the CAM model of a project (its parent) with the project's undo
// history.
using TCamModelFactory = std::function<std::unique_ptr<CamModelInterface>(
    view::TModellerComponent& project, view::UndoHistory* undo)>;

}  // namespace nelvo::modeller

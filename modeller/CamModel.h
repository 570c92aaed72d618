#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "modeller/CamModelInterface.h"
#include "platform/Exceptions.h"

namespace nelvo::view {
class TGraphBase;
class TLayerList;
}  // namespace nelvo::view

namespace nelvo::modeller {

class TCamProgram;
class TContour;
class TContourGroup;
class TDrill;
class TDrillGroup;
class TProcessingBase;

class TCAMModelError : public platform::Exception {
public:
  explicit TCAMModelError(const std::string& message, int32_t info = 0)
      : platform::Exception(message), myInfo(info) {}
  int32_t myInfo;
};

// The CAM programs of one project, in order, and the entry points that add
// programs, groups, contours and drills.
//
// Record: 8-byte component header, i32 P, P program records.
class TCAMModel : public CamModelInterface {
public:
  // Parent := AOwner (the project); new operations get undo.
  TCAMModel(view::TModellerComponent* AOwner, view::UndoHistory* undo);
  ~TCAMModel() override;
  // Reads nothing: a model is filled by LoadData after it is made.
  static std::unique_ptr<TCAMModel> Load(platform::BinaryReader& s);
  // What a project group hands its projects.
  static TCamModelFactory Factory();

  uint32_t ClassTag() const override;

  int Store(platform::BinaryWriter& s) override;
  // Frees the programs held, then reads the record: each program with the
  // model as parent and its undo history. A damaged record raises.
  int LoadData(platform::BinaryReader& s) override;
  void Process() override;
  void SetState(uint16_t NewState, bool enable) override;
  void SetView3D(view::View3DCore* View3D) override { mView3D = View3D; }
  void SetCADModel(TCADModel* CadModel) override { mCADModel = CadModel; }
  void SetToolList(TToolList* ToolList) override;
  void SetLayerG00(view::TLayer* Layer) override;
  void SetLayerG01A(view::TLayer* Layer) override;
  void SetLayerG01S(view::TLayer* Layer) override;
  // Does nothing: the programs stay.
  void Clear() override {}
  void SetExpandedAll(bool aExpandedAll) override;
  int LoadProgram(int32_t index, platform::BinaryReader& s) override;
  void ForgetGeometry(const view::TView3DList& list) override;
  void SetUndo(view::UndoHistory* aUndo) { mUndo = aUndo; }
  void Attach(TCADModel*, view::TLayerList*) {}

  TCamProgram* AddCamProgram(std::string_view aName);
  TCamProgram* AddCamProgram(std::unique_ptr<TCamProgram> aCAMProgram);
  TContourGroup* AddContourGroup(TCamProgram* aCamProgram, std::string_view aName = "new countour group");
  TDrillGroup* AddDrillGroup(TCamProgram* aCamProgram, std::string_view aName = "new drill group");
  TContour* AddContour(TProcessingBase* aProcess, std::string_view aName = "new contour");
  TDrill* AddDrill(TProcessingBase* aProcess, std::string_view aName = "new drill");

  // A program's position; any other instance raises TCAMModelError "Wrong
  // Instance Type".
  int32_t GetIndex(const view::TModellerComponent* Instance) const override;
  TCamProgram* Get(int Index) const;
  std::unique_ptr<TCamProgram> SetItem(int index, std::unique_ptr<TCamProgram> Value);
  void Delete(const TCamProgram* aCAMProgram);
  int GetCount() const { return static_cast<int>(mProgramList.size()); }
  const std::vector<std::unique_ptr<TCamProgram>>& ProgramList() const { return mProgramList; }

  void OnChangeSelection(const view::TGraphBase* selobj);
  void DeSelect();
  bool Selection() const { return mSelection; }
  void SetSelection(bool value) { mSelection = value; }
  uint16_t State() const { return mState; }
  view::View3DCore* View3D() const { return mView3D; }
  TCADModel* CADModel() const { return mCADModel; }
  TToolList* ToolList() const { return mToolList; }
  view::UndoHistory* UndoForOperations() const { return mUndo; }

  // A copy held elsewhere that points into this model's CAD geometry: it
  // forgets what the model forgets. None lets go.
  void HoldCopy(TProcessingBase* copy) { mHeldCopy = copy; }
  // Expires with the model.
  std::weak_ptr<const bool> Alive() const { return mAlive; }

  std::function<void(view::TModellerComponent* Sender)> OnChange;

private:
  // Parent, undo history and the model's layers for a new operation.
  void prepare(TProcessingBase& op, TProcessingBase* parent, std::string_view name) const;
  std::unique_ptr<TCamProgram> newProgram() const;

  uint16_t mState = 0;
  std::vector<std::unique_ptr<TCamProgram>> mProgramList;
  view::View3DCore* mView3D = nullptr;
  TCADModel* mCADModel = nullptr;
  TToolList* mToolList = nullptr;
  view::UndoHistory* mUndo = nullptr;
  bool mSelection = false;
  view::TLayer* mLayerG00 = nullptr;
  view::TLayer* mLayerG01A = nullptr;
  view::TLayer* mLayerG01S = nullptr;
  TProcessingBase* mHeldCopy = nullptr;
  std::shared_ptr<const bool> mAlive = std::make_shared<const bool>(true);
};

}  // namespace nelvo::modeller

#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "modeller/ProcessingBase.h"
#include "platform/Exceptions.h"

namespace nelvo::modeller {

class TCamExportFilter;

class TCAMProgramError : public platform::Exception {
public:
  explicit TCAMProgramError(const std::string& message, int32_t info = 0)
      : platform::Exception(message), myInfo(info) {}
  int32_t myInfo;
};

// One machining job: contour groups and drill groups (and contours and
// drills placed directly) turned into one G-code program through its
// export filter.
//
// Record: the operation record (kind 6), then i32 n and n item records,
// each beginning with its kind: 1 contour, 2 contour group, 4 drill group,
// 5 drill.
class TCamProgram : public TProcessingBase {
public:
  TCamProgram(view::TView3DCore* View3D, TCADModel* CADModel, TToolList* ToolList);
  ~TCamProgram() override;
  // "Copy of " + name with a copy of every contour group and drill group.
  static std::unique_ptr<TCamProgram> Copy(const TCamProgram& instance);
  std::unique_ptr<TProcessingBase> Duplicate() const override { return Copy(*this); }

  uint32_t ClassTag() const override;
  std::string ClassName() const override;
  TProcessKind Kind() const override { return TProcessKind::CamProgram; }
  void Store(platform::BinaryWriter& s) const override;
  // Reads a whole record, kind first; its items get this program as
  // parent, its undo history, layers and references, and are processed.
  // An unknown kind raises "Detect unknown obj id  >> 'K' << in
  // TCAMProgram.Load routine!", the items read before it kept.
  int LoadData(platform::BinaryReader& s) override;

  // None at or past the count.
  TProcessingBase* Get(int Index) const;
  // Replaces the item at an index inside the list and hands it back;
  // elsewhere Value comes back.
  std::unique_ptr<TProcessingBase> SetItem(int index, std::unique_ptr<TProcessingBase> Value);
  // Any instance but an operation raises TCAMProgramError "Wrong Instance
  // Type".
  int32_t GetIndex(const view::TModellerComponent* Instance) const override;
  int SetTemplateFilename(const std::string& S);
  // Takes the item as this program's: parent, undo history, layers.
  TProcessingBase* Adopt(std::unique_ptr<TProcessingBase> item);

  void SetLayerG00(view::TLayer* layer) override;
  void SetLayerG01A(view::TLayer* layer) override;
  void SetLayerG01S(view::TLayer* layer) override;

  // Recomputes every toolpath, orders the operations, draws the home moves
  // and writes the G-code into the export filter, which is emptied first.
  void Process() override;
  // The first move of the program.
  virtual view::TGraphBase* GetFirst(view::TVector* W0, bool& W0Changed);
  void ProcessContour(view::TVector& CurrentPos, const TProcessingBase* Contour,
                      TCamExportFilter& CaEx) const;
  void ProcessDrill(view::TVector& CurrentPos, const TProcessingBase* Drill,
                    TCamExportFilter& CaEx) const;
  static void CalculatePStartPEndContour(TProcessingBase* Contour);
  void CalculatePStartPEndTotal();
  void CalculateMhomeElement(const view::TVector*& PLast, TProcessingBase* Contour) const;
  void CalculateMhomeTotal(const view::TVector* PStart);
  static view::TGraphBase* GetFirstGeometryFromPathList(const TProcessingBase* Contour);
  view::TGraphBase* GetFirstGeometryTotal() const;

  TCamExportFilter* CamExportFilter() const { return mCamExportFilter.get(); }

private:
  std::unique_ptr<TCamExportFilter> mCamExportFilter;
};

// The undo history of an operation and all its members.
void SetUndoAll(TProcessingBase& op, view::UndoHistory* undo);

}  // namespace nelvo::modeller

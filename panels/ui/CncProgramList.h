#pragma once

#include <QImage>
#include <QListView>
#include <functional>
#include <string>
#include <vector>

#include "panels/ProgramText.h"

namespace nelvo::panels {

class TCncProgramList;
class TProgramListModel;

// Sender, row, and the row's info (valid until the next load).
using TBreakpointEvent =
    std::function<void(TCncProgramList* sender, int itemIndex, TProgramLineInfo& info)>;

// The loaded program's lines, one row each, following the running line and
// toggling breakpoints by double click. Rows are painted, never built as
// widgets, so a program of any length loads at once.
class TCncProgramList : public QListView {
  Q_OBJECT

public:
  // Raises "Can not load ressource file for breakpoint" without its picture.
  explicit TCncProgramList(QWidget* parent = nullptr);
  ~TCncProgramList() override;

  TBreakpointEvent OnBreakpointEvent;

  // An empty name only drops the infos; an unreadable file raises and keeps
  // the rows (without their infos).
  void LoadProgram(const std::string& name);
  // Selects row number when there is one and shows it; repaints in any case.
  void AnimateCodeLine(int number);
  void AddTextItem(const std::string& text);
  // Marks the rows (0 the first) on which the load found errors; rows
  // outside the listing are passed over. The next load clears the marks.
  void MarkErrorLines(const std::vector<int32_t>& rows);
  void DeleteObjects();

  bool AnimationEnabled() const { return mAnimationEnabled; }
  void SetAnimationEnabled(bool value);

  // The selected row, -1 without one.
  int SelectedRow() const;
  int Count() const;
  const QImage& BreakpointPicture() const { return mImgBreakPoint; }
  TProgramListModel& Model() const { return *mModel; }

  // Toggles the selected row's breakpoint.
  void DblClick();

protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
  TProgramListModel* mModel;
  QImage mImgBreakPoint;
  bool mAnimationEnabled = false;
};

}  // namespace nelvo::panels

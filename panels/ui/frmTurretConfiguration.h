#pragma once

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTreeWidget>
#include <array>

#include "panels/TurretSetup.h"

namespace nelvo::machine {
class TCncParams;
}

namespace nelvo::panels {

// The tree of turrets and tools: a drag is accepted over a tool node only.
class TTurretTree : public QTreeWidget {
  Q_OBJECT
public:
  using QTreeWidget::QTreeWidget;

protected:
  void dragMoveEvent(QDragMoveEvent* event) override;
};

// Sets up the turrets (counts and manual flags, written as they change) and
// edits the four tool-change sequences of every tool (stored by the apply
// buttons).
class TfrmTurretConfiguration : public QDialog {
  Q_OBJECT
public:
  explicit TfrmTurretConfiguration(QWidget* parent = nullptr);

  void SetCncParams(machine::TCncParams* params) { mCncParams = params; }
  void Update();
  void ReadToolInfo();
  // The node under pos is selected and named in the first menu item; false
  // (no menu) over empty space.
  bool TreeView1ContextPopup(const QPoint& pos);
  // What a tree item stands for.
  static TTurretNode NodeOf(const QTreeWidgetItem* item);

  TTurretTree* TreeView1;
  QTabWidget* PageControl1;
  QSlider* tcbTurretCount;
  QLabel* lblTurretCount;
  std::array<QSlider*, 4> tcbTurretToolCount{};
  std::array<QLabel*, 4> lblTurretToolCount{};
  std::array<QCheckBox*, 4> chkTurretManualMode{};
  QPlainTextEdit* Memo2;
  QPushButton* Button1;
  QPushButton* Button2;
  QPushButton* btnApply;
  QPushButton* btnApplyAll;
  QMenu* PopupMenu1;
  QAction* mnuDoit1;
  bool mCodeChanged = false;

private:
  void tcbTurretCountChange(int position);
  void tcbTurretToolCountChange(int turret, int position);
  void TreeView1Change(QTreeWidgetItem* item);
  void Apply(bool allTools);
  void UpdateThumbs();
  void ShowApplyButtons(bool shown);
  QWidget* BuildTurretPage();

  machine::TCncParams* mCncParams = nullptr;
  bool mPerformUpdate = false;
};

}  // namespace nelvo::panels

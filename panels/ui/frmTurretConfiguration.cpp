/*
 * Lets the operator set the turret and tool counts, mark turrets as manual and edit the
 * tool-change sequences held in a shared TCncParams. Slider and check box changes go into the
 * parameters at once, while sequence text waits in Memo2 until Apply stores it. A changed count
 * rebuilds the tree, and picking a sequence node there loads its text. mPerformUpdate tells the
 * operator's changes from the dialog's own filling of its controls. SetCncParams has to come
 * before Update, which loads the controls and switches that flag on.
 */
#include "panels/ui/frmTurretConfiguration.h"

#include <QDragMoveEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "machine/settings/CncParams.h"
#include "panels/ui/DialogTr.h"
#include "platform/Format.h"

namespace nelvo::panels {

namespace {

// MakeItem stores a node's fields under these roles in column 0 and NodeOf reads them back, so the
// two must change together.
enum Role { KindRole = Qt::UserRole, TurretRole, ToolRole, SequenceRole };

// Builds the item and, by recursion, its whole subtree. The item belongs to nobody until the
// caller adds it to a parent item or to the tree.
QTreeWidgetItem* MakeItem(const TTurretNode& node) {
  auto* item = new QTreeWidgetItem({QString::fromStdString(node.Text)});
  item->setData(0, KindRole, static_cast<int>(node.Kind));
  item->setData(0, TurretRole, node.Turret);
  item->setData(0, ToolRole, node.Tool);
  item->setData(0, SequenceRole, node.Sequence);
  for (const TTurretNode& child : node.Children) {
    item->addChild(MakeItem(child));
  }
  return item;
}

}  // namespace

// The base class goes first because it sets the state of the event itself; ignoring the event
// afterwards overrules it. Empty space refuses the drag too.
void TTurretTree::dragMoveEvent(QDragMoveEvent* event) {
  QTreeWidget::dragMoveEvent(event);
  const QTreeWidgetItem* target = itemAt(event->position().toPoint());
  if (target == nullptr ||
      TfrmTurretConfiguration::NodeOf(target).Kind != TTurretNodeKind::Tool) {
    event->ignore();
  }
}

// Children is not restored, only the node's own fields. The item must not be null.
TTurretNode TfrmTurretConfiguration::NodeOf(const QTreeWidgetItem* item) {
  TTurretNode node;
  node.Kind = static_cast<TTurretNodeKind>(item->data(0, KindRole).toInt());
  node.Turret = item->data(0, TurretRole).toInt();
  node.Tool = item->data(0, ToolRole).toInt();
  node.Sequence = item->data(0, SequenceRole).toInt();
  node.Text = item->text(0).toStdString();
  return node;
}

TfrmTurretConfiguration::TfrmTurretConfiguration(QWidget* parent)
    : QDialog(parent),
      TreeView1(new TTurretTree(this)),
      PageControl1(new QTabWidget(this)),
      tcbTurretCount(new QSlider(Qt::Horizontal, this)),
      lblTurretCount(new QLabel(DTr("turrets"), this)),
      Memo2(new QPlainTextEdit(this)),
      Button1(new QPushButton(DTr("Close"), this)),
      Button2(new QPushButton(DTr("Cancel"), this)),
      btnApply(new QPushButton(DTr("&Apply"), this)),
      btnApplyAll(new QPushButton(DTr("Apply to all tools"), this)),
      PopupMenu1(new QMenu(this)) {
  setWindowTitle(DTr("Turret configuration"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  setFixedSize(713, 545);
  TreeView1->setHeaderHidden(true);
  TreeView1->setDragDropMode(QAbstractItemView::InternalMove);
  TreeView1->setContextMenuPolicy(Qt::CustomContextMenu);
  mnuDoit1 = PopupMenu1->addAction(DTr("Add tool"));
  PopupMenu1->addAction(DTr("Delete tool"));
  // The page is built before tcbTurretCount is connected below, so giving the slider its range and
  // first value does not reach tcbTurretCountChange.
  PageControl1->addTab(BuildTurretPage(), DTr("Turret configuration"));
  PageControl1->addTab(Memo2, DTr("Tool sequence configuration"));
  Memo2->setLineWrapMode(QPlainTextEdit::NoWrap);

  auto* grid = new QGridLayout(this);
  grid->addWidget(TreeView1, 0, 0);
  grid->addWidget(PageControl1, 0, 1);
  grid->setColumnStretch(1, 2);
  grid->setColumnStretch(0, 1);
  auto* buttons = new QHBoxLayout();
  buttons->addWidget(btnApply);
  buttons->addWidget(btnApplyAll);
  buttons->addStretch();
  buttons->addWidget(Button1);
  buttons->addWidget(Button2);
  grid->addLayout(buttons, 1, 0, 1, 2);
  btnApply->setEnabled(false);
  btnApply->hide();

  // Both buttons only end the dialog with a result code; counts and manual flags are already in
  // the parameters by then.
  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnApply, &QPushButton::clicked, this, [this] { Apply(false); });
  connect(btnApplyAll, &QPushButton::clicked, this, [this] { Apply(true); });
  connect(tcbTurretCount, &QSlider::valueChanged, this, [this](int p) { tcbTurretCountChange(p); });
  connect(TreeView1, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* item) { TreeView1Change(item); });
  connect(TreeView1, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    if (TreeView1ContextPopup(pos)) {
      PopupMenu1->popup(TreeView1->viewport()->mapToGlobal(pos));
    }
  });
  // Meant for typing only: TreeView1Change blocks the signals of Memo2 while it loads a text, so
  // loading does not count as an edit.
  connect(Memo2, &QPlainTextEdit::textChanged, this, [this] {
    mCodeChanged = true;
    btnApply->setEnabled(true);
    btnApplyAll->setEnabled(true);
  });
  connect(PageControl1, &QTabWidget::currentChanged, this, [this](int page) {
    ShowApplyButtons(page == 1);
    if (page == 0 && mCncParams != nullptr) {
      // Setting the boxes fires their toggled handlers, which must not write back now. The old
      // value is restored instead of true, because Update may not have run yet.
      const bool was = mPerformUpdate;
      mPerformUpdate = false;
      for (size_t n = 0; n < 4; ++n) {
        chkTurretManualMode[n]->setChecked(mCncParams->Turret[n].ManualTurret);
      }
      mPerformUpdate = was;
    }
  });
}

// Row 0 holds the turret count, rows 1 to 4 the tool sliders, rows 5 to 8 the check boxes, and row
// 9 takes the spare height. Turret 2, for example, has its slider in row 3 and its check box in
// row 7.
QWidget* TfrmTurretConfiguration::BuildTurretPage() {
  auto* page = new QWidget(this);
  auto* grid = new QGridLayout(page);
  tcbTurretCount->setRange(1, 4);
  tcbTurretCount->setValue(1);
  grid->addWidget(new QLabel(DTr("Turret count:"), page), 0, 0);
  grid->addWidget(tcbTurretCount, 0, 1);
  grid->addWidget(lblTurretCount, 0, 2);
  for (int n = 0; n < 4; ++n) {
    const size_t i = static_cast<size_t>(n);
    tcbTurretToolCount[i] = new QSlider(Qt::Horizontal, page);
    tcbTurretToolCount[i]->setRange(0, 32);
    tcbTurretToolCount[i]->setTickPosition(QSlider::TicksBothSides);
    lblTurretToolCount[i] = new QLabel(DTr("tools"), page);
    chkTurretManualMode[i] = new QCheckBox(
        QString::fromStdString(platform::trFormat("Turret %d manual mode", {n})),
        page);
    if (n > 0) {
      chkTurretManualMode[i]->setToolTip(
          DTr("if this item is selected, NelvoDesk will wait for user OK after tool change"));
    }
    grid->addWidget(new QLabel(QString("Turret %1:").arg(n), page), 1 + n, 0);
    grid->addWidget(tcbTurretToolCount[i], 1 + n, 1);
    grid->addWidget(lblTurretToolCount[i], 1 + n, 2);
    grid->addWidget(chkTurretManualMode[i], 5 + n, 0, 1, 3);
    connect(tcbTurretToolCount[i], &QSlider::valueChanged, this,
            [this, n](int p) { tcbTurretToolCountChange(n, p); });
    connect(chkTurretManualMode[i], &QCheckBox::toggled, this, [this, i](bool checked) {
      if (mPerformUpdate && mCncParams != nullptr) {
        mCncParams->Turret[i].ManualTurret = checked;
      }
    });
  }
  grid->setRowStretch(9, 1);
  return page;
}

void TfrmTurretConfiguration::ShowApplyButtons(bool shown) {
  btnApply->setVisible(shown);
  btnApplyAll->setVisible(shown);
}

void TfrmTurretConfiguration::UpdateThumbs() {
  // A turret beyond the count keeps its slider but shows no thumb.
  for (int n = 1; n < 4; ++n) {
    // With a count of 2, turret 1 keeps its thumb (2 > 1) while turrets 2 and 3 get a transparent
    // one. Turret 0 is left out of the loop because the count is at least 1.
    tcbTurretToolCount[static_cast<size_t>(n)]->setStyleSheet(
        tcbTurretCount->value() > n ? QString() : "QSlider::handle { background: transparent; }");
  }
}

// The flag stays off while the sliders are set, so their handlers do not rebuild the tree for each
// of them; ReadToolInfo does it once at the end. Without parameters the flag remains off.
void TfrmTurretConfiguration::Update() {
  mPerformUpdate = false;
  if (mCncParams == nullptr) {
    return;
  }
  tcbTurretCount->setValue(mCncParams->TurretCount());
  for (size_t n = 0; n < 4; ++n) {
    tcbTurretToolCount[n]->setValue(mCncParams->Turret[n].ToolCount);
    chkTurretManualMode[n]->setChecked(mCncParams->Turret[n].ManualTurret);
  }
  UpdateThumbs();
  ReadToolInfo();
  mPerformUpdate = true;
}

// Clearing deletes the items, so no item pointer may be kept across this call.
void TfrmTurretConfiguration::ReadToolInfo() {
  if (mCncParams == nullptr) {
    return;
  }
  TreeView1->clear();
  for (const TTurretNode& turret : BuildTurretTree(*mCncParams)) {
    TreeView1->addTopLevelItem(MakeItem(turret));
  }
  TreeView1->expandAll();
}

void TfrmTurretConfiguration::tcbTurretCountChange(int position) {
  lblTurretCount->setText(QString::number(position) + " " + DTr("turrets"));
  if (mCncParams == nullptr) {
    return;
  }
  mCncParams->mSetTurretCount(position);
  UpdateThumbs();
  // The table is resized before the tree is read, so that the tree shows the new state. During
  // Update both steps are left out.
  if (mPerformUpdate) {
    ResizeToolTable(*mCncParams);
    ReadToolInfo();
  }
}

// The count is stored even while Update fills the sliders; only the resize and the tree rebuild
// depend on the flag.
void TfrmTurretConfiguration::tcbTurretToolCountChange(int turret, int position) {
  lblTurretToolCount[static_cast<size_t>(turret)]->setText(QString::number(position) +
                                                           DTr(" tools"));
  if (mCncParams == nullptr) {
    return;
  }
  mCncParams->Turret[static_cast<size_t>(turret)].ToolCount = position;
  if (mPerformUpdate) {
    ResizeToolTable(*mCncParams);
    ReadToolInfo();
  }
}

void TfrmTurretConfiguration::TreeView1Change(QTreeWidgetItem* item) {
  // Clearing and filling the memo would otherwise raise textChanged and enable the apply buttons
  // as if the operator had typed.
  const QSignalBlocker quiet(Memo2);
  Memo2->clear();
  if (item == nullptr || mCncParams == nullptr) {
    return;
  }
  const TTurretNode node = NodeOf(item);
  if (node.Kind != TTurretNodeKind::Sequence) {
    return;
  }
  // Brings up the sequence page, whose currentChanged handler also shows the apply buttons.
  if (PageControl1->currentIndex() == 0) {
    PageControl1->setCurrentIndex(1);
  }
  // Unapplied edits of the node left are dropped.
  mCodeChanged = false;
  // Without a stored text the memo stays empty from the clear above.
  if (const auto text = LoadSequenceText(*mCncParams, node.Tool, node.Sequence)) {
    Memo2->setPlainText(QString::fromStdString(*text));
  }
}

// Storing for all tools covers the current one as well, so it disables both buttons. A single
// apply leaves the other one enabled, as the text may still be wanted for the remaining tools.
void TfrmTurretConfiguration::Apply(bool allTools) {
  btnApply->setEnabled(false);
  if (allTools) {
    btnApplyAll->setEnabled(false);
  }
  mCodeChanged = false;
  const QTreeWidgetItem* item = TreeView1->currentItem();
  if (item == nullptr || mCncParams == nullptr) {
    return;
  }
  const TTurretNode node = NodeOf(item);
  if (node.Kind == TTurretNodeKind::Sequence) {
    // A tool of -1 stands for all tools. For a node with tool 7 and sequence 2, the single apply
    // passes 7 and 2, the other -1 and 2.
    StoreSequenceText(*mCncParams, allTools ? -1 : node.Tool, node.Sequence,
                      Memo2->toPlainText().toStdString());
  }
}

bool TfrmTurretConfiguration::TreeView1ContextPopup(const QPoint& pos) {
  QTreeWidgetItem* item = TreeView1->itemAt(pos);
  if (item == nullptr) {
    return false;
  }
  // Changing the current item runs TreeView1Change, so a right click on a sequence node also loads
  // its text.
  TreeView1->setCurrentItem(item);
  mnuDoit1->setText(QString::fromStdString(
      platform::trFormat("Do For Item: %s", {item->text(0).toStdString()})));
  return true;
}

}  // namespace nelvo::panels

/*
 * Shows a program as list rows, with the lines and their infos held by the model. Loading, marking
 * errors and toggling breakpoints change those infos, and a repaint of the viewport then makes the
 * change visible. Rows are addressed by index from 0, and both a click and the running line work
 * through the view's selection.
 */
#include "panels/ui/CncProgramList.h"

#include <QMouseEvent>

#include "panels/ui/PanelPictures.h"
#include "panels/ui/ProgramLineDelegate.h"
#include "panels/ui/ProgramListModel.h"
#include "platform/Exceptions.h"
#include "platform/Translate.h"

namespace nelvo::panels {

namespace {

// The picture is drawn on teal, which stands for "transparent".
QImage MaskedTeal(const QImage& picture) {
  // In this format each pixel is one 32-bit QRgb, which the cast of the scan line below depends
  // on.
  QImage masked = picture.convertToFormat(QImage::Format_ARGB32);
  const QRgb teal = qRgb(0x00, 0x80, 0x80);
  for (int y = 0; y < masked.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(masked.scanLine(y));
    for (int x = 0; x < masked.width(); ++x) {
      // The mask leaves out the alpha byte, so only the colour is compared. Writing 0 makes the
      // pixel fully transparent.
      if ((line[x] & 0xFFFFFF) == (teal & 0xFFFFFF)) {
        line[x] = 0;
      }
    }
  }
  return masked;
}

}  // namespace

TCncProgramList::TCncProgramList(QWidget* parent)
    : QListView(parent), mModel(new TProgramListModel(this)) {
  const QImage picture = PanelPicture("ICO_BREAKPOINT");
  if (picture.isNull()) {
    throw platform::Exception(platform::tr("Can not load ressource file for breakpoint"));
  }
  mImgBreakPoint = MaskedTeal(picture);
  setModel(mModel);
  setItemDelegate(new TProgramLineDelegate(*this));
  // Lets the view measure one row and use that size for all, which keeps long programs fast.
  setUniformItemSizes(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
}

TCncProgramList::~TCncProgramList() = default;

void TCncProgramList::LoadProgram(const std::string& name) {
  // The old infos go before the name is looked at, so pointers to them are invalid after any call.
  DeleteObjects();
  if (name.empty()) {
    return;
  }
  mModel->Load(name);
}

void TCncProgramList::MarkErrorLines(const std::vector<int32_t>& rows) {
  for (const int32_t row : rows) {
    // Info gives null for a row outside the listing, and the loop goes on with the next one.
    if (TProgramLineInfo* info = mModel->Info(row)) {
      info->mError = true;
    }
  }
  viewport()->update();
}

void TCncProgramList::AnimateCodeLine(int number) {
  if (number >= 0 && number < Count()) {
    const QModelIndex row = mModel->index(number);
    selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect);
    scrollTo(row);
  }
  viewport()->update();
}

void TCncProgramList::AddTextItem(const std::string& text) { mModel->AddText(text); }

void TCncProgramList::DeleteObjects() {
  mModel->DeleteObjects();
  viewport()->update();
}

void TCncProgramList::SetAnimationEnabled(bool value) {
  mAnimationEnabled = value;
  viewport()->update();
}

int TCncProgramList::SelectedRow() const {
  const QModelIndexList rows = selectionModel()->selectedIndexes();
  // Single selection is set in the constructor, so the first index is the only one.
  return rows.isEmpty() ? -1 : rows.first().row();
}

int TCncProgramList::Count() const { return mModel->rowCount(); }

void TCncProgramList::DblClick() {
  const int row = SelectedRow();
  TProgramLineInfo* info = mModel->Info(row);
  // Also covers the case without a selection, where row is -1.
  if (info == nullptr) {
    return;
  }
  info->mBreakPoint = !info->mBreakPoint;
  info->mColor = 0;
  if (OnBreakpointEvent) {
    // The handler gets the info by reference and runs before the repaint, so what it changes there
    // is shown at once.
    OnBreakpointEvent(this, row, *info);
  }
  viewport()->update();
}

void TCncProgramList::mouseDoubleClickEvent(QMouseEvent* event) {
  QListView::mouseDoubleClickEvent(event);
  // Double clicks with other buttons get only the base class's handling.
  if (event->button() == Qt::LeftButton) {
    DblClick();
  }
}

}  // namespace nelvo::panels

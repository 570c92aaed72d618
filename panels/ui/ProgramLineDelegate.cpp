/*
 * Draws the listing's rows by hand from three sources: the text from the model index, the
 * breakpoint and error marks from the list's model, and the selection from the list itself. A
 * breakpoint takes a branch of its own; other rows settle their two colours first and then draw
 * once.
 */
#include "panels/ui/ProgramLineDelegate.h"

#include <QPainter>

#include "panels/ui/CncProgramList.h"
#include "panels/ui/ProgramListModel.h"

namespace nelvo::panels {

TProgramLineDelegate::TProgramLineDelegate(TCncProgramList& list)
    : QStyledItemDelegate(&list), mList(list) {}

QSize TProgramLineDelegate::sizeHint(const QStyleOptionViewItem& option,
                                     const QModelIndex& /*index*/) const {
  // Room for the picture and the text: a font height of 13 gives 16, one of 17 gives 19.
  return QSize(option.rect.width(), std::max(16, option.fontMetrics.height() + 2));
}

void TProgramLineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
  const QRect r = option.rect;
  // The list's own row decides, not the selected flag in option.
  const bool selected = index.row() == mList.SelectedRow();
  const TProgramLineInfo* info = mList.Model().Info(index.row());
  const QString text = index.data().toString();
  const QFontMetrics& fm = option.fontMetrics;
  // Centres the text: a row of 16 and a font of 13 give 8 - 6 = 2.
  const int offset = r.height() / 2 - fm.height() / 2;
  painter->save();
  painter->setClipRect(r);
  painter->setFont(option.font);
  if (info != nullptr && info->mBreakPoint) {
    painter->fillRect(r, Qt::white);
    const int side = r.height() - 2;
    painter->drawImage(QRect(r.left() + 1, r.top() + 2, side, side), mList.BreakpointPicture());
    // In a row of 16 the picture covers 1 to 14, so text starting at 18 clears it. Only the text's
    // width turns red.
    const QRect textRect(r.left() + 18, r.top() + offset, fm.horizontalAdvance(text),
                         fm.height());
    painter->fillRect(textRect, Qt::red);
    painter->setPen(selected ? Qt::yellow : Qt::white);
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
  } else {
    QColor back = Qt::white;
    QColor pen = mList.AnimationEnabled() ? Qt::black : QColor(0x80, 0x80, 0x80);
    if (info != nullptr && info->mError) {
      // A line the load refused stands out in the grey of an idle listing.
      back = QColor(0xFF, 0xC8, 0xC8);
      pen = Qt::black;
    }
    // Tested after the error colours so that the selection wins.
    if (selected) {
      back = QColor(0, 0, 255);
      pen = Qt::white;
    }
    painter->fillRect(r, back);
    painter->setPen(pen);
    painter->drawText(QRect(r.left(), r.top() + offset, r.width(), fm.height()),
                      Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
  }
  painter->restore();
}

}  // namespace nelvo::panels

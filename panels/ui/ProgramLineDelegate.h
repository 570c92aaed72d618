#pragma once

#include <QStyledItemDelegate>

namespace nelvo::panels {

class TCncProgramList;

// Paints one row of the listing: breakpoint rows white with the picture and
// the text on red, the selected row white on blue, the others black or, with
// the animation off, grey on white.
class TProgramLineDelegate : public QStyledItemDelegate {
public:
  explicit TProgramLineDelegate(TCncProgramList& list);

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
  TCncProgramList& mList;
};

}  // namespace nelvo::panels

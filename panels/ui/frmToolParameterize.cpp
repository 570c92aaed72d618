/*
 * Shows a dialog with a single list in which every second row is painted pale green by an item
 * delegate.
 */
#include "panels/ui/frmToolParameterize.h"

#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "panels/ui/DialogTr.h"

namespace nelvo::panels {

namespace {

class OddRowsGreen : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    // Rows count from 0, so the second, fourth and so on are tinted. The fill comes first, or it
    // would cover the text.
    if (index.row() % 2 == 1) {
      painter->fillRect(option.rect, QColor(0xCC, 0xFF, 0xCC));
    }
    QStyledItemDelegate::paint(painter, option, index);
  }
};

}  // namespace

TfrmToolParameterize::TfrmToolParameterize(QWidget* parent)
    : QDialog(parent), lvTools(new QListWidget(this)) {
  setWindowTitle(DTr("Werkzeugparametrierung"));
  (new QVBoxLayout(this))->addWidget(lvTools);
  // The list does not take ownership of a delegate, so the delegate gets the list as its parent
  // and is deleted with it.
  lvTools->setItemDelegate(new OddRowsGreen(lvTools));
}

}  // namespace nelvo::panels

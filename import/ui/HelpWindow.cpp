/*
 * Fills a dialog passed in by the caller with help text and a close button, placed by fixed
 * coordinates instead of a layout.
 */
#include "import/ui/HelpWindow.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include "import/ui/OptionRows.h"
#include "import/ui/QtText.h"

namespace nelvo::import {

void BuildHelpWindow(QDialog& window, const char* caption, const std::vector<std::string>& lines,
                     QSize size) {
  constexpr int cMargin = 8;
  constexpr int cButtonWidth = 90;
  constexpr int cButtonHeight = 30;
  window.setWindowTitle(Tr(caption));
  window.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                        Qt::WindowCloseButtonHint);
  // The positions below are computed once from size, so they hold only while the window cannot be
  // resized.
  window.setFixedSize(size);
  QPlainTextEdit* memo = NewMemo(&window, "Memo1");
  ShowLines(*memo, lines);
  memo->setEnabled(false);
  const int buttonTop = size.height() - cMargin - cButtonHeight;
  // For a 400 x 300 window buttonTop is 300 - 8 - 30 = 262 and the memo is 246 high, ending at
  // 254, one margin above the button.
  memo->setGeometry(cMargin, cMargin, size.width() - 2 * cMargin, buttonTop - 2 * cMargin);
  auto* close = new QPushButton(Tr("Close"), &window);
  close->setObjectName("btnClose");
  close->setGeometry(size.width() - cMargin - cButtonWidth, buttonTop, cButtonWidth, cButtonHeight);
  QObject::connect(close, &QPushButton::clicked, &window, &QDialog::reject);
}

}  // namespace nelvo::import

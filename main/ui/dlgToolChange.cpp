/*
 * Shows the tool-change instructions in a small fixed-size dialog that stays on top and asks
 * whether to start or abort. The caller sets the text with SetLines and then runs exec(); the
 * start button ends it as accepted, the stop button as rejected. The same dialog can be filled and
 * shown again for the next tool change.
 */
#include "main/ui/dlgToolChange.h"

#include <QScreen>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>

#include "import/ui/QtText.h"
#include "platform/Translate.h"

namespace nelvo::main {

namespace {

// The parent owns the button and deletes it. All buttons share one row, from 141 to 176 of the
// form's 186 pixels, below the text that ends at 129.
QToolButton* PictureButton(QWidget* parent, const char* name, QStyle::StandardPixmap glyph,
                           const char* hint, int x) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setIcon(parent->style()->standardIcon(glyph));
  button->setIconSize(QSize(24, 24));
  button->setToolTip(import::Tr(hint));
  button->setGeometry(x, 141, 35, 35);
  return button;
}

}  // namespace

// Puts line breaks only between the lines, so empty lines survive and none is added at the end:
// "A", "", "B" becomes "A\n\nB". An empty list gives an empty text.
QString MemoText(const std::vector<std::string>& lines) {
  QStringList text;
  for (const std::string& line : lines) {
    text << QString::fromStdString(line);
  }
  return text.join('\n');
}

TdlgToolChange::TdlgToolChange(QWidget* parent) : QDialog(parent) {
  setObjectName("dlgToolChange");
  setWindowTitle(import::Tr("Tool change"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  setFixedSize(354, 186);
  QFont bold = font();
  bold.setBold(true);
  setFont(bold);

  lblTool_ = new QTextEdit(this);
  lblTool_->setObjectName("lblTool");
  lblTool_->setGeometry(8, 8, 337, 121);
  lblTool_->setReadOnly(true);
  lblTool_->setFocusPolicy(Qt::NoFocus);
  lblTool_->setFrameShape(QFrame::NoFrame);
  // With both scroll bars off, text that outgrows the memo is cut off with no sign of it.
  lblTool_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  lblTool_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  lblTool_->document()->setDocumentMargin(0);
  // 16 pixels from line to line: the seven lines of a tool change fit the
  // memo and its longest line fits its width.
  QFont memoFont = bold;
  memoFont.setPixelSize(13);
  lblTool_->setFont(memoFont);
  // Coloured like the form, so the instructions read as a label.
  QPalette palette = lblTool_->palette();
  palette.setColor(QPalette::Base, this->palette().color(QPalette::Window));
  lblTool_->setPalette(palette);

  BtnProgramStart_ =
      PictureButton(this, "BtnProgramStart", QStyle::SP_MediaPlay, "start program", 210);
  BtnProgramStop_ =
      PictureButton(this, "BtnProgramStop", QStyle::SP_MediaStop, "abort program", 114);
  connect(BtnProgramStart_, &QToolButton::clicked, this, &QDialog::accept);
  connect(BtnProgramStop_, &QToolButton::clicked, this, &QDialog::reject);
}

void TdlgToolChange::showEvent(QShowEvent* event) {
  if (const QScreen* display = screen()) {
    // Centred again at each show, on the screen's area free of task bars. For an area of 1920 by
    // 1040 at the origin, (959, 519) less the form's centre (176, 92) puts it at (783, 427).
    move(display->availableGeometry().center() - rect().center());
  }
  QDialog::showEvent(event);
}

void TdlgToolChange::SetLines(const std::vector<std::string>& lines) {
  lblTool_->setPlainText(MemoText(lines));
  // Every paragraph centred, on the memo's line pitch.
  QTextCursor cursor(lblTool_->document());
  // The format reaches only paragraphs that exist, so it follows setPlainText at each call. At a
  // fixed 16 pixels, seven lines take 112 of the memo's 121.
  cursor.select(QTextCursor::Document);
  QTextBlockFormat format;
  format.setAlignment(Qt::AlignHCenter);
  format.setLineHeight(16, QTextBlockFormat::FixedHeight);
  cursor.mergeBlockFormat(format);
}

}  // namespace nelvo::main

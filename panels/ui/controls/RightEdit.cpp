#include "panels/ui/controls/RightEdit.h"

#include <QApplication>
#include <QFontInfo>
#include <QKeyEvent>

#include "panels/ui/controls/QtPixels.h"

namespace nelvo::panels {

TRightEdit::TRightEdit(QWidget* parent) : QLineEdit(parent) {
  UsePaletteColors();
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

int TRightEdit::CappedHeight(int height) const {
  const int cap = 2 * QFontInfo(font()).pixelSize();
  return height > cap ? cap : height;
}

void TRightEdit::SetBounds(int left, int top, int width, int height) {
  setGeometry(left, top, width, CappedHeight(height));
}

void TRightEdit::setMaximumHeight(int height) {
  QLineEdit::setMaximumHeight(CappedHeight(height));
}

void TRightEdit::Bind(TEditTextCore& core, bool (*acceptsChar)(char32_t)) {
  mAcceptsChar = acceptsChar;
  setText(QString::fromStdString(core.Text()));
  core.onTextChanged = [this](const std::string& text) {
    const QString shown = QString::fromStdString(text);
    if (shown != this->text())
      setText(shown);
  };
  core.onHintChanged = [this](const std::string& hint) {
    setToolTip(QString::fromStdString(hint));
  };
  connect(this, &QLineEdit::textChanged, this,
          [&core](const QString& text) { core.SetText(text.toStdString()); });
}

void TRightEdit::keyPressEvent(QKeyEvent* event) {
  // Only typed printable characters are judged; navigation, Delete and the
  // clipboard keys pass.
  const QString text = event->text();
  const bool command = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
  if (mAcceptsChar && !command && text.size() == 1 && text[0].isPrint() &&
      !mAcceptsChar(text[0].unicode())) {
    QApplication::beep();
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void TRightEdit::RaiseExited() {
  if (OnExit)
    OnExit();
  emit exited();
}

}  // namespace nelvo::panels

/*
 * A line edit that caps its own height, filters typed characters and mirrors its text with a core.
 * Bind stores the two character functions and wires both directions; keyPressEvent then consults
 * those functions for each typed character. Until Bind has run, every key goes straight to
 * QLineEdit.
 */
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
  // With a 13 pixel font the cap is 26, so 40 becomes 26 and 20 stays 20. The font is read at the
  // time of the call.
  const int cap = 2 * QFontInfo(font()).pixelSize();
  return height > cap ? cap : height;
}

void TRightEdit::SetBounds(int left, int top, int width, int height) {
  setGeometry(left, top, width, CappedHeight(height));
}

// The base method is not virtual, so only calls made through TRightEdit get the cap.
void TRightEdit::setMaximumHeight(int height) {
  QLineEdit::setMaximumHeight(CappedHeight(height));
}

void TRightEdit::Bind(TEditTextCore& core, bool (*acceptsChar)(char32_t),
                      char32_t (*typedAs)(char32_t)) {
  mAcceptsChar = acceptsChar;
  mTypedAs = typedAs;
  setText(QString::fromStdString(core.Text()));
  // The core's callbacks hold this and the connection below holds a reference to core, so neither
  // object may outlive the other while still in use.
  core.onTextChanged = [this](const std::string& text) {
    const QString shown = QString::fromStdString(text);
    // Breaks the echo between edit and core: setText with equal text would still move the cursor
    // and clear the undo history while the user types.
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
  if (!mAcceptsChar || command || text.size() != 1 || !text[0].isPrint()) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  const char32_t typed = text[0].unicode();
  if (!mAcceptsChar(typed)) {
    QApplication::beep();
    event->accept();
    return;
  }
  const char32_t shown = mTypedAs ? mTypedAs(typed) : typed;
  if (shown == typed) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  // The same key with the character it stands for, so editing, undo and
  // the text's change signal go as for any typed character.
  const QString character(QChar(static_cast<char16_t>(shown)));
  QKeyEvent translated(event->type(), static_cast<int>(shown), event->modifiers(), character,
                       event->isAutoRepeat(), static_cast<quint16>(event->count()));
  QLineEdit::keyPressEvent(&translated);
  event->setAccepted(translated.isAccepted());
}

void TRightEdit::RaiseExited() {
  if (OnExit)
    OnExit();
  emit exited();
}

}  // namespace nelvo::panels

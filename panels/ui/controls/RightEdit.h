#pragma once

#include <QLineEdit>
#include <functional>

#include "panels/controls/EditTextCore.h"

namespace nelvo::panels {

// A right-aligned single-line edit whose height never exceeds twice its
// font's pixel height. The numeric edits below filter typed characters
// through their cores and keep the core's text and the shown text equal.
class TRightEdit : public QLineEdit {
  Q_OBJECT
public:
  explicit TRightEdit(QWidget* parent = nullptr);

  // Placement with the height cap.
  void SetBounds(int left, int top, int width, int height);
  void setMaximumHeight(int height);
  int CappedHeight(int height) const;

  std::function<void()> OnExit;

signals:
  // The focus left the edit and the edit let it go.
  void exited();

protected:
  // Binds a core: its rewrites show here, typed text goes to it. typedAs,
  // when given, names the character an accepted key puts into the text.
  void Bind(TEditTextCore& core, bool (*acceptsChar)(char32_t),
            char32_t (*typedAs)(char32_t) = nullptr);
  void keyPressEvent(QKeyEvent* event) override;
  void RaiseExited();

private:
  bool (*mAcceptsChar)(char32_t) = nullptr;
  char32_t (*mTypedAs)(char32_t) = nullptr;
};

}  // namespace nelvo::panels

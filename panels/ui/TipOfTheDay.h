#pragma once

#include <QImage>
#include <QPointer>

#include "panels/Tips.h"
#include "panels/ui/TipDialog.h"

namespace nelvo::panels {

// The tips with their window: at most one modeless, stay-on-top window from
// ShowTip until its Close button.
class TTipOfTheDay : public TTips {
public:
  TTipOfTheDay() = default;
  ~TTipOfTheDay() override;
  TTipOfTheDay(const TTipOfTheDay&) = delete;
  TTipOfTheDay& operator=(const TTipOfTheDay&) = delete;

  // A custom picture; the style becomes gsCustom. A null image is ignored.
  void SetGlyph(const QImage& glyph);
  const QImage& Glyph() const { return FGlyph; }
  // The window while it is open, else null.
  TTipDialog* Dialog() const { return FDialog; }
  // The picture the window shows for the current style.
  QImage StyleIcon() const;

protected:
  void DoShowTip() override;
  void TipChanged() override;

private:
  void BuildDialog();
  void CloseClicked();

  QImage FGlyph;
  QPointer<TTipDialog> FDialog;
};

}  // namespace nelvo::panels

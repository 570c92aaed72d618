/*
 * Opens, refreshes and closes the single tip window. FDialog is a QPointer, so it turns null by
 * itself when the window is destroyed, and the methods test it to learn whether one is open. The
 * base class supplies the tip text and the startup setting.
 */
#include "panels/ui/TipOfTheDay.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <exception>

#include "panels/ui/PanelPictures.h"
#include "panels/ui/WindowPlacement.h"

namespace nelvo::panels {

// The window has no parent and its connections capture this, so it must not outlive this object.
TTipOfTheDay::~TTipOfTheDay() { delete FDialog.data(); }

void TTipOfTheDay::SetGlyph(const QImage& glyph) {
  if (glyph.isNull()) {
    return;
  }
  // Stored before the style changes, so StyleIcon already has the picture.
  FGlyph = glyph;
  SetCustomGlyph();
}

QImage TTipOfTheDay::StyleIcon() const {
  switch (GlyphStyle()) {
    case TGlyphStyle::gsLightBulb: return PanelPicture("TIPICON_BULB");
    case TGlyphStyle::gsClown: return PanelPicture("TIPICON_CLOWN");
    case TGlyphStyle::gsHelp: return PanelPicture("TIPICON_QUESTION");
    case TGlyphStyle::gsArrow: return PanelPicture("TIPICON_ARROW");
    case TGlyphStyle::gsTorch: return PanelPicture("TIPICON_TORCH");
    case TGlyphStyle::gsCustom: return FGlyph;
  }
  return {};
}

void TTipOfTheDay::DoShowTip() {
  if (FDialog) {
    FDialog->raise();
    FDialog->activateWindow();
    return;
  }
  try {
    BuildDialog();
  } catch (const std::exception&) {
    // A window that cannot be built shows no tip; the program goes on.
    delete FDialog.data();
    FDialog = nullptr;
  }
}

void TTipOfTheDay::BuildDialog() {
  // Assigned before anything else can throw, so DoShowTip can delete a half-built window.
  FDialog = new TTipDialog();
  FDialog->setAttribute(Qt::WA_DeleteOnClose);
  FDialog->PaintBox->SetIcon(StyleIcon());
  FDialog->TipLabel->setText(QString::fromStdString(TipText()));
  FDialog->CheckBox->setChecked(ShowOnStartup());
  // The clicked signal comes from the user only, not from setChecked. With FDialog as context, the
  // connection ends with the window.
  QObject::connect(FDialog->CheckBox, &QCheckBox::clicked, FDialog,
                   [this](bool checked) { SetShowOnStartup(checked); });
  QObject::connect(FDialog->NextButton, &QPushButton::clicked, FDialog, [this] { NextTip(); });
  QObject::connect(FDialog->CloseButton, &QPushButton::clicked, FDialog,
                   [this] { CloseClicked(); });
  CenterOnScreen(*FDialog);
  FDialog->show();
  FDialog->NextButton->setFocus();
}

void TTipOfTheDay::TipChanged() {
  if (FDialog) {
    FDialog->TipLabel->setText(QString::fromStdString(TipText()));
  }
}

void TTipOfTheDay::CloseClicked() {
  CloseDialog();
  if (FDialog) {
    FDialog->close();  // deletes itself later
    // Deletion is deferred, so the pointer is cleared now; a tip requested before then gets a new
    // window.
    FDialog = nullptr;
  }
}

}  // namespace nelvo::panels

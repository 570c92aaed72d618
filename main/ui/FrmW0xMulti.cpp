/*
 * Shows a picture for the selected zero-point direction and lets the selection be stepped,
 * confirmed or cancelled. The picker holds the selection and uses this dialog as its view for
 * pictures. Pendant keys go to the picker too, and cancel and OK pass through the hidden buttons,
 * so both ways end the dialog alike.
 */
#include "main/ui/FrmW0xMulti.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "import/ui/QtText.h"
#include "platform/Translate.h"

namespace nelvo::main {

TfrmW0xMulti::TfrmW0xMulti(std::string imageFolder, platform::TMemoSink& memo, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint) {
  setObjectName("frmW0xMulti");
  setWindowTitle(import::Tr("Set work piece zero point"));
  setFixedSize(kClientWidth, kClientHeight);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  imgXn = new QLabel(this);
  imgXn->setObjectName("imgXn");
  imgXn->setScaledContents(true);
  imgXn->setAlignment(Qt::AlignCenter);
  layout->addWidget(imgXn, 1);
  Panel1 = new QWidget(this);
  Panel1->setObjectName("Panel1");
  auto* buttons = new QHBoxLayout(Panel1);
  const auto addButton = [this, buttons](const char* name, const char* caption) {
    auto* button = new QPushButton(import::Tr(caption), Panel1);
    button->setObjectName(name);
    // A hidden button still answers click(), which PendantKey relies on.
    button->setVisible(false);
    buttons->addWidget(button);
    return button;
  };
  btnPrev = addButton("btnPrev", "Previous");
  btnNext = addButton("btnNext", "Next");
  btnCancel = addButton("btnCancel", "Cancel");
  btnOK = addButton("btnOK", "OK");
  Panel1->setVisible(false);
  layout->addWidget(Panel1);
  connect(btnPrev, &QPushButton::clicked, this, [this] { mPicker->SetPrevAxisDir(); });
  connect(btnNext, &QPushButton::clicked, this, [this] { mPicker->SetNextAxisDir(); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);

  // Comes after imgXn is built, because the picker may call back into this view as soon as a
  // direction is set. The button handlers above use mPicker only when clicked.
  mPicker = std::make_unique<WorkZeroPicker>(std::move(imageFolder),
                                             static_cast<WorkZeroPictureView&>(*this), memo);
  mPicker->mSetAxisDir(TWxSelection::W0WxMinus);
}

TfrmW0xMulti::~TfrmW0xMulti() = default;

bool TfrmW0xMulti::RunModal(QWidget* centreOn) {
  if (centreOn != nullptr) {
    const QRect frame = centreOn->frameGeometry();
    // Places the dialog's centre on the other window's: for a centre of (960, 540) it moves to
    // (960 - 218, 540 - 278) = (742, 262).
    move(frame.center() - QPoint(width() / 2, height() / 2));
  }
  return exec() == QDialog::Accepted;
}

void TfrmW0xMulti::PendantKey(int key) {
  WorkZeroPickerKeys::PendantKey(key, *mPicker,
                                 {[this] { btnCancel->click(); }, [this] { btnOK->click(); }});
}

bool TfrmW0xMulti::ShowPicture(const std::string& path) {
  QPixmap picture;
  // On a failed load the label is left as it was, and false tells the picker.
  if (!picture.load(QString::fromStdString(path))) {
    return false;
  }
  // A QLabel holds either text or a picture, and setting one clears the other, so the content to
  // be shown is set last, here and in ShowMissingPicture.
  imgXn->setText({});
  imgXn->setPixmap(picture);
  return true;
}

void TfrmW0xMulti::ShowMissingPicture(const std::string& fileName) {
  imgXn->setPixmap({});
  imgXn->setText(QString::fromStdString(fileName));
}

}  // namespace nelvo::main

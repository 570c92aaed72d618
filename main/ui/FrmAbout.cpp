#include "main/ui/FrmAbout.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "core/VersionInfo.h"
#include "panels/WebAddress.h"
#include "panels/ui/DialogTr.h"
#include "panels/ui/dlgInfo.h"

namespace nelvo::main {

namespace {

using panels::DTr;

constexpr int kMargin = 24;
constexpr int kLineHeight = 28;

QLabel* textOnPicture(const QString& text, QWidget* parent, int row, int pointSizeStep = 0) {
  auto* label = new QLabel(text, parent);
  QFont font = label->font();
  font.setPointSize(font.pointSize() + pointSizeStep);
  font.setBold(pointSizeStep > 0);
  label->setFont(font);
  label->setStyleSheet("QLabel { color: white; background: transparent; }");
  label->setGeometry(kMargin, kMargin + row * kLineHeight, TfrmAbout::kClientWidth - 2 * kMargin,
                     pointSizeStep > 0 ? 2 * kLineHeight : kLineHeight);
  return label;
}

}  // namespace

TfrmAbout::TfrmAbout(QWidget* parent) : TfrmAbout(core::GetVersion(), parent) {}

TfrmAbout::TfrmAbout(const core::TVersionInfo& version, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
  setObjectName("frmAbout");
  setWindowTitle(DTr("About NelvoDesk"));
  setFixedSize(kClientWidth, kClientHeight);
  // The picture fills the window; the texts stand on it.
  QLabel* picture = panels::MakeProductPicture({}, this, size());
  picture->move(0, 0);
  const auto text = [&version](const char* key) {
    return QString::fromStdString(version.DoGetString(key));
  };
  lblProductName = textOnPicture(text("ProductName"), this, 0, 10);
  lblVersion = textOnPicture(DTr("Version: ") + text("FileVersion"), this, 3);
  lblCopyRight = textOnPicture(text("LegalCopyright"), this, 4);
  lblComments = textOnPicture(text("Comments"), this, 5);
  lblLink = textOnPicture(QString::fromUtf8(panels::kNelvoWebUrl), this, 11);
  btnClose = new QPushButton(DTr("Close"), this);
  btnClose->adjustSize();
  btnClose->move(kClientWidth - kMargin - btnClose->width(),
                 kClientHeight - kMargin - btnClose->height());
  connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
}

bool TfrmAbout::Execute() {
  return exec() == QDialog::Accepted;
}

void TfrmAbout::showEvent(QShowEvent* event) {
  if (const QScreen* screen = this->screen()) {
    move(screen->availableGeometry().center() - rect().center());
  }
  QDialog::showEvent(event);
}

}  // namespace nelvo::main

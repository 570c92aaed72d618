/*
 * Shows release notes from a text file in a read-only window. The constructor loads the file next
 * to the program; a caller can then replace the text through LoadFromFile.
 */
#include "panels/ui/update/ReleaseInfoDialog.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "platform/NativePath.h"
#include "platform/Translate.h"

namespace nelvo::panels {

namespace {
// 16 MiB, or 16777216 bytes; a file of just this size is still read.
constexpr qint64 kMaxNotesBytes = 16 * 1024 * 1024;
}

TfrmReleaseInfo::TfrmReleaseInfo(QWidget* parent)
    : QDialog(parent), meReleaseNotes_(new QPlainTextEdit(this)) {
  setWindowTitle(QString::fromStdString(platform::tr("Release notes")));
  resize(752, 604);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(meReleaseNotes_);
  meReleaseNotes_->setObjectName("meReleaseNotes");
  // Plain text only: the notes come from outside and are never rendered.
  meReleaseNotes_->setReadOnly(true);
  meReleaseNotes_->setLineWrapMode(QPlainTextEdit::NoWrap);
  meReleaseNotes_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  meReleaseNotes_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  ReadReleaseInfo();
}

void TfrmReleaseInfo::ReadReleaseInfo() {
  ReadReleaseInfo(platform::ExecutableDir());
}

// The folder must end in a separator, as the file name is appended directly.
void TfrmReleaseInfo::ReadReleaseInfo(const std::string& folder) {
  meReleaseNotes_->clear();
  if (!LoadFromFile(folder + "Release.txt")) {
    meReleaseNotes_->setPlainText(
        QString::fromStdString(platform::tr("Can not find Nelvo_ReleaseNotes.txt")));
  }
}

// The size is checked before readAll(), so an oversized file never reaches memory. On failure the
// text shown before stays.
bool TfrmReleaseInfo::LoadFromFile(const std::string& fileName) {
  QFile file(QString::fromStdString(fileName));
  if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxNotesBytes) {
    return false;
  }
  meReleaseNotes_->setPlainText(QString::fromUtf8(file.readAll()));
  return true;
}

}  // namespace nelvo::panels

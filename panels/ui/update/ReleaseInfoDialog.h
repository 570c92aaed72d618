#pragma once

#include <QDialog>
#include <string>

class QPlainTextEdit;

namespace nelvo::panels {

// The release notes, read-only.
class TfrmReleaseInfo : public QDialog {
public:
  explicit TfrmReleaseInfo(QWidget* parent = nullptr);

  // The program folder's "Release.txt", or a line saying there is none.
  void ReadReleaseInfo();
  void ReadReleaseInfo(const std::string& folder);
  // False when the file cannot be read.
  bool LoadFromFile(const std::string& fileName);

  QPlainTextEdit* meReleaseNotes() const { return meReleaseNotes_; }

private:
  QPlainTextEdit* meReleaseNotes_;
};

}  // namespace nelvo::panels

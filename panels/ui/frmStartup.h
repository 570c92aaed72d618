#pragma once

#include <QDialog>
#include <QTimer>

namespace nelvo::panels {

// A fading splash that nothing in the system creates.
class TfrmStartup : public QDialog {
  Q_OBJECT
public:
  explicit TfrmStartup(QWidget* parent = nullptr);

  void RunModal();

  int Timeout = 0;
  QTimer* TmrFadeout;
};

}  // namespace nelvo::panels

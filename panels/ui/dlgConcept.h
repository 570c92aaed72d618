#pragma once

#include <QDialog>
#include <QPushButton>

namespace nelvo::panels {

// The diagram of the system.
class TdlgConcept : public QDialog {
  Q_OBJECT
public:
  explicit TdlgConcept(QWidget* parent = nullptr);

  QPushButton* btnClose;
};

}  // namespace nelvo::panels

#pragma once

#include <QDialog>
#include <QListWidget>

namespace nelvo::panels {

// Created at start and never shown: its list paints odd rows light green.
class TfrmToolParameterize : public QDialog {
  Q_OBJECT
public:
  explicit TfrmToolParameterize(QWidget* parent = nullptr);

  QListWidget* lvTools;
};

}  // namespace nelvo::panels

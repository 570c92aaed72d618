#pragma once

#include <QAbstractListModel>
#include <string>

#include "panels/ProgramText.h"

namespace nelvo::panels {

// The listing's rows for its view: one row per program line, reset once
// per load. The display text is decoded only when a row asks for it.
class TProgramListModel : public QAbstractListModel {
  Q_OBJECT

public:
  using QAbstractListModel::QAbstractListModel;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  // Raises EStreamError for an unreadable file; the rows stay.
  void Load(const std::string& fileName);
  void AddText(std::string_view text);
  void DeleteObjects();

  TProgramLineInfo* Info(int row);
  const TProgramText& Text() const { return mText; }

private:
  TProgramText mText;
};

}  // namespace nelvo::panels

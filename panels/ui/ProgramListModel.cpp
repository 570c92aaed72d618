/*
 * Serves program lines to the view and tells it about each change of the rows, with the begin and
 * end calls placed around the change as Qt requires.
 */
#include "panels/ui/ProgramListModel.h"

namespace nelvo::panels {

namespace {

// A row wider than any screen is shown by its start; cutting between the
// bytes of one UTF-8 character would make the row read as Windows-1252.
constexpr size_t ShownBytes = 4096;

std::string_view ShownPart(std::string_view text) {
  if (text.size() <= ShownBytes) {
    return text;
  }
  // Steps back while the first byte to be cut is a continuation byte. With a two-byte character at
  // 4095 and 4096, end drops to 4095 and the whole character is left out.
  size_t end = ShownBytes;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
    --end;
  }
  return text.substr(0, end);
}

}  // namespace

int TProgramListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(mText.Count());
}

QVariant TProgramListModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) {
    return {};
  }
  const std::string text = DisplayText(ShownPart(mText.Text(static_cast<size_t>(index.row()))));
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void TProgramListModel::Load(const std::string& fileName) {
  // Loaded before the reset begins, so an exception cannot leave the view in a half-finished
  // reset.
  TProgramText next;
  next.Load(fileName);
  beginResetModel();
  mText = std::move(next);
  endResetModel();
}

void TProgramListModel::AddText(std::string_view text) {
  const int row = rowCount();
  beginInsertRows(QModelIndex(), row, row);
  mText.AddText(text);
  endInsertRows();
}

void TProgramListModel::DeleteObjects() {
  mText.DeleteObjects();
  // An empty list has no first or last index to report.
  if (rowCount() > 0) {
    emit dataChanged(index(0), index(rowCount() - 1));
  }
}

TProgramLineInfo* TProgramListModel::Info(int row) {
  return row < 0 ? nullptr : mText.Info(static_cast<size_t>(row));
}

}  // namespace nelvo::panels

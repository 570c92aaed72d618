#pragma once

#include <cstdint>

#include "platform/BinaryStream.h"

namespace nelvo::modeller {

// The rows of a list record: an i32 count, then the rows. A count of 0 or
// less reads no row; a count the stream cannot hold raises before any row
// is read. Each row read is handed to take.
template <typename Row, typename Take>
void ReadRows(platform::BinaryReader& s, Take take) {
  const int32_t n = s.ReadInt32();
  if (n <= 0)
    return;
  s.CheckCount(n, Row::kMinRecordSize);
  for (int32_t i = 0; i < n; ++i)
    take(Row::Load(s));
}

// The i32 count of rows and their records.
template <typename Rows>
void WriteRows(platform::BinaryWriter& s, const Rows& rows) {
  s.WriteInt32(static_cast<int32_t>(rows.size()));
  for (const auto& row : rows)
    row->Store(s);
}

}  // namespace nelvo::modeller

#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/BinaryStream.h"
#include "platform/ErrorReport.h"

namespace nelvo::modeller::test {

using Bytes = std::vector<uint8_t>;
using Reports = std::vector<std::string>;

// What the operator was shown while f ran.
template <typename F>
Reports ReportsOf(F&& f) {
  Reports shown;
  platform::ErrorReportHandler before =
      platform::SetErrorReportHandler([&shown](const std::string& text) { shown.push_back(text); });
  f();
  platform::SetErrorReportHandler(std::move(before));
  return shown;
}

// The record an object's Store writes.
template <typename T>
Bytes StoredBytes(T& object) {
  platform::BinaryWriter w;
  object.Store(w);
  return w.Data();
}

// LoadData of an object from a record.
template <typename T>
int LoadDataOf(T& object, const Bytes& record) {
  platform::BinaryReader r(record);
  return object.LoadData(r);
}

// The first n bytes of a record.
inline Bytes Cut(const Bytes& bytes, size_t n) {
  return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
}

// A text field: i32 count of UTF-16 units, then the units of an ASCII text.
inline void AppendWide(Bytes& bytes, const std::string& ascii) {
  const auto n = static_cast<uint32_t>(ascii.size());
  for (int i = 0; i < 4; ++i)
    bytes.push_back(static_cast<uint8_t>(n >> (8 * i)));
  for (const char c : ascii) {
    bytes.push_back(static_cast<uint8_t>(c));
    bytes.push_back(0);
  }
}

inline void AppendInt32(Bytes& bytes, int32_t value) {
  const auto v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i)
    bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

}  // namespace nelvo::modeller::test

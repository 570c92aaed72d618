#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nelvo::platform {

// The byte streams of every persisted record (modeller objects, graphic
// elements, display lists, layer files): little-endian, no padding, written
// the same whatever the host's byte order.
//
// Texts come in the two forms the records use, both a signed 32-bit count
// followed by the characters and no terminator:
// - byte texts (layer names, CAM operation names): the count of bytes, then
//   the bytes as they are (our texts are UTF-8, kept byte for byte);
// - wide texts (display-list names, undo, tool and assignment records): the
//   count of UTF-16 code units, then the code units little-endian. Our UTF-8
//   texts are converted; a broken sequence on either side becomes U+FFFD.

class BinaryWriter {
public:
  BinaryWriter() = default;

  void WriteUInt8(uint8_t value);
  void WriteInt8(int8_t value) { WriteUInt8(static_cast<uint8_t>(value)); }
  void WriteUInt16(uint16_t value);
  void WriteInt16(int16_t value) { WriteUInt16(static_cast<uint16_t>(value)); }
  void WriteUInt32(uint32_t value);
  void WriteInt32(int32_t value) { WriteUInt32(static_cast<uint32_t>(value)); }
  void WriteUInt64(uint64_t value);
  void WriteInt64(int64_t value) { WriteUInt64(static_cast<uint64_t>(value)); }
  void WriteSingle(float value);
  void WriteDouble(double value);
  // One byte, 0 or 1.
  void WriteBoolean(bool value) { WriteUInt8(value ? 1 : 0); }
  void WriteBytes(std::span<const uint8_t> bytes);
  // Raises EStreamError for a text longer than a 32-bit count can say.
  void WriteString(std::string_view text);
  void WriteWideString(std::string_view utf8);
  void WriteWideString(std::u16string_view text);

  // Writing at a position before the end overwrites, so a count can be
  // filled in once the items behind it are written.
  size_t Position() const { return position_; }
  size_t Size() const { return data_.size(); }
  // Raises EStreamError for a position beyond the end.
  void Seek(size_t position);

  const std::vector<uint8_t>& Data() const { return data_; }
  std::vector<uint8_t> TakeData();
  // Creates or replaces the file with the stream's bytes; a failure raises
  // EStreamError and leaves an old file as it was.
  void SaveToFile(const std::string& fileName) const;

private:
  void put(const uint8_t* bytes, size_t count);

  std::vector<uint8_t> data_;
  size_t position_ = 0;
};

// Every read is checked: a stream that ends inside a value, or a length or
// count that cannot be satisfied by the bytes left, raises EStreamError
// before anything is allocated for it.
class BinaryReader {
public:
  BinaryReader() = default;
  explicit BinaryReader(std::vector<uint8_t> data) : data_(std::move(data)) {}
  explicit BinaryReader(std::span<const uint8_t> data) : data_(data.begin(), data.end()) {}
  // Raises EStreamError when the file cannot be read.
  static BinaryReader LoadFromFile(const std::string& fileName);

  uint8_t ReadUInt8();
  int8_t ReadInt8() { return static_cast<int8_t>(ReadUInt8()); }
  uint16_t ReadUInt16();
  int16_t ReadInt16() { return static_cast<int16_t>(ReadUInt16()); }
  uint32_t ReadUInt32();
  int32_t ReadInt32() { return static_cast<int32_t>(ReadUInt32()); }
  uint64_t ReadUInt64();
  int64_t ReadInt64() { return static_cast<int64_t>(ReadUInt64()); }
  float ReadSingle();
  double ReadDouble();
  // Any byte other than 0 is true.
  bool ReadBoolean() { return ReadUInt8() != 0; }
  std::vector<uint8_t> ReadBytes(size_t count);
  void Skip(size_t count);
  std::string ReadString();
  // The wide text converted to UTF-8.
  std::string ReadWideString();
  std::u16string ReadWideString16();

  // Checks a list count read from the stream against the bytes left, each
  // item taking at least minBytesPerItem (taken as 1 when 0), and returns it
  // as a size; a negative count or one that cannot fit raises EStreamError.
  size_t CheckCount(int64_t count, size_t minBytesPerItem) const;

  size_t Position() const { return position_; }
  size_t Size() const { return data_.size(); }
  size_t Remaining() const { return data_.size() - position_; }
  bool AtEnd() const { return position_ == data_.size(); }
  // Raises EStreamError for a position beyond the end.
  void Seek(size_t position);

private:
  const uint8_t* take(size_t count);
  uint64_t readLittle(size_t count);

  std::vector<uint8_t> data_;
  size_t position_ = 0;
};

}  // namespace nelvo::platform

/*
 * Builds and reads little-endian records in memory and moves them to and from whole files. Every
 * write goes through put, which overwrites at the cursor and appends past the end; every read goes
 * through take, which checks the bounds and advances. Values of several bytes are split and joined
 * with shifts, and floating-point ones travel as their bit patterns. Both classes keep the
 * position at or below the size, which the unsigned subtractions in put and Remaining depend on.
 */
#include "platform/BinaryStream.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <utility>

#include "platform/Exceptions.h"
#include "platform/ReplaceFile.h"
#include "platform/Utf8.h"

namespace nelvo::platform {

namespace {

std::u16string utf8ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  // DecodeUtf8 advances i, so the loop has no step of its own.
  for (size_t i = 0; i < text.size();) {
    const char32_t cp = DecodeUtf8(text, i);
    // Code points above U+FFFF need a surrogate pair. U+1F600 less 0x10000 is 0xF600; its upper
    // bits 0x3D give 0xD83D and its low ten bits 0x200 give 0xDE00.
    if (cp >= 0x10000) {
      out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

std::string utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    // Only a high surrogate directly followed by a low one forms a pair. Any other surrogate falls
    // to the next branch and is replaced alone, so the unit after it is still decoded normally.
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      AppendUtf8(out, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      AppendUtf8(out, kReplacementCharacter);
    } else {
      AppendUtf8(out, unit);
    }
  }
  return out;
}

[[noreturn]] void readError(const std::string& what, size_t position, size_t remaining) {
  throw EStreamError("Stream read error: " + what + " at position " + std::to_string(position) +
                     ", " + std::to_string(remaining) + " bytes left");
}

size_t checkedSeek(size_t position, size_t size) {
  // The end itself is a valid position: a writer appends there and a reader is at its end.
  if (position > size) {
    throw EStreamError("Stream seek error: position " + std::to_string(position) +
                       " beyond the end at " + std::to_string(size));
  }
  return position;
}

int32_t textCount(size_t count) {
  // A larger count would not fit the signed 32-bit field. The check runs before the count is
  // written, so a refused text leaves the stream unchanged.
  if (count > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
    throw EStreamError("Stream write error: text of " + std::to_string(count) +
                       " characters is too long");
  }
  return static_cast<int32_t>(count);
}

}  // namespace

// ---------------------------------------------------------------- writer

void BinaryWriter::put(const uint8_t* bytes, size_t count) {
  // With 10 bytes held, the position at 8 and 4 bytes to write, 2 overwrite and 2 are appended,
  // leaving size and position at 12.
  const size_t overlap = std::min(count, data_.size() - position_);
  // An empty stream or span may have a null pointer, which memcpy must not be given even for zero
  // bytes.
  if (overlap > 0)
    std::memcpy(data_.data() + position_, bytes, overlap);
  data_.insert(data_.end(), bytes + overlap, bytes + count);
  position_ += count;
}

void BinaryWriter::WriteUInt8(uint8_t value) {
  put(&value, 1);
}

void BinaryWriter::WriteUInt16(uint16_t value) {
  const uint8_t b[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
  put(b, 2);
}

void BinaryWriter::WriteUInt32(uint32_t value) {
  uint8_t b[4];
  // The lowest byte goes first: 0x01020304 is stored as 04 03 02 01.
  for (int i = 0; i < 4; ++i)
    b[i] = static_cast<uint8_t>(value >> (8 * i));
  put(b, 4);
}

void BinaryWriter::WriteUInt64(uint64_t value) {
  uint8_t b[8];
  for (int i = 0; i < 8; ++i)
    b[i] = static_cast<uint8_t>(value >> (8 * i));
  put(b, 8);
}

void BinaryWriter::WriteSingle(float value) {
  WriteUInt32(std::bit_cast<uint32_t>(value));
}

void BinaryWriter::WriteDouble(double value) {
  WriteUInt64(std::bit_cast<uint64_t>(value));
}

void BinaryWriter::WriteBytes(std::span<const uint8_t> bytes) {
  put(bytes.data(), bytes.size());
}

void BinaryWriter::WriteString(std::string_view text) {
  WriteInt32(textCount(text.size()));
  put(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

void BinaryWriter::WriteWideString(std::string_view utf8) {
  // Converted first because the count is in UTF-16 units: "é" takes two bytes in UTF-8 but is
  // written with a count of 1.
  WriteWideString(utf8ToUtf16(utf8));
}

void BinaryWriter::WriteWideString(std::u16string_view text) {
  WriteInt32(textCount(text.size()));
  for (const char16_t unit : text)
    WriteUInt16(unit);
}

void BinaryWriter::Seek(size_t position) {
  position_ = checkedSeek(position, data_.size());
}

std::vector<uint8_t> BinaryWriter::TakeData() {
  // The position must return to 0 along with the emptied data; otherwise the subtraction in put
  // would wrap on the next write.
  position_ = 0;
  return std::exchange(data_, {});
}

void BinaryWriter::SaveToFile(const std::string& fileName) const {
  const std::string_view bytes(reinterpret_cast<const char*>(data_.data()), data_.size());
  if (const int err = ReplaceFile(fileName, bytes); err != 0) {
    throw EStreamError("Cannot create file \"" + fileName + "\": " + std::strerror(err));
  }
}

// ---------------------------------------------------------------- reader

BinaryReader BinaryReader::LoadFromFile(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in) {
    throw EStreamError("Cannot open file \"" + fileName + "\": " + std::strerror(errno));
  }
  // The extra parentheses around the first argument keep this from being parsed as a function
  // declaration.
  std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad())
    throw EStreamError("Cannot read file \"" + fileName + "\"");
  return BinaryReader(std::move(data));
}

const uint8_t* BinaryReader::take(size_t count) {
  // Comparing with the bytes left avoids the overflow that adding a huge count to the position
  // could cause. A refused read leaves the position where it was.
  if (count > Remaining()) {
    readError(std::to_string(count) + " bytes wanted", position_, Remaining());
  }
  const uint8_t* p = data_.data() + position_;
  position_ += count;
  return p;
}

uint64_t BinaryReader::readLittle(size_t count) {
  const uint8_t* p = take(count);
  uint64_t value = 0;
  // Each byte is widened before the shift, because a shift by 32 or more on a promoted int would
  // be undefined.
  for (size_t i = 0; i < count; ++i)
    value |= uint64_t{p[i]} << (8 * i);
  return value;
}

uint8_t BinaryReader::ReadUInt8() {
  return *take(1);
}
uint16_t BinaryReader::ReadUInt16() {
  return static_cast<uint16_t>(readLittle(2));
}
uint32_t BinaryReader::ReadUInt32() {
  return static_cast<uint32_t>(readLittle(4));
}
uint64_t BinaryReader::ReadUInt64() {
  return readLittle(8);
}
float BinaryReader::ReadSingle() {
  return std::bit_cast<float>(ReadUInt32());
}
double BinaryReader::ReadDouble() {
  return std::bit_cast<double>(ReadUInt64());
}

std::vector<uint8_t> BinaryReader::ReadBytes(size_t count) {
  const uint8_t* p = take(count);
  return std::vector<uint8_t>(p, p + count);
}

void BinaryReader::Skip(size_t count) {
  take(count);
}

size_t BinaryReader::CheckCount(int64_t count, size_t minBytesPerItem) const {
  const size_t perItem = minBytesPerItem == 0 ? 1 : minBytesPerItem;
  if (count < 0)
    readError("negative count " + std::to_string(count), position_, Remaining());
  // Dividing the bytes left avoids the overflow of multiplying count by item size. With 10 bytes
  // left and 4 per item, a count of 2 passes and 3 is refused.
  if (static_cast<uint64_t>(count) > Remaining() / perItem) {
    readError("count " + std::to_string(count) + " needs at least " + std::to_string(perItem) +
                  " bytes per item",
              position_, Remaining());
  }
  return static_cast<size_t>(count);
}

std::string BinaryReader::ReadString() {
  const size_t count = CheckCount(ReadInt32(), 1);
  const uint8_t* p = take(count);
  return std::string(reinterpret_cast<const char*>(p), count);
}

std::u16string BinaryReader::ReadWideString16() {
  // The count is in code units of two bytes each and is checked before the string is allocated, so
  // a corrupt count cannot trigger a huge allocation.
  const size_t count = CheckCount(ReadInt32(), 2);
  std::u16string text(count, u'\0');
  for (char16_t& unit : text)
    unit = ReadUInt16();
  return text;
}

std::string BinaryReader::ReadWideString() {
  // ReadWideString16 returns unpaired surrogates as stored; it is this conversion that replaces
  // them.
  return utf16ToUtf8(ReadWideString16());
}

void BinaryReader::Seek(size_t position) {
  position_ = checkedSeek(position, data_.size());
}

}  // namespace nelvo::platform

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace nelvo::core {

// The short description a program object carries. Sixteen bytes instead of
// a string object's thirty-two: texts of up to 15 bytes (the class names
// and "N123 G01 geo " of the moves) sit inside it, longer ones on the heap.
// A program holds two objects a line, so this is paid a million times over.
class THintText {
public:
  static constexpr size_t InlineBytes = 15;

  THintText() { mStorage[kSizeByte] = 0; }
  explicit THintText(std::string_view text) { Init(text); }
  THintText(const THintText& other) { Init(other.View()); }
  THintText& operator=(const THintText& other);
  THintText& operator=(std::string_view text);
  ~THintText() { Free(); }

  std::string_view View() const;
  std::string Str() const { return std::string(View()); }

private:
  static constexpr size_t kSizeByte = 15;

  void Init(std::string_view text);
  void Free();
  bool OnHeap() const { return Size() > InlineBytes; }
  size_t Size() const { return mStorage[kSizeByte]; }
  std::unique_ptr<char[]>& Heap();
  const std::unique_ptr<char[]>& Heap() const;

  // Inline: the text's bytes, then its length in the last byte. On the heap:
  // the owning pointer in front, the length in the last byte.
  alignas(std::unique_ptr<char[]>) unsigned char mStorage[16];
};

}  // namespace nelvo::core

#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nelvo::interp {

// The program text as the interpreter reads it: the file's bytes in one
// block, split into lines in place. A line is a view of the block, so a
// program of a million lines costs its bytes and eight bytes a line instead
// of a string object (and mostly a heap block) per line.
class TProgramText {
public:
  using value_type = std::string_view;
  using size_type = size_t;

  class const_iterator {
  public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = std::string_view;

    const_iterator() = default;
    const_iterator(const TProgramText* text, size_t index) : mText(text), mIndex(index) {}
    std::string_view operator*() const { return (*mText)[mIndex]; }
    const_iterator& operator++() {
      ++mIndex;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++mIndex;
      return before;
    }
    bool operator==(const const_iterator& other) const { return mIndex == other.mIndex; }

  private:
    const TProgramText* mText = nullptr;
    size_t mIndex = 0;
  };
  using iterator = const_iterator;

  // The largest text a line can be found in.
  static constexpr size_t MaxBytes = UINT32_MAX;

  TProgramText() = default;
  // The lines as given, one for each.
  TProgramText& operator=(const std::vector<std::string>& lines);
  // The bytes of a program file: a leading UTF-8 byte-order mark is dropped,
  // LF, CR LF and a lone CR each end a line, and a last line without an end
  // counts too. The block must not exceed MaxBytes.
  static TProgramText FromBytes(std::string bytes);

  // Lines added after the last one.
  void Append(const std::vector<std::string>& lines);
  void clear();

  size_t size() const { return mLines.size(); }
  bool empty() const { return mLines.empty(); }
  std::string_view operator[](size_t index) const {
    const TLine line = mLines[index];
    return std::string_view(mBytes).substr(line.begin, line.length);
  }
  // The bytes of a line, to be changed in place; its length stays.
  std::span<char> Line(size_t index) {
    const TLine line = mLines[index];
    return std::span<char>(mBytes.data() + line.begin, line.length);
  }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, mLines.size()}; }

private:
  struct TLine {
    uint32_t begin;   // byte offset in the block
    uint32_t length;  // bytes, without the line end
  };

  std::string mBytes;
  std::vector<TLine> mLines;
};

}  // namespace nelvo::interp

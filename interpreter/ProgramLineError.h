#pragma once

#include <cstdint>
#include <string>

#include "platform/Exceptions.h"

namespace nelvo::interp {

// A failure at one program object that ends the load: the entry it becomes
// names the object's text line and block, so the operator finds the line.
// -2 stands for a failure of no particular object.
class EProgramLineError : public platform::Exception {
public:
  explicit EProgramLineError(const std::string& text, int32_t line = -2, int32_t block = -2)
      : Exception(text), mLine(line), mBlock(block) {}

  int32_t Line() const { return mLine; }
  int32_t Block() const { return mBlock; }

private:
  int32_t mLine;
  int32_t mBlock;
};

}  // namespace nelvo::interp

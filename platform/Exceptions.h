#pragma once

#include <stdexcept>
#include <string>

namespace nelvo::platform {

// The one exception family of the system. Messages are the texts the
// operator sees, so they are kept exactly as the program states them.
class Exception : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// A text that is not a number of the expected form.
class EConvertError : public Exception {
public:
  using Exception::Exception;
};

// A value outside the range its target can hold.
class ERangeError : public Exception {
public:
  using Exception::Exception;
};

// A list index outside the list.
class EListError : public Exception {
public:
  using Exception::Exception;
};

// A division by zero that the arithmetic would otherwise turn into NaN.
class EZeroDivide : public Exception {
public:
  using Exception::Exception;
};

// A stream that is short, damaged or cannot be opened.
class EStreamError : public Exception {
public:
  using Exception::Exception;
};

// A settings file that cannot be read or written.
class EIniFileError : public Exception {
public:
  using Exception::Exception;
};

}  // namespace nelvo::platform

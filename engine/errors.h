#pragma once
// The calculator's errors. Every key operation reports a failure by throwing
// one of these, which carries its message; the text a user is shown for it
// is ErrorBoxText(e.Message()), and nothing else chooses error text.

#include <exception>
#include <string>
#include <string_view>
#include <utility>

namespace nimbrel {

class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const std::string& Message() const noexcept { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

// A text that TextToNumber does not accept.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// Floating-point faults.
class EExternal : public Exception {
 public:
  using Exception::Exception;
};
class EMathError : public EExternal {
 public:
  using EExternal::EExternal;
};
class EOverflow : public EMathError {
 public:
  EOverflow() : EMathError("Floating point overflow") {}
};
class EZeroDivide : public EMathError {
 public:
  EZeroDivide() : EMathError("Floating point division by zero") {}
};
class EInvalidOp : public EMathError {
 public:
  EInvalidOp() : EMathError("Invalid floating point operation") {}
};

// The text a user is shown for a message: a final full stop is added when the
// message is not empty and its last character's code is above 46 (so not
// after ".", " ", "," or "-").
//   ErrorBoxText("Floating point overflow")  "Floating point overflow."
//   ErrorBoxText("'1-' is not ... value.")   unchanged
std::string ErrorBoxText(std::string_view message);

}  // namespace nimbrel

#pragma once
// The error kinds the system raises. Every checked index, key lookup, cast and
// record reader throws one of these; nothing is left to undefined behaviour.
#include <cstddef>
#include <stdexcept>
#include <string>

namespace Orvek::Utility {

// Root of the hierarchy, so callers that fall back on any failure catch one type.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A caller passed a bad argument. ParamName() is empty when none was named.
class ArgumentError : public Error {
 public:
  explicit ArgumentError(const std::string& message, std::string paramName = {});
  const std::string& ParamName() const noexcept { return paramName_; }
  // The message as given, without the parameter name.
  const std::string& Message() const noexcept { return message_; }

 private:
  std::string message_;
  std::string paramName_;
};

// An argument outside its allowed range; record readers use it with fixed texts.
class ArgumentOutOfRangeError : public ArgumentError {
 public:
  using ArgumentError::ArgumentError;
};

// A key that is already present was added again.
class DuplicateKeyError : public ArgumentError {
 public:
  using ArgumentError::ArgumentError;
};

class IndexOutOfRangeError : public Error {
 public:
  explicit IndexOutOfRangeError(const std::string& message = "Index was outside the bounds of the array.")
      : Error(message) {}
};

class KeyNotFoundError : public Error {
 public:
  explicit KeyNotFoundError(const std::string& message) : Error(message) {}
};

class InvalidCastError : public Error {
 public:
  explicit InvalidCastError(const std::string& message = "Specified cast is not valid.") : Error(message) {}
};

// A composite format string is malformed, or names an argument that was not given.
class FormatError : public Error {
 public:
  explicit FormatError(const std::string& message) : Error(message) {}
};

// An operation is not valid in the object's current state.
class InvalidOperationError : public Error {
 public:
  explicit InvalidOperationError(const std::string& message) : Error(message) {}
};

// Malformed text given to a reader. Offset() is the byte offset where it failed.
class ParseError : public Error {
 public:
  ParseError(const std::string& message, std::size_t offset) : Error(message), offset_(offset) {}
  std::size_t Offset() const noexcept { return offset_; }

 private:
  std::size_t offset_;
};

// A file or device operation failed.
class IOError : public Error {
 public:
  explicit IOError(const std::string& message) : Error(message) {}
};

}  // namespace Orvek::Utility

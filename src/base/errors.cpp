/*
 * Builds the text of an argument error, so that what() names the parameter while Message() keeps
 * the text as given.
 */
#include "base/errors.h"

namespace Orvek::Utility {

namespace {
std::string WithParam(const std::string& message, const std::string& paramName) {
  if (paramName.empty()) return message;
  return message + " (Parameter '" + paramName + "')";
}
}  // namespace

// The base is built first, so WithParam reads paramName before it is moved from.
ArgumentError::ArgumentError(const std::string& message, std::string paramName)
    : Error(WithParam(message, paramName)), message_(message), paramName_(std::move(paramName)) {}

}  // namespace Orvek::Utility

// The layer's errors: the message is kept as a String, whole, for the error box; what() would end
// it at the first NUL.
#pragma once

#include <stdexcept>
#include <string>

class Exception : public std::runtime_error {
  public:
    explicit Exception(const std::string& message)
        : std::runtime_error(message), message_(message) {}
    const std::string& Message() const { return message_; }

  private:
    std::string message_;
};

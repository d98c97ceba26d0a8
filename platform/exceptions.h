#pragma once

// The program's failures. Each carries the message that the failure box shows; nothing in the
// program catches and rewords them on the way there.

#include <stdexcept>
#include <string>

namespace orvinta {

class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
  std::string Message() const { return what(); }
};

// "Resource %s not found"
class EResNotFound : public Exception {
 public:
  explicit EResNotFound(const std::string& name);
};

// "Cannot create file %s"; a note, where given, follows in a paragraph of its own.
class EFCreateError : public Exception {
 public:
  explicit EFCreateError(const std::string& path, const std::string& note = {});
};

// "Stream write error", and the same for a note.
class EWriteError : public Exception {
 public:
  explicit EWriteError(const std::string& note = {});
};

}  // namespace orvinta

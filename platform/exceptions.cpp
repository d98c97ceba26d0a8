#include "platform/exceptions.h"

namespace orvinta {

EResNotFound::EResNotFound(const std::string& name)
    : Exception("Resource " + name + " not found") {}

namespace {

std::string WithNote(const std::string& message, const std::string& note) {
  return note.empty() ? message : message + ".\n\n" + note;
}

}  // namespace

EFCreateError::EFCreateError(const std::string& path, const std::string& note)
    : Exception(WithNote("Cannot create file " + path, note)) {}

EWriteError::EWriteError(const std::string& note)
    : Exception(WithNote("Stream write error", note)) {}

}  // namespace orvinta

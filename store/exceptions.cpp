#include "store/exceptions.h"

namespace orvinta {

EResNotFound::EResNotFound(const std::string& name)
    : Exception("Resource " + name + " not found") {}

EFCreateError::EFCreateError(const std::string& path) : Exception("Cannot create file " + path) {}

EWriteError::EWriteError() : Exception("Stream write error") {}

}  // namespace orvinta

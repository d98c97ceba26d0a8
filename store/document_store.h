#pragma once

// The documents embedded in the executable, found by resource type and name ("FILE", "DOC1" ..
// "DOC28") and read in place: a stream is a pointer into the executable's own data and a size,
// nothing is copied until the bytes are written out to a file.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orvinta {

inline constexpr std::string_view kDocumentResourceType = "FILE";

class TResourceStream {
 public:
  // Raises EResNotFound when the executable holds no resource of that type and name.
  TResourceStream(std::string_view name, std::string_view type);
  TResourceStream(const TResourceStream&) = delete;
  TResourceStream& operator=(const TResourceStream&) = delete;
  ~TResourceStream();

  const std::byte* Memory() const { return memory_; }
  std::int32_t Size() const { return size_; }

  std::string_view Bytes() const {
    return {reinterpret_cast<const char*>(memory_), static_cast<std::size_t>(size_)};
  }

 private:
  const std::byte* memory_ = nullptr;
  std::int32_t size_ = 0;
  void* handle_ = nullptr;  // what the platform needs to release the loaded resource
};

}  // namespace orvinta

#pragma once

// The program's own resources, read in place from the executable: the documents (type "FILE",
// names "DOC1" .. "DOC28") and, on Windows, the cover picture.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace orvinta::resources {

struct Found {
  const std::byte* memory = nullptr;
  std::int32_t size = 0;
  void* handle = nullptr;
};

// True and the resource's place when the executable holds it; names are matched exactly.
bool Find(std::string_view type, std::string_view name, Found& found);
void Release(void* handle);

}  // namespace orvinta::resources

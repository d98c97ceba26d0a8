#pragma once

// The platform's side of the store: where the embedded bytes of a resource lie.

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

// On Windows the documents are resources of the executable itself (module handle 0: the module
// that created the process), read in place where the system has mapped them.

#include "platform/resources.h"

#include <windows.h>

#include "platform/win32/wide_text.h"

namespace orvinta::resources {

bool Find(std::string_view type, std::string_view name, Found& found) {
  const std::optional<std::wstring> wideType = Widen(type);
  const std::optional<std::wstring> wideName = Widen(name);
  // An empty string is no name; Windows compares the others as it always does.
  if (!wideType || !wideName || wideType->empty() || wideName->empty()) return false;
  HRSRC info = ::FindResourceW(nullptr, wideName->c_str(), wideType->c_str());
  if (info == nullptr) return false;
  HGLOBAL data = ::LoadResource(nullptr, info);
  if (data == nullptr) return false;
  const void* memory = ::LockResource(data);
  const DWORD size = ::SizeofResource(nullptr, info);
  if (memory == nullptr && size > 0) return false;
  if (size > 0x7FFFFFFF) return false;
  found.memory = static_cast<const std::byte*>(memory);
  found.size = static_cast<std::int32_t>(size);
  found.handle = data;
  return true;
}

void Release(void* handle) {
  if (handle != nullptr) ::FreeResource(static_cast<HGLOBAL>(handle));
}

}  // namespace orvinta::resources

// Writing a document out on Windows: the file is created or truncated for reading and writing
// with no sharing, so the system itself refuses it while another program holds it open (and
// when it is read-only, or the folder is missing), and leaves it as it was.

#include "store/output_file.h"

#include <windows.h>

#include "store/exceptions.h"
#include "store/win32/wide_text.h"

namespace orvinta {

OutputFile::OutputFile(const std::string& path)
    : handle_(reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE)) {
  const std::optional<std::wstring> widePath = Widen(path);
  if (!widePath) throw EFCreateError(path);
  HANDLE file = ::CreateFileW(widePath->c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw EFCreateError(path);
  handle_ = reinterpret_cast<std::intptr_t>(file);
}

OutputFile::~OutputFile() {
  ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

bool OutputFile::WriteAll(const std::byte* data, std::size_t size) {
  if (size > MAXDWORD) return false;
  DWORD written = 0;
  const BOOL ok = ::WriteFile(reinterpret_cast<HANDLE>(handle_), data, static_cast<DWORD>(size),
                              &written, nullptr);
  return ok && written == size;
}

}  // namespace orvinta

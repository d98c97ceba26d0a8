#include "app/win32/windows_shell.h"

#include <shellapi.h>

#include "platform/win32/wide_text.h"

namespace orvinta {

void WindowsShell::OpenFile(const std::string& path) {
  // The same text that created the file; the paths of the catalogue are always valid UTF-8.
  if (const std::optional<std::wstring> file = Widen(path))
    (void)::ShellExecuteW(owner_, nullptr, file->c_str(), nullptr, nullptr, SW_RESTORE);
}

}  // namespace orvinta

#pragma once

// Test helpers on Windows: removing a file or folder tree whatever it holds (read-only copies
// included), such as the document folder c:\ORVINTA.

#include <windows.h>

#include <filesystem>
#include <string>

#include "tests/support/files.h"

namespace orvinta::testing {

inline void RemoveAll(const std::filesystem::path& path) {
  std::error_code ignored;
  if (!std::filesystem::exists(path, ignored)) return;
  if (std::filesystem::is_directory(path, ignored))
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path, ignored))
      ::SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
  ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  std::filesystem::remove_all(path, ignored);
}

// The document folder is fixed on Windows: a test that uses it starts and ends without it.
class NoDocumentFolder {
 public:
  NoDocumentFolder() { RemoveAll(L"c:\\ORVINTA"); }
  NoDocumentFolder(const NoDocumentFolder&) = delete;
  NoDocumentFolder& operator=(const NoDocumentFolder&) = delete;
  ~NoDocumentFolder() { RemoveAll(L"c:\\ORVINTA"); }
};

}  // namespace orvinta::testing

#pragma once

// Test helpers on Windows: a temporary folder, and removing a file or folder tree whatever it
// holds (read-only copies included), such as the document folder c:\ORVINTA.

#include <windows.h>

#include <atomic>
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

inline std::string Utf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return {text.begin(), text.end()};
}

class TempFolder {
 public:
  TempFolder() {
    static std::atomic<int> count{0};
    path_ =
        std::filesystem::temp_directory_path() /
        ("orvinta-test-" + std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(++count));
    RemoveAll(path_);
    std::filesystem::create_directories(path_);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder() { RemoveAll(path_); }
  std::string path() const { return Utf8(path_); }

 private:
  std::filesystem::path path_;
};

// The document folder is fixed on Windows: a test that uses it starts and ends without it.
class NoDocumentFolder {
 public:
  NoDocumentFolder() { RemoveAll(L"c:\\ORVINTA"); }
  NoDocumentFolder(const NoDocumentFolder&) = delete;
  NoDocumentFolder& operator=(const NoDocumentFolder&) = delete;
  ~NoDocumentFolder() { RemoveAll(L"c:\\ORVINTA"); }
};

}  // namespace orvinta::testing

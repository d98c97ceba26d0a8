#include "tests/support/platform_fixtures.h"

#include <windows.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "tests/support/files.h"
#include "tests/support/win32_files.h"

namespace orvinta::testing {

std::shared_ptr<void> FreshDocumentFolder() {
  return std::make_shared<NoDocumentFolder>();
}

std::shared_ptr<void> HeldOpenElsewhere(const std::string& path) {
  // Even a holder that shares everything keeps the file: the program asks for no sharing.
  HANDLE held = ::CreateFileW(PathOf(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (held == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot hold " + path);
  return std::shared_ptr<void>(held, [](void* handle) { ::CloseHandle(handle); });
}

FolderElsewhere::FolderElsewhere() {
  static int count = 0;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      ("orvinta-elsewhere-" + std::to_string(::GetCurrentProcessId()) + "-" +
       std::to_string(++count));
  RemoveAll(folder);
  std::filesystem::create_directories(folder);
  path_ = Utf8(folder);
}

FolderElsewhere::~FolderElsewhere() {
  RemoveAll(PathOf(path_));
}

std::string FolderElsewhere::Path(const std::string& name) const {
  return path_ + "\\" + name;
}

}  // namespace orvinta::testing

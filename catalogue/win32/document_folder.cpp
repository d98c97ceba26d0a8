// On Windows the document folder is "c:\ORVINTA". Paths stay UTF-8 in the shared code and
// become UTF-16 where they meet the system, so the Cyrillic names are the same on every Windows.

#include <windows.h>

#include <ctime>

#include "catalogue/catalogue.h"
#include "store/win32/wide_text.h"

namespace orvinta {
namespace {

constexpr std::string_view kDocumentFolder = "c:\\ORVINTA";

}  // namespace

std::string DocumentFolder() {
  return std::string(kDocumentFolder);
}

std::string FilePath(std::string_view fileName) {
  return DocumentFolder() + '\\' + std::string(fileName);
}

void EnsureDocumentFolder() {
  (void)::CreateDirectoryW(Wide(kDocumentFolder).c_str(), nullptr);
}

std::tm LocalTimeNow() {
  SYSTEMTIME now;
  ::GetLocalTime(&now);
  std::tm local{};
  local.tm_year = now.wYear - 1900;
  local.tm_mon = now.wMonth - 1;
  local.tm_mday = now.wDay;
  local.tm_hour = now.wHour;
  local.tm_min = now.wMinute;
  local.tm_sec = now.wSecond;
  return local;
}

}  // namespace orvinta

// On Windows the document folder is "c:\ORVINTA". Paths stay UTF-8 in the shared code and
// become UTF-16 where they meet the system, so the Cyrillic names are the same on every Windows.

#include "platform/document_folder.h"

#include <windows.h>

#include "platform/win32/wide_text.h"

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

}  // namespace orvinta

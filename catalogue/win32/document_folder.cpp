// On Windows the document folder is "c:\ORVINTA". Paths stay UTF-8 in the shared code and
// become UTF-16 where they meet the system, so the Cyrillic names are the same on every Windows.

#include <windows.h>

#include "catalogue/catalogue.h"

namespace orvinta {

std::string DocumentFolder() {
  return "c:\\ORVINTA";
}

std::string FilePath(std::string_view fileName) {
  return DocumentFolder() + '\\' + std::string(fileName);
}

void EnsureDocumentFolder() {
  (void)::CreateDirectoryW(L"c:\\ORVINTA", nullptr);
}

}  // namespace orvinta

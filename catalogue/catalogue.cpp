#include "catalogue/catalogue.h"

#include "store/document_store.h"

namespace orvinta {

const CatalogueEntry& Entry(int number) {
  return kCatalogue.at(static_cast<std::size_t>(number - 1));
}

void OpenDocument(std::string_view resourceName, const std::string& filePath, Shell& shell) {
  EnsureDocumentFolder();
  const TResourceStream stream(resourceName, kDocumentResourceType);
  stream.SaveToFile(filePath);  // the file is closed again before the shell is asked
  shell.OpenFile(filePath);
}

void OpenEntry(const CatalogueEntry& entry, Shell& shell) {
  OpenDocument(entry.resourceName, FilePath(entry), shell);
}

}  // namespace orvinta

#include "catalogue/catalogue.h"

namespace orvinta {

const CatalogueEntry& Entry(int number) {
  return kCatalogue.at(static_cast<std::size_t>(number - 1));
}

std::string Description(const CatalogueEntry& entry) {
  std::string text(entry.title);
  if (!entry.purpose.empty()) text.append(1, '\n').append(entry.purpose);
  return text;
}

}  // namespace orvinta

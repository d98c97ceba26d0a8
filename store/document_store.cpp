#include "store/document_store.h"

#include "store/exceptions.h"
#include "store/output_file.h"
#include "store/resource_lookup.h"

namespace orvinta {

TResourceStream::TResourceStream(std::string_view name, std::string_view type) {
  resources::Found found;
  if (!resources::Find(type, name, found)) throw EResNotFound(std::string(name));
  memory_ = found.memory;
  size_ = found.size;
  handle_ = found.handle;
}

TResourceStream::~TResourceStream() {
  resources::Release(handle_);
}

void TResourceStream::SaveToFile(const std::string& path) const {
  OutputFile file(path);
  SaveToFile(file);
}

void TResourceStream::SaveToFile(OutputFile& file) const {
  // A document of zero bytes makes no write request and leaves an empty file.
  if (!file.ReplaceWith(memory_, static_cast<std::size_t>(size_))) throw EWriteError();
}

}  // namespace orvinta

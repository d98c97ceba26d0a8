#include "store/document_store.h"

#include "platform/exceptions.h"
#include "platform/resources.h"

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

}  // namespace orvinta

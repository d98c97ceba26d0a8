#pragma once

// Test stand-ins shared by the unit tests of every platform: a shell that records what it was
// asked to open, and the stored bytes of a document.

#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue.h"
#include "store/document_store.h"

namespace orvinta::testing {

class RecordingShell : public Shell {
 public:
  void OpenFile(const std::string& path) override { opened.push_back(path); }
  std::vector<std::string> opened;
};

inline std::string StoredBytes(const TResourceStream& stream) {
  return {reinterpret_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size())};
}

inline std::string Stored(std::string_view name) {
  return StoredBytes(TResourceStream(name, "FILE"));
}

}  // namespace orvinta::testing

// The store on Linux: names are matched exactly, as they are stored.

#include <gtest/gtest.h>

#include "platform/exceptions.h"
#include "store/document_store.h"

namespace orvinta {
namespace {

TEST(DocumentStore, LinuxMatchesNamesExactly) {
  EXPECT_THROW(TResourceStream("doc1", "FILE"), EResNotFound);
  EXPECT_THROW(TResourceStream("DOC1", "file"), EResNotFound);
}

}  // namespace
}  // namespace orvinta

// The store on Linux: names are matched exactly, as they are stored.

#include <gtest/gtest.h>

#include "platform/exceptions.h"
#include "store/document_store.h"

namespace orvinta {
namespace {

TEST(DocumentStore, LinuxMatchesNamesExactly) {
  EXPECT_THROW(const TResourceStream stream("doc1", "FILE"), EResNotFound);
  EXPECT_THROW(const TResourceStream stream("DOC1", "file"), EResNotFound);
}

}  // namespace
}  // namespace orvinta

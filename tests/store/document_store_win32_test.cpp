// The store on Windows: the system looks names up without regard to case.

#include <gtest/gtest.h>

#include "store/document_store.h"

namespace orvinta {
namespace {

TEST(DocumentStore, WindowsComparesNamesWithoutRegardToCase) {
  // The system's own rule, unlike the Linux store's; the program asks in upper case only.
  EXPECT_EQ(TResourceStream("doc1", "file").Memory(), TResourceStream("DOC1", "FILE").Memory());
}

}  // namespace
}  // namespace orvinta

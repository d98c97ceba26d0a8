// The embedded documents, on every platform: each one is the committed file, read in place.

#include "store/document_store.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "platform/exceptions.h"
#include "tests/support/files.h"
#include "tests/support/recording_shell.h"

namespace orvinta {
namespace {

using orvinta::testing::StoredBytes;

using testing::ReadFile;

// The committed documents; the Windows harness may point at a copy of them that its
// unprivileged user can read.
std::string DocumentsDir() {
  const char* copy = std::getenv("ORVINTA_DOCUMENTS_DIR");
  return copy != nullptr ? copy : ORVINTA_DOCUMENTS_DIR;
}

// The committed DOCn.xls or DOCn.doc, whichever there is: the store does not care which.
std::string SourceFile(int n) {
  const std::string stem = DocumentsDir() + "/DOC" + std::to_string(n);
  return std::filesystem::exists(testing::PathOf(stem + ".xls")) ? stem + ".xls" : stem + ".doc";
}

TEST(DocumentStore, EveryDocumentIsTheCommittedFileByteForByte) {
  for (int n = 1; n <= 28; ++n) {
    SCOPED_TRACE(n);
    const TResourceStream stream("DOC" + std::to_string(n), "FILE");
    const std::string expected = ReadFile(SourceFile(n));
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(stream.Size(), static_cast<std::int32_t>(expected.size()));
    EXPECT_EQ(StoredBytes(stream), expected);
  }
}

TEST(DocumentStore, StreamsReadInPlaceAndReleasingOneDisturbsNoOther) {
  const std::byte* first = nullptr;
  {
    const TResourceStream stream("DOC22", "FILE");
    first = stream.Memory();
  }
  const TResourceStream again("DOC22", "FILE");
  const TResourceStream other("DOC22", "FILE");
  // The same embedded bytes every time: nothing was copied when the streams were made.
  EXPECT_EQ(again.Memory(), first);
  EXPECT_EQ(other.Memory(), first);
  EXPECT_EQ(StoredBytes(again), ReadFile(SourceFile(22)));
}

TEST(DocumentStore, MissingNamesRaiseResourceNotFoundWithTheName) {
  const std::pair<std::string, std::string> cases[] = {
      {"DOC0", "FILE"},
      {"DOC29", "FILE"},
      {"DOC01", "FILE"},
      {"", "FILE"},
      {"DOC1", ""},
      {"../app/cover.jpg", "FILE"},
      {"#1", "FILE"},                      // a number to Windows: no document has one
      {std::string("DOC1\0", 5), "FILE"},  // not cut short at the zero
      {"DOC1", std::string("FILE\0", 5)},
  };
  for (const auto& [name, type] : cases) {
    SCOPED_TRACE(name);
    try {
      TResourceStream stream(name, type);
      ADD_FAILURE() << "a stream came into being";
    } catch (const EResNotFound& e) {
      // The message is C text: a name with a zero in it ends there.
      EXPECT_STREQ(e.Message().c_str(), ("Resource " + name + " not found").c_str());
    }
  }
}

}  // namespace
}  // namespace orvinta

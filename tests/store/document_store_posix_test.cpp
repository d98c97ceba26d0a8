// The store on Linux: exact names, and writing out with the failures that Linux can make
// happen (/dev/full refuses every write).

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "store/document_store.h"
#include "store/exceptions.h"
#include "tests/support/recording_shell.h"
#include "tests/support/temp_home.h"

namespace orvinta {
namespace {

using orvinta::testing::StoredBytes;

using testing::ReadFile;

TEST(DocumentStore, MissingNamesRaiseResourceNotFoundWithTheName) {
  // Lookups are exact: names and type are stored in upper case.
  const std::pair<const char*, const char*> cases[] = {
      {"DOC0", "FILE"},  {"DOC29", "FILE"}, {"doc1", "FILE"}, {"DOC1", "file"},
      {"DOC01", "FILE"}, {"", "FILE"},      {"DOC1", ""},     {"../app/cover.jpg", "FILE"},
  };
  for (const auto& [name, type] : cases) {
    SCOPED_TRACE(name);
    try {
      TResourceStream stream(name, type);
      ADD_FAILURE() << "a stream came into being";
    } catch (const EResNotFound& e) {
      EXPECT_EQ(e.Message(), std::string("Resource ") + name + " not found");
    }
  }
}

TEST(DocumentStore, SaveWritesTheWholeDocument) {
  const testing::TempHome home;
  const std::string path = home.path() + "/copy.doc";
  testing::WriteFile(path, std::string(2'000'000, 'x'));  // longer than the document
  const TResourceStream stream("DOC5", "FILE");
  stream.SaveToFile(path);
  EXPECT_EQ(ReadFile(path), StoredBytes(stream));
}

TEST(DocumentStore, AnEmptyDocumentMakesAnEmptyFileWithoutWriting) {
  const testing::TempHome home;
  // /dev/full refuses every write: only a document that writes nothing gets through.
  const std::string path = home.path() + "/empty.doc";
  ASSERT_EQ(::symlink("/dev/full", path.c_str()), 0);
  const TResourceStream stream("EMPTY", "FILE");
  EXPECT_EQ(stream.Size(), 0);
  EXPECT_NO_THROW(stream.SaveToFile(path));

  const std::string plain = home.path() + "/plain.doc";
  testing::WriteFile(plain, "old contents");
  stream.SaveToFile(plain);
  EXPECT_EQ(ReadFile(plain), "");
}

TEST(DocumentStore, AShortWriteRaisesStreamWriteError) {
  const testing::TempHome home;
  const std::string path = home.path() + "/full.doc";
  ASSERT_EQ(::symlink("/dev/full", path.c_str()), 0);
  const TResourceStream stream("DOC1", "FILE");
  try {
    stream.SaveToFile(path);
    ADD_FAILURE() << "no failure";
  } catch (const EWriteError& e) {
    EXPECT_EQ(e.Message(), "Stream write error");
  }
}

TEST(DocumentStore, AFileThatCannotBeCreatedRaisesCannotCreateFile) {
  const testing::TempHome home;
  const std::string path = home.path() + "/no such folder/x.doc";
  try {
    TResourceStream("DOC3", "FILE").SaveToFile(path);
    ADD_FAILURE() << "no failure";
  } catch (const EFCreateError& e) {
    EXPECT_EQ(e.Message(), "Cannot create file " + path);
  }
}

}  // namespace
}  // namespace orvinta

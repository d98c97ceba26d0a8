// The store on Windows: names as the system looks them up, and writing out with the failures
// that can be made to happen. Runs under Wine, where drive Z: is the root of the Linux file
// system, so Z:\dev\full is a device that refuses every write.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "store/document_store.h"
#include "store/exceptions.h"
#include "tests/support/recording_shell.h"
#include "tests/support/win32_files.h"

namespace orvinta {
namespace {

using orvinta::testing::StoredBytes;

using testing::ReadFile;

const std::string kFullDevice = "Z:\\dev\\full";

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
      EXPECT_EQ(e.Message(), ("Resource " + name + " not found").c_str());
    }
  }
}

TEST(DocumentStore, WindowsComparesNamesWithoutRegardToCase) {
  // The system's own rule, unlike the Linux store's; the program asks in upper case only.
  EXPECT_EQ(TResourceStream("doc1", "file").Memory(), TResourceStream("DOC1", "FILE").Memory());
}

TEST(DocumentStore, SaveWritesTheWholeDocument) {
  const testing::TempFolder folder;
  const std::string path = folder.path() + "\\Пример уведомл..doc";
  testing::WriteFile(path, std::string(2'000'000, 'x'));  // longer than the document
  const TResourceStream stream("DOC5", "FILE");
  stream.SaveToFile(path);
  EXPECT_EQ(ReadFile(path), StoredBytes(stream));
}

TEST(DocumentStore, AnEmptyDocumentMakesAnEmptyFileWithoutWriting) {
  const TResourceStream stream("EMPTY", "FILE");
  EXPECT_EQ(stream.Size(), 0);
  EXPECT_NO_THROW(stream.SaveToFile(kFullDevice));  // no write request, so nothing to refuse

  const testing::TempFolder folder;
  const std::string plain = folder.path() + "\\plain.doc";
  testing::WriteFile(plain, "old contents");
  stream.SaveToFile(plain);
  EXPECT_EQ(ReadFile(plain), "");
}

TEST(DocumentStore, AShortWriteRaisesStreamWriteError) {
  const TResourceStream stream("DOC1", "FILE");
  try {
    stream.SaveToFile(kFullDevice);
    ADD_FAILURE() << "no failure";
  } catch (const EWriteError& e) {
    EXPECT_EQ(e.Message(), "Stream write error");
  }
}

TEST(DocumentStore, AFileThatCannotBeCreatedRaisesCannotCreateFile) {
  const testing::TempFolder folder;
  const std::string path = folder.path() + "\\no such folder\\x.doc";
  try {
    TResourceStream("DOC3", "FILE").SaveToFile(path);
    ADD_FAILURE() << "no failure";
  } catch (const EFCreateError& e) {
    EXPECT_EQ(e.Message(), "Cannot create file " + path);
  }
}

}  // namespace
}  // namespace orvinta

// Opening a document on Windows: the fixed folder c:\ORVINTA, Cyrillic names on disk and in the
// shell request, and the copies that the system refuses to replace. Runs under Wine, as an
// ordinary user (root would write through a read-only file); Z:\dev\full refuses every write.

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "store/document_store.h"
#include "store/exceptions.h"
#include "tests/catalogue/fresh_document_folder.h"
#include "tests/support/recording_shell.h"
#include "tests/support/win32_files.h"

namespace orvinta {
namespace {

using orvinta::testing::RecordingShell;
using orvinta::testing::ScriptedUser;
using orvinta::testing::Stored;

using testing::PathOf;
using testing::ReadFile;
using testing::WriteFile;

class OpenDocumentTest : public ::testing::Test {
 protected:
  // The failures that leave an existing file as it was and do not ask the shell, nor the user:
  // the file could not even be read.
  void ExpectCannotCreate(int entry) {
    try {
      OpenEntry(Entry(entry), shell, user);
      ADD_FAILURE() << "no failure";
    } catch (const EFCreateError& e) {
      EXPECT_EQ(e.Message(), "Cannot create file " + FilePath(Entry(entry)));
    }
    EXPECT_TRUE(shell.opened.empty());
    EXPECT_TRUE(user.asked.empty());
  }

  const testing::NoDocumentFolder noFolder;
  RecordingShell shell;
  ScriptedUser user{OwnCopyAnswer::NewBlank};
};

TEST(Catalogue, TheDocumentFolderIsOrvintaOnDriveC) {
  EXPECT_EQ(DocumentFolder(), "c:\\ORVINTA");
  EXPECT_EQ(FilePath(Entry(11)), "c:\\ORVINTA\\ГОСО для ДО.doc");
  EXPECT_EQ(FilePath(Entry(3)), "c:\\ORVINTA\\Договор о материальн.отв..doc");
}

TEST_F(OpenDocumentTest, EveryEntryIsWrittenByteForByteUnderItsCyrillicName) {
  for (const CatalogueEntry& entry : kCatalogue) OpenEntry(entry, shell, user);
  ASSERT_EQ(shell.opened.size(), 28u);
  EXPECT_TRUE(user.asked.empty());
  std::set<std::string> expectedNames;
  for (const CatalogueEntry& entry : kCatalogue) {
    SCOPED_TRACE(entry.number);
    const std::string path = "c:\\ORVINTA\\" + std::string(entry.fileName);
    EXPECT_EQ(shell.opened[entry.number - 1], path);
    EXPECT_EQ(ReadFile(path), Stored(entry.resourceName));
    expectedNames.insert(std::string(entry.fileName));
  }
  // The names as the file system lists them: the UTF-16 form of the catalogue's text.
  std::set<std::string> names;
  for (const auto& file : std::filesystem::directory_iterator(L"c:\\ORVINTA"))
    names.insert(testing::Utf8(file.path().filename()));
  EXPECT_EQ(names, expectedNames);
}

TEST_F(OpenDocumentTest, CreatesTheMissingFolderAndKeepsAnExistingOne) {
  EnsureDocumentFolder();
  EXPECT_TRUE(std::filesystem::is_directory(L"c:\\ORVINTA"));
  WriteFile("c:\\ORVINTA\\someone else's.txt", "kept");
  EnsureDocumentFolder();  // already there: nothing happens, nothing is reported
  EXPECT_EQ(ReadFile("c:\\ORVINTA\\someone else's.txt"), "kept");
}

TEST_F(OpenDocumentTest, APlainFileWhereTheFolderShouldBe) {
  WriteFile("c:\\ORVINTA", "not a folder");
  ExpectCannotCreate(3);
  EXPECT_EQ(ReadFile("c:\\ORVINTA"), "not a folder");
}

TEST_F(OpenDocumentTest, AReadOnlyHiddenOrSystemCopyStaysAsItWas) {
  EnsureDocumentFolder();
  const std::string path = FilePath(Entry(7));
  for (const DWORD attribute :
       {FILE_ATTRIBUTE_READONLY, FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_SYSTEM}) {
    SCOPED_TRACE(attribute);
    ::SetFileAttributesW(PathOf(path).c_str(), FILE_ATTRIBUTE_NORMAL);
    WriteFile(path, "marked copy");
    ASSERT_TRUE(::SetFileAttributesW(PathOf(path).c_str(), attribute));
    ExpectCannotCreate(7);
    EXPECT_EQ(ReadFile(path), "marked copy");
  }
}

TEST_F(OpenDocumentTest, ACopyWithASecondNameElsewhereIsNotWrittenThrough) {
  // A hard link: the same file under another name, perhaps one the user may not write to.
  const testing::TempFolder elsewhere;
  const std::string other = elsewhere.path() + "\\someone else's.xls";
  WriteFile(other, "someone else's file");
  EnsureDocumentFolder();
  ASSERT_TRUE(
      ::CreateHardLinkW(PathOf(FilePath(Entry(6))).c_str(), PathOf(other).c_str(), nullptr));
  ExpectCannotCreate(6);
  EXPECT_EQ(ReadFile(other), "someone else's file");
}

TEST_F(OpenDocumentTest, ACopyHeldOpenByAnotherProgramStaysAsItWas) {
  EnsureDocumentFolder();
  const std::string path = FilePath(Entry(4));
  WriteFile(path, "open in another program");
  // Even a holder that shares everything keeps the file: the program asks for no sharing.
  HANDLE held = ::CreateFileW(PathOf(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  ExpectCannotCreate(4);
  EXPECT_EQ(ReadFile(path), "open in another program");

  ::CloseHandle(held);  // the other program lets go: the next open may replace the file
  OpenEntry(Entry(4), shell, user);
  EXPECT_EQ(user.asked.size(), 1u);
  EXPECT_EQ(ReadFile(path), Stored("DOC4"));
}

TEST_F(OpenDocumentTest, AFullDiskGivesStreamWriteErrorAndTheShellIsNotAsked) {
  EXPECT_THROW(OpenDocument("DOC22", "Z:\\dev\\full", shell, user), EWriteError);
  EXPECT_TRUE(shell.opened.empty());
  EXPECT_TRUE(user.asked.empty());  // a device is not the user's copy
}

TEST_F(OpenDocumentTest, AMissingResourceWritesNothingAndAsksNoOne) {
  const std::string path = "c:\\ORVINTA\\x.doc";
  try {
    OpenDocument("DOC29", path, shell, user);
    ADD_FAILURE() << "no failure";
  } catch (const EResNotFound& e) {
    EXPECT_EQ(e.Message(), "Resource DOC29 not found");
  }
  EXPECT_FALSE(std::filesystem::exists(PathOf(path)));
  EXPECT_TRUE(std::filesystem::is_directory(L"c:\\ORVINTA"));  // the folder was still made
  EXPECT_TRUE(shell.opened.empty());
}

}  // namespace

std::shared_ptr<void> testing::FreshDocumentFolder() {
  return std::make_shared<NoDocumentFolder>();
}

}  // namespace orvinta

// Opening a document on Windows: copies the system refuses to replace, and a full disk. Runs
// under Wine, as an ordinary user (root would write through a read-only file); Z:\dev\full
// refuses every write. Links and junctions at c:\ORVINTA are tried on the program itself
// (tests/win32/document_folder_links_test.sh).

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "open_document/open_document.h"
#include "platform/exceptions.h"
#include "tests/support/platform_fixtures.h"
#include "tests/support/recording_shell.h"
#include "tests/support/win32_files.h"

namespace orvinta {
namespace {

using testing::PathOf;
using testing::ReadFile;
using testing::RecordingShell;
using testing::ScriptedUser;
using testing::WriteFile;

TEST(OpenDocument, AReadOnlyHiddenOrSystemCopyStaysAsItWas) {
  const auto folder = testing::FreshDocumentFolder();
  EnsureDocumentFolder();
  const std::string path = FilePath(Entry(7));
  for (const DWORD attribute :
       {FILE_ATTRIBUTE_READONLY, FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_SYSTEM}) {
    SCOPED_TRACE(attribute);
    ::SetFileAttributesW(PathOf(path).c_str(), FILE_ATTRIBUTE_NORMAL);
    WriteFile(path, "marked copy");
    ASSERT_TRUE(::SetFileAttributesW(PathOf(path).c_str(), attribute));
    RecordingShell shell;
    ScriptedUser user(OwnCopyAnswer::NewBlank);
    try {
      OpenEntry(Entry(7), shell, user);
      ADD_FAILURE() << "no failure";
    } catch (const EFCreateError& e) {
      EXPECT_EQ(e.Message(), "Cannot create file " + path);
    }
    EXPECT_TRUE(shell.opened.empty());
    EXPECT_TRUE(user.asked.empty());
    EXPECT_EQ(ReadFile(path), "marked copy");
  }
}

TEST(OpenDocument, AFullDiskGivesStreamWriteErrorAndTheShellIsNotAsked) {
  const auto folder = testing::FreshDocumentFolder();
  RecordingShell shell;
  ScriptedUser user;
  try {
    OpenDocument("DOC22", "Z:\\dev\\full", shell, user);
    ADD_FAILURE() << "no failure";
  } catch (const EWriteError& e) {
    EXPECT_EQ(e.Message(), "Stream write error");
  }
  EXPECT_TRUE(shell.opened.empty());
  EXPECT_TRUE(user.asked.empty());  // a device is not the user's copy
}

}  // namespace
}  // namespace orvinta

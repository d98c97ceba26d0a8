// Opening a document on Linux: the document folder in the home folder, and what Linux makes of
// a copy that is read-only, unreadable, held by another program, not a file, or on a full disk.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "store/document_store.h"
#include "store/exceptions.h"
#include "tests/catalogue/fresh_document_folder.h"
#include "tests/support/recording_shell.h"
#include "tests/support/temp_home.h"

namespace orvinta {
namespace {

using orvinta::testing::RecordingShell;
using orvinta::testing::ScriptedUser;
using orvinta::testing::Stored;

using testing::ReadFile;
using testing::TempHome;
using testing::WriteFile;

TEST(Catalogue, TheDocumentFolderIsOrvintaInTheHomeFolder) {
  const TempHome home;
  EXPECT_EQ(DocumentFolder(), home.path() + "/ORVINTA");
  EXPECT_EQ(FilePath(Entry(11)), home.path() + "/ORVINTA/ГОСО для ДО.doc");
}

TEST(OpenDocument, EveryEntryIsWrittenByteForByteAndHandedToTheShell) {
  const TempHome home;
  RecordingShell shell;
  ScriptedUser user;
  for (const CatalogueEntry& entry : kCatalogue) OpenEntry(entry, shell, user);
  EXPECT_TRUE(user.asked.empty());
  ASSERT_EQ(shell.opened.size(), 28u);
  for (const CatalogueEntry& entry : kCatalogue) {
    SCOPED_TRACE(entry.number);
    const std::string path = home.path() + "/ORVINTA/" + std::string(entry.fileName);
    EXPECT_EQ(shell.opened[entry.number - 1], path);
    EXPECT_EQ(ReadFile(path), Stored(entry.resourceName));
  }
}

TEST(OpenDocument, CreatesTheMissingFolderAndKeepsAnExistingOne) {
  const TempHome home;
  const std::string folder = home.path() + "/ORVINTA";
  EnsureDocumentFolder();
  struct stat st {};
  ASSERT_EQ(::stat(folder.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  WriteFile(folder + "/someone else's.txt", "kept");
  EnsureDocumentFolder();  // already there: nothing happens, nothing is reported
  EXPECT_EQ(ReadFile(folder + "/someone else's.txt"), "kept");
}

// The failures that leave an existing file as it was and do not ask the shell.
// Nor is the user asked anything: the file could not even be read.
void ExpectCannotCreate(const std::string& path, RecordingShell& shell, int entry) {
  ScriptedUser user(OwnCopyAnswer::NewBlank);
  try {
    OpenEntry(Entry(entry), shell, user);
    ADD_FAILURE() << "no failure";
  } catch (const EFCreateError& e) {
    EXPECT_EQ(e.Message(), "Cannot create file " + path);
  }
  EXPECT_TRUE(shell.opened.empty());
  EXPECT_TRUE(user.asked.empty());
}

TEST(OpenDocument, APlainFileWhereTheFolderShouldBe) {
  const TempHome home;
  WriteFile(home.path() + "/ORVINTA", "not a folder");
  RecordingShell shell;
  ExpectCannotCreate(FilePath(Entry(3)), shell, 3);
  EXPECT_EQ(ReadFile(home.path() + "/ORVINTA"), "not a folder");
}

// A copy the program may not replace (read-only) or not even read to compare (write-only), as
// an ordinary user meets it (root reads and writes through file permissions): the failure, the
// copy as it was, nobody asked, nothing else written into the folder.
TEST(OpenDocument, ACopyItMayNotReplaceOrReadStaysAsItWasAndNoOneIsAsked) {
  const struct {
    int entry;
    ::mode_t mode;
  } cases[] = {{7, 0444}, {2, 0222}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    const TempHome home;
    EnsureDocumentFolder();
    ::chmod(DocumentFolder().c_str(), 0777);
    const std::string path = FilePath(Entry(c.entry));
    WriteFile(path, "the user's figures");
    ::chmod(path.c_str(), c.mode);
    const int result = testing::RunUnprivileged([&] {
      RecordingShell shell;
      ScriptedUser user(OwnCopyAnswer::NewBlank);
      try {
        OpenEntry(Entry(c.entry), shell, user);
      } catch (const EFCreateError& e) {
        return e.Message() == "Cannot create file " + path && shell.opened.empty() &&
                       user.asked.empty()
                   ? 0
                   : 2;
      }
      return 1;
    });
    EXPECT_EQ(result, 0);
    ::chmod(path.c_str(), 0644);
    EXPECT_EQ(ReadFile(path), "the user's figures");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(DocumentFolder()), {}), 1);
  }
}

TEST(OpenDocument, WhatIsNotARegularFileIsWrittenToWithoutAQuestion) {
  const TempHome home;
  EnsureDocumentFolder();
  const std::string path = FilePath(Entry(9));
  ASSERT_EQ(::symlink("/dev/null", path.c_str()), 0);
  RecordingShell shell;
  ScriptedUser user(OwnCopyAnswer::Cancel);
  OpenEntry(Entry(9), shell, user);
  EXPECT_TRUE(user.asked.empty());
  EXPECT_EQ(shell.opened, std::vector<std::string>{path});
}

TEST(OpenDocument, ACopyHeldOpenByAnotherProgramStaysAsItWas) {
  const TempHome home;
  EnsureDocumentFolder();
  const std::string path = FilePath(Entry(4));
  WriteFile(path, "open in another program");
  int ready[2], done[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(done), 0);
  const pid_t other = ::fork();
  if (other == 0) {  // the other program: holds a write lock until told to let go
    ::close(done[1]);
    const int fd = ::open(path.c_str(), O_RDWR);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    const char ok = ::fcntl(fd, F_SETLK, &lock) == 0 ? 'y' : 'n';
    (void)!::write(ready[1], &ok, 1);
    char c;
    (void)!::read(done[0], &c, 1);
    ::_exit(0);
  }
  ::close(done[0]);
  // However this test ends, the other program lets go and ends.
  const std::shared_ptr<void> letGo(nullptr, [&](void*) {
    if (done[1] >= 0) ::close(done[1]);
    ::waitpid(other, nullptr, 0);
  });
  char ok = 0;
  ASSERT_EQ(::read(ready[0], &ok, 1), 1);
  ASSERT_EQ(ok, 'y');
  RecordingShell shell;
  ExpectCannotCreate(path, shell, 4);
  EXPECT_EQ(ReadFile(path), "open in another program");

  ::close(done[1]);  // the other program lets go: the next open may replace the file
  done[1] = -1;
  ::waitpid(other, nullptr, 0);
  ScriptedUser user(OwnCopyAnswer::NewBlank);
  OpenEntry(Entry(4), shell, user);
  EXPECT_EQ(user.asked.size(), 1u);
  EXPECT_EQ(ReadFile(path), Stored("DOC4"));
}

TEST(OpenDocument, ACopyWithAnOfficeLockFileBesideItStaysAsItWas) {
  const TempHome home;
  EnsureDocumentFolder();
  const std::string path = FilePath(Entry(1));
  WriteFile(path, "open in the spreadsheet program");
  WriteFile(DocumentFolder() + "/.~lock." + std::string(Entry(1).fileName) + "#", "user,host");
  RecordingShell shell;
  ExpectCannotCreate(path, shell, 1);
  EXPECT_EQ(ReadFile(path), "open in the spreadsheet program");
}

TEST(OpenDocument, AFullDiskGivesStreamWriteErrorAndTheShellIsNotAsked) {
  const TempHome home;
  EnsureDocumentFolder();
  const std::string path = FilePath(Entry(22));
  ASSERT_EQ(::symlink("/dev/full", path.c_str()), 0);
  RecordingShell shell;
  ScriptedUser user;
  EXPECT_THROW(OpenEntry(Entry(22), shell, user), EWriteError);
  EXPECT_TRUE(shell.opened.empty());
  EXPECT_TRUE(user.asked.empty());  // a device is not the user's copy
  // The file was closed: nothing of ours keeps it open.
  for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code ignored;
    EXPECT_NE(std::filesystem::read_symlink(fd.path(), ignored), "/dev/full");
  }
}

TEST(OpenDocument, AMissingResourceWritesNothingAndAsksNoOne) {
  const TempHome home;
  RecordingShell shell;
  ScriptedUser user;
  const std::string path = DocumentFolder() + "/x.doc";
  try {
    OpenDocument("DOC29", path, shell, user);
    ADD_FAILURE() << "no failure";
  } catch (const EResNotFound& e) {
    EXPECT_EQ(e.Message(), "Resource DOC29 not found");
  }
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_TRUE(std::filesystem::is_directory(DocumentFolder()));  // step 1 still happened
  EXPECT_TRUE(shell.opened.empty());
}

}  // namespace

std::shared_ptr<void> testing::FreshDocumentFolder() {
  return std::make_shared<TempHome>();
}

}  // namespace orvinta

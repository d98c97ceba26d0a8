// Opening a document on Linux: what Linux can put at a document's name (links, pipes, sockets,
// devices), a copy the program may not replace or read, an office program's lock file, and a
// full disk, made here by a limit on the size of the files a child process may write.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "open_document/open_document.h"
#include "platform/exceptions.h"
#include "tests/support/platform_fixtures.h"
#include "tests/support/recording_shell.h"
#include "tests/support/temp_home.h"

namespace orvinta {
namespace {

using testing::FolderContents;
using testing::ReadFile;
using testing::RecordingShell;
using testing::ScriptedUser;
using testing::Stored;
using testing::TempHome;
using testing::WriteFile;

// Runs body in a child process that may write no file beyond `bytes`, as on a disk that fills up
// there, and that is stopped should it take longer than 20 s. Returns body's result, or -1.
int RunInChild(const std::function<int()>& body, ::rlim_t bytes = RLIM_INFINITY) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::signal(SIGXFSZ, SIG_IGN);  // a write beyond the limit then fails instead of ending the child
    const ::rlimit limit{bytes, bytes};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ::alarm(20);
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A press on entry n, for a child process to report: 0 when it fails with "Cannot create file"
// naming the entry's path and neither the desktop nor the user is asked; 1 when it does not fail;
// 2 for any other outcome.
int PressIsRefused(int n) {
  RecordingShell shell;
  ScriptedUser user(OwnCopyAnswer::NewBlank);
  try {
    OpenEntry(Entry(n), shell, user);
  } catch (const EFCreateError& e) {
    return e.Message() == "Cannot create file " + FilePath(Entry(n)) && shell.opened.empty() &&
                   user.asked.empty()
               ? 0
               : 2;
  }
  return 1;
}

void MakeSocket(const std::string& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ::sockaddr_un address{};
  address.sun_family = AF_UNIX;
  path.copy(address.sun_path, sizeof address.sun_path - 1);
  const int bound = ::bind(fd, reinterpret_cast<const ::sockaddr*>(&address), sizeof address);
  ::close(fd);
  ASSERT_EQ(bound, 0);
}

// What may stand at a document's name besides a plain file. None of it is read, written or
// followed, nothing waits, and the user is not asked: "Cannot create file", and every byte in
// the document folder and in a folder elsewhere is as it was.
TEST(OpenDocument, ALinkPipeSocketDeviceOrFolderAtTheNameIsRefusedAtOnce) {
  const struct {
    const char* what;
    std::function<void(const std::string& path, const testing::FolderElsewhere& elsewhere)> make;
    bool onlyAsRoot = false;  // a device node only root may make
  } cases[] = {
      {"a link to her file elsewhere",
       [](const std::string& path, const testing::FolderElsewhere& elsewhere) {
         WriteFile(elsewhere.Path("real.xls"), "her figures");
         ASSERT_EQ(::symlink(elsewhere.Path("real.xls").c_str(), path.c_str()), 0);
       }},
      {"a link to an empty file elsewhere",
       [](const std::string& path, const testing::FolderElsewhere& elsewhere) {
         WriteFile(elsewhere.Path("empty.xls"), "");
         ASSERT_EQ(::symlink(elsewhere.Path("empty.xls").c_str(), path.c_str()), 0);
       }},
      {"a link that leads nowhere yet",
       [](const std::string& path, const testing::FolderElsewhere& elsewhere) {
         ASSERT_EQ(::symlink(elsewhere.Path("new.xls").c_str(), path.c_str()), 0);
       }},
      {"a link to a device",
       [](const std::string& path, const testing::FolderElsewhere&) {
         ASSERT_EQ(::symlink("/dev/null", path.c_str()), 0);
       }},
      {"a FIFO",
       [](const std::string& path, const testing::FolderElsewhere&) {
         ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
       }},
      {"a socket",
       [](const std::string& path, const testing::FolderElsewhere&) { MakeSocket(path); }},
      {"a folder",
       [](const std::string& path, const testing::FolderElsewhere&) {
         ASSERT_EQ(::mkdir(path.c_str(), 0755), 0);
       }},
      {"a device",
       [](const std::string& path, const testing::FolderElsewhere&) {
         ASSERT_EQ(::mknod(path.c_str(), S_IFCHR | 0666, ::makedev(1, 3)), 0);
       },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.onlyAsRoot && ::geteuid() != 0) continue;
    const TempHome home;
    const testing::FolderElsewhere elsewhere;
    EnsureDocumentFolder();
    const std::string path = FilePath(Entry(5));
    c.make(path, elsewhere);
    const auto folderBefore = FolderContents(DocumentFolder());
    const auto elsewhereBefore = FolderContents(elsewhere.path());

    const int result = RunInChild([] { return PressIsRefused(5); });
    EXPECT_EQ(result, 0) << "-1: it waited or crashed; 1: no failure; 2: the wrong failure";
    EXPECT_EQ(FolderContents(DocumentFolder()), folderBefore);
    EXPECT_EQ(FolderContents(elsewhere.path()), elsewhereBefore);
  }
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
    const int result = testing::RunUnprivileged([&] { return PressIsRefused(c.entry); });
    EXPECT_EQ(result, 0);
    ::chmod(path.c_str(), 0644);
    EXPECT_EQ(ReadFile(path), "the user's figures");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(DocumentFolder()), {}), 1);
  }
}

TEST(OpenDocument, ACopyWithAnOfficeLockFileBesideItStaysAsItWas) {
  const TempHome home;
  EnsureDocumentFolder();
  const std::string path = FilePath(Entry(1));
  WriteFile(path, "open in the spreadsheet program");
  WriteFile(DocumentFolder() + "/.~lock." + std::string(Entry(1).fileName) + "#", "user,host");
  RecordingShell shell;
  ScriptedUser user(OwnCopyAnswer::NewBlank);
  EXPECT_THROW(OpenEntry(Entry(1), shell, user), EFCreateError);
  EXPECT_TRUE(shell.opened.empty());
  EXPECT_TRUE(user.asked.empty());
  EXPECT_EQ(ReadFile(path), "open in the spreadsheet program");
}

// The disk fills up 4 KiB into the document. Writing the blank over a failed write's remains:
// "Stream write error", what was written stays, the shell is not asked, and once there is room
// the next press writes the document whole. After her copy was kept: the same failure, and it
// names the file that holds her work, untouched.
TEST(OpenDocument, AFullDiskGivesStreamWriteErrorAndNeverCostsHerWork) {
  constexpr ::rlim_t kRoom = 4096;
  const struct {
    const char* what;
    const char* found;  // at the document's path
    bool kept;
  } cases[] = {
      {"nothing there", nullptr, false},
      {"her copy, kept first", "her payroll for October", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TempHome home;
    EnsureDocumentFolder();
    const std::string path = FilePath(Entry(9));
    if (c.found != nullptr) WriteFile(path, c.found);

    const int result = RunInChild(
        [&] {
          RecordingShell shell;
          ScriptedUser user(OwnCopyAnswer::NewBlank);
          try {
            OpenEntry(Entry(9), shell, user);
          } catch (const EWriteError& e) {
            const bool namesHerFile =
                e.Message().find("Ваш файл не пострадал: он сохранён под именем «") !=
                std::string::npos;
            return shell.opened.empty() && user.told.empty() && namesHerFile == c.kept &&
                           e.Message().rfind("Stream write error", 0) == 0
                       ? 0
                       : 2;
          }
          return 1;
        },
        kRoom);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadFile(path), Stored("DOC9").substr(0, kRoom));
    auto files = FolderContents(DocumentFolder());
    files.erase(std::string(Entry(9).fileName));
    if (c.kept) {
      ASSERT_EQ(files.size(), 1u);
      EXPECT_EQ(files.begin()->second, c.found);
    } else {
      EXPECT_TRUE(files.empty());
    }

    RecordingShell shell;
    ScriptedUser user(OwnCopyAnswer::Cancel);
    OpenEntry(Entry(9), shell, user);  // room again: what the failure left is no copy of hers
    EXPECT_TRUE(user.asked.empty());
    EXPECT_EQ(ReadFile(path), Stored("DOC9"));
  }
}

}  // namespace
}  // namespace orvinta

// The open operation, on every platform: what a press writes, what it asks, what it keeps, and
// what it leaves alone. What each platform makes happen its own way (another program holding a
// file, an empty document folder) comes from tests/support/platform_fixtures.h.

#include "open_document/open_document.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/exceptions.h"
#include "tests/support/files.h"
#include "tests/support/platform_fixtures.h"
#include "tests/support/recording_shell.h"

namespace orvinta {
namespace {

using testing::ReadFile;
using testing::RecordingShell;
using testing::ScriptedUser;
using testing::Stored;
using testing::WriteFile;

// A press whose failure is the one expected: the shell is not asked.
template <class Failure>
std::string FailureOf(const std::function<void()>& press) {
  try {
    press();
  } catch (const Failure& e) {
    return e.Message();
  }
  ADD_FAILURE() << "no failure";
  return {};
}

TEST(OpenDocument, EveryEntryIsWrittenByteForByteUnderItsNameAndHandedToTheShell) {
  const auto folder = testing::FreshDocumentFolder();
  RecordingShell shell;
  ScriptedUser user;
  for (const CatalogueEntry& entry : kCatalogue) OpenEntry(entry, shell, user);
  EXPECT_TRUE(user.asked.empty());
  ASSERT_EQ(shell.opened.size(), 28u);
  // The names as the file system lists them are the catalogue's (on Windows, its UTF-16 form).
  std::map<std::string, std::string> expected;
  for (const CatalogueEntry& entry : kCatalogue) {
    EXPECT_EQ(shell.opened[entry.number - 1], FilePath(entry));
    expected[std::string(entry.fileName)] = Stored(entry.resourceName);
  }
  EXPECT_TRUE(testing::FolderContents(DocumentFolder()) == expected);
}

TEST(OpenDocument, APlainFileWhereTheFolderShouldBeFailsAndStaysAsItWas) {
  const auto folder = testing::FreshDocumentFolder();
  WriteFile(DocumentFolder(), "not a folder");
  RecordingShell shell;
  ScriptedUser user;
  EXPECT_EQ(FailureOf<EFCreateError>([&] { OpenEntry(Entry(3), shell, user); }),
            "Cannot create file " + FilePath(Entry(3)));
  EXPECT_TRUE(shell.opened.empty());
  EXPECT_EQ(ReadFile(DocumentFolder()), "not a folder");
}

TEST(OpenDocument, ACopyHeldOpenByAnotherProgramStaysAsItWasUntilLetGo) {
  const auto folder = testing::FreshDocumentFolder();
  EnsureDocumentFolder();
  const std::string path = FilePath(Entry(4));
  WriteFile(path, "open in another program");
  RecordingShell shell;
  ScriptedUser user(OwnCopyAnswer::NewBlank);
  {
    const auto held = testing::HeldOpenElsewhere(path);
    EXPECT_EQ(FailureOf<EFCreateError>([&] { OpenEntry(Entry(4), shell, user); }),
              "Cannot create file " + path);
    EXPECT_TRUE(shell.opened.empty());
    EXPECT_TRUE(user.asked.empty());  // it could not even be read
    EXPECT_EQ(ReadFile(path), "open in another program");
  }
  // The other program lets go: the next press asks about her copy, and keeps it.
  OpenEntry(Entry(4), shell, user);
  EXPECT_EQ(user.asked.size(), 1u);
  EXPECT_EQ(ReadFile(path), Stored("DOC4"));
  ASSERT_EQ(user.told.size(), 1u);
  EXPECT_EQ(ReadFile(user.told[0]), "open in another program");
}

TEST(OpenDocument, AMissingResourceWritesNothingAndAsksNoOne) {
  const auto folder = testing::FreshDocumentFolder();
  RecordingShell shell;
  ScriptedUser user;
  const std::string path = FilePath("x.doc");
  EXPECT_EQ(FailureOf<EResNotFound>([&] { OpenDocument("DOC29", path, shell, user); }),
            "Resource DOC29 not found");
  EXPECT_FALSE(std::filesystem::exists(testing::PathOf(path)));
  EXPECT_TRUE(std::filesystem::is_directory(testing::PathOf(DocumentFolder())));  // still made
  EXPECT_TRUE(shell.opened.empty());
}

TEST(OpenDocument, AnEmptyDocumentMakesAnEmptyFile) {
  const auto folder = testing::FreshDocumentFolder();
  RecordingShell shell;
  ScriptedUser user;
  const std::string path = FilePath("empty.doc");
  OpenDocument("EMPTY", path, shell, user);
  EXPECT_TRUE(std::filesystem::is_regular_file(testing::PathOf(path)));
  EXPECT_EQ(ReadFile(path), "");
  EXPECT_EQ(shell.opened, std::vector<std::string>{path});
}

// What a press does with what it finds at the document's path, and with each of the user's
// answers where it finds her own copy.
TEST(OpenDocument, TheUsersOwnCopyIsNeverWrittenOverWithoutHerWord) {
  using enum OwnCopyAnswer;
  const CatalogueEntry& entry = Entry(1);
  const std::string name(entry.fileName);
  const std::string stored = Stored(entry.resourceName);
  std::string edited = stored;  // the year filled in, and saved
  edited[stored.size() / 2] ^= 0x5a;
  const std::string older = Stored("DOC9");  // another workbook: an older release's
  struct Case {
    const char* what;
    std::optional<std::string> found;  // nullopt: no file
    std::string after;                 // at the document's path afterwards
    OwnCopyAnswer answer;
    bool asked;
    bool opened;
    bool kept;  // the file found is kept beside it
  };
  const Case cases[] = {
      {"absent", std::nullopt, stored, Cancel, false, true, false},
      {"the document itself", stored, stored, Cancel, false, true, false},
      {"a leading part (a failed write)", stored.substr(0, 4096), stored, Cancel, false, true,
       false},
      {"empty", "", stored, Cancel, false, true, false},
      {"edited, open mine", edited, edited, OpenMine, true, true, false},
      {"edited, new blank", edited, stored, NewBlank, true, true, true},
      {"edited, cancel", edited, edited, Cancel, true, false, false},
      {"shorter, not a leading part", "the user's own text", stored, NewBlank, true, true, true},
      {"longer than the document", stored + "more rows", stored + "more rows", OpenMine, true, true,
       false},
      {"an older release's", older, stored, NewBlank, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto folder = testing::FreshDocumentFolder();
    const std::string path = FilePath(entry);
    EnsureDocumentFolder();
    if (c.found) WriteFile(path, *c.found);
    RecordingShell shell;
    ScriptedUser user(c.answer);

    OpenEntry(entry, shell, user);

    EXPECT_EQ(user.asked, c.asked ? std::vector<std::string>{path} : std::vector<std::string>{});
    EXPECT_EQ(shell.opened, c.opened ? std::vector<std::string>{path} : std::vector<std::string>{});
    std::map<std::string, std::string> files = testing::FolderContents(DocumentFolder());
    EXPECT_TRUE(files[name] == c.after);
    files.erase(name);
    if (c.kept) {
      ASSERT_EQ(files.size(), 1u);
      EXPECT_TRUE(files.begin()->second == *c.found);
      EXPECT_EQ(user.told, std::vector<std::string>{FilePath(files.begin()->first)});
      EXPECT_EQ(files.begin()->first.rfind("Анализ динамики затрат (мой, ", 0), 0u)
          << files.begin()->first;
    } else {
      EXPECT_TRUE(files.empty());
      EXPECT_TRUE(user.told.empty());
    }
  }
}

// Her copy is kept by giving her file itself another name: its bytes, its time and its
// permissions stay as they were, and nothing is copied.
TEST(OpenDocument, HerCopyIsKeptByRenamingItNotByCopying) {
  const auto folder = testing::FreshDocumentFolder();
  EnsureDocumentFolder();
  const std::string path = FilePath(Entry(9));
  WriteFile(path, "the user's costs for October");
  const auto path_ = testing::PathOf(path);
  const auto saved = std::filesystem::last_write_time(path_) - std::chrono::hours(30);
  std::filesystem::last_write_time(path_, saved);
  std::filesystem::permissions(
      path_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  const auto permissions = std::filesystem::status(path_).permissions();
  RecordingShell shell;
  ScriptedUser user(OwnCopyAnswer::NewBlank);

  OpenEntry(Entry(9), shell, user);

  ASSERT_EQ(user.told.size(), 1u);
  const auto kept = testing::PathOf(user.told[0]);
  EXPECT_EQ(ReadFile(user.told[0]), "the user's costs for October");
  EXPECT_EQ(std::filesystem::last_write_time(kept), saved);
  EXPECT_EQ(std::filesystem::status(kept).permissions(), permissions);
  EXPECT_EQ(ReadFile(path), Stored("DOC9"));
  EXPECT_EQ(shell.opened, std::vector<std::string>{path});
}

// A file with a second name elsewhere is never written in place, whatever it holds: the blank
// would appear under the other name too. It is her copy, kept as a whole, both names with it.
TEST(OpenDocument, AFileWithASecondNameElsewhereIsHerCopy) {
  const struct {
    std::string content;
    OwnCopyAnswer answer;
  } cases[] = {
      {Stored("DOC2"), OwnCopyAnswer::OpenMine},  // even the document itself
      {"figures kept elsewhere", OwnCopyAnswer::OpenMine},
      {"figures kept elsewhere", OwnCopyAnswer::NewBlank},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content.size());
    const auto folder = testing::FreshDocumentFolder();
    const testing::FolderElsewhere elsewhere;
    const std::string other = elsewhere.Path("real.xls");
    WriteFile(other, c.content);
    EnsureDocumentFolder();
    const std::string path = FilePath(Entry(2));
    std::filesystem::create_hard_link(testing::PathOf(other), testing::PathOf(path));
    RecordingShell shell;
    ScriptedUser user(c.answer);

    OpenEntry(Entry(2), shell, user);

    EXPECT_EQ(user.asked, std::vector<std::string>{path});
    EXPECT_EQ(ReadFile(other), c.content);
    EXPECT_EQ(testing::FolderContents(elsewhere.path()).size(), 1u);
    EXPECT_EQ(shell.opened, std::vector<std::string>{path});
    if (c.answer == OwnCopyAnswer::NewBlank) {
      ASSERT_EQ(user.told.size(), 1u);
      EXPECT_TRUE(
          std::filesystem::equivalent(testing::PathOf(user.told[0]), testing::PathOf(other)));
      EXPECT_EQ(ReadFile(path), Stored("DOC2"));
    } else {
      EXPECT_TRUE(std::filesystem::equivalent(testing::PathOf(path), testing::PathOf(other)));
    }
  }
}

// While she is asked, her file may be renamed, moved away or replaced by another program. Then
// nothing is written and she is told so; the next press asks again. (Windows refuses to let go of
// a file the program holds: there the change itself fails and her answer is carried out.)
TEST(OpenDocument, AFileChangedWhileSheIsAskedIsLeftAlone) {
  const testing::FolderElsewhere elsewhere;
  const struct {
    const char* what;
    std::function<std::string(const std::string& path)> change;  // where her bytes went
  } cases[] = {
      {"renamed in the folder",
       [](const std::string& path) {
         const std::string renamed = FilePath("renamed.xls");
         std::error_code error;
         std::filesystem::rename(testing::PathOf(path), testing::PathOf(renamed), error);
         return error ? path : renamed;
       }},
      {"moved out of the folder",
       [&](const std::string& path) {
         const std::string moved = elsewhere.Path("moved.xls");
         std::error_code error;
         std::filesystem::rename(testing::PathOf(path), testing::PathOf(moved), error);
         return error ? path : moved;
       }},
      {"replaced by another file",
       [](const std::string& path) {
         std::string aside = FilePath("aside.xls");
         std::error_code error;
         std::filesystem::rename(testing::PathOf(path), testing::PathOf(aside), error);
         if (error) return path;
         WriteFile(path, "another program's file");
         return aside;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto folder = testing::FreshDocumentFolder();
    EnsureDocumentFolder();
    const std::string path = FilePath(Entry(10));
    WriteFile(path, "her analysis");
    std::string whereHers;
    RecordingShell shell;
    ScriptedUser user(OwnCopyAnswer::NewBlank);
    user.whileAsked = [&] { whereHers = c.change(path); };

    bool refused = false;
    try {
      OpenEntry(Entry(10), shell, user);
      EXPECT_EQ(whereHers, path) << "the change succeeded, yet the press went on";
    } catch (const Exception& e) {
      refused = true;
      ASSERT_NE(whereHers, path) << e.Message();
      EXPECT_EQ(e.Message(), own_copy::MovedText(path));
      EXPECT_TRUE(shell.opened.empty());
      EXPECT_TRUE(user.told.empty());
    }
    EXPECT_EQ(ReadFile(refused ? whereHers : user.told.at(0)), "her analysis");
    if (refused) {
      for (const auto& [name, content] : testing::FolderContents(DocumentFolder()))
        EXPECT_NE(content, Stored("DOC10")) << name << " was written while her file was elsewhere";
    }
  }
}

// The second press of a double click arrives while the first one's question is open: it does
// nothing at all, neither a second question nor a failure.
TEST(OpenDocument, APressWhileSheIsAskedDoesNothing) {
  const auto folder = testing::FreshDocumentFolder();
  EnsureDocumentFolder();
  const std::string path = FilePath(Entry(1));
  WriteFile(path, "her figures");
  RecordingShell shell;
  ScriptedUser user(OwnCopyAnswer::OpenMine);
  user.whileAsked = [&] {
    OpenEntry(Entry(1), shell, user);
    OpenEntry(Entry(2), shell, user);
  };
  OpenEntry(Entry(1), shell, user);
  EXPECT_EQ(user.asked, std::vector<std::string>{path});
  EXPECT_EQ(shell.opened, std::vector<std::string>{path});
  EXPECT_EQ(ReadFile(path), "her figures");
  EXPECT_FALSE(std::filesystem::exists(testing::PathOf(FilePath(Entry(2)))));
}

TEST(OpenDocument, AKeptCopyNeverTakesAnotherFilesName) {
  const auto folder = testing::FreshDocumentFolder();
  const CatalogueEntry& entry = Entry(28);
  const std::string path = FilePath(entry);
  EnsureDocumentFolder();
  WriteFile(path, "the user's contract");
  // The first name this minute (and the next, should the minute turn meanwhile) is taken.
  std::tm now = LocalTimeNow();
  std::set<std::string> taken;
  for (int minute = 0; minute < 2; ++minute, ++now.tm_min, std::mktime(&now)) {
    taken.insert(own_copy::KeptCopyPath(path, now, 1));
    WriteFile(own_copy::KeptCopyPath(path, now, 1), "another kept copy");
  }
  RecordingShell shell;
  ScriptedUser user(OwnCopyAnswer::NewBlank);

  OpenEntry(entry, shell, user);

  for (const std::string& other : taken) EXPECT_EQ(ReadFile(other), "another kept copy");
  ASSERT_EQ(user.told.size(), 1u);
  EXPECT_EQ(taken.count(user.told[0]), 0u) << user.told[0];
  EXPECT_NE(user.told[0].find(", 2).doc"), std::string::npos) << user.told[0];
  EXPECT_EQ(ReadFile(user.told[0]), "the user's contract");
  EXPECT_EQ(ReadFile(path), Stored("DOC28"));
  EXPECT_EQ(shell.opened, std::vector<std::string>{path});
}

TEST(OwnCopy, AKeptCopysNameSaysWhoseAndWhen) {
  std::tm when{};
  when.tm_year = 2026 - 1900;
  when.tm_mon = 11;
  when.tm_mday = 2;
  when.tm_hour = 9;
  when.tm_min = 5;
  const struct {
    const char* path;
    int attempt;
    const char* kept;
  } cases[] = {
      {"/home/a/ORVINTA/Анализ динамики затрат.xls", 1,
       "/home/a/ORVINTA/Анализ динамики затрат (мой, 02.12.2026 09-05).xls"},
      {"c:\\ORVINTA\\Договор о материальн.отв..doc", 3,
       "c:\\ORVINTA\\Договор о материальн.отв. (мой, 02.12.2026 09-05, 3).doc"},
      {"/home/a.b/ORVINTA/без расширения", 1,
       "/home/a.b/ORVINTA/без расширения (мой, 02.12.2026 09-05)"},
  };
  for (const auto& c : cases) EXPECT_EQ(own_copy::KeptCopyPath(c.path, when, c.attempt), c.kept);
}

}  // namespace
}  // namespace orvinta

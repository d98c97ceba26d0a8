// The catalogue table, on every platform.

#include "catalogue/catalogue.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "tests/catalogue/fresh_document_folder.h"
#include "tests/support/files.h"
#include "tests/support/recording_shell.h"

namespace orvinta {
namespace {

TEST(Catalogue, EntriesAreNumberedInOrderOnTheirPagesWithTheirResources) {
  for (int n = 1; n <= kEntryCount; ++n) {
    const CatalogueEntry& entry = Entry(n);
    EXPECT_EQ(entry.number, n);
    EXPECT_EQ(entry.page, n <= 10 ? 1 : 2);
    EXPECT_EQ(entry.resourceName, "DOC" + std::to_string(n));
  }
}

TEST(Catalogue, FileNamesAreDistinctAndCarryTheirFormatsExtension) {
  std::set<std::string> paths;
  int workbooks = 0;
  for (const CatalogueEntry& entry : kCatalogue) {
    const std::string name(entry.fileName);
    const std::string extension = name.substr(name.size() - 4);
    EXPECT_EQ(extension, entry.format == Format::Workbook ? ".xls" : ".doc") << name;
    EXPECT_EQ(name.find('/'), std::string::npos) << name;
    workbooks += entry.format == Format::Workbook;
    paths.insert(FilePath(entry));
  }
  EXPECT_EQ(paths.size(), 28u);
  EXPECT_EQ(workbooks, 4);
  for (int n : {1, 2, 9, 10}) EXPECT_EQ(Entry(n).format, Format::Workbook) << n;
}

// Whether a compound file names a stream in its directory (in UTF-16): "Workbook" in an Excel
// workbook, "WordDocument" in a Word document.
bool NamesStream(const std::string& compoundFile, std::string_view stream) {
  std::string utf16;
  for (char c : stream) utf16 += {c, '\0'};
  return compoundFile.find(utf16) != std::string::npos;
}

TEST(Catalogue, EachEntryHasTheFormatOfItsEmbeddedDocument) {
  for (const CatalogueEntry& entry : kCatalogue) {
    const std::string document = testing::Stored(entry.resourceName);
    const bool workbook = entry.format == Format::Workbook;
    EXPECT_EQ(NamesStream(document, "Workbook"), workbook) << entry.number;
    EXPECT_EQ(NamesStream(document, "WordDocument"), !workbook) << entry.number;
  }
}

TEST(Catalogue, NamesThatAreEasyToGetWrongAreExact) {
  const std::pair<int, const char*> cases[] = {
      {3, "Договор о материальн.отв..doc"},
      {8, "Пример уведомл..doc"},
      {10, "Структурный анализ себестоимости.xls"},
      {11, "ГОСО для ДО.doc"},
      {15,
       "ЗРК О социальной и медико-педагогической коррекционной поддержке детей с "
       "ограниченными возможностями.doc"},
      {16, "ЗРК О языках вРК.doc"},
      {20, "Извл.изиприказа МОН № 596.doc"},
      {22, "Пр.и.о.МОН РК от 12.08.16 г № 499.doc"},
      {25, "Пр.МОН РК от 30.10.18г № 595.doc"},
      {27,
       "Приказ и.о. Министра образования и науки Республики Казахстан от 14 июля 2017 года "
       "№ 337.doc"},
  };
  for (const auto& [n, name] : cases) EXPECT_EQ(Entry(n).fileName, name) << n;
  EXPECT_EQ(Entry(15).caption, "ЗРК О социальной и медико-");
  EXPECT_EQ(Entry(27).caption, "Приказ и.о. МОН РК от 14.07.2017 г. № 337");
  // Apart from entries 10, 15 and 27 the file name is the caption and the extension.
  for (const CatalogueEntry& e : kCatalogue) {
    if (e.number == 10 || e.number == 15 || e.number == 27) continue;
    EXPECT_EQ(std::string(e.fileName),
              std::string(e.caption) + (e.format == Format::Workbook ? ".xls" : ".doc"));
  }
}

// Every button says in full what it opens: the title agrees with what the caption abbreviates,
// and the workbooks and templates, not the acts, say what they are for.
TEST(Catalogue, EveryEntryHasItsFullTitle) {
  for (const CatalogueEntry& e : kCatalogue) {
    SCOPED_TRACE(e.number);
    const std::string title(e.title), caption(e.caption);
    EXPECT_GE(title.size(), caption.size());
    EXPECT_EQ(e.purpose.empty(), e.number >= 11 && e.number <= 27);
    // The number of an act, where the caption gives one, is the title's too.
    if (const std::size_t sign = caption.find("№ "); sign != std::string::npos) {
      EXPECT_NE(title.find(caption.substr(sign)), std::string::npos);
    }
    // Quotation marks come in pairs, and nothing is left over from the typing.
    std::size_t open = 0, close = 0;
    for (std::size_t at = 0; (at = title.find("«", at)) != std::string::npos; ++at) ++open;
    for (std::size_t at = 0; (at = title.find("»", at)) != std::string::npos; ++at) ++close;
    EXPECT_EQ(open, close);
    EXPECT_EQ(title.find("  "), std::string::npos);
    EXPECT_EQ(Description(e), e.purpose.empty() ? title : title + "\n" + std::string(e.purpose));
  }
  const std::pair<int, const char*> cases[] = {
      {15,
       "Закон Республики Казахстан от 11 июля 2002 года № 343-II «О социальной и "
       "медико-педагогической коррекционной поддержке детей с ограниченными возможностями»"},
      {22,
       "Приказ исполняющего обязанности Министра образования и науки Республики Казахстан от 12 "
       "августа 2016 года № 499 «Об утверждении Типовых учебных программ дошкольного воспитания "
       "и обучения»"},
      {25,
       "Приказ Министра образования и науки Республики Казахстан от 30 октября 2018 года № 595 "
       "«Об утверждении Типовых правил деятельности организаций образования соответствующих "
       "типов и видов»"},
  };
  for (const auto& [n, title] : cases) EXPECT_EQ(Entry(n).title, title) << n;
}

// The files in the document folder, by name, with their contents.
std::map<std::string, std::string> FolderContents() {
  std::map<std::string, std::string> files;
  for (const auto& file : std::filesystem::directory_iterator(testing::PathOf(DocumentFolder()))) {
    const std::u8string name = file.path().filename().u8string();
    const std::string utf8(name.begin(), name.end());
    files[utf8] = testing::ReadFile(FilePath(utf8));
  }
  return files;
}

// What a press does with what it finds at the document's path, and with each of the user's
// answers where it finds her own copy.
TEST(OpenDocument, TheUsersOwnCopyIsNeverWrittenOverWithoutHerWord) {
  using enum OwnCopyAnswer;
  const CatalogueEntry& entry = Entry(1);
  const std::string name(entry.fileName);
  const std::string stored = testing::Stored(entry.resourceName);
  std::string edited = stored;  // the year filled in, and saved
  edited[stored.size() / 2] ^= 0x5a;
  const std::string older = testing::Stored("DOC9");  // another workbook: an older release's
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
    if (c.found) testing::WriteFile(path, *c.found);
    testing::RecordingShell shell;
    testing::ScriptedUser user(c.answer);

    OpenEntry(entry, shell, user);

    EXPECT_EQ(user.asked, c.asked ? std::vector<std::string>{path} : std::vector<std::string>{});
    EXPECT_EQ(shell.opened, c.opened ? std::vector<std::string>{path} : std::vector<std::string>{});
    std::map<std::string, std::string> files = FolderContents();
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

TEST(OpenDocument, AKeptCopyNeverTakesAnotherFilesName) {
  const auto folder = testing::FreshDocumentFolder();
  const CatalogueEntry& entry = Entry(28);
  const std::string path = FilePath(entry);
  EnsureDocumentFolder();
  testing::WriteFile(path, "the user's contract");
  // The first name this minute (and the next, should the minute turn meanwhile) is taken.
  std::tm now = LocalTimeNow();
  std::set<std::string> taken;
  for (int minute = 0; minute < 2; ++minute, ++now.tm_min, std::mktime(&now)) {
    taken.insert(KeptCopyPath(path, now, 1));
    testing::WriteFile(KeptCopyPath(path, now, 1), "another kept copy");
  }
  testing::RecordingShell shell;
  testing::ScriptedUser user(OwnCopyAnswer::NewBlank);

  OpenEntry(entry, shell, user);

  for (const std::string& other : taken) EXPECT_EQ(testing::ReadFile(other), "another kept copy");
  ASSERT_EQ(user.told.size(), 1u);
  EXPECT_EQ(taken.count(user.told[0]), 0u) << user.told[0];
  EXPECT_NE(user.told[0].find(", 2).doc"), std::string::npos) << user.told[0];
  EXPECT_EQ(testing::ReadFile(user.told[0]), "the user's contract");
  EXPECT_EQ(testing::ReadFile(path), testing::Stored("DOC28"));
  EXPECT_EQ(shell.opened, std::vector<std::string>{path});
}

TEST(Catalogue, AKeptCopysNameSaysWhoseAndWhen) {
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
  for (const auto& c : cases) EXPECT_EQ(KeptCopyPath(c.path, when, c.attempt), c.kept);
}

}  // namespace
}  // namespace orvinta

// The catalogue table, on every platform: its entries, names and titles, each with its document.

#include "catalogue/catalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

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

}  // namespace
}  // namespace orvinta

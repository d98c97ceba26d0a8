// The catalogue table, on every platform.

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

}  // namespace
}  // namespace orvinta

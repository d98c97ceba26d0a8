#include "catalogue/catalogue.h"

#include "store/document_store.h"

namespace orvinta {

using enum Format;

// The file name is the caption and the extension, except for entry 10 (no name was ever fixed),
// entry 15 (the caption is the beginning of the title, the file holds all of it) and entry 27
// (the caption abbreviates).
const std::array<CatalogueEntry, kEntryCount> kCatalogue = {{
    {1, 1, "Анализ динамики затрат", "DOC1", "Анализ динамики затрат.xls", Workbook},
    {2, 1, "Анализ себестоимости болванка", "DOC2", "Анализ себестоимости болванка.xls", Workbook},
    {3, 1, "Договор о материальн.отв.", "DOC3", "Договор о материальн.отв..doc", TextDocument},
    {4, 1, "Един.правила по расч.ср.ЗПЛ", "DOC4", "Един.правила по расч.ср.ЗПЛ.doc", TextDocument},
    {5, 1, "Методичка к Ед.правилам", "DOC5", "Методичка к Ед.правилам.doc", TextDocument},
    {6, 1, "Полож.о согл.комиссии", "DOC6", "Полож.о согл.комиссии.doc", TextDocument},
    {7, 1, "Приказ об инвентариз.комиссии", "DOC7", "Приказ об инвентариз.комиссии.doc",
     TextDocument},
    {8, 1, "Пример уведомл.", "DOC8", "Пример уведомл..doc", TextDocument},
    {9, 1, "Себестоимость", "DOC9", "Себестоимость.xls", Workbook},
    {10, 1, "Структурный анализ себестоимости", "DOC10", "Структурный анализ себестоимости.xls",
     Workbook},
    {11, 2, "ГОСО для ДО", "DOC11", "ГОСО для ДО.doc", TextDocument},
    {12, 2, "ЗРК О безопасности игрушек", "DOC12", "ЗРК О безопасности игрушек.doc", TextDocument},
    {13, 2, "ЗРК О правах ребенка", "DOC13", "ЗРК О правах ребенка.doc", TextDocument},
    {14, 2, "ЗРК О противод.коррупции", "DOC14", "ЗРК О противод.коррупции.doc", TextDocument},
    {15, 2, "ЗРК О социальной и медико-", "DOC15",
     "ЗРК О социальной и медико-педагогической коррекционной поддержке детей с ограниченными "
     "возможностями.doc",
     TextDocument},
    {16, 2, "ЗРК О языках вРК", "DOC16", "ЗРК О языках вРК.doc", TextDocument},
    {17, 2, "ЗРК Об образовании (Извлечение)", "DOC17", "ЗРК Об образовании (Извлечение).doc",
     TextDocument},
    {18, 2, "Извл.из приказа МОН № 122", "DOC18", "Извл.из приказа МОН № 122.doc", TextDocument},
    {19, 2, "Извл.из приказа МОН № 597", "DOC19", "Извл.из приказа МОН № 597.doc", TextDocument},
    {20, 2, "Извл.изиприказа МОН № 596", "DOC20", "Извл.изиприказа МОН № 596.doc", TextDocument},
    {21, 2, "Нормы питания ДО", "DOC21", "Нормы питания ДО.doc", TextDocument},
    {22, 2, "Пр.и.о.МОН РК от 12.08.16 г № 499", "DOC22", "Пр.и.о.МОН РК от 12.08.16 г № 499.doc",
     TextDocument},
    {23, 2, "Пр.МОН РК от 10.06.08 г № 337", "DOC23", "Пр.МОН РК от 10.06.08 г № 337.doc",
     TextDocument},
    {24, 2, "Пр.МОН РК от 20.12.12 г № 557", "DOC24", "Пр.МОН РК от 20.12.12 г № 557.doc",
     TextDocument},
    {25, 2, "Пр.МОН РК от 30.10.18г № 595", "DOC25", "Пр.МОН РК от 30.10.18г № 595.doc",
     TextDocument},
    {26, 2, "Правила приема в ДО", "DOC26", "Правила приема в ДО.doc", TextDocument},
    {27, 2, "Приказ и.о. МОН РК от 14.07.2017 г. № 337", "DOC27",
     "Приказ и.о. Министра образования и науки Республики Казахстан от 14 июля 2017 года № "
     "337.doc",
     TextDocument},
    {28, 2, "Тип.Договор с родителями", "DOC28", "Тип.Договор с родителями.doc", TextDocument},
}};

const CatalogueEntry& Entry(int number) {
  return kCatalogue.at(static_cast<std::size_t>(number - 1));
}

void OpenDocument(std::string_view resourceName, const std::string& filePath, Shell& shell) {
  EnsureDocumentFolder();
  const TResourceStream stream(resourceName, kDocumentResourceType);
  stream.SaveToFile(filePath);  // the file is closed again before the shell is asked
  shell.OpenFile(filePath);
}

void OpenEntry(const CatalogueEntry& entry, Shell& shell) {
  OpenDocument(entry.resourceName, FilePath(entry), shell);
}

}  // namespace orvinta

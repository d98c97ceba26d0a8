#pragma once

// The catalogue of the 28 documents the program offers, and the operation that opens one:
// write the embedded document into the document folder and ask the desktop to open it.

#include <array>
#include <ctime>
#include <string>
#include <string_view>

namespace orvinta {

enum class Format { Workbook, TextDocument };  // ".xls" / ".doc"

struct CatalogueEntry {
  int number;  // 1..28: button n, handler n and resource "DOCn" belong together
  int page;    // 1 = "Орвинта", 2 = "НПА для ДО"
  std::string_view caption;
  std::string_view resourceName;
  std::string_view fileName;
  Format format;
};

inline constexpr int kEntryCount = 28;

// The file name is the caption and the extension, except for entry 10 (no name was ever fixed),
// entry 15 (the caption is the beginning of the title, the file holds all of it) and entry 27
// (the caption abbreviates).
inline constexpr std::array<CatalogueEntry, kEntryCount> kCatalogue = {{
    {1, 1, "Анализ динамики затрат", "DOC1", "Анализ динамики затрат.xls", Format::Workbook},
    {2, 1, "Анализ себестоимости болванка", "DOC2", "Анализ себестоимости болванка.xls",
     Format::Workbook},
    {3, 1, "Договор о материальн.отв.", "DOC3", "Договор о материальн.отв..doc",
     Format::TextDocument},
    {4, 1, "Един.правила по расч.ср.ЗПЛ", "DOC4", "Един.правила по расч.ср.ЗПЛ.doc",
     Format::TextDocument},
    {5, 1, "Методичка к Ед.правилам", "DOC5", "Методичка к Ед.правилам.doc", Format::TextDocument},
    {6, 1, "Полож.о согл.комиссии", "DOC6", "Полож.о согл.комиссии.doc", Format::TextDocument},
    {7, 1, "Приказ об инвентариз.комиссии", "DOC7", "Приказ об инвентариз.комиссии.doc",
     Format::TextDocument},
    {8, 1, "Пример уведомл.", "DOC8", "Пример уведомл..doc", Format::TextDocument},
    {9, 1, "Себестоимость", "DOC9", "Себестоимость.xls", Format::Workbook},
    {10, 1, "Структурный анализ себестоимости", "DOC10", "Структурный анализ себестоимости.xls",
     Format::Workbook},
    {11, 2, "ГОСО для ДО", "DOC11", "ГОСО для ДО.doc", Format::TextDocument},
    {12, 2, "ЗРК О безопасности игрушек", "DOC12", "ЗРК О безопасности игрушек.doc",
     Format::TextDocument},
    {13, 2, "ЗРК О правах ребенка", "DOC13", "ЗРК О правах ребенка.doc", Format::TextDocument},
    {14, 2, "ЗРК О противод.коррупции", "DOC14", "ЗРК О противод.коррупции.doc",
     Format::TextDocument},
    {15, 2, "ЗРК О социальной и медико-", "DOC15",
     "ЗРК О социальной и медико-педагогической коррекционной поддержке детей с ограниченными "
     "возможностями.doc",
     Format::TextDocument},
    {16, 2, "ЗРК О языках вРК", "DOC16", "ЗРК О языках вРК.doc", Format::TextDocument},
    {17, 2, "ЗРК Об образовании (Извлечение)", "DOC17", "ЗРК Об образовании (Извлечение).doc",
     Format::TextDocument},
    {18, 2, "Извл.из приказа МОН № 122", "DOC18", "Извл.из приказа МОН № 122.doc",
     Format::TextDocument},
    {19, 2, "Извл.из приказа МОН № 597", "DOC19", "Извл.из приказа МОН № 597.doc",
     Format::TextDocument},
    {20, 2, "Извл.изиприказа МОН № 596", "DOC20", "Извл.изиприказа МОН № 596.doc",
     Format::TextDocument},
    {21, 2, "Нормы питания ДО", "DOC21", "Нормы питания ДО.doc", Format::TextDocument},
    {22, 2, "Пр.и.о.МОН РК от 12.08.16 г № 499", "DOC22", "Пр.и.о.МОН РК от 12.08.16 г № 499.doc",
     Format::TextDocument},
    {23, 2, "Пр.МОН РК от 10.06.08 г № 337", "DOC23", "Пр.МОН РК от 10.06.08 г № 337.doc",
     Format::TextDocument},
    {24, 2, "Пр.МОН РК от 20.12.12 г № 557", "DOC24", "Пр.МОН РК от 20.12.12 г № 557.doc",
     Format::TextDocument},
    {25, 2, "Пр.МОН РК от 30.10.18г № 595", "DOC25", "Пр.МОН РК от 30.10.18г № 595.doc",
     Format::TextDocument},
    {26, 2, "Правила приема в ДО", "DOC26", "Правила приема в ДО.doc", Format::TextDocument},
    {27, 2, "Приказ и.о. МОН РК от 14.07.2017 г. № 337", "DOC27",
     "Приказ и.о. Министра образования и науки Республики Казахстан от 14 июля 2017 года № "
     "337.doc",
     Format::TextDocument},
    {28, 2, "Тип.Договор с родителями", "DOC28", "Тип.Договор с родителями.doc",
     Format::TextDocument},
}};

// Entry n, for n in 1..28.
const CatalogueEntry& Entry(int number);

// The folder the documents are written to, and a file in it: folder, separator, file name.
std::string DocumentFolder();
std::string FilePath(std::string_view fileName);
inline std::string FilePath(const CatalogueEntry& entry) {
  return FilePath(entry.fileName);
}

// Asks for the document folder's last level to be created, every time; the outcome is not
// examined (already there, refused: the file creation reports what matters).
void EnsureDocumentFolder();

// How the desktop is asked to open a written file with the user's program for its type. The
// result is not examined: what happens next belongs to the other program.
class Shell {
 public:
  virtual ~Shell() = default;
  virtual void OpenFile(const std::string& path) = 0;
};

// The workbooks and templates are there to be filled in and saved. A file at a document's path
// that holds anything but the stored document, or a leading part of it (what a failed write
// leaves), is the user's own copy: it is never written over without her word.
enum class OwnCopyAnswer {
  OpenMine,  // open her file as it is; nothing is written
  NewBlank,  // keep her file under a name of its own beside it, then write the document
  Cancel,    // nothing at all
};

// How the open operation asks the user, and tells her; the front end shows the boxes.
class User {
 public:
  virtual ~User() = default;
  virtual OwnCopyAnswer AskAboutOwnCopy(const std::string& path) = 0;
  virtual void TellOwnCopyKept(const std::string& keptPath) = 0;
};

// Where the user's own copy at `path` is kept: beside it, under a name that says it is hers and
// when it was kept, "Анализ динамики затрат (мой, 12.12.2026 10-31).xls"; attempt 2 and later
// (that name was taken) add the attempt, "(мой, 12.12.2026 10-31, 2)".
std::string KeptCopyPath(const std::string& path, const std::tm& when, int attempt);
// The local time now, for the name of a kept copy.
std::tm LocalTimeNow();

// Ensure the folder, then write the document, close it and ask the shell; but where the folder
// holds the user's own copy, ask her first (OwnCopyAnswer). The file is examined and written
// through the one handle that is held, without sharing, from before the comparison to after the
// write. Raises EResNotFound, EFCreateError (also for a copy that cannot be read) or
// EWriteError; on any failure the shell is not asked and the user's copy is as it was.
void OpenDocument(std::string_view resourceName, const std::string& filePath, Shell& shell,
                  User& user);
void OpenEntry(const CatalogueEntry& entry, Shell& shell, User& user);

}  // namespace orvinta

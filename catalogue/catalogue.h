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
  // What the button opens, in full: the document's title (for an act, its kind, date, number
  // and name as the register gives them), and for a workbook or a template one line on what it
  // is for (empty for the acts).
  std::string_view title;
  std::string_view purpose;
  std::string_view resourceName;
  std::string_view fileName;
  Format format;
};

inline constexpr int kEntryCount = 28;

// The file name is the caption and the extension, except for entry 10 (no name was ever fixed),
// entry 15 (the caption is the beginning of the title, the file holds all of it) and entry 27
// (the caption abbreviates).
inline constexpr std::array<CatalogueEntry, kEntryCount> kCatalogue = {{
    {1, 1, "Анализ динамики затрат", "Анализ динамики затрат дошкольной организации",
     "Затраты по статьям по кварталам года, на одного ребёнка и на детодень: таблица Excel для "
     "заполнения",
     "DOC1", "Анализ динамики затрат.xls", Format::Workbook},
    {2, 1, "Анализ себестоимости болванка", "Анализ себестоимости содержания детей: план и факт",
     "Плановая и фактическая себестоимость по статьям и отклонения между ними: таблица Excel для "
     "заполнения",
     "DOC2", "Анализ себестоимости болванка.xls", Format::Workbook},
    {3, 1, "Договор о материальн.отв.",
     "Договор о полной индивидуальной материальной ответственности",
     "Образец договора с работником: бланк Word для заполнения", "DOC3",
     "Договор о материальн.отв..doc", Format::TextDocument},
    {4, 1, "Един.правила по расч.ср.ЗПЛ",
     "Единые правила исчисления средней заработной платы, утверждённые приказом Министра "
     "здравоохранения и социального развития Республики Казахстан от 30 ноября 2015 года № 908",
     "Краткое изложение Правил для бухгалтера дошкольной организации", "DOC4",
     "Един.правила по расч.ср.ЗПЛ.doc", Format::TextDocument},
    {5, 1, "Методичка к Ед.правилам",
     "Методическое пособие к Единым правилам исчисления средней заработной платы",
     "Примеры расчёта средней заработной платы в дошкольной организации", "DOC5",
     "Методичка к Ед.правилам.doc", Format::TextDocument},
    {6, 1, "Полож.о согл.комиссии",
     "Положение о согласительной комиссии по рассмотрению индивидуальных трудовых споров",
     "Образец положения для утверждения в организации: бланк Word для заполнения", "DOC6",
     "Полож.о согл.комиссии.doc", Format::TextDocument},
    {7, 1, "Приказ об инвентариз.комиссии",
     "Приказ о создании инвентаризационной комиссии и проведении инвентаризации",
     "Образец приказа: бланк Word для заполнения", "DOC7", "Приказ об инвентариз.комиссии.doc",
     Format::TextDocument},
    {8, 1, "Пример уведомл.",
     "Уведомления работнику: об изменении условий труда, о прекращении трудового договора в связи "
     "с истечением срока его действия, о расторжении трудового договора в связи с сокращением "
     "численности или штата работников",
     "Образцы трёх уведомлений работнику: бланк Word для заполнения", "DOC8", "Пример уведомл..doc",
     Format::TextDocument},
    {9, 1, "Себестоимость", "Расчёт себестоимости содержания одного ребёнка",
     "Себестоимость на ребёнка в месяц и на детодень, сравнение с подушевым нормативом: таблица "
     "Excel для заполнения",
     "DOC9", "Себестоимость.xls", Format::Workbook},
    {10, 1, "Структурный анализ себестоимости", "Структурный анализ себестоимости",
     "Доли статей затрат за два периода и их изменение: таблица Excel для заполнения", "DOC10",
     "Структурный анализ себестоимости.xls", Format::Workbook},
    {11, 2, "ГОСО для ДО",
     "Государственный общеобязательный стандарт дошкольного воспитания и обучения, утверждённый "
     "приказом Министра просвещения Республики Казахстан от 3 августа 2022 года № 348",
     "", "DOC11", "ГОСО для ДО.doc", Format::TextDocument},
    {12, 2, "ЗРК О безопасности игрушек",
     "Закон Республики Казахстан от 21 июля 2007 года № 306-III «О безопасности игрушек»", "",
     "DOC12", "ЗРК О безопасности игрушек.doc", Format::TextDocument},
    {13, 2, "ЗРК О правах ребенка",
     "Закон Республики Казахстан от 8 августа 2002 года № 345-II «О правах ребенка в Республике "
     "Казахстан»",
     "", "DOC13", "ЗРК О правах ребенка.doc", Format::TextDocument},
    {14, 2, "ЗРК О противод.коррупции",
     "Закон Республики Казахстан от 18 ноября 2015 года № 410-V ЗРК «О противодействии коррупции»",
     "", "DOC14", "ЗРК О противод.коррупции.doc", Format::TextDocument},
    {15, 2, "ЗРК О социальной и медико-",
     "Закон Республики Казахстан от 11 июля 2002 года № 343-II «О социальной и "
     "медико-педагогической коррекционной поддержке детей с ограниченными возможностями»",
     "", "DOC15",
     "ЗРК О социальной и медико-педагогической коррекционной поддержке детей с ограниченными "
     "возможностями.doc",
     Format::TextDocument},
    {16, 2, "ЗРК О языках вРК",
     "Закон Республики Казахстан от 11 июля 1997 года № 151-I «О языках в Республике Казахстан»",
     "", "DOC16", "ЗРК О языках вРК.doc", Format::TextDocument},
    {17, 2, "ЗРК Об образовании (Извлечение)",
     "Закон Республики Казахстан от 27 июля 2007 года № 319-III «Об образовании»", "", "DOC17",
     "ЗРК Об образовании (Извлечение).doc", Format::TextDocument},
    {18, 2, "Извл.из приказа МОН № 122",
     "Приказ Министра образования и науки Республики Казахстан от 29 января 2016 года № 122 «Об "
     "утверждении Правил размещения государственного образовательного заказа на подготовку кадров "
     "с высшим и послевузовским образованием с учетом потребностей рынка труда, на "
     "подготовительные отделения организаций высшего и (или) послевузовского образования»",
     "", "DOC18", "Извл.из приказа МОН № 122.doc", Format::TextDocument},
    {19, 2, "Извл.из приказа МОН № 597",
     "Приказ Министра образования и науки Республики Казахстан от 27 ноября 2017 года № 597 «Об "
     "утверждении Методики подушевого нормативного финансирования дошкольного воспитания и "
     "обучения, среднего образования, а также технического и профессионального, послесреднего "
     "образования с учетом кредитной технологии обучения»",
     "", "DOC19", "Извл.из приказа МОН № 597.doc", Format::TextDocument},
    {20, 2, "Извл.изиприказа МОН № 596",
     "Приказ Министра образования и науки Республики Казахстан от 27 ноября 2017 года № 596 «Об "
     "утверждении Правил подушевого нормативного финансирования дошкольного воспитания и обучения, "
     "среднего образования, а также технического и профессионального, послесреднего образования с "
     "учетом кредитной технологии обучения»",
     "", "DOC20", "Извл.изиприказа МОН № 596.doc", Format::TextDocument},
    {21, 2, "Нормы питания ДО",
     "Приказ Министра здравоохранения Республики Казахстан от 21 декабря 2020 года № ҚР "
     "ДСМ-302/2020 «Об утверждении стандартов питания в организациях здравоохранения и "
     "образования»",
     "", "DOC21", "Нормы питания ДО.doc", Format::TextDocument},
    {22, 2, "Пр.и.о.МОН РК от 12.08.16 г № 499",
     "Приказ исполняющего обязанности Министра образования и науки Республики Казахстан от 12 "
     "августа 2016 года № 499 «Об утверждении Типовых учебных программ дошкольного воспитания и "
     "обучения»",
     "", "DOC22", "Пр.и.о.МОН РК от 12.08.16 г № 499.doc", Format::TextDocument},
    {23, 2, "Пр.МОН РК от 10.06.08 г № 337",
     "Приказ Министерства образования и науки Республики Казахстан от 10 июня 2008 года № 337", "",
     "DOC23", "Пр.МОН РК от 10.06.08 г № 337.doc", Format::TextDocument},
    {24, 2, "Пр.МОН РК от 20.12.12 г № 557",
     "Типовые учебные планы дошкольного воспитания и обучения, утверждённые приказом Министра "
     "образования и науки Республики Казахстан от 20 декабря 2012 года № 557",
     "", "DOC24", "Пр.МОН РК от 20.12.12 г № 557.doc", Format::TextDocument},
    {25, 2, "Пр.МОН РК от 30.10.18г № 595",
     "Приказ Министра образования и науки Республики Казахстан от 30 октября 2018 года № 595 «Об "
     "утверждении Типовых правил деятельности организаций образования соответствующих типов и "
     "видов»",
     "", "DOC25", "Пр.МОН РК от 30.10.18г № 595.doc", Format::TextDocument},
    {26, 2, "Правила приема в ДО",
     "Приказ Министра образования и науки Республики Казахстан от 19 июня 2020 года № 254 «Об "
     "утверждении Правил оказания государственных услуг в сфере дошкольного образования»",
     "", "DOC26", "Правила приема в ДО.doc", Format::TextDocument},
    {27, 2, "Приказ и.о. МОН РК от 14.07.2017 г. № 337",
     "Приказ исполняющего обязанности Министра образования и науки Республики Казахстан от 14 июля "
     "2017 года № 337",
     "", "DOC27",
     "Приказ и.о. Министра образования и науки Республики Казахстан от 14 июля 2017 года № "
     "337.doc",
     Format::TextDocument},
    {28, 2, "Тип.Договор с родителями",
     "Договор об оказании услуг по дошкольному воспитанию и обучению ребёнка",
     "Образец договора с родителями (законными представителями) ребёнка: бланк Word для заполнения",
     "DOC28", "Тип.Договор с родителями.doc", Format::TextDocument},
}};

// Entry n, for n in 1..28.
const CatalogueEntry& Entry(int number);

// What a button's tool tip and accessible description say: the title, and the purpose on a line
// of its own where there is one.
std::string Description(const CatalogueEntry& entry);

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

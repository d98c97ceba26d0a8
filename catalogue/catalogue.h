#pragma once

// The catalogue of the 28 documents the program offers, and the operation that opens one:
// write the embedded document into the document folder and ask the desktop to open it.

#include <array>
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
extern const std::array<CatalogueEntry, kEntryCount> kCatalogue;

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

// Ensure the folder, write the document, close it, ask the shell. Raises EResNotFound,
// EFCreateError or EWriteError; on any failure the shell is not asked.
void OpenDocument(std::string_view resourceName, const std::string& filePath, Shell& shell);
void OpenEntry(const CatalogueEntry& entry, Shell& shell);

}  // namespace orvinta

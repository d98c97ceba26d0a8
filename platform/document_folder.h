#pragma once

// The folder the documents are written to: "c:\ORVINTA" on Windows; on Linux, where the home
// folder stands for drive C, "ORVINTA" in it.

#include <string>
#include <string_view>

namespace orvinta {

std::string DocumentFolder();
// A file in the document folder: folder, separator, file name.
std::string FilePath(std::string_view fileName);

// Asks for the document folder's last level to be created, every time; the outcome is not
// examined (already there, refused: the file creation reports what matters).
void EnsureDocumentFolder();

}  // namespace orvinta

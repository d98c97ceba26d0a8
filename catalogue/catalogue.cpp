#include "catalogue/catalogue.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

#include "store/document_store.h"
#include "store/exceptions.h"
#include "store/output_file.h"

namespace orvinta {
namespace {

// Whether the held file is the user's own copy: a regular file whose bytes are not a leading part
// of the stored document (the document itself and an empty file included). nullopt when it
// cannot be read.
std::optional<bool> HoldsOwnCopy(const OutputFile& file, std::string_view stored) {
  if (!file.IsRegular()) return false;
  const std::optional<std::uint64_t> size = file.Size();
  if (!size) return std::nullopt;
  if (*size > stored.size()) return true;
  constexpr std::size_t kChunk = std::size_t{64} * 1024;
  std::vector<std::byte> chunk(std::min<std::size_t>(kChunk, *size));
  for (std::size_t offset = 0; offset < *size; offset += chunk.size()) {
    const std::size_t length = std::min<std::size_t>(chunk.size(), *size - offset);
    if (!file.Read(offset, chunk.data(), length)) return std::nullopt;
    if (stored.substr(offset, length) !=
        std::string_view(reinterpret_cast<const char*>(chunk.data()), length))
      return true;
  }
  return false;
}

// Copies the user's file, as read through the held handle, to a name of its own that no file
// has yet. Returns that name; raises EFCreateError when no copy could be made.
std::string KeepOwnCopy(const OutputFile& file, const std::string& path) {
  const std::optional<std::uint64_t> size = file.Size();
  std::string bytes(size.value_or(0), '\0');
  if (!size || !file.Read(0, reinterpret_cast<std::byte*>(bytes.data()), bytes.size()))
    throw EFCreateError(path);
  const std::tm now = LocalTimeNow();
  constexpr int kAttempts = 100;
  for (int attempt = 1; attempt <= kAttempts; ++attempt) {
    std::string kept = KeptCopyPath(path, now, attempt);
    switch (WriteNewFile(kept, bytes)) {
      case NewFile::Written:
        return kept;
      case NewFile::NameTaken:
        continue;
      case NewFile::Failed:
        throw EFCreateError(kept);
    }
  }
  throw EFCreateError(KeptCopyPath(path, now, kAttempts));
}

enum class Outcome { Written, LeftAsItIs, Cancelled };

// Writes the document to its path, but where the user's own copy is there, asks her first. The
// file is closed again when this returns, before anyone else is asked to open it.
Outcome WriteDocument(const TResourceStream& stream, const std::string& path, User& user,
                      std::string& keptPath) {
  OutputFile file(path);  // held without sharing; nothing in it has changed yet
  const std::optional<bool> ownCopy = HoldsOwnCopy(file, stream.Bytes());
  if (!ownCopy) throw EFCreateError(path);
  if (*ownCopy) {
    switch (user.AskAboutOwnCopy(path)) {
      case OwnCopyAnswer::OpenMine:
        return Outcome::LeftAsItIs;
      case OwnCopyAnswer::Cancel:
        return Outcome::Cancelled;
      case OwnCopyAnswer::NewBlank:
        keptPath = KeepOwnCopy(file, path);
        break;
    }
  }
  stream.SaveToFile(file);
  return Outcome::Written;
}

}  // namespace

const CatalogueEntry& Entry(int number) {
  return kCatalogue.at(static_cast<std::size_t>(number - 1));
}

std::string Description(const CatalogueEntry& entry) {
  std::string text(entry.title);
  if (!entry.purpose.empty()) text.append(1, '\n').append(entry.purpose);
  return text;
}

std::string KeptCopyPath(const std::string& path, const std::tm& when, int attempt) {
  const std::size_t nameStart = path.find_last_of("/\\") + 1;  // npos + 1 is 0
  std::size_t dot = path.rfind('.');
  if (dot == std::string::npos || dot < nameStart) dot = path.size();
  char stamp[48];
  const int length = std::snprintf(stamp, sizeof stamp, "%02d.%02d.%04d %02d-%02d", when.tm_mday,
                                   when.tm_mon + 1, when.tm_year + 1900, when.tm_hour, when.tm_min);
  std::string mark = " (мой, " + std::string(stamp, static_cast<std::size_t>(std::max(length, 0)));
  if (attempt > 1) mark += ", " + std::to_string(attempt);
  mark += ")";
  return path.substr(0, dot) + mark + path.substr(dot);
}

void OpenDocument(std::string_view resourceName, const std::string& filePath, Shell& shell,
                  User& user) {
  EnsureDocumentFolder();
  const TResourceStream stream(resourceName, kDocumentResourceType);
  std::string keptPath;
  if (WriteDocument(stream, filePath, user, keptPath) == Outcome::Cancelled) return;
  if (!keptPath.empty()) user.TellOwnCopyKept(keptPath);
  shell.OpenFile(filePath);
}

void OpenEntry(const CatalogueEntry& entry, Shell& shell, User& user) {
  OpenDocument(entry.resourceName, FilePath(entry), shell, user);
}

}  // namespace orvinta

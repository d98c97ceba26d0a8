#include "open_document/open_document.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "open_document/document_file.h"
#include "platform/clock.h"
#include "platform/exceptions.h"
#include "store/document_store.h"

namespace orvinta {
namespace {

// Whether the held file is the user's own copy: one with other names elsewhere (it is never
// written in place), or one whose bytes are not a leading part of the stored document (the
// document itself and an empty file included). nullopt when it cannot be read.
std::optional<bool> HoldsOwnCopy(const DocumentFile& file, std::string_view stored) {
  if (file.HasOtherNames()) return true;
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

// Her file itself takes a name of its own beside the document, one that no file has yet.
// Returns that name. Raises when it could not be kept; then nothing has changed.
std::string KeepOwnCopy(DocumentFile& file, const std::string& path) {
  const std::tm now = LocalTimeNow();
  for (int attempt = 1; attempt <= own_copy::kKeptNameAttempts; ++attempt) {
    std::string kept = own_copy::KeptCopyPath(path, now, attempt);
    switch (file.KeepAs(kept)) {
      case DocumentFile::Kept::Done:
        return kept;
      case DocumentFile::Kept::NameTaken:
        continue;
      case DocumentFile::Kept::Moved:
        throw Exception(own_copy::MovedText(path));
      case DocumentFile::Kept::Failed:
        throw EFCreateError(kept);
    }
  }
  throw EFCreateError(own_copy::KeptCopyPath(path, now, own_copy::kKeptNameAttempts));
}

// The blank at the document's path once her file is kept; a failure says where her work is.
void WriteBlank(DocumentFile& file, const TResourceStream& stream, const std::string& path,
                const std::string& keptPath) {
  switch (file.WriteAnew(stream.Memory(), static_cast<std::size_t>(stream.Size()))) {
    case DocumentFile::Written::Done:
      return;
    case DocumentFile::Written::NotCreated:
      throw EFCreateError(path, own_copy::KeptAfterFailureText(keptPath));
    case DocumentFile::Written::NotWritten:
      throw EWriteError(own_copy::KeptAfterFailureText(keptPath));
  }
}

enum class Outcome { Written, LeftAsItIs, Cancelled };

// Writes the document to its path, but where the user's own copy is there, asks her first. The
// file is closed again when this returns, before anyone else is asked to open it.
Outcome WriteDocument(const TResourceStream& stream, const std::string& path, User& user,
                      std::string& keptPath) {
  DocumentFile file(path);  // held without sharing; nothing in it has changed yet
  const std::optional<bool> ownCopy = HoldsOwnCopy(file, stream.Bytes());
  if (!ownCopy) throw EFCreateError(path);
  if (!*ownCopy) {
    // The stored document, a leading part of it or nothing: written again in place. A document
    // of zero bytes makes no write request and leaves an empty file.
    if (!file.ReplaceWith(stream.Memory(), static_cast<std::size_t>(stream.Size())))
      throw EWriteError();
    return Outcome::Written;
  }
  switch (user.AskAboutOwnCopy(path)) {
    case OwnCopyAnswer::OpenMine:
      return Outcome::LeftAsItIs;
    case OwnCopyAnswer::Cancel:
      return Outcome::Cancelled;
    case OwnCopyAnswer::NewBlank:
      break;
  }
  // Renamed, never copied: at every moment her bytes are in a file, and on disk.
  keptPath = KeepOwnCopy(file, path);
  WriteBlank(file, stream, path, keptPath);
  return Outcome::Written;
}

}  // namespace

void OpenDocument(std::string_view resourceName, const std::string& filePath, Shell& shell,
                  User& user) {
  // A press that arrives while the question about her copy is open (the second click of a
  // double click, say) does nothing: the first one is still being answered.
  static bool opening = false;
  if (opening) return;
  opening = true;
  const struct Done {
    ~Done() { opening = false; }
  } done;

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

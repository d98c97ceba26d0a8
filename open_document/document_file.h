#pragma once

// The platform's side of writing a document out: the file at a document's path, held for reading
// and writing so that no other program may hold it open at the same time, in its folder, which is
// held too. Opening it changes nothing in an existing file: what is there can be read through the
// same handle first. Only a plain file is ever opened: a link at the document's name (which would
// lead outside the folder), a pipe, a socket or a device is refused at once, without waiting.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace orvinta {

class DocumentFile {
 public:
  // Raises EFCreateError("Cannot create file <path>") when the file cannot be created or opened,
  // is not a plain file, or another program holds it open; an existing file is then left exactly
  // as it was.
  explicit DocumentFile(const std::string& path);
  DocumentFile(const DocumentFile&) = delete;
  DocumentFile& operator=(const DocumentFile&) = delete;
  ~DocumentFile();

  // The file has names elsewhere too (hard links): writing into it would change those as well.
  bool HasOtherNames() const;
  // Its length in bytes; nullopt when the system will not tell.
  std::optional<std::uint64_t> Size() const;
  // Exactly `size` bytes from `offset` on; false when they cannot all be read.
  bool Read(std::uint64_t offset, std::byte* into, std::size_t size) const;

  // Empties the file and writes all the bytes from its start, in one write request; false when
  // the request fails or writes fewer.
  bool ReplaceWith(const std::byte* data, std::size_t size);

  // The held file takes the name `keptPath`, in the same folder, in one step that never replaces
  // anything already there: its bytes, permissions, times and other names stay as they are, and
  // nothing is copied. It happens only while the document's path still names the held file.
  enum class Kept {
    Done,
    NameTaken,  // something is there already; nothing changed
    Moved,      // the file was moved, renamed or replaced since it was opened; nothing changed
    Failed,     // the system refused; nothing changed
  };
  Kept KeepAs(const std::string& keptPath);

  // Once the held file is kept: a new file at the document's path (nothing may be there, not even
  // a link), the bytes written in one request and flushed to disk, then the folder flushed.
  enum class Written {
    Done,
    NotCreated,  // nothing was made
    NotWritten,  // the new file holds less than all the bytes, or they could not be flushed
  };
  Written WriteAnew(const std::byte* data, std::size_t size);

 private:
  struct Held;  // the platform's handles of the file and its folder
  std::unique_ptr<Held> held_;
};

}  // namespace orvinta

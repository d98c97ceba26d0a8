#pragma once

// The platform's side of writing a document out: a file opened for reading and writing that no
// other program may hold open at the same time. Opening it changes nothing in an existing file:
// what is there can be read through the same handle first, and it is emptied only when the new
// bytes are written.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvinta {

class OutputFile {
 public:
  // Raises EFCreateError("Cannot create file <path>") when the file cannot be created or opened,
  // or another program holds it open; an existing file is then left exactly as it was.
  explicit OutputFile(const std::string& path);
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();

  // A plain file on disk, as opposed to a device or anything else that merely has a name.
  bool IsRegular() const;
  // Its length in bytes; nullopt when the system will not tell.
  std::optional<std::uint64_t> Size() const;
  // Exactly `size` bytes from `offset` on; false when they cannot all be read.
  bool Read(std::uint64_t offset, std::byte* into, std::size_t size) const;

  // Empties the file and writes all the bytes from its start, in one write request; false when
  // the request fails or writes fewer.
  bool ReplaceWith(const std::byte* data, std::size_t size);

 private:
  std::intptr_t handle_;
};

// Creates a file that did not exist and writes the bytes into it. A file that cannot be written
// in full is removed again; an existing file of that name is never touched.
enum class NewFile { Written, NameTaken, Failed };
NewFile WriteNewFile(const std::string& path, std::string_view bytes);

}  // namespace orvinta

#pragma once

// The platform's side of writing a document out: a file created for reading and writing that no
// other program may hold open at the same time, truncated only once it is ours.

#include <cstddef>
#include <cstdint>
#include <string>

namespace orvinta {

class OutputFile {
 public:
  // Raises EFCreateError("Cannot create file <path>") when the file cannot be created or another
  // program holds it open; an existing file is then left exactly as it was.
  explicit OutputFile(const std::string& path);
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();

  // One write request for all the bytes; false when it fails or writes fewer.
  bool WriteAll(const std::byte* data, std::size_t size);

 private:
  std::intptr_t handle_;
};

}  // namespace orvinta

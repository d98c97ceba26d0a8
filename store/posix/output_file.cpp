// Writing a document out on Linux. Windows refuses to create a file that another program holds
// open; Linux has no such sharing mode, so two signs stand in for it: an open-file-description
// lock held by another process, and the lock file ".~lock.NAME#" that office suites leave beside
// a document they have open (they keep no descriptor on it). Opening the file changes nothing in
// it; it is emptied only when the new bytes are written, so a refused file stays as it was.

#include "store/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "store/exceptions.h"

namespace orvinta {
namespace {

std::string OfficeLockFile(const std::string& path) {
  const auto slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return folder + ".~lock." + name + "#";
}

bool Exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

bool LockExclusively(int fd) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

}  // namespace

OutputFile::OutputFile(const std::string& path) : handle_(-1) {
  if (Exists(OfficeLockFile(path))) throw EFCreateError(path);
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) throw EFCreateError(path);
  if (!LockExclusively(fd)) {
    ::close(fd);
    throw EFCreateError(path);
  }
  handle_ = fd;
}

OutputFile::~OutputFile() {
  ::close(static_cast<int>(handle_));
}

bool OutputFile::IsRegular() const {
  struct stat st {};
  return ::fstat(static_cast<int>(handle_), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<std::uint64_t> OutputFile::Size() const {
  struct stat st {};
  if (::fstat(static_cast<int>(handle_), &st) != 0 || st.st_size < 0) return std::nullopt;
  return static_cast<std::uint64_t>(st.st_size);
}

bool OutputFile::Read(std::uint64_t offset, std::byte* into, std::size_t size) const {
  // pread leaves the file position at the start, where the write begins.
  while (size > 0) {
    const ssize_t got = ::pread(static_cast<int>(handle_), into, size, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    into += got;
    offset += static_cast<std::uint64_t>(got);
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

bool OutputFile::ReplaceWith(const std::byte* data, std::size_t size) {
  const int fd = static_cast<int>(handle_);
  // A device (/dev/full, for one) has nothing to empty.
  if (IsRegular() && ::ftruncate(fd, 0) != 0) return false;
  if (size == 0) return true;  // no write request at all
  ssize_t written;
  do {
    written = ::write(fd, data, size);
  } while (written < 0 && errno == EINTR);
  return written >= 0 && static_cast<std::size_t>(written) == size;
}

NewFile WriteNewFile(const std::string& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return errno == EEXIST ? NewFile::NameTaken : NewFile::Failed;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) break;
    done += static_cast<std::size_t>(written);
  }
  const bool ok = ::close(fd) == 0 && done == bytes.size();
  if (!ok) ::unlink(path.c_str());
  return ok ? NewFile::Written : NewFile::Failed;
}

}  // namespace orvinta

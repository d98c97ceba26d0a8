// Writing a document out on Linux. Windows refuses to create a file that another program holds
// open; Linux has no such sharing mode, so two signs stand in for it: an open-file-description
// lock held by another process, and the lock file ".~lock.NAME#" that office suites leave beside
// a document they have open (they keep no descriptor on it). The file is truncated only after
// both checks, so a refused file stays exactly as it was.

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
  struct stat st {};
  const bool ok = LockExclusively(fd) && ::fstat(fd, &st) == 0 &&
                  (!S_ISREG(st.st_mode) || ::ftruncate(fd, 0) == 0);
  if (!ok) {
    ::close(fd);
    throw EFCreateError(path);
  }
  handle_ = fd;
}

OutputFile::~OutputFile() {
  ::close(static_cast<int>(handle_));
}

bool OutputFile::WriteAll(const std::byte* data, std::size_t size) {
  ssize_t written;
  do {
    written = ::write(static_cast<int>(handle_), data, size);
  } while (written < 0 && errno == EINTR);
  return written >= 0 && static_cast<std::size_t>(written) == size;
}

}  // namespace orvinta

// Writing a document out on Linux. Windows refuses to create a file that another program holds
// open; Linux has no such sharing mode, so two signs stand in for it: an open-file-description
// lock held by another process, and the lock file ".~lock.NAME#" that office suites leave beside
// a document they have open (they keep no descriptor on it). Every name is resolved in the held
// folder, never through a link, and opening never waits: a FIFO or a device at the document's
// name is refused before anything is read or written.

#include "open_document/document_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>  // renameat2

#include "platform/exceptions.h"

namespace orvinta {

struct DocumentFile::Held {
  std::string path;  // as given: what the failures name
  std::string name;  // the file's name in its folder, the kept name once it is kept
  int folder = -1;
  int file = -1;
  ::dev_t device = 0;
  ::ino_t inode = 0;

  ~Held() {
    if (file >= 0) ::close(file);
    if (folder >= 0) ::close(folder);
  }
  // Whether `name` in the held folder is the held file itself, not a link to it or anything else.
  bool Names(const std::string& entry) const {
    struct stat st {};
    return ::fstatat(folder, entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && st.st_dev == device &&
           st.st_ino == inode;
  }
};

namespace {

std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool Exists(int folder, const std::string& name) {
  struct stat st {};
  return ::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

// Whatever is at `name`, if anything, is a plain file (not a link, pipe, socket, device or folder).
bool NothingOrPlainFile(int folder, const std::string& name) {
  struct stat st {};
  if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
  return S_ISREG(st.st_mode);
}

bool LockExclusively(int fd) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// One write request for all the bytes; a document of zero bytes makes none.
bool WriteAll(int fd, const std::byte* data, std::size_t size) {
  if (size == 0) return true;
  ssize_t written;
  do {
    written = ::write(fd, data, size);
  } while (written < 0 && errno == EINTR);
  return written >= 0 && static_cast<std::size_t>(written) == size;
}

// Gives `from` the name `to` in the same folder unless `to` is taken. Where the file system
// cannot rename that way, a second name is made (which fails on a taken name too) and the first
// one removed.
int RenameNoReplace(int folder, const std::string& from, const std::string& to) {
  if (::renameat2(folder, from.c_str(), folder, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  if (::linkat(folder, from.c_str(), folder, to.c_str(), 0) != 0) return errno;
  if (::unlinkat(folder, from.c_str(), 0) != 0) {
    const int error = errno;
    (void)::unlinkat(folder, to.c_str(), 0);
    return error;
  }
  return 0;
}

}  // namespace

DocumentFile::DocumentFile(const std::string& path) : held_(std::make_unique<Held>()) {
  Held& h = *held_;
  h.path = path;
  h.name = NameOf(path);
  h.folder = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (h.folder < 0 || h.name.empty() || Exists(h.folder, ".~lock." + h.name + "#") ||
      !NothingOrPlainFile(h.folder, h.name))
    throw EFCreateError(path);
  // Not through a link, and without waiting should a FIFO have taken the name meanwhile.
  h.file = ::openat(h.folder, h.name.c_str(),
                    O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  struct stat st {};
  if (h.file < 0 || ::fstat(h.file, &st) != 0 || !S_ISREG(st.st_mode) || !LockExclusively(h.file))
    throw EFCreateError(path);
  h.device = st.st_dev;
  h.inode = st.st_ino;
}

DocumentFile::~DocumentFile() = default;

bool DocumentFile::HasOtherNames() const {
  struct stat st {};
  return ::fstat(held_->file, &st) != 0 || st.st_nlink > 1;
}

std::optional<std::uint64_t> DocumentFile::Size() const {
  struct stat st {};
  if (::fstat(held_->file, &st) != 0 || st.st_size < 0) return std::nullopt;
  return static_cast<std::uint64_t>(st.st_size);
}

bool DocumentFile::Read(std::uint64_t offset, std::byte* into, std::size_t size) const {
  // pread leaves the file position at the start, where the write begins.
  while (size > 0) {
    const ssize_t got = ::pread(held_->file, into, size, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    into += got;
    offset += static_cast<std::uint64_t>(got);
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

bool DocumentFile::ReplaceWith(const std::byte* data, std::size_t size) {
  return ::ftruncate(held_->file, 0) == 0 && WriteAll(held_->file, data, size);
}

DocumentFile::Kept DocumentFile::KeepAs(const std::string& keptPath) {
  Held& h = *held_;
  const std::string kept = NameOf(keptPath);
  // The document's path must still lead to the held file, through the same folder.
  struct stat folderThere {
  }, folderHeld{};
  if (!h.Names(h.name) || ::stat(FolderOf(h.path).c_str(), &folderThere) != 0 ||
      ::fstat(h.folder, &folderHeld) != 0 || folderThere.st_dev != folderHeld.st_dev ||
      folderThere.st_ino != folderHeld.st_ino)
    return Kept::Moved;
  if (const int error = RenameNoReplace(h.folder, h.name, kept); error != 0)
    return error == EEXIST ? Kept::NameTaken : Kept::Failed;
  if (!h.Names(kept)) {
    // Another file took the name in the instant between the check and the rename: give it its
    // name back, untouched.
    (void)RenameNoReplace(h.folder, kept, h.name);
    return Kept::Moved;
  }
  h.name = kept;
  return Kept::Done;
}

DocumentFile::Written DocumentFile::WriteAnew(const std::byte* data, std::size_t size) {
  const Held& h = *held_;
  const int fd = ::openat(h.folder, NameOf(h.path).c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return Written::NotCreated;
  const bool written = WriteAll(fd, data, size) && ::fsync(fd) == 0;
  const bool closed = ::close(fd) == 0;
  // The new name, and the kept one, reach the disk with the folder.
  const bool flushed = ::fsync(h.folder) == 0 || errno == EINVAL;
  return written && closed && flushed ? Written::Done : Written::NotWritten;
}

}  // namespace orvinta

// Writing a document out on Windows. The document folder sits in the root of drive C, where any
// account may create it first and then make it, or a file in it, point elsewhere (a junction, a
// symbolic link); whoever clicks would then overwrite the file it points at with their own
// rights. So the file is opened without truncating it, for reading and writing with no sharing
// (the system itself refuses it while another program holds it open, and nobody can rename or
// delete it while the program holds it), and is kept only once it is known to be the plain file at
// the path itself, in a plain folder that is held for as long, so it cannot be swapped meanwhile.
// Anything else leaves it as it was. A file with a second name (a hard link) is opened, and is
// then the user's own copy, which is never written in place.

#include "open_document/document_file.h"

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/exceptions.h"
#include "platform/win32/wide_text.h"

namespace orvinta {

namespace {

// A handle that is closed when it goes out of scope.
class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  Handle(Handle&& other) noexcept : handle_(other.release()) {}
  Handle& operator=(Handle&& other) noexcept {
    if (this != &other) {
      Close();
      handle_ = other.release();
    }
    return *this;
  }
  ~Handle() { Close(); }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }
  HANDLE release() { return std::exchange(handle_, INVALID_HANDLE_VALUE); }
  void Close() {
    if (valid()) ::CloseHandle(release());
  }

 private:
  HANDLE handle_;
};

std::optional<std::wstring> FullPath(const std::wstring& path) {
  const DWORD size = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (size == 0) return std::nullopt;
  std::wstring full(size, L'\0');
  const DWORD length = ::GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
  if (length == 0 || length >= size) return std::nullopt;
  full.resize(length);
  return full;
}

// Where the handle's file really is, after every link and junction on the way: the system's
// own answer ("\\?\C:\ORVINTA\name"), compared without regard to case, as Windows names are.
bool IsAt(HANDLE handle, const std::wstring& fullPath) {
  constexpr DWORD kSize = MAX_PATH + 8;
  wchar_t buffer[kSize];
  const DWORD length =
      ::GetFinalPathNameByHandleW(handle, buffer, kSize, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  const std::wstring_view prefix = L"\\\\?\\";
  const std::wstring_view name(buffer, length < kSize ? length : 0);
  if (!name.starts_with(prefix)) return false;
  const std::wstring_view path = name.substr(prefix.size());
  return ::CompareStringOrdinal(path.data(), static_cast<int>(path.size()), fullPath.c_str(),
                                static_cast<int>(fullPath.size()), TRUE) == CSTR_EQUAL;
}

// The attributes, and whether they could be read. These information classes, unlike
// GetFileInformationByHandle, also answer for a device (Z:\dev\full) under Wine.
bool AttributesOf(HANDLE handle, DWORD& attributes) {
  FILE_ATTRIBUTE_TAG_INFO tag;
  if (!::GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof tag)) return false;
  attributes = tag.FileAttributes;
  return true;
}

// The folder that will hold the file: a real folder at its own path, not a junction or a link.
// It stays open without delete sharing, so it cannot be renamed or replaced while it is held.
Handle OpenPlainFolder(const std::wstring& folder) {
  Handle handle(::CreateFileW(folder.c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  DWORD attributes = 0;
  const bool plain = handle.valid() && AttributesOf(handle.get(), attributes) &&
                     (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
                     !(attributes & FILE_ATTRIBUTE_REPARSE_POINT) && IsAt(handle.get(), folder);
  return Handle(plain ? handle.release() : INVALID_HANDLE_VALUE);
}

// The file that will be written: no link of any kind, at its own path; and, as creating over it
// would refuse them, not read-only, hidden or system.
bool IsPlainFile(HANDLE file, const std::wstring& fullPath) {
  constexpr DWORD kRefused = FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_READONLY |
                             FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
  DWORD attributes = 0;
  return AttributesOf(file, attributes) && !(attributes & kRefused) && IsAt(file, fullPath);
}

// Empties the file; a file that is already empty (or a device) is left alone.
bool Truncate(HANDLE file) {
  LARGE_INTEGER size;
  if (!::GetFileSizeEx(file, &size)) return false;
  return size.QuadPart == 0 || ::SetEndOfFile(file);
}

// The folder of a full path, held as OpenPlainFolder holds it.
Handle HoldFolderOf(const std::wstring& full) {
  std::wstring folder = full.substr(0, full.find_last_of(L'\\'));
  if (folder.ends_with(L':')) folder += L'\\';  // a file in the root of a drive
  return OpenPlainFolder(folder);
}

bool Seek(HANDLE file, std::uint64_t offset) {
  LARGE_INTEGER to;
  to.QuadPart = static_cast<LONGLONG>(offset);
  return ::SetFilePointerEx(file, to, nullptr, FILE_BEGIN) != 0;
}

// One write request for all the bytes; a document of zero bytes makes none.
bool WriteAll(HANDLE file, const std::byte* data, std::size_t size) {
  if (size == 0) return true;
  DWORD written = 0;
  return size <= MAXDWORD && ::WriteFile(file, data, static_cast<DWORD>(size), &written, nullptr) &&
         written == size;
}

}  // namespace

struct DocumentFile::Held {
  std::wstring full;  // the full path, as the system resolves it
  Handle folder{INVALID_HANDLE_VALUE};
  Handle file{INVALID_HANDLE_VALUE};
};

DocumentFile::DocumentFile(const std::string& path) : held_(std::make_unique<Held>()) {
  const std::optional<std::wstring> wide = Widen(path);
  std::optional<std::wstring> full = wide ? FullPath(*wide) : std::nullopt;
  if (!full) throw EFCreateError(path);
  Held& h = *held_;
  h.full = std::move(*full);
  h.folder = HoldFolderOf(h.full);
  if (!h.folder.valid()) throw EFCreateError(path);
  // DELETE, so that her file can be given its kept name through this very handle.
  constexpr DWORD kAccess = GENERIC_READ | GENERIC_WRITE | DELETE;
  h.file = Handle(::CreateFileW(h.full.c_str(), kAccess, 0, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!h.file.valid() || !IsPlainFile(h.file.get(), h.full)) throw EFCreateError(path);
}

DocumentFile::~DocumentFile() = default;

bool DocumentFile::HasOtherNames() const {
  FILE_STANDARD_INFO standard;
  return !::GetFileInformationByHandleEx(held_->file.get(), FileStandardInfo, &standard,
                                         sizeof standard) ||
         standard.NumberOfLinks > 1;
}

std::optional<std::uint64_t> DocumentFile::Size() const {
  LARGE_INTEGER size;
  if (!::GetFileSizeEx(held_->file.get(), &size) || size.QuadPart < 0) return std::nullopt;
  return static_cast<std::uint64_t>(size.QuadPart);
}

bool DocumentFile::Read(std::uint64_t offset, std::byte* into, std::size_t size) const {
  HANDLE file = held_->file.get();
  if (!Seek(file, offset)) return false;
  while (size > 0) {
    const DWORD ask = size > MAXDWORD ? MAXDWORD : static_cast<DWORD>(size);
    DWORD got = 0;
    if (!::ReadFile(file, into, ask, &got, nullptr) || got == 0) return false;
    into += got;
    size -= got;
  }
  return true;
}

bool DocumentFile::ReplaceWith(const std::byte* data, std::size_t size) {
  HANDLE file = held_->file.get();
  return Seek(file, 0) && Truncate(file) && WriteAll(file, data, size);
}

DocumentFile::Kept DocumentFile::KeepAs(const std::string& keptPath) {
  Held& h = *held_;
  const std::optional<std::wstring> wide = Widen(keptPath);
  const std::optional<std::wstring> kept = wide ? FullPath(*wide) : std::nullopt;
  if (!kept) return Kept::Failed;
  // Held without sharing in a held folder, the file cannot have gone; but should it have, nothing
  // is renamed.
  if (!IsAt(h.file.get(), h.full)) return Kept::Moved;
  // The rename goes through the handle: whatever may have taken the document's name, it is her
  // file that takes the kept one. The system wants the new name as an NT path.
  const std::wstring target = L"\\??\\" + *kept;
  const std::size_t bytes = sizeof(FILE_RENAME_INFO) + target.size() * sizeof(wchar_t);
  std::vector<std::byte> buffer(bytes);
  auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
  rename->ReplaceIfExists = FALSE;
  rename->RootDirectory = nullptr;
  rename->FileNameLength = static_cast<DWORD>(target.size() * sizeof(wchar_t));
  target.copy(rename->FileName, target.size());
  if (::SetFileInformationByHandle(h.file.get(), FileRenameInfo, rename, static_cast<DWORD>(bytes)))
    return Kept::Done;
  const DWORD error = ::GetLastError();
  return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ? Kept::NameTaken
                                                                     : Kept::Failed;
}

DocumentFile::Written DocumentFile::WriteAnew(const std::byte* data, std::size_t size) {
  Held& h = *held_;
  h.file = Handle(INVALID_HANDLE_VALUE);  // her file, now under its kept name, is let go
  // CREATE_NEW refuses any name that is there already, a link included.
  const Handle file(::CreateFileW(h.full.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) return Written::NotCreated;
  // NTFS keeps its own record of names in its journal; the folder needs no flush of its own.
  return WriteAll(file.get(), data, size) && ::FlushFileBuffers(file.get()) ? Written::Done
                                                                            : Written::NotWritten;
}

}  // namespace orvinta

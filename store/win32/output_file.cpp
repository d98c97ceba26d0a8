// Writing a document out on Windows. The document folder sits in the root of drive C, where any
// account may create it first and then make it, or a file in it, point elsewhere (a junction, a
// symbolic link, a hard link); whoever clicks would then overwrite the file it points at with
// their own rights. So the file is opened without truncating it, for reading and writing with
// no sharing (the system itself refuses it while another program holds it open), and is kept
// only once it is known to be the plain file at the path itself, in a plain folder that is held
// so it cannot be swapped meanwhile. Anything else leaves it as it was. It is emptied only when
// the new bytes are written.

#include "store/output_file.h"

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "store/exceptions.h"
#include "store/win32/wide_text.h"

namespace orvinta {
namespace {

// A handle that is closed when it goes out of scope.
class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() {
    if (valid()) ::CloseHandle(handle_);
  }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }
  HANDLE release() { return std::exchange(handle_, INVALID_HANDLE_VALUE); }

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

// The file that will be written: no link of any kind, no second name, at its own path; and, as
// creating over it would refuse them, not read-only, hidden or system.
bool IsPlainFile(HANDLE file, const std::wstring& fullPath) {
  constexpr DWORD kRefused = FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_READONLY |
                             FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
  DWORD attributes = 0;
  FILE_STANDARD_INFO standard;
  return AttributesOf(file, attributes) && !(attributes & kRefused) &&
         ::GetFileInformationByHandleEx(file, FileStandardInfo, &standard, sizeof standard) &&
         standard.NumberOfLinks == 1 && IsAt(file, fullPath);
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

// The opened file, or INVALID_HANDLE_VALUE with nothing changed but, at most, a new empty file.
HANDLE OpenForWriting(const std::wstring& path) {
  const std::optional<std::wstring> full = FullPath(path);
  if (!full) return INVALID_HANDLE_VALUE;
  const Handle held = HoldFolderOf(*full);
  if (!held.valid()) return INVALID_HANDLE_VALUE;

  Handle file(::CreateFileW(full->c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!file.valid() || !IsPlainFile(file.get(), *full)) return INVALID_HANDLE_VALUE;
  return file.release();
}

bool Seek(HANDLE file, std::uint64_t offset) {
  LARGE_INTEGER to;
  to.QuadPart = static_cast<LONGLONG>(offset);
  return ::SetFilePointerEx(file, to, nullptr, FILE_BEGIN) != 0;
}

}  // namespace

OutputFile::OutputFile(const std::string& path)
    : handle_(reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE)) {
  const std::optional<std::wstring> widePath = Widen(path);
  if (!widePath) throw EFCreateError(path);
  HANDLE file = OpenForWriting(*widePath);
  if (file == INVALID_HANDLE_VALUE) throw EFCreateError(path);
  handle_ = reinterpret_cast<std::intptr_t>(file);
}

OutputFile::~OutputFile() {
  ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

bool OutputFile::IsRegular() const {
  HANDLE file = reinterpret_cast<HANDLE>(handle_);
  DWORD attributes = 0;
  return ::GetFileType(file) == FILE_TYPE_DISK && AttributesOf(file, attributes) &&
         !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::optional<std::uint64_t> OutputFile::Size() const {
  LARGE_INTEGER size;
  if (!::GetFileSizeEx(reinterpret_cast<HANDLE>(handle_), &size) || size.QuadPart < 0)
    return std::nullopt;
  return static_cast<std::uint64_t>(size.QuadPart);
}

bool OutputFile::Read(std::uint64_t offset, std::byte* into, std::size_t size) const {
  HANDLE file = reinterpret_cast<HANDLE>(handle_);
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

bool OutputFile::ReplaceWith(const std::byte* data, std::size_t size) {
  HANDLE file = reinterpret_cast<HANDLE>(handle_);
  if (size > MAXDWORD || !Seek(file, 0) || !Truncate(file)) return false;
  if (size == 0) return true;  // no write request at all
  DWORD written = 0;
  const BOOL ok = ::WriteFile(file, data, static_cast<DWORD>(size), &written, nullptr);
  return ok && written == size;
}

NewFile WriteNewFile(const std::string& path, std::string_view bytes) {
  const std::optional<std::wstring> wide = Widen(path);
  const std::optional<std::wstring> full = wide ? FullPath(*wide) : std::nullopt;
  if (!full || bytes.size() > MAXDWORD) return NewFile::Failed;
  const Handle held = HoldFolderOf(*full);
  if (!held.valid()) return NewFile::Failed;
  // CREATE_NEW refuses any name that is there already, a link included.
  HANDLE file = ::CreateFileW(full->c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? NewFile::NameTaken
                                                                       : NewFile::Failed;
  }
  DWORD written = 0;
  const bool wrote =
      bytes.empty() ||
      (::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
       written == bytes.size());
  const bool ok = ::CloseHandle(file) && wrote;
  if (!ok) ::DeleteFileW(full->c_str());
  return ok ? NewFile::Written : NewFile::Failed;
}

}  // namespace orvinta

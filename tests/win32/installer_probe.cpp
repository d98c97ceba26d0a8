// What the installer's test needs to read the Windows way, under Wine: a shortcut, and the
// version resource of a program. Prints UTF-8, tab-separated, one line.
//
//   installer_probe shortcut FILE.lnk   TARGET WORKING_FOLDER ICON_FILE ICON_INDEX
//   installer_probe version FILE.exe    COMPANY_NAME PRODUCT_VERSION
// Exits with 1 when the file cannot be read as such.
#include <shlobj.h>
#include <windows.h>

#include <string>
#include <vector>

#include "tests/win32/probe_print.h"

namespace {

int Shortcut(const wchar_t* file) {
  if (FAILED(::CoInitialize(nullptr))) return 1;
  IShellLinkW* link = nullptr;
  IPersistFile* persist = nullptr;
  wchar_t target[MAX_PATH] = {}, folder[MAX_PATH] = {}, icon[MAX_PATH] = {};
  int index = 0;
  const bool read =
      SUCCEEDED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                   reinterpret_cast<void**>(&link))) &&
      SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist))) &&
      SUCCEEDED(persist->Load(file, STGM_READ)) &&
      SUCCEEDED(link->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH)) &&
      SUCCEEDED(link->GetWorkingDirectory(folder, MAX_PATH)) &&
      SUCCEEDED(link->GetIconLocation(icon, MAX_PATH, &index));
  if (persist) persist->Release();
  if (link) link->Release();
  if (!read) return 1;
  Print(std::wstring(target) + L"\t" + folder + L"\t" + icon + L"\t" + std::to_wstring(index));
  return 0;
}

int Version(const wchar_t* file) {
  const DWORD size = ::GetFileVersionInfoSizeW(file, nullptr);
  std::vector<char> data(size);
  struct Translation {
    WORD language, codePage;
  }* translation = nullptr;
  UINT length = 0;
  if (size == 0 || !::GetFileVersionInfoW(file, 0, size, data.data()) ||
      !::VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation",
                        reinterpret_cast<void**>(&translation), &length) ||
      length < sizeof *translation)
    return 1;
  wchar_t block[64];
  ::wsprintfW(block, L"\\StringFileInfo\\%04x%04x\\", translation->language, translation->codePage);
  std::wstring line;
  for (const wchar_t* name : {L"CompanyName", L"ProductVersion"}) {
    wchar_t* value = nullptr;
    if (!::VerQueryValueW(data.data(), (std::wstring(block) + name).c_str(),
                          reinterpret_cast<void**>(&value), &length))
      return 1;
    line += (line.empty() ? L"" : L"\t") + std::wstring(value);
  }
  Print(line);
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) return 2;
  const std::wstring command = argv[1];
  if (command == L"shortcut") return Shortcut(argv[2]);
  if (command == L"version") return Version(argv[2]);
  return 2;
}

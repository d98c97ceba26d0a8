// Stands in for the office program under Wine: the test prefix registers it as the
// handler of .doc and .xls, so every file that the program asks the shell to open
// lands here. It appends its arguments (tab-separated, UTF-8) as one line to
// opened.log beside itself and exits.
#include <windows.h>

int wmain(int argc, wchar_t** argv) {
  wchar_t log[MAX_PATH];
  DWORD n = GetModuleFileNameW(NULL, log, MAX_PATH);
  while (n > 0 && log[n - 1] != L'\\') --n;
  if (n == 0 || n + 11 >= MAX_PATH) return 2;
  lstrcpyW(log + n, L"opened.log");

  char line[8192];
  int len = 0;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line[len++] = '\t';
    int room = (int)sizeof line - len - 1;  // keeps one byte for the newline
    if (room < 2) return 3;
    int w = WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, line + len, room, NULL, NULL);
    if (w == 0) return 3;
    len += w - 1;  // w counts the terminating zero
  }
  line[len++] = '\n';

  HANDLE f = CreateFileW(log, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                         OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
  if (f == INVALID_HANDLE_VALUE) return 4;
  DWORD written = 0;
  BOOL ok = WriteFile(f, line, (DWORD)len, &written, NULL);
  CloseHandle(f);
  return ok && written == (DWORD)len ? 0 : 5;
}

// A look at the windows of a running program, from another process under Wine, for the tests of
// Orvinta.exe: what the X server cannot tell (enabled, minimised, maximised, the client area,
// the text of a message box), and the one thing a task bar would do (Restore).
//
//   window_probe show TITLE      every top-level window captioned TITLE and its visible
//                                children, one line each, UTF-8, tab-separated:
//                                  window CLASS ENABLED ICONIC ZOOMED VISIBLE L,T,R,B CX,CY,CW,CH
//                                         FOREGROUND
//                                  child CLASS STYLE L,T,W,H TEXT
//   window_probe restore TITLE   the Restore command of the window captioned TITLE's system
//                                menu, as a click on its task-bar entry sends it
//   window_probe minimize TITLE  the Minimize command, as the window's Minimize button sends it
// Exits with 1 when no window has that caption.
#include <windows.h>

#include <string>
#include <vector>

#include "tests/win32/probe_print.h"

namespace {

std::wstring Text(HWND hwnd) {
  wchar_t text[1024] = {};
  ::GetWindowTextW(hwnd, text, 1024);
  return text;
}

std::wstring ClassOf(HWND hwnd) {
  wchar_t name[256] = {};
  ::GetClassNameW(hwnd, name, 256);
  return name;
}

std::wstring Numbers(std::initializer_list<long> values) {
  std::wstring text;
  for (long v : values) text += (text.empty() ? L"" : L",") + std::to_wstring(v);
  return text;
}

std::vector<HWND> TopLevelWindows(const std::wstring& title) {
  struct Search {
    const std::wstring* title;
    std::vector<HWND> found;
  } search{&title, {}};
  ::EnumWindows(
      [](HWND hwnd, LPARAM data) CALLBACK -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        if (Text(hwnd) == *s->title) s->found.push_back(hwnd);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

void Show(HWND hwnd) {
  RECT r, c;
  ::GetWindowRect(hwnd, &r);
  ::GetClientRect(hwnd, &c);
  POINT origin{0, 0};
  ::ClientToScreen(hwnd, &origin);
  Print(L"window\t" + ClassOf(hwnd) + L"\t" + std::to_wstring(::IsWindowEnabled(hwnd) != 0) +
        L"\t" + std::to_wstring(::IsIconic(hwnd) != 0) + L"\t" +
        std::to_wstring(::IsZoomed(hwnd) != 0) + L"\t" +
        std::to_wstring(::IsWindowVisible(hwnd) != 0) + L"\t" +
        Numbers({r.left, r.top, r.right, r.bottom}) + L"\t" +
        Numbers({origin.x, origin.y, c.right, c.bottom}) + L"\t" +
        std::to_wstring(::GetForegroundWindow() == hwnd));
  ::EnumChildWindows(
      hwnd,
      [](HWND child, LPARAM) CALLBACK -> BOOL {
        if (!::IsWindowVisible(child)) return TRUE;
        RECT b;
        ::GetWindowRect(child, &b);
        wchar_t style[16];
        wsprintfW(style, L"%08lx", static_cast<unsigned long>(::GetWindowLongW(child, GWL_STYLE)));
        Print(L"child\t" + ClassOf(child) + L"\t" + style + L"\t" +
              Numbers({b.left, b.top, b.right - b.left, b.bottom - b.top}) + L"\t" + Text(child));
        return TRUE;
      },
      0);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) return 2;
  const std::wstring command = argv[1];
  const std::vector<HWND> windows = TopLevelWindows(argv[2]);
  if (windows.empty()) return 1;
  for (HWND hwnd : windows) {
    if (command == L"show") {
      Show(hwnd);
    } else if (command == L"restore") {
      if (::IsIconic(hwnd)) ::PostMessageW(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
    } else if (command == L"minimize") {
      if (::IsWindowVisible(hwnd)) ::PostMessageW(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    } else {
      return 2;
    }
  }
  return 0;
}

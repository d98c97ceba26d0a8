#include "app/win32/application.h"

#include <utility>
#include <vector>

#include "app/application_title.h"
#include "platform/exceptions.h"
#include "platform/win32/wide_text.h"

namespace orvinta {
namespace {

constexpr wchar_t kWindowClass[] = L"TApplication";

std::exception_ptr deferred;

// What the modal failure box disables: the program's other visible, enabled windows.
std::vector<HWND> DisableTaskWindows(HWND except) {
  struct Collect {
    HWND except;
    std::vector<HWND> windows;
  } collect{except, {}};
  ::EnumThreadWindows(
      ::GetCurrentThreadId(),
      [](HWND hwnd, LPARAM data) CALLBACK -> BOOL {
        auto* c = reinterpret_cast<Collect*>(data);
        if (hwnd != c->except && ::IsWindowVisible(hwnd) && ::IsWindowEnabled(hwnd))
          c->windows.push_back(hwnd);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&collect));
  for (HWND hwnd : collect.windows) ::EnableWindow(hwnd, FALSE);
  return collect.windows;
}

bool IsMinimizeCommand(int showCommand) {
  return showCommand == SW_SHOWMINIMIZED || showCommand == SW_MINIMIZE ||
         showCommand == SW_SHOWMINNOACTIVE;
}

// The executable's file name as Windows gives it.
std::wstring ExecutableFileName() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  const std::size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

}  // namespace

WNDCLASSEXW WindowClass(HINSTANCE instance, const wchar_t* name, WNDPROC procedure) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = procedure;
  wc.hInstance = instance;
  wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = name;
  return wc;
}

void RegisterWindowClassOnce(const WNDCLASSEXW& windowClass) {
  if (::RegisterClassExW(&windowClass) == 0 && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
    throw Exception("Cannot register the window class " + Narrow(windowClass.lpszClassName));
}

void DeferFailure(std::exception_ptr failure) noexcept {
  if (!deferred) deferred = std::move(failure);  // the first failure is the one to show
}

void RethrowDeferredFailure() {
  if (std::exception_ptr failure = std::exchange(deferred, nullptr))
    std::rethrow_exception(failure);
}

const std::wstring& ProgramTitle() {
  static const std::wstring title = Wide(ApplicationTitle(Narrow(ExecutableFileName())));
  return title;
}

Application::Application(HINSTANCE instance) {
  WNDCLASSEXW wc = WindowClass(instance, kWindowClass, WindowProc);
  wc.hIcon = ::LoadIconW(instance, L"MAINICON");
  RegisterWindowClassOnce(wc);

  // Zero size, in the middle of the screen: invisible, yet a visible, unowned window with a
  // caption, so that it has the task-bar entry and the main window, which it owns, has none.
  const int x = ::GetSystemMetrics(SM_CXSCREEN) / 2, y = ::GetSystemMetrics(SM_CYSCREEN) / 2;
  handle_ = ::CreateWindowExW(0, kWindowClass, ProgramTitle().c_str(),
                              WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                              x, y, 0, 0, nullptr, nullptr, instance, this);
  if (handle_ == nullptr) throw Exception("Cannot create the application window");
}

Application::~Application() {
  if (handle_ != nullptr) ::DestroyWindow(handle_);
}

void Application::SetMainForm(MainWindow* form) {
  if (mainForm_ == nullptr) mainForm_ = form;
}

void Application::ShowMainForm(int showCommand) {
  if (IsMinimizeCommand(showCommand)) {
    ::ShowWindow(handle_, SW_SHOWMINNOACTIVE);  // the main window waits for Restore
    return;
  }
  ::ShowWindow(handle_, SW_SHOWNA);
  if (mainForm_ != nullptr)
    ::ShowWindow(mainForm_->Handle(),
                 showCommand == SW_SHOWMAXIMIZED ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
}

void Application::Run() {
  MSG msg;
  for (;;) {
    try {
      const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
      if (got == 0 || got == -1) break;
      if (mainForm_ == nullptr || !mainForm_->PreTranslateKey(msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
      }
      // Closing the main window, by whatever means, ends the program.
      if (mainForm_ != nullptr && !::IsWindow(mainForm_->Handle())) {
        mainForm_ = nullptr;
        ::PostQuitMessage(0);
      }
      RethrowDeferredFailure();
    } catch (...) {
      ShowException(std::current_exception());
    }
  }
}

void Application::Minimize() {
  if (mainForm_ != nullptr) {
    mainForm_->SaveFocus();
    ::ShowWindow(mainForm_->Handle(), SW_HIDE);
  }
  ::ShowWindow(handle_, SW_MINIMIZE);
}

void Application::Restore() {
  if (::IsIconic(handle_)) ::ShowWindow(handle_, SW_RESTORE);
  if (mainForm_ != nullptr && ::IsWindow(mainForm_->Handle())) {
    ::ShowWindow(mainForm_->Handle(), SW_SHOW);
    ::SetActiveWindow(mainForm_->Handle());
  }
}

void Application::ShowFailure(std::string_view message) {
  const std::wstring text = Wide(FailureText(message));
  HWND active = ::GetActiveWindow();
  if (mainForm_ != nullptr) mainForm_->SaveFocus();
  const std::vector<HWND> disabled = DisableTaskWindows(handle_);
  ::MessageBoxW(handle_, text.c_str(), ProgramTitle().c_str(), MB_OK | MB_ICONERROR);
  for (HWND hwnd : disabled)
    if (::IsWindow(hwnd)) ::EnableWindow(hwnd, TRUE);
  if (active != nullptr && ::IsWindow(active)) ::SetActiveWindow(active);
}

void Application::ShowException(std::exception_ptr failure) {
  ShowFailure(FailureMessage(failure));
}

void Application::ShowExceptionWithoutWindow(std::exception_ptr failure) {
  const std::wstring text = Wide(FailureText(FailureMessage(failure)));
  ::MessageBoxW(nullptr, text.c_str(), ProgramTitle().c_str(), MB_OK | MB_ICONERROR);
}

LRESULT CALLBACK Application::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self =
        static_cast<Application*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->handle_ = hwnd;
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<Application*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (self == nullptr) return ::DefWindowProcW(hwnd, message, wParam, lParam);
  return Guarded([&] { return self->HandleMessage(hwnd, message, wParam, lParam); });
}

LRESULT Application::HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SYSCOMMAND:
      // The task-bar entry's Minimize and Restore act on the whole program.
      switch (wParam & 0xFFF0) {
        case SC_MINIMIZE:
          Minimize();
          return 0;
        case SC_RESTORE:
          Restore();
          return 0;
        case SC_CLOSE:
          if (mainForm_ != nullptr) ::PostMessageW(mainForm_->Handle(), WM_CLOSE, 0, 0);
          return 0;
      }
      break;
    case WM_SETFOCUS:
      // The application window itself takes no input: hand the focus on to the main window.
      if (mainForm_ != nullptr && ::IsWindowVisible(mainForm_->Handle()) &&
          ::IsWindowEnabled(mainForm_->Handle())) {
        ::SetFocus(mainForm_->Handle());
        return 0;
      }
      break;
    case WM_NCDESTROY:
      handle_ = nullptr;
      break;
  }
  return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace orvinta

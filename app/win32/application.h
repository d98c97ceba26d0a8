#pragma once

// The application object: a hidden application window that carries the program's task-bar
// entry (captioned with the application title) and owns the main window and the failure box;
// the event loop; and the one place where failures reach the user.

#include <windows.h>

#include <exception>
#include <string>
#include <string_view>

namespace orvinta {

class TForm1;

class Application {
 public:
  // Registers the window classes and creates the hidden application window.
  explicit Application(HINSTANCE instance);
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;
  ~Application();

  static Application* Instance() { return instance_; }
  HWND Handle() const { return handle_; }
  const std::wstring& Title() const { return title_; }

  // The first form made through the application object becomes the main window, for good.
  void SetMainForm(TForm1* form);
  TForm1* MainForm() const { return mainForm_; }

  // Shows the main window as the launcher asked (STARTUPINFO): maximised for SW_SHOWMAXIMIZED,
  // only the task-bar entry for the minimised commands, otherwise normal.
  void ShowMainForm(int showCommand);
  // Dispatches messages until the quit request; a failure in any handler is shown in the
  // failure box and the loop goes on.
  void Run();

  void Minimize();
  void Restore();

  // The failure box: the message (UTF-8) under the full-stop rule, captioned with the
  // application title, error icon, one OK button; every window of the program is disabled
  // while it is up, and the active window and its focus come back afterwards.
  void ShowFailure(std::string_view message);
  void ShowException(std::exception_ptr failure);  // an Exception's message, else no text
  // The same box for a failure before the application window exists: owned by no window.
  static void ShowExceptionWithoutWindow(std::exception_ptr failure);

  // The executable's file name as Windows gives it, and the title made from it.
  static std::wstring ExecutableFileName();

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  // Keys for the main window's controls are handled before they are dispatched.
  bool PreTranslate(const MSG& msg);

  static Application* instance_;
  std::wstring title_;
  HWND handle_ = nullptr;
  TForm1* mainForm_ = nullptr;
};

// A window class of the program: the arrow cursor over the button-face colour.
WNDCLASSEXW WindowClass(HINSTANCE instance, const wchar_t* name, WNDPROC procedure);
// Registers a window class of the program; one that is registered already is no fault.
void RegisterWindowClassOnce(const WNDCLASSEXW& windowClass);

// A window procedure must not let a C++ exception unwind through the system's frames: it hands
// the failure over here, and the event loop raises it again once DispatchMessage has returned.
void DeferFailure(std::exception_ptr failure) noexcept;
void RethrowDeferredFailure();

template <typename Body>
LRESULT Guarded(Body&& body, LRESULT onFailure = 0) noexcept {
  try {
    return body();
  } catch (...) {
    DeferFailure(std::current_exception());
    return onFailure;
  }
}

}  // namespace orvinta

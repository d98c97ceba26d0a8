#pragma once

// The application object: a hidden application window that carries the program's task-bar
// entry (captioned with the application title) and owns the main window and the failure box;
// the event loop; and the one place where failures reach the user.

#include <windows.h>

#include <exception>
#include <string>
#include <string_view>

namespace orvinta {

// The application title, from the executable's file name: made once, for the task-bar entry and
// every box's caption.
const std::wstring& ProgramTitle();

// What the application object needs of its main window.
class MainWindow {
 public:
  virtual HWND Handle() const = 0;
  // A message taken from the queue, before it is dispatched: true when the window handled it
  // (a key for one of its controls, under the keyboard rules).
  virtual bool PreTranslateKey(const MSG& msg) = 0;
  // Remembers the control with the focus, to give it back when the window shows again.
  virtual void SaveFocus() = 0;

 protected:
  ~MainWindow() = default;
};

class Application {
 public:
  // Registers its window class and creates the hidden application window.
  explicit Application(HINSTANCE instance);
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;
  ~Application();

  HWND Handle() const { return handle_; }

  // The first window set becomes the main window, for good: closing it ends the event loop.
  void SetMainForm(MainWindow* form);

  // Shows the main window as the launcher asked (STARTUPINFO): maximised for SW_SHOWMAXIMIZED,
  // only the task-bar entry for the minimised commands, otherwise normal.
  void ShowMainForm(int showCommand);
  // Dispatches messages until the quit request, posted once the main window is gone; a failure in
  // any handler is shown in the failure box and the loop goes on.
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

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  HWND handle_ = nullptr;
  MainWindow* mainForm_ = nullptr;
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

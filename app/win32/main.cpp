// Orvinta on Windows: the application object, the main window, the event loop. The command line
// is ignored; the exit code is 0 on every path.

#include <objbase.h>
#include <windows.h>

#include <memory>

#include "app/win32/application.h"
#include "app/win32/form1.h"
#include "app/win32/windows_shell.h"

namespace {

// What the launcher asked for: a shortcut set to "Maximized" or "Minimized", for instance.
int LauncherShowCommand() {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  ::GetStartupInfoW(&startup);
  return (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : SW_SHOWNORMAL;
}

int Run(HINSTANCE instance) {
  orvinta::Application application(instance);
  orvinta::WindowsShell shell;
  std::unique_ptr<orvinta::TForm1> Form1;
  try {
    Form1 = std::make_unique<orvinta::TForm1>(shell, application.Handle());
    application.SetMainForm(Form1.get());
    shell.SetOwner(Form1->Handle());
    application.ShowMainForm(LauncherShowCommand());
    orvinta::RethrowDeferredFailure();
  } catch (...) {
    application.ShowException(std::current_exception());
    return 0;
  }
  application.Run();
  return 0;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  // The window scales itself to the screen's real resolution.
  ::SetProcessDPIAware();
  // The shell's open request may use COM; the documented way for a window thread.
  const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  try {
    Run(instance);
  } catch (...) {
    orvinta::Application::ShowExceptionWithoutWindow(std::current_exception());
  }
  if (SUCCEEDED(com)) ::CoUninitialize();
  return 0;
}

// Orvinta on Linux: the application object, the main window, the event loop. The exit code is 0
// on every path.

#include "app/qt/application.h"
#include "app/qt/desktop_shell.h"
#include "app/qt/form1.h"

int main(int /*argc*/, char* argv[]) {
  // The window is laid out in pixels and scaled by the program itself from the screen's logical
  // resolution, so Qt must not scale it a second time.
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  orvinta::Application application(argv[0]);

  orvinta::DesktopShell shell;
  return orvinta::Application::Run([&] { return std::make_unique<orvinta::TForm1>(shell); });
}

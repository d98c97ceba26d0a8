#include "app/qt/desktop_shell.h"

#include <QDesktopServices>
#include <QUrl>

namespace orvinta {

void DesktopShell::OpenFile(const std::string& path) {
  // Whether a program starts is not the program's business; the result is not examined.
  (void)QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

}  // namespace orvinta

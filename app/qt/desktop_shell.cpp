#include "app/qt/desktop_shell.h"

#include <QByteArray>
#include <QDesktopServices>
#include <QUrl>

namespace orvinta {

void DesktopShell::OpenFile(const std::string& path) {
  // The URL is made from the path's bytes, so that a name that is not UTF-8 (a home folder named
  // in another encoding) reaches the opener exactly: such bytes stay percent-encoded.
  const QByteArray bytes(path.data(), static_cast<qsizetype>(path.size()));
  const QUrl url = QUrl::fromEncoded("file://" + QUrl::toPercentEncoding(bytes, "/"));
  // Whether a program starts is not the program's business; the result is not examined.
  (void)QDesktopServices::openUrl(url);
}

}  // namespace orvinta

#include "app/qt/desktop_shell.h"

#include <QByteArray>
#include <QDesktopServices>
#include <QProcess>
#include <QString>
#include <QUrl>

namespace orvinta {

void DesktopShell::OpenFile(const std::string& path) {
  // Whether a program starts is not the program's business; the result is not examined.
  const QByteArray bytes(path.data(), static_cast<qsizetype>(path.size()));
  const QString text = QString::fromUtf8(bytes);
  if (text.toUtf8() == bytes) {
    (void)QDesktopServices::openUrl(QUrl::fromLocalFile(text));
    return;
  }
  // A path that is not UTF-8 (a home folder named in another encoding) has no QUrl that keeps it:
  // the desktop's opener gets the file URL with those bytes percent-encoded, which is exact.
  (void)QProcess::startDetached(QStringLiteral("xdg-open"),
                                {QString::fromLatin1("file://" + bytes.toPercentEncoding("/"))});
}

}  // namespace orvinta

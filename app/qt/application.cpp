#include "app/qt/application.h"

#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <QPalette>
#include <QPixmap>
#include <QStyle>
#include <QStyleFactory>
#include <utility>

#include "app/application_title.h"
#include "app/qt/prepared_images.h"

namespace orvinta {

Application::Application(char* programName)
    : ProgramNameOnly(programName), QApplication(argc, argv) {
  // The classic, unthemed look, on the button-face colour.
  setStyle(QStyleFactory::create(QStringLiteral("Windows")));
  QPalette palette = style()->standardPalette();
  palette.setColor(QPalette::Window, palette.color(QPalette::Button));
  setPalette(palette);
  // One 32 × 32 image, as on Windows: where a small one is needed it is scaled down.
  setWindowIcon(QIcon(QPixmap::fromImage(ToQImage(kApplicationIcon, QImage::Format_ARGB32))));
}

QString Application::Title() {
  const QByteArray name = QFileInfo(applicationFilePath()).fileName().toUtf8();
  return QString::fromStdString(ApplicationTitle(std::string_view(name.constData(), name.size())));
}

void Application::ShowFailure(const QString& message) {
  const std::string text = FailureText(message.toStdString());
  QMessageBox box(QMessageBox::Critical, Title(), QString::fromStdString(text), QMessageBox::Ok);
  box.setWindowModality(Qt::ApplicationModal);
  box.setObjectName(QStringLiteral("FailureBox"));
  box.exec();
}

void Application::ShowException(std::exception_ptr failure) {
  ShowFailure(QString::fromStdString(FailureMessage(std::move(failure))));
}

int Application::Run(const std::function<std::unique_ptr<QWidget>()>& createMainWindow) {
  std::unique_ptr<QWidget> mainWindow;
  try {
    mainWindow = createMainWindow();
  } catch (...) {
    ShowException(std::current_exception());
    return 0;
  }
  mainWindow->show();
  (void)exec();
  return 0;
}

bool Application::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    ShowException(std::current_exception());
    return true;
  }
}

}  // namespace orvinta

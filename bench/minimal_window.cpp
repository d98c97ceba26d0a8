// The yardstick for start-up: the least a Qt Widgets program does to show one empty window of
// the main window's size. With MINIMAL_WINDOW_TEXT set it shows one line of text too, which is
// what it takes to bring up the fonts (fontconfig) that any window with a caption needs.

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char* argv[]) {
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Минимальное окно"));
  window.setFixedSize(584, 391);
  window.move(969, 115);
  if (qEnvironmentVariableIsSet("MINIMAL_WINDOW_TEXT"))
    (new QLabel(QStringLiteral("Орвинта"), &window))->move(8, 8);
  window.show();
  return QApplication::exec();
}

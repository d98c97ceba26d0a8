// The yardstick for start-up: the least a Qt Widgets program does to show one empty window of
// the main window's size.

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Минимальное окно"));
  window.setFixedSize(584, 391);
  window.move(969, 115);
  window.show();
  return QApplication::exec();
}

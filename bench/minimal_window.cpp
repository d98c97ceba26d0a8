// The yardstick for start-up: the least a Qt Widgets program does to show a window of the main
// window's size with one push button captioned in Cyrillic. Its caption brings up the fonts
// (fontconfig, FreeType) and its frame the widget style, as every window with a caption needs.

#include <QApplication>
#include <QPushButton>
#include <QWidget>

int main(int argc, char* argv[]) {
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Минимальное окно"));
  window.setFixedSize(584, 391);
  window.move(969, 115);
  (new QPushButton(QStringLiteral("Анализ динамики затрат"), &window))
      ->setGeometry(16, 44, 225, 25);
  window.show();
  return QApplication::exec();
}

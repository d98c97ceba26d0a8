#pragma once

#include <QImage>
#include <QWidget>

namespace orvinta {

// A picture drawn stretched to fill its box, horizontally and vertically by independent
// factors. It takes no focus and ignores the mouse.
class Picture : public QWidget {
 public:
  Picture(QImage image, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage image_;
};

// The cover picture embedded in the executable, decoded with libjpeg.
QImage LoadCoverPicture();

}  // namespace orvinta

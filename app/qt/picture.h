#pragma once

#include <QImage>
#include <QWidget>

namespace orvinta {

// A picture drawn stretched to fill its box, horizontally and vertically by independent
// factors. It takes no focus and ignores the mouse.
class Picture : public QWidget {
 public:
  Picture(QImage image, QWidget* parent);
  const QImage& image() const { return image_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage image_;
};

// The cover picture, decoded with libjpeg when the program was built; no copy of its pixels.
QImage CoverPicture();

}  // namespace orvinta

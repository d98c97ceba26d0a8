#include "app/qt/picture.h"

#include <QPainter>

#include "app/qt/prepared_images.h"

namespace orvinta {

Picture::Picture(QImage image, QWidget* parent) : QWidget(parent), image_(std::move(image)) {
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Picture::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(rect(), image_);
}

QImage CoverPicture() {
  return ToQImage(kCoverPicture, QImage::Format_RGB32);
}

}  // namespace orvinta

#include "app/qt/picture.h"

#include <QPainter>
#include <QResource>

#include "app/cover_image.h"
#include "store/exceptions.h"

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

QImage LoadCoverPicture() {
  const QResource resource(QStringLiteral(":/app/cover.jpg"));
  if (!resource.isValid()) throw Exception("Resource cover.jpg not found");
  const QByteArray bytes = resource.uncompressedData();
  RgbImage rgb = DecodeJpeg(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                            static_cast<std::size_t>(bytes.size()));
  // The rows are packed; QImage copies them into its own aligned rows.
  return QImage(rgb.pixels.data(), rgb.width, rgb.height, static_cast<qsizetype>(rgb.width) * 3,
                QImage::Format_RGB888)
      .copy();
}

}  // namespace orvinta

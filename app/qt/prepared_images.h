#pragma once

// The pictures the Linux program shows, decoded when the program is built (prepare_images.cpp
// writes them out as arrays of this form), so that start-up decodes no JPEG or PNG and loads no
// image plugin.

#include <QImage>
#include <cstdint>

namespace orvinta {

struct PreparedImage {
  int width;
  int height;
  const std::uint32_t* pixels;  // 0xAARRGGBB, rows top to bottom, no padding
};

// The cover picture on the first page (opaque), decoded with libjpeg from cover.jpg.
extern const PreparedImage kCoverPicture;
// The application icon, one 32 × 32 image with transparency, from orvinta-32.png.
extern const PreparedImage kApplicationIcon;

// The image over its pixels, with no copy: they are part of the executable.
inline QImage ToQImage(const PreparedImage& image, QImage::Format format) {
  return {reinterpret_cast<const uchar*>(image.pixels), image.width, image.height,
          static_cast<qsizetype>(image.width) * 4, format};
}

}  // namespace orvinta

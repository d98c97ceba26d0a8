#pragma once

// The cover picture on the first page: a baseline JPEG decoded with libjpeg into 8-bit RGB rows.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvinta {

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width × height × 3, rows top to bottom
};

// Raises orvinta::Exception when the data is not a JPEG that libjpeg can decode.
RgbImage DecodeJpeg(const std::uint8_t* data, std::size_t size);

}  // namespace orvinta

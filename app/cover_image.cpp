#include "app/cover_image.h"

// jpeglib.h uses FILE without declaring it.
// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <csetjmp>

#include "platform/exceptions.h"

namespace orvinta {
namespace {

// libjpeg reports fatal errors through error_exit, which must not return.
struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
};

// libjpeg is C: no exception may unwind through its frames. The jump leaves them, and the
// exception is thrown on this side.
void OnError(j_common_ptr info) {
  auto* errors = reinterpret_cast<ErrorManager*>(info->err);
  std::longjmp(errors->jump, 1);  // NOLINT(cert-err52-cpp): see above
}
void OnMessage(j_common_ptr) {}  // warnings stay quiet

}  // namespace

RgbImage DecodeJpeg(const std::uint8_t* data, std::size_t size) {
  jpeg_decompress_struct info{};
  ErrorManager errors{};
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = OnError;
  errors.base.output_message = OnMessage;
  RgbImage image;                  // constructed before setjmp, so longjmp skips no destructor
  if (setjmp(errors.jump) != 0) {  // NOLINT(cert-err52-cpp): libjpeg's way back from errors
    jpeg_destroy_decompress(&info);
    throw Exception("The picture cannot be decoded");
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  image.width = static_cast<int>(info.output_width);
  image.height = static_cast<int>(info.output_height);
  image.pixels.resize(static_cast<std::size_t>(image.width) * image.height * 3);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row =
        image.pixels.data() + static_cast<std::size_t>(info.output_scanline) * image.width * 3;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return image;
}

}  // namespace orvinta

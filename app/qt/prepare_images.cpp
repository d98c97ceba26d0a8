// Run when the program is built: decodes the cover picture (with libjpeg, as the Windows program
// does when it starts) and the application icon, and writes their pixels out as a C++ source
// that defines kCoverPicture and kApplicationIcon (prepared_images.h).
//
//   prepare_images COVER.jpg ICON.png OUTPUT.cpp

#include <QImage>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/cover_image.h"
#include "platform/exceptions.h"

namespace {

// The image's pixels as an array; returns the definition that names it.
std::string WriteImage(std::ofstream& out, const std::string& name, const QImage& image) {
  out << "const std::uint32_t " << name << "Pixels[] = {";
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      char pixel[12];
      std::snprintf(pixel, sizeof pixel, "0x%08x,", row[x]);
      out << (x % 8 == 0 ? "\n    " : " ") << pixel;
    }
  }
  out << "\n};\n";
  return "const PreparedImage " + name + "{" + std::to_string(image.width()) + ", " +
         std::to_string(image.height()) + ", " + name + "Pixels};\n";
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: prepare_images COVER.jpg ICON.png OUTPUT.cpp\n");
    return 2;
  }
  try {
    std::ifstream jpeg(argv[1], std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(jpeg), {}};
    const orvinta::RgbImage rgb = orvinta::DecodeJpeg(bytes.data(), bytes.size());
    const QImage cover = QImage(rgb.pixels.data(), rgb.width, rgb.height,
                                static_cast<qsizetype>(rgb.width) * 3, QImage::Format_RGB888)
                             .convertToFormat(QImage::Format_RGB32);
    const QImage icon =
        QImage(QString::fromLocal8Bit(argv[2])).convertToFormat(QImage::Format_ARGB32);
    if (icon.isNull()) throw orvinta::Exception(std::string("Cannot read ") + argv[2]);

    std::ofstream out(argv[3]);
    out << "// Made by prepare_images from the cover picture and the icon; rebuilt with them.\n"
           "#include \"app/qt/prepared_images.h\"\n\nnamespace orvinta {\nnamespace {\n";
    std::string definitions = WriteImage(out, "kCoverPicture", cover);
    definitions += WriteImage(out, "kApplicationIcon", icon);
    out << "}  // namespace\n" << definitions << "}  // namespace orvinta\n";
    if (!out.flush()) throw orvinta::Exception(std::string("Cannot write ") + argv[3]);
  } catch (const orvinta::Exception& failure) {
    std::fprintf(stderr, "prepare_images: %s\n", failure.what());
    return 1;
  }
  return 0;
}

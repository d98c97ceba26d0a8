#include "app/win32/picture.h"

#include "app/cover_image.h"
#include "app/win32/application.h"
#include "platform/exceptions.h"
#include "platform/resources.h"

namespace orvinta {

void Picture::RegisterWindowClass(HINSTANCE instance) {
  RegisterWindowClassOnce(WindowClass(instance, kWindowClass, WindowProc));
}

Picture Picture::LoadCover() {
  // "#10" is RT_RCDATA, the type the resource script gives the picture.
  resources::Found cover;
  if (!resources::Find("#10", "COVER", cover)) throw EResNotFound("COVER");
  const RgbImage image = DecodeJpeg(reinterpret_cast<const std::uint8_t*>(cover.memory),
                                    static_cast<std::size_t>(cover.size));
  resources::Release(cover.handle);

  Picture picture;
  const std::size_t stride = (static_cast<std::size_t>(image.width) * 3 + 3) & ~std::size_t{3};
  picture.bits_.assign(stride * static_cast<std::size_t>(image.height), 0);
  for (std::size_t y = 0; y < static_cast<std::size_t>(image.height); ++y)
    for (std::size_t x = 0; x < static_cast<std::size_t>(image.width); ++x) {
      const std::uint8_t* rgb = &image.pixels[(y * image.width + x) * 3];
      std::uint8_t* bgr = &picture.bits_[y * stride + x * 3];
      bgr[0] = rgb[2];
      bgr[1] = rgb[1];
      bgr[2] = rgb[0];
    }
  BITMAPINFOHEADER& header = picture.header_;
  header.biSize = sizeof header;
  header.biWidth = image.width;
  header.biHeight = -image.height;  // negative: the first row is the top one
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biCompression = BI_RGB;
  return picture;
}

HWND Picture::Create(HWND parent, const layout::Rect& bounds) {
  HWND hwnd = ::CreateWindowExW(0, kWindowClass, L"", WS_CHILD | WS_VISIBLE, bounds.left,
                                bounds.top, bounds.width, bounds.height, parent, nullptr,
                                ::GetModuleHandleW(nullptr), this);
  if (hwnd == nullptr) throw Exception("Cannot create a window of the class TImage");
  return hwnd;
}

LRESULT CALLBACK Picture::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE)
    ::SetWindowLongPtrW(
        hwnd, GWLP_USERDATA,
        reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
  const auto* picture = reinterpret_cast<const Picture*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (picture != nullptr && message == WM_PAINT) {
    picture->Paint(hwnd);
    return 0;
  }
  return ::DefWindowProcW(hwnd, message, wParam, lParam);  // clicks do nothing
}

void Picture::Paint(HWND hwnd) const {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(hwnd, &ps);
  RECT box;
  ::GetClientRect(hwnd, &box);
  // The whole picture into the whole box: width and height scaled independently.
  ::SetStretchBltMode(dc, HALFTONE);
  ::SetBrushOrgEx(dc, 0, 0, nullptr);
  ::StretchDIBits(dc, 0, 0, box.right, box.bottom, 0, 0, header_.biWidth, -header_.biHeight,
                  bits_.data(), reinterpret_cast<const BITMAPINFO*>(&header_), DIB_RGB_COLORS,
                  SRCCOPY);
  ::EndPaint(hwnd, &ps);
}

}  // namespace orvinta

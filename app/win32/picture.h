#pragma once

// The cover picture on Windows: a child window of the class "TImage" that draws the picture
// stretched to fill its box, horizontally and vertically by independent factors. It takes no
// focus and ignores the mouse.

#include <windows.h>

#include <cstdint>
#include <vector>

#include "app/layout.h"

namespace orvinta {

class Picture {
 public:
  static constexpr wchar_t kWindowClass[] = L"TImage";
  static void RegisterWindowClass(HINSTANCE instance);

  // The cover picture embedded in the executable (the JPEG resource "COVER"), decoded once with
  // libjpeg. Raises EResNotFound when the executable lacks it.
  static Picture LoadCover();

  // Creates the picture's window; the picture must outlive it.
  HWND Create(HWND parent, const layout::Rect& bounds);

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  void Paint(HWND hwnd) const;

  // Rows top to bottom, blue-green-red, each padded to four bytes, for StretchDIBits.
  BITMAPINFOHEADER header_{};
  std::vector<std::uint8_t> bits_;
};

}  // namespace orvinta

#pragma once

// Test helpers for the windows of the Windows program.

#include <windows.h>

#include "app/layout.h"

namespace orvinta::testing {

// A control's bounds in its parent's client area.
inline layout::Rect Bounds(HWND hwnd) {
  RECT r;
  ::GetWindowRect(hwnd, &r);
  ::MapWindowPoints(HWND_DESKTOP, ::GetParent(hwnd), reinterpret_cast<POINT*>(&r), 2);
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

}  // namespace orvinta::testing

#pragma once

// The main window's layout, the same on every platform: one table of its components, and the
// rules that scale them and their fonts to the screen and keep the window on it. The front ends
// in app/qt and app/win32 build their native windows from it and only measure and draw.

#include <algorithm>
#include <array>
#include <functional>
#include <string_view>

#include "catalogue/catalogue.h"

namespace orvinta::layout {

struct Rect {
  int left, top, width, height;
  constexpr int right() const { return left + width; }
  constexpr int bottom() const { return top + height; }
  constexpr bool operator==(const Rect&) const = default;
};
struct Size {
  int width, height;
  constexpr bool operator==(const Size&) const = default;
};
struct Point {
  int x, y;
  constexpr bool operator==(const Point&) const = default;
};

// Everything below is in pixels at 96 pixels per inch, where the window font ("MS Sans Serif",
// 11 pixels, 8 points) is 13 pixels high.
inline constexpr int kDesignPixelsPerInch = 96;
inline constexpr int kDesignTextHeight = 13;
inline constexpr int kFontPixelHeight = 11;
inline constexpr std::string_view kFontFamily = "MS Sans Serif";

inline constexpr std::string_view kFormCaption = "Орвинта";
inline constexpr Point kFormPosition{969, 115};  // outer top-left corner on the screen
inline constexpr Size kClientSize{584, 391};
inline constexpr Rect kPageControl{8, 8, 569, 377};  // in the window's client area
inline constexpr Rect kImage{312, 40, 185, 273};     // on page 1
inline constexpr std::array<std::string_view, 2> kPageCaptions{"Орвинта", "НПА для ДО"};
// A button's tool tip wraps its description at this width, so that a long title reads as a few
// lines rather than one across the screen.
inline constexpr int kToolTipWidth = 400;

// A column of buttons: entries first..last stacked 32 pixels apart. Buttons on page 1 carry
// their own bold font; those on page 2 take the page's, which is the tab control's bold one.
struct Column {
  int page, first, last, left, top, width;
};
inline constexpr int kButtonHeight = 25;
inline constexpr int kButtonStep = 32;
inline constexpr std::array<Column, 3> kColumns{{
    {1, 1, 10, 8, 16, 225},
    {2, 11, 20, 8, 8, 249},
    {2, 21, 28, 280, 8, 273},
}};

// The buttons of a page, in tab order, which follows the entry numbers.
constexpr int FirstButtonOfPage(int page) {
  int first = kEntryCount;
  for (const Column& c : kColumns)
    if (c.page == page) first = std::min(first, c.first);
  return first;
}
constexpr int LastButtonOfPage(int page) {
  int last = 1;
  for (const Column& c : kColumns)
    if (c.page == page) last = std::max(last, c.last);
  return last;
}
// Moving through a page's buttons with the arrow keys, wrapping: step +1 (Right, Down) or -1
// (Left, Up).
int NextButtonOnPage(int number, int step);

struct ButtonLayout {
  int number;    // entry and button number, 1..28
  int page;      // 1 or 2
  Rect bounds;   // in the page's client area
  bool ownFont;  // a bold font set on the button itself (page 1)
};

constexpr std::array<ButtonLayout, kEntryCount> MakeButtons() {
  std::array<ButtonLayout, kEntryCount> buttons{};
  for (const Column& c : kColumns)
    for (int n = c.first; n <= c.last; ++n)
      buttons[n - 1] = {n,
                        c.page,
                        {c.left, c.top + kButtonStep * (n - c.first), c.width, kButtonHeight},
                        c.page == 1};
  return buttons;
}
inline constexpr std::array<ButtonLayout, kEntryCount> kButtons = MakeButtons();

// The columns hold every entry once, each on the page the catalogue gives it.
constexpr bool ColumnsAgreeWithCatalogue() {
  for (std::size_t i = 0; i < kButtons.size(); ++i)
    if (kButtons[i].number != static_cast<int>(i) + 1 || kButtons[i].page != kCatalogue[i].page)
      return false;
  return true;
}
static_assert(ColumnsAgreeWithCatalogue());

// What a front end measures on its screen: the logical resolution, and the height of "0" in the
// window font at that resolution.
struct Metrics {
  int pixelsPerInch;
  int textHeight;
};

// Scaling to the screen. The window font becomes 11 × ppi / 96 pixels; then, unless the screen
// is at 96 pixels per inch, every bound, the client area and each font set on a component are
// scaled by (height of "0" in that font) / 13. Values are rounded to the nearest integer.
int MulDiv(int value, int numerator, int denominator);
int ScaledFontPixelHeight(int pixelsPerInch);
// At the design resolution nothing is scaled, whatever the text measures: a front end need not
// load the window font there to measure it.
constexpr bool ScalesWithTextHeight(int pixelsPerInch) {
  return pixelsPerInch != kDesignPixelsPerInch;
}
class Scale {
 public:
  Scale(int pixelsPerInch, int measuredTextHeight);
  bool changes() const { return numerator_ != denominator_; }
  int operator()(int value) const { return MulDiv(value, numerator_, denominator_); }
  Rect operator()(const Rect& r) const;
  Size operator()(const Size& s) const { return {(*this)(s.width), (*this)(s.height)}; }
  // Pixel height of the 11-pixel font set on a component itself, after scaling: its point size
  // at the screen's resolution, scaled by the ratio, and back to pixels at that resolution.
  int OwnFontPixelHeight() const;

 private:
  int pixelsPerInch_;
  int numerator_;
  int denominator_;
};

// The pixel height of the bold caption font of the buttons and the tabs. It is the scaled
// font's, unless the face at hand is wider than the designed one and a caption would not fit its
// scaled button: then all captions get a smaller font alike, one pixel at a time, as far as it
// takes for every caption to show whole, below the window font too where the face is that wide.
// neededWidth(caption, pixelHeight) is the width a button needs to show the caption whole in the
// bold face of that height, the platform's margins included.
using NeededWidth = std::function<int(std::string_view caption, int pixelHeight)>;
int CaptionFontPixelHeight(const Scale& scale, const NeededWidth& neededWidth);

// Where the window's outer frame goes: at the designed position when it fits on the available
// screen area, otherwise moved left and up only as far as needed to show it whole.
Point FitOnScreen(Point designed, Size outer, Rect screen);

}  // namespace orvinta::layout

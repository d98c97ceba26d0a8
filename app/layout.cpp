#include "app/layout.h"

#include <algorithm>
#include <cstdint>

namespace orvinta::layout {

int NextButtonOnPage(int number, int step) {
  const int page = kButtons.at(static_cast<std::size_t>(number - 1)).page;
  const int first = FirstButtonOfPage(page);
  const int count = LastButtonOfPage(page) - first + 1;
  // Tab order on a page follows the entry numbers.
  return first + ((number - first + step) % count + count) % count;
}

int MulDiv(int value, int numerator, int denominator) {
  // Rounds half away from zero, as the Windows function of that name does.
  const std::int64_t product = static_cast<std::int64_t>(value) * numerator;
  const std::int64_t half = denominator / 2;
  return static_cast<int>(product >= 0 ? (product + half) / denominator
                                       : -((-product + half) / denominator));
}

int ScaledFontPixelHeight(int pixelsPerInch) {
  return MulDiv(kFontPixelHeight, pixelsPerInch, kDesignPixelsPerInch);
}

Scale::Scale(int pixelsPerInch, int measuredTextHeight)
    : pixelsPerInch_(pixelsPerInch),
      numerator_(!ScalesWithTextHeight(pixelsPerInch) || measuredTextHeight <= 0
                     ? kDesignTextHeight
                     : measuredTextHeight),
      denominator_(kDesignTextHeight) {}

Rect Scale::operator()(const Rect& r) const {
  // Edges are scaled, not sizes, so that neighbours stay flush.
  const int left = (*this)(r.left), top = (*this)(r.top);
  return {left, top, (*this)(r.right()) - left, (*this)(r.bottom()) - top};
}

int Scale::OwnFontPixelHeight() const {
  if (!changes()) return kFontPixelHeight;
  constexpr int kPointsPerInch = 72;
  const int points = MulDiv(kFontPixelHeight, kPointsPerInch, pixelsPerInch_);
  return MulDiv(MulDiv(points, numerator_, denominator_), pixelsPerInch_, kPointsPerInch);
}

int CaptionFontPixelHeight(const Scale& scale, const NeededWidth& neededWidth) {
  const auto allFit = [&](int pixelHeight) {
    return std::all_of(kButtons.begin(), kButtons.end(), [&](const ButtonLayout& b) {
      return neededWidth(Entry(b.number).caption, pixelHeight) <= scale(b.bounds).width;
    });
  };
  int pixelHeight = scale.OwnFontPixelHeight();
  while (pixelHeight > 1 && !allFit(pixelHeight)) --pixelHeight;
  return pixelHeight;
}

Point FitOnScreen(Point designed, Size outer, Rect screen) {
  const int x = std::max(screen.left, std::min(designed.x, screen.right() - outer.width));
  const int y = std::max(screen.top, std::min(designed.y, screen.bottom() - outer.height));
  return {x, y};
}

}  // namespace orvinta::layout

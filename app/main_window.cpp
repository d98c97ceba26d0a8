#include "app/main_window.h"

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

namespace orvinta::keyboard {

namespace {

// The Tab ring: the tab strip, then the page's buttons in tab order, round and round. A focus
// outside the ring counts as the tab strip.
Action NextInTabRing(int focus, int step, int page) {
  const int first = layout::FirstButtonOfPage(page), last = layout::LastButtonOfPage(page);
  const int size = last - first + 2;
  const int index = focus >= first && focus <= last ? focus - first + 1 : 0;
  const int next = (index + step + size) % size;
  return next == 0 ? Action{Action::FocusTabStrip} : Action{Action::FocusButton, first + next - 1};
}

}  // namespace

Action DecideKey(int focus, Key key, Modifiers modifiers, int page) {
  if (key == Key::Tab && !modifiers.alt) {
    if (modifiers.ctrl) return {Action::ShowPage, page == 1 ? 2 : 1};
    return NextInTabRing(focus, modifiers.shift ? -1 : 1, page);
  }
  if (key == Key::Escape) return {Action::Swallow};

  if (focus == kTabStrip) {
    switch (key) {
      case Key::Left:
        return page > 1 ? Action{Action::ShowPage, page - 1} : Action{Action::Swallow};
      case Key::Right:
        return page < 2 ? Action{Action::ShowPage, page + 1} : Action{Action::Swallow};
      case Key::Enter:
        return {Action::Swallow};
      default:
        return {Action::LeaveToPlatform};
    }
  }
  if (focus < 1 || focus > kEntryCount) return {Action::LeaveToPlatform};

  switch (key) {
    case Key::Right:
    case Key::Down:
      return {Action::FocusButton, layout::NextButtonOnPage(focus, 1)};
    case Key::Left:
    case Key::Up:
      return {Action::FocusButton, layout::NextButtonOnPage(focus, -1)};
    case Key::Enter:
      return modifiers.shift || modifiers.ctrl || modifiers.alt
                 ? Action{Action::Swallow}
                 : Action{Action::PressButton, focus};
    default:
      return {Action::LeaveToPlatform};
  }
}

int ButtonToFocusOnPageShown(int focus, int page) {
  return focus >= 1 && focus <= kEntryCount ? layout::FirstButtonOfPage(page) : 0;
}

}  // namespace orvinta::keyboard

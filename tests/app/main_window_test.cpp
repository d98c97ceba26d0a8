#include "app/main_window.h"

#include <gtest/gtest.h>

namespace orvinta::layout {
namespace {

TEST(Layout, ButtonsFollowTheirColumns) {
  struct Case {
    int number, page, left, top, width, tabOrder;
    bool ownFont;
  };
  const Case cases[] = {
      {1, 1, 8, 16, 225, 0, true},     {10, 1, 8, 304, 225, 9, true},
      {11, 2, 8, 8, 249, 0, false},    {20, 2, 8, 296, 249, 9, false},
      {21, 2, 280, 8, 273, 10, false}, {28, 2, 280, 232, 273, 17, false},
  };
  for (const Case& c : cases) {
    const ButtonLayout& b = kButtons[c.number - 1];
    EXPECT_EQ(b.number, c.number);
    EXPECT_EQ(b.page, c.page);
    EXPECT_EQ(b.bounds, (Rect{c.left, c.top, c.width, 25})) << c.number;
    EXPECT_EQ(b.tabOrder, c.tabOrder);
    EXPECT_EQ(b.ownFont, c.ownFont);
  }
  // Every button lies inside the page area the tab control leaves.
  for (const ButtonLayout& b : kButtons) {
    EXPECT_LE(b.bounds.right(), 553);
    EXPECT_LE(b.bounds.bottom(), 329);
  }
}

TEST(Layout, ArrowKeysMoveWithinThePageInTabOrderAndWrap) {
  const std::tuple<int, int, int> cases[] = {
      {10, +1, 1}, {1, -1, 10}, {3, +1, 4}, {20, +1, 21}, {11, -1, 28}, {28, +1, 11}, {21, -1, 20},
  };
  for (const auto& [from, step, to] : cases) EXPECT_EQ(NextButtonOnPage(from, step), to) << from;
}

TEST(Scaling, NothingChangesAtTheDesignResolution) {
  EXPECT_EQ(ScaledFontPixelHeight(96), 11);
  for (int measured : {12, 13, 16}) {
    const Scale scale(96, measured);
    EXPECT_FALSE(scale.changes());
    EXPECT_EQ(scale(kClientSize), kClientSize);
    EXPECT_EQ(scale.OwnFontPixelHeight(), 11);
  }
  EXPECT_FALSE(Scale(120, 13).changes());
}

TEST(Scaling, At120PixelsPerInchWithA16PixelZeroEverythingGrowsBy16Over13) {
  EXPECT_EQ(ScaledFontPixelHeight(120), 14);
  const Scale scale(120, 16);
  EXPECT_TRUE(scale.changes());
  EXPECT_EQ(scale(kClientSize), (Size{719, 481}));
  EXPECT_EQ(scale(kPageControl), (Rect{10, 10, 700, 464}));
  // Neighbouring buttons stay 32 × 16/13 apart and flush with their rounded edges.
  EXPECT_EQ(scale(kButtons[0].bounds), (Rect{10, 20, 277, 30}));
  EXPECT_EQ(scale.OwnFontPixelHeight(), 17);  // 8 points → 10 points at 120 pixels per inch
  EXPECT_EQ(Scale(144, 19)(kClientSize), (Size{854, 571}));
}

TEST(Scaling, MulDivRoundsHalfAwayFromZero) {
  EXPECT_EQ(MulDiv(13, 1, 2), 7);
  EXPECT_EQ(MulDiv(-13, 1, 2), -7);
  EXPECT_EQ(MulDiv(584, 16, 13), 719);
}

TEST(Placement, TheDesignedPlaceUnlessTheWindowWouldNotFit) {
  const Size outer{592, 418};
  // Wide enough: 969 + 592 <= 1920.
  EXPECT_EQ(FitOnScreen(kFormPosition, outer, {0, 0, 1920, 1080}), kFormPosition);
  // A 1366 × 768 laptop: moved left just far enough, not up.
  EXPECT_EQ(FitOnScreen(kFormPosition, outer, {0, 0, 1366, 768}), (Point{774, 115}));
  // A small screen: left and up; never past the top-left corner of the screen.
  EXPECT_EQ(FitOnScreen(kFormPosition, outer, {0, 0, 800, 480}), (Point{208, 62}));
  EXPECT_EQ(FitOnScreen(kFormPosition, outer, {0, 0, 400, 300}), (Point{0, 0}));
  // A task bar on the left makes the available area start further right.
  EXPECT_EQ(FitOnScreen(kFormPosition, outer, {60, 0, 1306, 768}), (Point{774, 115}));
}

}  // namespace
}  // namespace orvinta::layout

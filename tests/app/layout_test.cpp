// The window's layout, scaling and placement rules, once for both front ends.

#include "app/layout.h"

#include <gtest/gtest.h>

namespace orvinta::layout {
namespace {

TEST(Layout, ButtonsFollowTheirColumns) {
  struct Case {
    int number, page, left, top, width;
    bool ownFont;
  };
  const Case cases[] = {
      {1, 1, 8, 16, 225, true},    {10, 1, 8, 304, 225, true},  {11, 2, 8, 8, 249, false},
      {20, 2, 8, 296, 249, false}, {21, 2, 280, 8, 273, false}, {28, 2, 280, 232, 273, false},
  };
  for (const Case& c : cases) {
    const ButtonLayout& b = kButtons[c.number - 1];
    EXPECT_EQ(b.number, c.number);
    EXPECT_EQ(b.page, c.page);
    EXPECT_EQ(b.bounds, (Rect{c.left, c.top, c.width, 25})) << c.number;
    EXPECT_EQ(b.ownFont, c.ownFont);
  }
  // Every button lies inside the page area the tab control leaves.
  for (const ButtonLayout& b : kButtons) {
    EXPECT_LE(b.bounds.right(), 553);
    EXPECT_LE(b.bounds.bottom(), 329);
  }
}

TEST(Layout, PagesHoldTheirButtonsInTabOrder) {
  EXPECT_EQ(FirstButtonOfPage(1), 1);
  EXPECT_EQ(LastButtonOfPage(1), 10);
  EXPECT_EQ(FirstButtonOfPage(2), 11);
  EXPECT_EQ(LastButtonOfPage(2), 28);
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
  const Scale scale(120, 16);
  EXPECT_TRUE(scale.changes());
  EXPECT_EQ(scale(kClientSize), (Size{719, 481}));
  EXPECT_EQ(scale(kPageControl), (Rect{10, 10, 700, 464}));
  // Neighbouring buttons stay 32 × 16/13 apart and flush with their rounded edges.
  EXPECT_EQ(scale(kButtons[0].bounds), (Rect{10, 20, 277, 30}));
  EXPECT_EQ(scale(kButtons[1].bounds).top, scale(kButtons[0].bounds).top + 39);
}

TEST(Scaling, FontsAndBoundsAtEachResolution) {
  // The font set on a component: 11 pixels are so many points at the screen's resolution
  // (rounded), which the ratio scales (rounded), and back to pixels. At 120 pixels per inch with a
  // 16-pixel "0": 11 px → 7 pt → 9 pt → 15 px.
  struct Case {
    int ppi, measured, windowFont, ownFont;
    Size client;
  };
  const Case cases[] = {
      {96, 13, 11, 11, {584, 391}},    // as designed
      {120, 16, 14, 15, {719, 481}},   // 7 pt → 9 pt
      {144, 19, 17, 18, {854, 571}},   // 6 pt (5.5) → 9 pt
      {144, 20, 17, 18, {898, 602}},   // 6 pt → 9 pt (9.2)
      {192, 25, 22, 21, {1123, 752}},  // 4 pt → 8 pt → 21 px (21.3), below the window font
      {192, 26, 22, 21, {1168, 782}},  // 4 pt → 8 pt
      {120, 13, 14, 11, {584, 391}},   // a "0" of 13 pixels: nothing is rescaled
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.ppi << " ppi, " << c.measured << " px");
    const Scale scale(c.ppi, c.measured);
    EXPECT_EQ(ScaledFontPixelHeight(c.ppi), c.windowFont);
    EXPECT_EQ(scale.OwnFontPixelHeight(), c.ownFont);
    EXPECT_EQ(scale(kClientSize), c.client);
  }
}

// A face whose captions need `perPixel` pixels of width per pixel of height (as if every caption
// were equally long), or one caption only that is that wide.
NeededWidth Face(int perPixel, std::string_view onlyCaption = {}) {
  return [=](std::string_view caption, int pixelHeight) {
    return onlyCaption.empty() || caption == onlyCaption ? perPixel * pixelHeight : 0;
  };
}

TEST(Scaling, CaptionsGetASmallerFontOnlyWhereOneWouldNotFitAndAsFarAsItTakes) {
  const Scale at120(120, 16);  // buttons 277, 306 and 336 wide; fonts 15 (own) and 14 (window)
  const Scale at96(96, 13);    // buttons 225, 249 and 273 wide; fonts 11 and 11
  const std::string_view widest = Entry(27).caption;  // in the right column, 336 wide
  struct Case {
    const char* what;
    const Scale& scale;
    NeededWidth face;
    int expected;
  };
  const Case cases[] = {
      {"every caption fits", at120, Face(18), 15},
      {"one pixel too wide", at120, Face(19), 14},
      {"one caption too wide", at120, Face(24, widest), 14},  // 360 > 336 ≥ 14 × 24
      // Below the window font where the face is that wide: 12 × 24 > 277 ≥ 11 × 24.
      {"a face far wider", at120, Face(24), 11},
      {"the design resolution", at96, Face(21), 10},  // 11 × 21 > 225 ≥ 10 × 21
      {"wider than any size can mend", at96, Face(1000), 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CaptionFontPixelHeight(c.scale, c.face), c.expected) << c.what;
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

// The main window under Wine at the resolution that ORVINTA_TEST_DPI names (the build runs this
// test in prefixes set to 96, 120, 144 and 192 pixels per inch), with the metrics measured there:
// its bounds are the scaling rule's, and every caption shows whole in the font it is drawn in.

#include <windows.h>
// after windows.h, which it needs
#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/win32/form1.h"
#include "catalogue/catalogue.h"
#include "platform/win32/wide_text.h"
#include "tests/support/recording_shell.h"
#include "tests/support/win32_files.h"
#include "tests/support/win32_window.h"

namespace orvinta {
namespace {

using testing::Bounds;

HFONT FontOf(HWND hwnd) {
  return reinterpret_cast<HFONT>(::SendMessageW(hwnd, WM_GETFONT, 0, 0));
}
LONG FontHeight(HWND hwnd) {
  LOGFONTW font{};
  ::GetObjectW(FontOf(hwnd), sizeof font, &font);
  return font.lfHeight;
}

// The width of a text drawn in a font on a window's device context.
int TextWidth(HWND hwnd, HFONT font, std::string_view text) {
  const std::wstring wide = *Widen(text);
  HDC dc = ::GetDC(hwnd);
  HGDIOBJ old = ::SelectObject(dc, font);
  SIZE extent{};
  ::GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &extent);
  ::SelectObject(dc, old);
  ::ReleaseDC(hwnd, dc);
  return extent.cx;
}

// Where a push button draws its caption: inside its 3-D edge and the focus rectangle.
int ContentWidth(HWND button) {
  RECT client;
  ::GetClientRect(button, &client);
  return client.right - 4 * ::GetSystemMetrics(SM_CXEDGE);
}

class Form1ScalingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* dpi = std::getenv("ORVINTA_TEST_DPI");
    ASSERT_NE(dpi, nullptr) << "ORVINTA_TEST_DPI is not set";
    ppi_ = std::atoi(dpi);
    HDC screen = ::GetDC(nullptr);
    ASSERT_EQ(::GetDeviceCaps(screen, LOGPIXELSY), ppi_);
    ::ReleaseDC(nullptr, screen);
    form_ = std::make_unique<TForm1>(shell_, nullptr);  // metrics from the screen
    ::ShowWindow(form_->Handle(), SW_SHOWNORMAL);
  }

  int ppi_ = 0;
  const testing::NoDocumentFolder noFolder_;
  testing::RecordingShell shell_;
  std::unique_ptr<TForm1> form_;
};

TEST_F(Form1ScalingTest, TheBoundsAreTheRules) {
  const layout::Metrics measured = ScreenMetrics();
  const layout::Scale scale(ppi_, measured.textHeight);
  EXPECT_EQ(scale.changes(), ppi_ != 96 && measured.textHeight != 13);
  EXPECT_EQ(FontHeight(form_->Handle()), -layout::ScaledFontPixelHeight(ppi_));
  EXPECT_EQ(FontHeight(form_->TabSheet1), -scale.OwnFontPixelHeight());
  RECT client;
  ::GetClientRect(form_->Handle(), &client);
  EXPECT_EQ((layout::Size{client.right, client.bottom}), scale(layout::kClientSize));
  EXPECT_EQ(Bounds(form_->PageControl1), scale(layout::kPageControl));
  EXPECT_EQ(Bounds(form_->Image1), scale(layout::kImage));
  for (const layout::ButtonLayout& b : layout::kButtons)
    EXPECT_EQ(Bounds(form_->Button(b.number)), scale(b.bounds)) << b.number;
  // The page area still reaches past the right column and the lowest button.
  RECT page;
  ::GetClientRect(form_->TabSheet2, &page);
  EXPECT_GE(page.right, scale(553));
  EXPECT_GE(page.bottom, scale(329));
}

TEST_F(Form1ScalingTest, EveryCaptionShowsWhole) {
  for (const layout::ButtonLayout& b : layout::kButtons) {
    HWND button = form_->Button(b.number);
    const std::string_view caption = Entry(b.number).caption;
    EXPECT_LE(TextWidth(button, FontOf(button), caption), ContentWidth(button)) << caption;
  }
  for (int i = 0; i < 2; ++i) {
    RECT tab;
    ::SendMessageW(form_->PageControl1, TCM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&tab));
    const std::string_view caption = layout::kPageCaptions[static_cast<std::size_t>(i)];
    EXPECT_LT(TextWidth(form_->PageControl1, FontOf(form_->PageControl1), caption),
              tab.right - tab.left)
        << caption;
  }
}

TEST_F(Form1ScalingTest, TheCaptionFontIsTheRulesUnlessACaptionWouldNotFit) {
  const layout::Scale scale(ppi_, ScreenMetrics().textHeight);
  const LONG height = FontHeight(form_->Button1);
  LOGFONTW font{};
  ::GetObjectW(FontOf(form_->Button1), sizeof font, &font);
  EXPECT_EQ(font.lfWeight, FW_BOLD);
  // Every caption is drawn in the same font, the tab captions too.
  for (const layout::ButtonLayout& b : layout::kButtons)
    EXPECT_EQ(FontOf(form_->Button(b.number)), FontOf(form_->Button1));
  EXPECT_EQ(FontOf(form_->PageControl1), FontOf(form_->Button1));
  EXPECT_LE(-height, scale.OwnFontPixelHeight());
  if (-height < scale.OwnFontPixelHeight()) {
    // Smaller only because one pixel more would cut a caption off.
    font.lfHeight = height - 1;
    HFONT larger = ::CreateFontIndirectW(&font);
    bool cut = false;
    for (const layout::ButtonLayout& b : layout::kButtons) {
      HWND button = form_->Button(b.number);
      cut = cut || TextWidth(button, larger, Entry(b.number).caption) > ContentWidth(button);
    }
    ::DeleteObject(larger);
    EXPECT_TRUE(cut);
  }
  if (ppi_ == 96) {
    EXPECT_EQ(height, -11);  // as designed
  }
}

}  // namespace
}  // namespace orvinta

// The main window on Windows, on a real (virtual) display under Wine: its layout, every keyboard
// rule, and what a failing open leaves behind. Keys go through TForm1::HandleKey, as the event
// loop hands them over, and to the controls themselves where the window leaves them alone.

#include <windows.h>
// after windows.h, which it needs
#include <commctrl.h>
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/win32/application.h"
#include "app/win32/form1.h"
#include "catalogue/catalogue.h"
#include "platform/exceptions.h"
#include "platform/win32/wide_text.h"
#include "tests/support/recording_shell.h"
#include "tests/support/win32_files.h"
#include "tests/support/win32_window.h"

namespace orvinta {
namespace {

using orvinta::testing::Bounds;
using orvinta::testing::RecordingShell;

using Modifiers = keyboard::Modifiers;

std::string Text(HWND hwnd) {
  std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(hwnd)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(::GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
  return Narrow(text);
}

LOGFONTW FontOf(HWND hwnd) {
  LOGFONTW font{};
  ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(hwnd, WM_GETFONT, 0, 0)), sizeof font, &font);
  return font;
}

void Click(HWND hwnd, int x, int y) {
  const LPARAM at = MAKELPARAM(x, y);
  ::SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
  ::SendMessageW(hwnd, WM_LBUTTONUP, 0, at);
}

class Form1Test : public ::testing::Test {
 protected:
  void SetUp() override {
    form_ = std::make_unique<TForm1>(shell_, nullptr);
    ::ShowWindow(form_->Handle(), SW_SHOWNORMAL);
    ::SetActiveWindow(form_->Handle());
  }

  HWND Focus() const { return ::GetFocus(); }
  HWND TabStrip() const { return form_->PageControl1; }
  int Page() const { return form_->ActivePage(); }
  bool Key(UINT key, Modifiers modifiers = {}) {
    return form_->HandleKey(::GetFocus(), key, modifiers);
  }

  const testing::NoDocumentFolder noFolder_;  // before the window, which makes the folder
  RecordingShell shell_;
  std::unique_ptr<TForm1> form_;
};

// Each button's tip says in full what it opens, the purpose on a line of its own.
TEST_F(Form1Test, EveryButtonHasItsDescriptionAsATip) {
  ASSERT_NE(form_->ToolTips(), nullptr);
  EXPECT_EQ(::SendMessageW(form_->ToolTips(), TTM_GETTOOLCOUNT, 0, 0), kEntryCount);
  for (int n = 1; n <= kEntryCount; ++n) {
    SCOPED_TRACE(n);
    wchar_t buffer[2048] = {};
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.hwnd = form_->Handle();
    tool.uId = reinterpret_cast<UINT_PTR>(form_->Button(n));
    tool.lpszText = buffer;
    ::SendMessageW(form_->ToolTips(), TTM_GETTEXTW, std::size(buffer),
                   reinterpret_cast<LPARAM>(&tool));
    std::string expected = Description(Entry(n));
    if (const std::size_t newline = expected.find('\n'); newline != std::string::npos)
      expected.replace(newline, 1, "\r\n");
    EXPECT_EQ(Narrow(buffer), expected);
  }
}

TEST_F(Form1Test, TheWindowIsBuiltFromTheTable) {
  EXPECT_EQ(Text(form_->Handle()), "Орвинта");
  RECT client;
  ::GetClientRect(form_->Handle(), &client);
  EXPECT_EQ(client.right, 584);
  EXPECT_EQ(client.bottom, 391);
  // A fixed frame: system menu, Minimize and Close; no sizing, no Maximize.
  const LONG style = ::GetWindowLongW(form_->Handle(), GWL_STYLE);
  EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX),
            WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX);
  EXPECT_EQ(style & (WS_THICKFRAME | WS_MAXIMIZEBOX), 0);
  EXPECT_EQ(::GetWindowLongW(form_->Handle(), GWL_EXSTYLE) & WS_EX_APPWINDOW, 0);

  EXPECT_EQ(Bounds(TabStrip()), (layout::Rect{8, 8, 569, 377}));
  ASSERT_EQ(::SendMessageW(TabStrip(), TCM_GETITEMCOUNT, 0, 0), 2);
  for (int i = 0; i < 2; ++i) {
    wchar_t caption[64] = {};
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = caption;
    item.cchTextMax = 64;
    ::SendMessageW(TabStrip(), TCM_GETITEMW, i, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(Narrow(caption), layout::kPageCaptions[static_cast<std::size_t>(i)]);
  }
  EXPECT_EQ(FontOf(TabStrip()).lfWeight, FW_BOLD);
  EXPECT_EQ(FontOf(TabStrip()).lfHeight, -11);
  EXPECT_EQ(std::wstring(FontOf(TabStrip()).lfFaceName), L"MS Sans Serif");
  EXPECT_EQ(FontOf(form_->TabSheet1).lfWeight, FW_NORMAL);
  EXPECT_EQ(Page(), 1);
  EXPECT_TRUE(::IsWindowVisible(form_->TabSheet1));
  EXPECT_FALSE(::IsWindowVisible(form_->TabSheet2));
  EXPECT_EQ(::GetParent(form_->Image1), form_->TabSheet1);
  EXPECT_EQ(Bounds(form_->Image1), (layout::Rect{312, 40, 185, 273}));
  // The page area reaches past the right column and the lowest button.
  RECT page;
  ::GetClientRect(form_->TabSheet2, &page);
  EXPECT_GE(page.right, 553);
  EXPECT_GE(page.bottom, 329);

  for (const layout::ButtonLayout& b : layout::kButtons) {
    SCOPED_TRACE(b.number);
    HWND button = form_->Button(b.number);
    EXPECT_EQ(::GetParent(button), b.page == 1 ? form_->TabSheet1 : form_->TabSheet2);
    EXPECT_EQ(Bounds(button), b.bounds);
    EXPECT_EQ(Text(button), Entry(b.number).caption);
    EXPECT_EQ(FontOf(button).lfWeight, FW_BOLD);
    const LONG buttonStyle = ::GetWindowLongW(button, GWL_STYLE);
    EXPECT_EQ(buttonStyle & BS_TYPEMASK, BS_PUSHBUTTON);  // never the default button
    EXPECT_TRUE(buttonStyle & WS_TABSTOP);
    // No caption is cut off.
    HDC dc = ::GetDC(button);
    HGDIOBJ old =
        ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(button, WM_GETFONT, 0, 0)));
    const std::wstring caption = *Widen(Entry(b.number).caption);
    SIZE extent{};
    ::GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &extent);
    ::SelectObject(dc, old);
    ::ReleaseDC(button, dc);
    EXPECT_LE(extent.cx + 8, b.bounds.width) << Text(button);
  }
}

TEST_F(Form1Test, TheWindowScalesWithTheScreen) {
  const TForm1 scaled(shell_, nullptr, layout::Metrics{120, 16});
  RECT client;
  ::GetClientRect(scaled.Handle(), &client);
  EXPECT_EQ(client.right, 719);
  EXPECT_EQ(client.bottom, 481);
  EXPECT_EQ(Bounds(scaled.PageControl1), (layout::Rect{10, 10, 700, 464}));
  EXPECT_EQ(Bounds(scaled.Button1), (layout::Rect{10, 20, 277, 30}));
  EXPECT_EQ(FontOf(scaled.Handle()).lfHeight, -14);
  EXPECT_EQ(FontOf(scaled.TabSheet1).lfHeight, -15);  // 7 pt at 120 ppi → 9 pt → 15 px
  // The captions' font: 15 pixels too, unless the face at hand needs it smaller to fit.
  EXPECT_LE(-FontOf(scaled.Button1).lfHeight, 15);
  EXPECT_GE(-FontOf(scaled.Button1).lfHeight, 14);
}

TEST_F(Form1Test, TabAndShiftTabCycleThroughTheShowingPage) {
  EXPECT_EQ(Focus(), TabStrip());  // when the window is first activated
  EXPECT_TRUE(Key(VK_TAB));
  EXPECT_EQ(Focus(), form_->Button1);
  Key(VK_TAB, {.shift = true});
  EXPECT_EQ(Focus(), TabStrip());
  Key(VK_TAB, {.shift = true});
  EXPECT_EQ(Focus(), form_->Button10);
  Key(VK_TAB);
  EXPECT_EQ(Focus(), TabStrip());

  Key(VK_RIGHT);  // page 2; the hidden page's buttons drop out of the ring
  EXPECT_EQ(Page(), 2);
  EXPECT_EQ(Focus(), TabStrip());
  Key(VK_TAB, {.shift = true});
  EXPECT_EQ(Focus(), form_->Button28);
  Key(VK_TAB);
  Key(VK_TAB);
  EXPECT_EQ(Focus(), form_->Button11);
}

TEST_F(Form1Test, CtrlTabSwitchesPagesFromAnywhere) {
  ::SetFocus(form_->Button3);
  Key(VK_TAB, {.ctrl = true});
  EXPECT_EQ(Page(), 2);
  EXPECT_TRUE(::IsWindowVisible(form_->TabSheet2));
  EXPECT_FALSE(::IsWindowVisible(form_->TabSheet1));
  EXPECT_EQ(Focus(), form_->Button11);
  Key(VK_TAB, {.ctrl = true});
  EXPECT_EQ(Page(), 1);
  EXPECT_EQ(Focus(), form_->Button1);
  Key(VK_TAB, {.shift = true, .ctrl = true});
  EXPECT_EQ(Page(), 2);
  EXPECT_EQ(Focus(), form_->Button11);

  ::SetFocus(TabStrip());
  Key(VK_TAB, {.ctrl = true});
  EXPECT_EQ(Page(), 1);
  EXPECT_EQ(Focus(), TabStrip());  // the tab strip keeps the focus
}

TEST_F(Form1Test, LeftAndRightOnTheTabStripDoNotWrap) {
  Key(VK_LEFT);
  EXPECT_EQ(Page(), 1);
  Key(VK_RIGHT);
  EXPECT_EQ(Page(), 2);
  Key(VK_RIGHT);
  EXPECT_EQ(Page(), 2);
  Key(VK_LEFT);
  EXPECT_EQ(Page(), 1);
  EXPECT_TRUE(::IsWindowVisible(form_->TabSheet1));
}

TEST_F(Form1Test, ClickingATabTakesTheFocusToThePagesFirstButton) {
  RECT tab;
  ::SendMessageW(TabStrip(), TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&tab));
  ::SetFocus(form_->Button5);
  Click(TabStrip(), (tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2);
  EXPECT_EQ(Page(), 2);
  EXPECT_TRUE(::IsWindowVisible(form_->TabSheet2));
  EXPECT_EQ(Focus(), form_->Button11);

  ::SendMessageW(TabStrip(), TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&tab));
  ::SetFocus(TabStrip());
  Click(TabStrip(), (tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2);
  EXPECT_EQ(Page(), 1);
  EXPECT_EQ(Focus(), TabStrip());
}

TEST_F(Form1Test, ArrowKeysMoveWithinThePageAndWrap) {
  const std::tuple<int, UINT, int> cases[] = {
      {10, VK_DOWN, 1}, {1, VK_UP, 10},    {4, VK_RIGHT, 5},  {20, VK_RIGHT, 21},
      {11, VK_UP, 28},  {28, VK_DOWN, 11}, {21, VK_LEFT, 20},
  };
  for (const auto& [from, key, to] : cases) {
    form_->ShowPage(from <= 10 ? 1 : 2);
    ::SetFocus(form_->Button(from));
    EXPECT_TRUE(Key(key));
    EXPECT_EQ(Focus(), form_->Button(to)) << from;
  }
  EXPECT_TRUE(shell_.opened.empty());
}

TEST_F(Form1Test, EnterAndSpacePressAButtonButModifiedEnterAndEscapeDoNot) {
  ::SetFocus(form_->Button2);
  for (Modifiers modifiers :
       {Modifiers{.shift = true}, Modifiers{.ctrl = true}, Modifiers{.alt = true}})
    EXPECT_TRUE(Key(VK_RETURN, modifiers));
  EXPECT_TRUE(Key(VK_ESCAPE));
  EXPECT_TRUE(shell_.opened.empty());
  EXPECT_TRUE(::IsWindowVisible(form_->Handle()));

  Key(VK_RETURN);
  // Space is the button's own key: the window leaves it to the control, which clicks.
  EXPECT_FALSE(Key(VK_SPACE));
  ::SendMessageW(form_->Button2, WM_KEYDOWN, VK_SPACE, 0);
  ::SendMessageW(form_->Button2, WM_KEYUP, VK_SPACE, 0xC0000001);
  RethrowDeferredFailure();
  ASSERT_EQ(shell_.opened.size(), 2u);
  for (const std::string& path : shell_.opened) EXPECT_EQ(path, FilePath(Entry(2)));
  EXPECT_FALSE(testing::ReadFile(FilePath(Entry(2))).empty());

  ::SetFocus(TabStrip());
  EXPECT_TRUE(Key(VK_RETURN));
  EXPECT_TRUE(Key(VK_ESCAPE));
  EXPECT_EQ(shell_.opened.size(), 2u);
}

TEST_F(Form1Test, AClickOpensItsEntryAndThePictureDoesNothing) {
  Click(form_->Image1, 90, 130);
  EXPECT_TRUE(shell_.opened.empty());
  EXPECT_EQ(Focus(), TabStrip());

  form_->ShowPage(2);
  Click(form_->Button27, 5, 5);
  RethrowDeferredFailure();
  EXPECT_EQ(shell_.opened, std::vector<std::string>{FilePath(Entry(27))});
}

TEST_F(Form1Test, TheFocusComesBackWhenTheWindowIsActiveAgain) {
  ::SetFocus(form_->Button3);
  HWND other = ::CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50,
                                 nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
  ::SetActiveWindow(other);
  EXPECT_NE(Focus(), form_->Button3);
  ::SetActiveWindow(form_->Handle());
  EXPECT_EQ(Focus(), form_->Button3);
  ::DestroyWindow(other);
}

TEST_F(Form1Test, AFailingOpenLeavesTheWindowAsItWas) {
  // The window made the folder when it was built; a plain file takes its place.
  testing::RemoveAll(L"c:\\ORVINTA");
  testing::WriteFile("c:\\ORVINTA", "a plain file where the folder should be");
  form_->ShowPage(2);
  ::SetFocus(form_->Button16);
  try {
    Key(VK_RETURN);
    ADD_FAILURE() << "no failure";
  } catch (const EFCreateError& e) {
    EXPECT_EQ(e.Message(), "Cannot create file c:\\ORVINTA\\ЗРК О языках вРК.doc");
  }
  // A click fails in the button's window procedure: the failure waits for the event loop.
  Click(form_->Button16, 5, 5);
  EXPECT_THROW(RethrowDeferredFailure(), EFCreateError);
  EXPECT_TRUE(shell_.opened.empty());
  EXPECT_EQ(Page(), 2);
  EXPECT_EQ(Focus(), form_->Button16);

  // Once the cause is gone the same button works again.
  testing::RemoveAll(L"c:\\ORVINTA");
  Key(VK_RETURN);
  EXPECT_EQ(shell_.opened, std::vector<std::string>{FilePath(Entry(16))});
}

}  // namespace
}  // namespace orvinta

#include "app/win32/form1.h"

#include <commctrl.h>

#include <algorithm>
#include <climits>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "app/application_title.h"
#include "app/button_wiring.h"
#include "app/win32/accessible_description.h"
#include "app/win32/application.h"
#include "app/win32/own_copy_box.h"
#include "app/win32/picture.h"
#include "catalogue/catalogue.h"
#include "platform/exceptions.h"
#include "platform/win32/wide_text.h"

namespace orvinta {
namespace {

using layout::kButtons;

constexpr wchar_t kFormClass[] = L"TForm1";
constexpr wchar_t kPageClass[] = L"TTabSheet";
constexpr DWORD kFormStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD kFormExStyle = 0;

constexpr auto kWiring = ButtonWirings<TForm1>();

HFONT MakeFont(int pixelHeight, bool bold) {
  static const std::wstring family = Wide(layout::kFontFamily);
  return ::CreateFontW(-pixelHeight, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                       DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, family.c_str());
}

HWND Child(const wchar_t* windowClass, const std::wstring& text, DWORD style, const layout::Rect& r,
           HWND parent, int id, void* param = nullptr) {
  HWND hwnd = ::CreateWindowExW(
      0, windowClass, text.c_str(), WS_CHILD | style, r.left, r.top, r.width, r.height, parent,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ::GetModuleHandleW(nullptr), param);
  if (hwnd == nullptr)
    throw Exception("Cannot create a window of the class " + Narrow(windowClass));
  return hwnd;
}

TForm1* FormOf(HWND hwnd) {
  return reinterpret_cast<TForm1*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

// Stores the form given at creation with the window, for its window procedure.
void Attach(HWND hwnd, UINT message, LPARAM lParam) {
  if (message == WM_NCCREATE)
    ::SetWindowLongPtrW(
        hwnd, GWLP_USERDATA,
        reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
}

// The width a push button needs to show a caption whole in the bold caption font of a pixel
// height: the caption and, on either side, the button's 3-D edge and as much again, where the
// focus rectangle goes.
int NeededButtonWidth(std::string_view caption, int pixelHeight) {
  const std::wstring text = Wide(caption);
  HDC screen = ::GetDC(nullptr);
  HFONT font = MakeFont(pixelHeight, true);
  HGDIOBJ old = ::SelectObject(screen, font);
  SIZE extent{};
  ::GetTextExtentPoint32W(screen, text.c_str(), static_cast<int>(text.size()), &extent);
  ::SelectObject(screen, old);
  ::DeleteObject(font);
  ::ReleaseDC(nullptr, screen);
  return extent.cx + 4 * ::GetSystemMetrics(SM_CXEDGE);
}

// A button's description as a tool tip shows it: its lines broken where the tip breaks them.
std::wstring ToolTipText(const std::wstring& description) {
  std::wstring text;
  for (wchar_t c : description) {
    if (c == L'\n') text += L'\r';
    text += c;
  }
  return text;
}

}  // namespace

layout::Metrics ScreenMetrics() {
  HDC screen = ::GetDC(nullptr);
  const int ppi = ::GetDeviceCaps(screen, LOGPIXELSY);
  HFONT font = MakeFont(layout::ScaledFontPixelHeight(ppi), false);
  HGDIOBJ old = ::SelectObject(screen, font);
  TEXTMETRICW tm{};
  ::GetTextMetricsW(screen, &tm);
  ::SelectObject(screen, old);
  ::DeleteObject(font);
  ::ReleaseDC(nullptr, screen);
  return {ppi, static_cast<int>(tm.tmHeight)};
}

void TForm1::RegisterClasses(HINSTANCE instance) {
  const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX),
                                      ICC_TAB_CLASSES | ICC_STANDARD_CLASSES};
  ::InitCommonControlsEx(&controls);

  WNDCLASSEXW form = WindowClass(instance, kFormClass, WindowProc);
  // The application's icon, in the title bar too.
  form.hIcon = ::LoadIconW(instance, L"MAINICON");
  RegisterWindowClassOnce(form);
  RegisterWindowClassOnce(WindowClass(instance, kPageClass, PageProc));
  Picture::RegisterWindowClass(instance);
}

TForm1::TForm1(Shell& shell, HWND owner, std::optional<layout::Metrics> metrics) : shell_(shell) {
  RegisterClasses(::GetModuleHandleW(nullptr));
  try {
    Build(owner, metrics.value_or(ScreenMetrics()));
  } catch (...) {
    Destroy();  // the windows and fonts made so far
    throw;
  }
  EnsureDocumentFolder();
}

TForm1::~TForm1() {
  Destroy();
}

void TForm1::Destroy() {
  if (handle_ != nullptr && ::IsWindow(handle_)) ::DestroyWindow(handle_);
  handle_ = nullptr;
  for (HFONT* font : {&windowFont_, &pageFont_, &boldFont_}) {
    if (*font != nullptr) ::DeleteObject(*font);
    *font = nullptr;
  }
}

void TForm1::Build(HWND owner, const layout::Metrics& metrics) {
  const layout::Scale scale(metrics.pixelsPerInch, metrics.textHeight);
  windowFont_ = MakeFont(layout::ScaledFontPixelHeight(metrics.pixelsPerInch), false);
  pageFont_ = MakeFont(scale.OwnFontPixelHeight(), false);
  boldFont_ = MakeFont(layout::CaptionFontPixelHeight(scale, NeededButtonWidth), true);

  // The client area as designed; the frame around it as the system draws it.
  const layout::Size client = scale(layout::kClientSize);
  RECT outer{0, 0, client.width, client.height};
  ::AdjustWindowRectEx(&outer, kFormStyle, FALSE, kFormExStyle);
  const layout::Size outerSize{outer.right - outer.left, outer.bottom - outer.top};
  const POINT designed{layout::kFormPosition.x, layout::kFormPosition.y};
  MONITORINFO monitor{sizeof monitor, {}, {}, 0};
  ::GetMonitorInfoW(::MonitorFromPoint(designed, MONITOR_DEFAULTTOPRIMARY), &monitor);
  const RECT& work = monitor.rcWork;
  const layout::Point at =
      layout::FitOnScreen(layout::kFormPosition, outerSize,
                          {work.left, work.top, work.right - work.left, work.bottom - work.top});

  handle_ = ::CreateWindowExW(kFormExStyle, kFormClass, Wide(layout::kFormCaption).c_str(),
                              kFormStyle, at.x, at.y, outerSize.width, outerSize.height, owner,
                              nullptr, ::GetModuleHandleW(nullptr), this);
  if (handle_ == nullptr) throw Exception("Cannot create the main window");

  cover_ = Picture::LoadCover();

  BuildPages(scale);
}

void TForm1::BuildPages(const layout::Scale& scale) {
  PageControl1 = Child(WC_TABCONTROLW, L"",
                       WS_VISIBLE | WS_TABSTOP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | TCS_TABS |
                           TCS_SINGLELINE | TCS_FOCUSNEVER,
                       scale(layout::kPageControl), handle_, 0);
  ::SendMessageW(PageControl1, WM_SETFONT, reinterpret_cast<WPARAM>(boldFont_), FALSE);
  for (int i = 0; i < 2; ++i) {
    std::wstring caption = Wide(layout::kPageCaptions[static_cast<std::size_t>(i)]);
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = caption.data();
    ::SendMessageW(PageControl1, TCM_INSERTITEMW, static_cast<WPARAM>(i),
                   reinterpret_cast<LPARAM>(&item));
  }
  // The pages fill the tab control's display area, inside its frame and below the tabs.
  RECT area;
  ::GetClientRect(PageControl1, &area);
  ::SendMessageW(PageControl1, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
  const layout::Rect pageBounds{area.left, area.top, area.right - area.left,
                                area.bottom - area.top};
  TabSheet1 =
      Child(kPageClass, Wide(layout::kPageCaptions[0]),
            WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, pageBounds, PageControl1, 0, this);
  TabSheet2 = Child(kPageClass, Wide(layout::kPageCaptions[1]), WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                    pageBounds, PageControl1, 0, this);

  Image1 = cover_.Create(TabSheet1, scale(layout::kImage));

  // Created in tab order, which is also the order of the entries.
  for (const layout::ButtonLayout& b : kButtons) {
    HWND button =
        Child(L"BUTTON", Wide(Entry(b.number).caption), WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
              scale(b.bounds), b.page == 1 ? TabSheet1 : TabSheet2, b.number);
    ::SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(boldFont_), FALSE);
    this->*kWiring[static_cast<std::size_t>(b.number - 1)].field = button;
  }

  DescribeButtons(scale);

  ::SendMessageW(PageControl1, TCM_SETCURSEL, 0, 0);
  focus_ = PageControl1;  // the tab strip has the focus when the window is first activated
}

void TForm1::DescribeButtons(const layout::Scale& scale) {
  // What each caption abbreviates: a tool tip for the mouse, the accessible description for a
  // screen reader. The tips wrap at a readable width and stay while they are read.
  toolTips_ = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, handle_, nullptr,
                                ::GetModuleHandleW(nullptr), nullptr);
  if (toolTips_ == nullptr) throw Exception("Cannot create a window of the class tooltips_class32");
  ::SendMessageW(toolTips_, TTM_SETMAXTIPWIDTH, 0, scale(layout::kToolTipWidth));
  ::SendMessageW(toolTips_, TTM_SETDELAYTIME, TTDT_AUTOPOP, MAKELPARAM(SHRT_MAX, 0));
  std::vector<std::pair<HWND, std::wstring>> descriptions;
  for (const layout::ButtonLayout& b : kButtons) {
    HWND button = Button(b.number);
    std::wstring description = Wide(Description(Entry(b.number)));
    std::wstring text = ToolTipText(description);
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;  // also understood by the classic controls
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = handle_;
    tool.uId = reinterpret_cast<UINT_PTR>(button);
    tool.lpszText = text.data();
    ::SendMessageW(toolTips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    descriptions.emplace_back(button, std::move(description));
  }
  SetAccessibleDescriptions(descriptions);
}

HWND TForm1::Button(int number) const {
  return this->*kWiring.at(static_cast<std::size_t>(number - 1)).field;
}

int TForm1::ButtonNumber(HWND hwnd) const {
  for (int n = 1; n <= kEntryCount; ++n)
    if (hwnd != nullptr && hwnd == Button(n)) return n;
  return 0;
}

int TForm1::ActivePage() const {
  return static_cast<int>(::SendMessageW(PageControl1, TCM_GETCURSEL, 0, 0)) == 1 ? 2 : 1;
}

bool TForm1::Owns(HWND hwnd) const {
  return hwnd != nullptr && (hwnd == handle_ || ::IsChild(handle_, hwnd));
}

void TForm1::Click(int number) {
  (this->*kWiring.at(static_cast<std::size_t>(number - 1)).handler)(Button(number));
}

void TForm1::OpenEntry(int number) {
  orvinta::OpenEntry(Entry(number), shell_, *this);
}

OwnCopyAnswer TForm1::AskAboutOwnCopy(const std::string& path) {
  return orvinta::AskAboutOwnCopy(handle_, ProgramTitle(), path);
}

void TForm1::TellOwnCopyKept(const std::string& keptPath) {
  orvinta::TellOwnCopyKept(handle_, ProgramTitle(), keptPath);
}

void TForm1::ShowPage(int page) {
  const int button = keyboard::ButtonToFocusOnPageShown(ButtonNumber(::GetFocus()), page);
  if (ActivePage() != page) ::SendMessageW(PageControl1, TCM_SETCURSEL, page - 1, 0);
  HWND shown = page == 1 ? TabSheet1 : TabSheet2;
  HWND hidden = page == 1 ? TabSheet2 : TabSheet1;
  ::ShowWindow(shown, SW_SHOW);
  // Before the old page hides, so the focus never falls back to a page or the window.
  if (button != 0) ::SetFocus(Button(button));
  ::ShowWindow(hidden, SW_HIDE);
}

bool TForm1::HandleKey(HWND focus, UINT key, keyboard::Modifiers modifiers) {
  using keyboard::Key;
  static constexpr std::pair<UINT, Key> kKeys[] = {
      {VK_TAB, Key::Tab},     {VK_LEFT, Key::Left},     {VK_RIGHT, Key::Right},
      {VK_UP, Key::Up},       {VK_DOWN, Key::Down},     {VK_RETURN, Key::Enter},
      {VK_SPACE, Key::Space}, {VK_ESCAPE, Key::Escape},
  };
  const auto* known = std::find_if(std::begin(kKeys), std::end(kKeys),
                                   [key](const auto& k) { return k.first == key; });
  int focused = ButtonNumber(focus);
  if (focused == 0) focused = focus == PageControl1 ? keyboard::kTabStrip : keyboard::kElsewhere;
  return keyboard::HandleKey(*this, focused, known == std::end(kKeys) ? Key::Other : known->second,
                             modifiers, ActivePage());
}

bool TForm1::PreTranslateKey(const MSG& msg) {
  if ((msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) || !Owns(msg.hwnd)) return false;
  const keyboard::Modifiers modifiers{::GetKeyState(VK_SHIFT) < 0, ::GetKeyState(VK_CONTROL) < 0,
                                      ::GetKeyState(VK_MENU) < 0};
  return HandleKey(msg.hwnd, static_cast<UINT>(msg.wParam), modifiers);
}

void TForm1::Focus(int control, keyboard::FocusReason) {
  ::SetFocus(control == keyboard::kTabStrip ? PageControl1 : Button(control));
}

void TForm1::Press(int button) {
  Click(button);
}

void TForm1::SaveFocus() {
  HWND focus = ::GetFocus();
  if (focus != handle_ && Owns(focus)) focus_ = focus;
}

void TForm1::RestoreFocus() {
  HWND target = focus_;
  if (target == nullptr || !::IsWindow(target) || !::IsWindowVisible(target) ||
      !::IsWindowEnabled(target))
    target = PageControl1;
  ::SetFocus(target);
}

LRESULT CALLBACK TForm1::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Attach(hwnd, message, lParam);
  TForm1* form = FormOf(hwnd);
  if (form == nullptr) return ::DefWindowProcW(hwnd, message, wParam, lParam);
  return Guarded([&] { return form->HandleMessage(hwnd, message, wParam, lParam); });
}

LRESULT TForm1::HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NOTIFY: {  // a click on a tab, or anything else that changed the page
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header->hwndFrom == PageControl1 && header->code == TCN_SELCHANGE) ShowPage(ActivePage());
      return 0;
    }
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        SaveFocus();
      } else if (!HIWORD(wParam)) {
        RestoreFocus();
      }
      return 0;
    case WM_SETFOCUS:
      RestoreFocus();
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(windowFont_);
    case WM_SYSCOMMAND:
      // Minimising the window minimises the whole program: the window that owns it and stands
      // for it in the task bar hides it and goes to its task-bar entry.
      if (HWND owner = ::GetWindow(hwnd, GW_OWNER);
          (wParam & 0xFFF0) == SC_MINIMIZE && owner != nullptr)
        return ::SendMessageW(owner, WM_SYSCOMMAND, wParam, lParam);
      break;
    case WM_NCDESTROY:
      handle_ = nullptr;
      ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      break;
  }
  return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK TForm1::PageProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Attach(hwnd, message, lParam);
  TForm1* form = FormOf(hwnd);
  if (form != nullptr && message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
    const int number = form->ButtonNumber(reinterpret_cast<HWND>(lParam));
    if (number != 0) return Guarded([&] { return form->Click(number), LRESULT{0}; });
  }
  if (form != nullptr && message == WM_GETFONT)  // the second page takes the tab control's
    return reinterpret_cast<LRESULT>(hwnd == form->TabSheet1 ? form->pageFont_ : form->boldFont_);
  return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace orvinta

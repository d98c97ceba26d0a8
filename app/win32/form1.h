#pragma once

// The main window on Windows: native controls (a tab control with two pages, the cover picture,
// 28 push buttons) built from the shared layout table in app/layout.h. The event loop hands it
// each key before dispatching it, for the shared keyboard rules of app/keyboard.h.

#include <windows.h>

#include <array>
#include <optional>

#include "app/keyboard.h"
#include "app/layout.h"
#include "app/win32/application.h"
#include "app/win32/picture.h"
#include "open_document/open_document.h"

namespace orvinta {

// The window is the application's main window, how the open operation asks the user about her
// own copy of a document, and what the keyboard rules act on.
class TForm1 : public MainWindow, public User, private keyboard::Target {
 public:
  // Builds the window hidden, owned by `owner` (the application window, which then also stands
  // for it in the task bar and is minimised with it), then ensures the document folder. The
  // metrics are measured on the screen unless given (tests give them to check the scaling).
  TForm1(Shell& shell, HWND owner, std::optional<layout::Metrics> metrics = std::nullopt);
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;
  ~TForm1() override;

  HWND Handle() const override { return handle_; }

  HWND PageControl1 = nullptr;
  HWND TabSheet1 = nullptr;
  HWND Image1 = nullptr;
  HWND TabSheet2 = nullptr;
  HWND Button1 = nullptr, Button2 = nullptr, Button3 = nullptr, Button4 = nullptr,
       Button5 = nullptr, Button6 = nullptr, Button7 = nullptr, Button8 = nullptr,
       Button9 = nullptr, Button10 = nullptr, Button11 = nullptr, Button12 = nullptr,
       Button13 = nullptr, Button14 = nullptr, Button15 = nullptr, Button16 = nullptr,
       Button17 = nullptr, Button18 = nullptr, Button19 = nullptr, Button20 = nullptr,
       Button21 = nullptr, Button22 = nullptr, Button23 = nullptr, Button24 = nullptr,
       Button25 = nullptr, Button26 = nullptr, Button27 = nullptr, Button28 = nullptr;

  // Handler n opens catalogue entry n, and does nothing else.
  void Button1Click(HWND) { OpenEntry(1); }
  void Button2Click(HWND) { OpenEntry(2); }
  void Button3Click(HWND) { OpenEntry(3); }
  void Button4Click(HWND) { OpenEntry(4); }
  void Button5Click(HWND) { OpenEntry(5); }
  void Button6Click(HWND) { OpenEntry(6); }
  void Button7Click(HWND) { OpenEntry(7); }
  void Button8Click(HWND) { OpenEntry(8); }
  void Button9Click(HWND) { OpenEntry(9); }
  void Button10Click(HWND) { OpenEntry(10); }
  void Button11Click(HWND) { OpenEntry(11); }
  void Button12Click(HWND) { OpenEntry(12); }
  void Button13Click(HWND) { OpenEntry(13); }
  void Button14Click(HWND) { OpenEntry(14); }
  void Button15Click(HWND) { OpenEntry(15); }
  void Button16Click(HWND) { OpenEntry(16); }
  void Button17Click(HWND) { OpenEntry(17); }
  void Button18Click(HWND) { OpenEntry(18); }
  void Button19Click(HWND) { OpenEntry(19); }
  void Button20Click(HWND) { OpenEntry(20); }
  void Button21Click(HWND) { OpenEntry(21); }
  void Button22Click(HWND) { OpenEntry(22); }
  void Button23Click(HWND) { OpenEntry(23); }
  void Button24Click(HWND) { OpenEntry(24); }
  void Button25Click(HWND) { OpenEntry(25); }
  void Button26Click(HWND) { OpenEntry(26); }
  void Button27Click(HWND) { OpenEntry(27); }
  void Button28Click(HWND) { OpenEntry(28); }

  HWND Button(int number) const;
  // The tool tip control that shows each button's description.
  HWND ToolTips() const { return toolTips_; }

  OwnCopyAnswer AskAboutOwnCopy(const std::string& path) override;
  void TellOwnCopyKept(const std::string& keptPath) override;
  int ButtonNumber(HWND hwnd) const;  // 0 when not a catalogue button
  int ActivePage() const;             // 1 or 2
  bool Owns(HWND hwnd) const;         // the window itself or one of its controls

  // The keyboard rules for a key pressed while `focus` has the keyboard focus. True when the key
  // was the window's business and must not reach the control.
  bool HandleKey(HWND focus, UINT key, keyboard::Modifiers modifiers);
  bool PreTranslateKey(const MSG& msg) override;

  // Shows page 1 or 2; a button that had the focus hands it to the new page's first button.
  void ShowPage(int page) override;

  // The control that gets the focus back when the window is active again.
  void SaveFocus() override;

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK PageProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  static void RegisterClasses(HINSTANCE instance);
  void Build(HWND owner, const layout::Metrics& metrics);
  void Destroy();
  void BuildPages(const layout::Scale& scale);
  void DescribeButtons(const layout::Scale& scale);
  void Click(int number);
  void Focus(int control, keyboard::FocusReason reason) override;
  void Press(int button) override;
  void OpenEntry(int number);
  void RestoreFocus();

  Shell& shell_;
  HWND handle_ = nullptr;
  HFONT windowFont_ = nullptr;  // regular, the window's own
  HFONT pageFont_ = nullptr;    // regular, the first page's own (no visible text uses it)
  HFONT boldFont_ = nullptr;    // the tab captions, the second page and every button caption
  HWND focus_ = nullptr;
  HWND toolTips_ = nullptr;  // owned by the window, destroyed with it
  Picture cover_;            // decoded once, drawn by Image1
};

// The screen's resolution and the height of "MS Sans Serif" scaled to it.
layout::Metrics ScreenMetrics();

}  // namespace orvinta

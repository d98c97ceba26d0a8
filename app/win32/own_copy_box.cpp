#include "app/win32/own_copy_box.h"

#include <algorithm>
#include <string>
#include <vector>

#include "open_document/own_copy.h"
#include "platform/win32/wide_text.h"

namespace orvinta {
namespace {

// Control identifiers. The default answer is IDOK and the escape answer IDCANCEL, so that the
// dialog manager gives Enter and Escape (and the Close button) their usual meaning.
constexpr int kIconId = 10;
constexpr int kTextId = 11;
constexpr int kOtherAnswerId = 100;

int IdOf(OwnCopyAnswer answer) {
  if (answer == own_copy::kDefaultAnswer) return IDOK;
  if (answer == own_copy::kEscapeAnswer) return IDCANCEL;
  return kOtherAnswerId;
}

// Layout in dialog units; the text's height is fitted once the dialog knows its font.
constexpr int kMargin = 7;
constexpr int kIconSize = 21;
constexpr int kTextLeft = kMargin + kIconSize + 10;
constexpr int kTextWidth = 240;
constexpr int kButtonWidth = 60;
constexpr int kButtonHeight = 14;
constexpr int kButtonGap = 4;
constexpr int kDialogWidth = kTextLeft + kTextWidth + kMargin;

// A dialog template in memory: DLGTEMPLATE and its items, each aligned on a DWORD.
class Template {
 public:
  Template(const std::wstring& title, int items, int width, int height) {
    const DWORD style = DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    Add(LOWORD(style), HIWORD(style));
    Add(0, 0);                        // extended style
    Add(items, 0, 0, width, height);  // the count of items, x, y, cx, cy
    Add(0, 0);                        // no menu, the dialog class
    String(title);
    Add(8);  // point size, then the face
    String(L"MS Shell Dlg");
  }

  void Item(const wchar_t* windowClass, const std::wstring& text, DWORD style, int id, int x, int y,
            int cx, int cy) {
    while (words_.size() % 2 != 0) words_.push_back(0);
    Add(LOWORD(style | WS_CHILD | WS_VISIBLE), HIWORD(style | WS_CHILD | WS_VISIBLE));
    Add(0, 0);
    Add(static_cast<WORD>(x), static_cast<WORD>(y), static_cast<WORD>(cx), static_cast<WORD>(cy));
    Add(static_cast<WORD>(id));
    String(windowClass);
    String(text);
    Add(0);  // no creation data
  }

  const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

 private:
  void Add(std::initializer_list<WORD> words) { words_.insert(words_.end(), words); }
  template <typename... Words>
  void Add(Words... words) {
    Add({static_cast<WORD>(words)...});
  }
  void String(const std::wstring& text) {
    words_.insert(words_.end(), text.begin(), text.end());
    words_.push_back(0);
  }
  std::vector<WORD> words_;
};

// Fits the text's height to what it needs at its width, and moves the buttons and the bottom
// edge down by as much.
void FitToText(HWND dialog) {
  HWND text = ::GetDlgItem(dialog, kTextId);
  RECT bounds;
  ::GetWindowRect(text, &bounds);
  const int width = bounds.right - bounds.left, height = bounds.bottom - bounds.top;
  std::wstring content(static_cast<std::size_t>(::GetWindowTextLengthW(text)) + 1, L'\0');
  content.resize(static_cast<std::size_t>(
      ::GetWindowTextW(text, content.data(), static_cast<int>(content.size()))));
  HDC dc = ::GetDC(text);
  HGDIOBJ old =
      ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageW(text, WM_GETFONT, 0, 0)));
  RECT needed{0, 0, width, 0};
  ::DrawTextW(dc, content.c_str(), static_cast<int>(content.size()), &needed,
              DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL);
  ::SelectObject(dc, old);
  ::ReleaseDC(text, dc);
  const int grow = std::max(0, static_cast<int>(needed.bottom) - height);
  if (grow == 0) return;
  ::SetWindowPos(text, nullptr, 0, 0, width, height + grow, SWP_NOMOVE | SWP_NOZORDER);
  for (const own_copy::Answer& a : own_copy::kAnswers) {
    HWND button = ::GetDlgItem(dialog, IdOf(a.answer));
    RECT r;
    ::GetWindowRect(button, &r);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    ::SetWindowPos(button, nullptr, r.left, r.top + grow, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  }
  RECT window;
  ::GetWindowRect(dialog, &window);
  ::SetWindowPos(dialog, nullptr, window.left, window.top - grow / 2, window.right - window.left,
                 window.bottom - window.top + grow, SWP_NOZORDER);
}

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      ::SendDlgItemMessageW(dialog, kIconId, STM_SETICON,
                            reinterpret_cast<WPARAM>(::LoadIconW(nullptr, IDI_QUESTION)), 0);
      FitToText(dialog);
      return TRUE;  // the focus goes to the first answer, the default
    case WM_COMMAND:
      for (const own_copy::Answer& a : own_copy::kAnswers) {
        if (LOWORD(wParam) == IdOf(a.answer)) {
          ::EndDialog(dialog, IdOf(a.answer));
          return TRUE;
        }
      }
      break;
  }
  return FALSE;
}

}  // namespace

OwnCopyAnswer AskAboutOwnCopy(HWND owner, const std::wstring& title, const std::string& path) {
  constexpr int kTextTop = kMargin;
  constexpr int kTextHeight = 40;  // grows to the text once the font is known
  constexpr int kButtonsTop = kTextTop + kTextHeight + kMargin;
  constexpr int kAnswerCount = static_cast<int>(own_copy::kAnswers.size());
  constexpr int kButtonsWidth = kAnswerCount * kButtonWidth + (kAnswerCount - 1) * kButtonGap;
  Template dialog(title, 2 + kAnswerCount, kDialogWidth, kButtonsTop + kButtonHeight + kMargin);
  dialog.Item(L"STATIC", L"", SS_ICON, kIconId, kMargin, kMargin, kIconSize, kIconSize);
  dialog.Item(L"STATIC", Wide(own_copy::QuestionText(path)), SS_LEFT | SS_NOPREFIX, kTextId,
              kTextLeft, kTextTop, kTextWidth, kTextHeight);
  int x = kDialogWidth - kMargin - kButtonsWidth;
  for (const own_copy::Answer& a : own_copy::kAnswers) {
    DWORD style =
        WS_TABSTOP | (a.answer == own_copy::kDefaultAnswer ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    if (&a == &own_copy::kAnswers.front()) style |= WS_GROUP;
    dialog.Item(L"BUTTON", Wide(a.caption), style, IdOf(a.answer), x, kButtonsTop, kButtonWidth,
                kButtonHeight);
    x += kButtonWidth + kButtonGap;
  }
  const INT_PTR result =
      ::DialogBoxIndirectParamW(::GetModuleHandleW(nullptr), dialog.get(), owner, DialogProc, 0);
  for (const own_copy::Answer& a : own_copy::kAnswers)
    if (result == IdOf(a.answer)) return a.answer;
  return own_copy::kEscapeAnswer;  // the dialog could not be shown: nothing is done
}

void TellOwnCopyKept(HWND owner, const std::wstring& title, const std::string& keptPath) {
  ::MessageBoxW(owner, Wide(own_copy::KeptText(keptPath)).c_str(), title.c_str(),
                MB_OK | MB_ICONINFORMATION);
}

}  // namespace orvinta

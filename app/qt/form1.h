#pragma once

// The main window on Linux: two tab pages, the cover picture and the 28 catalogue buttons, built
// from the shared layout table in app/layout.h, with the keyboard rules of app/keyboard.h.

#include <QWidget>
#include <array>
#include <optional>

#include "app/keyboard.h"
#include "app/layout.h"
#include "open_document/open_document.h"

class QPushButton;
class QTabWidget;

namespace orvinta {

class Picture;

// The window is also how the open operation asks the user about her own copy of a document, and
// what the keyboard rules act on.
class TForm1 : public QWidget, public User, private keyboard::Target {
 public:
  // Measured on the screen unless given (tests give them to check the scaling on a real window).
  explicit TForm1(Shell& shell, std::optional<layout::Metrics> metrics = std::nullopt);

  QTabWidget* PageControl1 = nullptr;
  QWidget* TabSheet1 = nullptr;
  Picture* Image1 = nullptr;
  QWidget* TabSheet2 = nullptr;
  QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr, *Button4 = nullptr,
              *Button5 = nullptr, *Button6 = nullptr, *Button7 = nullptr, *Button8 = nullptr,
              *Button9 = nullptr, *Button10 = nullptr, *Button11 = nullptr, *Button12 = nullptr,
              *Button13 = nullptr, *Button14 = nullptr, *Button15 = nullptr, *Button16 = nullptr,
              *Button17 = nullptr, *Button18 = nullptr, *Button19 = nullptr, *Button20 = nullptr,
              *Button21 = nullptr, *Button22 = nullptr, *Button23 = nullptr, *Button24 = nullptr,
              *Button25 = nullptr, *Button26 = nullptr, *Button27 = nullptr, *Button28 = nullptr;

  // Handler n opens catalogue entry n, and does nothing else.
  void Button1Click(QObject*) { OpenEntry(1); }
  void Button2Click(QObject*) { OpenEntry(2); }
  void Button3Click(QObject*) { OpenEntry(3); }
  void Button4Click(QObject*) { OpenEntry(4); }
  void Button5Click(QObject*) { OpenEntry(5); }
  void Button6Click(QObject*) { OpenEntry(6); }
  void Button7Click(QObject*) { OpenEntry(7); }
  void Button8Click(QObject*) { OpenEntry(8); }
  void Button9Click(QObject*) { OpenEntry(9); }
  void Button10Click(QObject*) { OpenEntry(10); }
  void Button11Click(QObject*) { OpenEntry(11); }
  void Button12Click(QObject*) { OpenEntry(12); }
  void Button13Click(QObject*) { OpenEntry(13); }
  void Button14Click(QObject*) { OpenEntry(14); }
  void Button15Click(QObject*) { OpenEntry(15); }
  void Button16Click(QObject*) { OpenEntry(16); }
  void Button17Click(QObject*) { OpenEntry(17); }
  void Button18Click(QObject*) { OpenEntry(18); }
  void Button19Click(QObject*) { OpenEntry(19); }
  void Button20Click(QObject*) { OpenEntry(20); }
  void Button21Click(QObject*) { OpenEntry(21); }
  void Button22Click(QObject*) { OpenEntry(22); }
  void Button23Click(QObject*) { OpenEntry(23); }
  void Button24Click(QObject*) { OpenEntry(24); }
  void Button25Click(QObject*) { OpenEntry(25); }
  void Button26Click(QObject*) { OpenEntry(26); }
  void Button27Click(QObject*) { OpenEntry(27); }
  void Button28Click(QObject*) { OpenEntry(28); }

  QPushButton* Button(int number) const;

  OwnCopyAnswer AskAboutOwnCopy(const std::string& path) override;
  void TellOwnCopyKept(const std::string& keptPath) override;

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  void OpenEntry(int number);
  void BuildPages(const layout::Scale& scale, const QFont& windowFont);
  bool HandleKey(QWidget* watched, int key, Qt::KeyboardModifiers modifiers);
  void Focus(int control, keyboard::FocusReason reason) override;
  void ShowPage(int page) override;
  void Press(int button) override;
  int ButtonNumber(const QObject* object) const;  // 0 when not a catalogue button
  void KeepOnScreen();

  Shell& shell_;
  bool placedWithFrame_ = false;
};

}  // namespace orvinta

#pragma once

// The window's keyboard rules, decided and carried out here for both front ends: each translates
// its key events into a Key and its modifiers and hands them to HandleKey with a Target that
// acts on its own controls.

#include "app/layout.h"

namespace orvinta::keyboard {

enum class Key { Tab, Left, Right, Up, Down, Enter, Space, Escape, Other };
struct Modifiers {
  bool shift = false, ctrl = false, alt = false;
};

// What has the keyboard focus: the tab strip, catalogue button 1..28, or anything else.
inline constexpr int kTabStrip = 0;
inline constexpr int kElsewhere = -1;

struct Action {
  enum Kind {
    FocusTabStrip,
    FocusButton,      // value: the button
    ShowPage,         // value: the page; a button with the focus hands it to the page's first
    PressButton,      // value: the button
    Swallow,          // the key does nothing
    LeaveToPlatform,  // the control's own handling (Space on a button, Up on the tab strip...)
  };
  Kind kind;
  int value = 0;
  constexpr bool operator==(const Action&) const = default;
};

// The rules for a key pressed while `focus` has the focus and page `page` (1 or 2) shows:
// - Tab and Shift+Tab go round the tab strip and the showing page's buttons in tab order;
//   Ctrl+Tab and Ctrl+Shift+Tab show the other page, wherever the focus is.
// - On the tab strip Left and Right show the previous and the next page, without wrapping.
// - On a button the arrow keys move to the next (Right, Down) or previous (Left, Up) button of
//   the page, wrapping; Enter without Shift, Ctrl or Alt presses it, Space is the button's own.
// - No button is the default or the cancel button: Escape, and Enter on the tab strip, do nothing.
Action DecideKey(int focus, Key key, Modifiers modifiers, int page);

// How the focus moved, for a front end that draws keyboard focus by it.
enum class FocusReason { Tab, Backtab, Other };

// What the rules do to a window; a front end carries it out on its controls.
class Target {
 public:
  // `control` is kTabStrip or a button's number.
  virtual void Focus(int control, FocusReason reason) = 0;
  // Shows page 1 or 2; a button that had the focus hands it to the new page's first button.
  virtual void ShowPage(int page) = 0;
  virtual void Press(int button) = 0;

 protected:
  ~Target() = default;
};

// Carries out the rules for a key on `target`. True when the key was the window's business and
// must not reach the control; false when it is the control's own.
bool HandleKey(Target& target, int focus, Key key, Modifiers modifiers, int page);

// When page `page` has come to show, by the keyboard or a click on its tab: the button that
// takes the focus (the page's first, when a button had it), or 0 when the focus stays put.
int ButtonToFocusOnPageShown(int focus, int page);

}  // namespace orvinta::keyboard

// The window's keyboard rules, once for both front ends: what each key does wherever the focus
// is, and how the rules are carried out on a window.

#include "app/keyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvinta::keyboard {
namespace {

TEST(Keyboard, EachKeyDoesWhatTheRulesSay) {
  constexpr Modifiers none{}, shift{.shift = true}, ctrl{.ctrl = true},
      ctrlShift{.shift = true, .ctrl = true}, alt{.alt = true};
  const Action tabStrip{Action::FocusTabStrip}, swallow{Action::Swallow},
      leave{Action::LeaveToPlatform};
  const auto button = [](int n) { return Action{Action::FocusButton, n}; };
  const auto page = [](int p) { return Action{Action::ShowPage, p}; };
  struct Case {
    const char* what;
    int focus;
    Key key;
    Modifiers modifiers;
    int page;
    Action expected;
  };
  const Case cases[] = {
      // The Tab ring: the tab strip and the showing page's buttons.
      {"Tab from the tab strip", kTabStrip, Key::Tab, none, 1, button(1)},
      {"Tab on", 4, Key::Tab, none, 1, button(5)},
      {"Tab from the last button", 10, Key::Tab, none, 1, tabStrip},
      {"Shift+Tab from the first button", 1, Key::Tab, shift, 1, tabStrip},
      {"Shift+Tab from the tab strip", kTabStrip, Key::Tab, shift, 1, button(10)},
      {"Shift+Tab from the tab strip, page 2", kTabStrip, Key::Tab, shift, 2, button(28)},
      {"Tab from the tab strip, page 2", kTabStrip, Key::Tab, none, 2, button(11)},
      {"Tab down the columns", 20, Key::Tab, none, 2, button(21)},
      {"Tab from the last button, page 2", 28, Key::Tab, none, 2, tabStrip},
      {"Tab from outside the ring", kElsewhere, Key::Tab, none, 1, button(1)},
      // Ctrl+Tab: the other page, wherever the focus is.
      {"Ctrl+Tab on a button", 3, Key::Tab, ctrl, 1, page(2)},
      {"Ctrl+Tab back", 11, Key::Tab, ctrl, 2, page(1)},
      {"Ctrl+Shift+Tab", 1, Key::Tab, ctrlShift, 1, page(2)},
      {"Ctrl+Tab on the tab strip", kTabStrip, Key::Tab, ctrl, 2, page(1)},
      {"Alt+Tab belongs to the system", 1, Key::Tab, alt, 1, leave},
      // Left and Right on the tab strip, without wrapping.
      {"Right on the tab strip", kTabStrip, Key::Right, none, 1, page(2)},
      {"Right on the last tab", kTabStrip, Key::Right, none, 2, swallow},
      {"Left on the tab strip", kTabStrip, Key::Left, none, 2, page(1)},
      {"Left on the first tab", kTabStrip, Key::Left, none, 1, swallow},
      {"Down on the tab strip", kTabStrip, Key::Down, none, 1, leave},
      // The arrow keys on a button: within the page, in tab order, wrapping.
      {"Down on the last button", 10, Key::Down, none, 1, button(1)},
      {"Up on the first button", 1, Key::Up, none, 1, button(10)},
      {"Right", 4, Key::Right, none, 1, button(5)},
      {"Right into the right column", 20, Key::Right, none, 2, button(21)},
      {"Up on page 2's first button", 11, Key::Up, none, 2, button(28)},
      {"Down on page 2's last button", 28, Key::Down, none, 2, button(11)},
      {"Left into the left column", 21, Key::Left, none, 2, button(20)},
      // Enter and Space press a button; no default or cancel button.
      {"Enter", 2, Key::Enter, none, 1, {Action::PressButton, 2}},
      {"Shift+Enter", 2, Key::Enter, shift, 1, swallow},
      {"Ctrl+Enter", 2, Key::Enter, ctrl, 1, swallow},
      {"Alt+Enter", 2, Key::Enter, alt, 1, swallow},
      {"Space is the button's own", 2, Key::Space, none, 1, leave},
      {"Enter on the tab strip", kTabStrip, Key::Enter, none, 1, swallow},
      {"Escape on a button", 2, Key::Escape, none, 1, swallow},
      {"Escape on the tab strip", kTabStrip, Key::Escape, none, 2, swallow},
      {"Escape elsewhere", kElsewhere, Key::Escape, none, 1, swallow},
      {"Enter elsewhere", kElsewhere, Key::Enter, none, 1, leave},
      {"any other key", 5, Key::Other, none, 1, leave},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DecideKey(c.focus, c.key, c.modifiers, c.page), c.expected) << c.what;
}

TEST(Keyboard, AButtonWithTheFocusHandsItToTheFirstButtonOfThePageShownNext) {
  EXPECT_EQ(ButtonToFocusOnPageShown(3, 2), 11);
  EXPECT_EQ(ButtonToFocusOnPageShown(25, 1), 1);
  EXPECT_EQ(ButtonToFocusOnPageShown(kTabStrip, 2), 0);
  EXPECT_EQ(ButtonToFocusOnPageShown(kElsewhere, 1), 0);
}

// A window that writes down what the rules do to it.
class RecordingTarget : public Target {
 public:
  void Focus(int control, FocusReason reason) override {
    done.push_back("focus " + std::to_string(control) + " " +
                   (reason == FocusReason::Tab       ? "tab"
                    : reason == FocusReason::Backtab ? "backtab"
                                                     : "other"));
  }
  void ShowPage(int page) override { done.push_back("page " + std::to_string(page)); }
  void Press(int button) override { done.push_back("press " + std::to_string(button)); }
  std::vector<std::string> done;
};

TEST(Keyboard, EachActionIsCarriedOutOnTheWindowAndTheRestLeftToTheControl) {
  const struct {
    int focus;
    Key key;
    Modifiers modifiers;
    bool handled;
    const char* done;  // nullptr: nothing
  } cases[] = {
      {kTabStrip, Key::Tab, {}, true, "focus 1 tab"},
      {1, Key::Tab, {.shift = true}, true, "focus 0 backtab"},
      {4, Key::Down, {}, true, "focus 5 other"},
      {3, Key::Tab, {.ctrl = true}, true, "page 2"},
      {2, Key::Enter, {}, true, "press 2"},
      {2, Key::Escape, {}, true, nullptr},
      {2, Key::Space, {}, false, nullptr},
  };
  for (const auto& c : cases) {
    RecordingTarget target;
    EXPECT_EQ(HandleKey(target, c.focus, c.key, c.modifiers, 1), c.handled);
    EXPECT_EQ(target.done, c.done ? std::vector<std::string>{c.done} : std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace orvinta::keyboard

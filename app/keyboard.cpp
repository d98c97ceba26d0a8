#include "app/keyboard.h"

namespace orvinta::keyboard {

namespace {

// The Tab ring: the tab strip, then the page's buttons in tab order, round and round. A focus
// outside the ring counts as the tab strip.
Action NextInTabRing(int focus, int step, int page) {
  const int first = layout::FirstButtonOfPage(page), last = layout::LastButtonOfPage(page);
  const int size = last - first + 2;
  const int index = focus >= first && focus <= last ? focus - first + 1 : 0;
  const int next = (index + step + size) % size;
  return next == 0 ? Action{Action::FocusTabStrip} : Action{Action::FocusButton, first + next - 1};
}

}  // namespace

Action DecideKey(int focus, Key key, Modifiers modifiers, int page) {
  if (key == Key::Tab && !modifiers.alt) {
    if (modifiers.ctrl) return {Action::ShowPage, page == 1 ? 2 : 1};
    return NextInTabRing(focus, modifiers.shift ? -1 : 1, page);
  }
  if (key == Key::Escape) return {Action::Swallow};

  if (focus == kTabStrip) {
    switch (key) {
      case Key::Left:
        return page > 1 ? Action{Action::ShowPage, page - 1} : Action{Action::Swallow};
      case Key::Right:
        return page < 2 ? Action{Action::ShowPage, page + 1} : Action{Action::Swallow};
      case Key::Enter:
        return {Action::Swallow};
      default:
        return {Action::LeaveToPlatform};
    }
  }
  if (focus < 1 || focus > kEntryCount) return {Action::LeaveToPlatform};

  switch (key) {
    case Key::Right:
    case Key::Down:
      return {Action::FocusButton, layout::NextButtonOnPage(focus, 1)};
    case Key::Left:
    case Key::Up:
      return {Action::FocusButton, layout::NextButtonOnPage(focus, -1)};
    case Key::Enter:
      return modifiers.shift || modifiers.ctrl || modifiers.alt
                 ? Action{Action::Swallow}
                 : Action{Action::PressButton, focus};
    default:
      return {Action::LeaveToPlatform};
  }
}

bool HandleKey(Target& target, int focus, Key key, Modifiers modifiers, int page) {
  const Action action = DecideKey(focus, key, modifiers, page);
  const FocusReason reason = key != Key::Tab   ? FocusReason::Other
                             : modifiers.shift ? FocusReason::Backtab
                                               : FocusReason::Tab;
  switch (action.kind) {
    case Action::FocusTabStrip:
      target.Focus(kTabStrip, reason);
      return true;
    case Action::FocusButton:
      target.Focus(action.value, reason);
      return true;
    case Action::ShowPage:
      target.ShowPage(action.value);
      return true;
    case Action::PressButton:
      target.Press(action.value);
      return true;
    case Action::Swallow:
      return true;
    case Action::LeaveToPlatform:
      break;  // Space, for one, is the button's own: it clicks when the key comes up
  }
  return false;
}

int ButtonToFocusOnPageShown(int focus, int page) {
  return focus >= 1 && focus <= kEntryCount ? layout::FirstButtonOfPage(page) : 0;
}

}  // namespace orvinta::keyboard

#pragma once

#include "open_document/open_document.h"

namespace orvinta {

// Asks the desktop to open a file with the user's program for its type (xdg-open or the desktop
// portal, through Qt). No command shell is involved: the path travels as a file URL, exactly.
class DesktopShell : public Shell {
 public:
  void OpenFile(const std::string& path) override;
};

}  // namespace orvinta

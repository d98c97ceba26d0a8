#pragma once

#include <windows.h>

#include "open_document/open_document.h"

namespace orvinta {

// Asks the Windows shell to open a file with the program registered for its extension: the
// default verb, shown restored, owned by the main window. The result is not examined.
class WindowsShell : public Shell {
 public:
  void SetOwner(HWND owner) { owner_ = owner; }
  void OpenFile(const std::string& path) override;

 private:
  HWND owner_ = nullptr;
};

}  // namespace orvinta

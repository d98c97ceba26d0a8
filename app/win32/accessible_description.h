#pragma once

// The description a screen reader reads after a control's name, set through the system's
// dynamic annotation service. Where that service is missing (no COM on the thread, an old or
// partial system) nothing is set and nothing fails: the tool tips still say the same.

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

namespace orvinta {

void SetAccessibleDescriptions(const std::vector<std::pair<HWND, std::wstring>>& descriptions);

}  // namespace orvinta

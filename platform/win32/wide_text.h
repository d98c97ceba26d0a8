#pragma once

// The program keeps its texts in UTF-8; Windows takes UTF-16. Conversions are exact: text that
// is not valid UTF-8, or that holds a zero character (which would cut a name short), has no
// UTF-16 form here.

#include <optional>
#include <string>
#include <string_view>

namespace orvinta {

std::optional<std::wstring> Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);  // unpaired surrogates become U+FFFD

// The program's own texts (captions, titles, messages) for the screen: empty where there is no
// UTF-16 form, which shows nothing rather than something wrong.
inline std::wstring Wide(std::string_view utf8) {
  return Widen(utf8).value_or(std::wstring());
}

}  // namespace orvinta

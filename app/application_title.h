#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace orvinta {

// The application title, from the executable's file name (no folder): cut before the first full
// stop, every character after the first in lower case, the first left as it is. "REPORT.V2.EXE"
// gives "Report". UTF-8 in, UTF-8 out; Latin and Cyrillic letters are lowered.
std::string ApplicationTitle(std::string_view executableFileName);

// The text of the failure box: the message with one full stop appended when it is not empty and
// its last character lies above "." (after a letter, digit, "?", ":", "\"; not after ".", ",",
// "-", "!", ")", a quote, a space or a line break). In UTF-8 the last byte of any non-ASCII
// character is above "." too, as every such character is in the Cyrillic code page.
std::string FailureText(std::string_view message);

// The message of a failure that reached the top: an Exception's own; for any other, what it says
// of itself, "Out of memory" when memory ran out, and "Unknown failure" when it says nothing: the
// box never stands empty.
std::string FailureMessage(std::exception_ptr failure);

}  // namespace orvinta

#pragma once

#include <ctime>

namespace orvinta {

// The local time now, to the minute at least (a kept copy's name says when it was kept).
std::tm LocalTimeNow();

}  // namespace orvinta

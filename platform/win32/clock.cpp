#include "platform/clock.h"

#include <windows.h>

namespace orvinta {

std::tm LocalTimeNow() {
  SYSTEMTIME now;
  ::GetLocalTime(&now);
  std::tm local{};
  local.tm_year = now.wYear - 1900;
  local.tm_mon = now.wMonth - 1;
  local.tm_mday = now.wDay;
  local.tm_hour = now.wHour;
  local.tm_min = now.wMinute;
  local.tm_sec = now.wSecond;
  return local;
}

}  // namespace orvinta

#include "open_document/own_copy.h"

#include <algorithm>
#include <cstdio>

namespace orvinta::own_copy {

std::string QuestionText(std::string_view path) {
  return "Файл «" + std::string(path) +
         "» отличается от бланка программы: возможно, вы его заполнили.\n\n"
         "«Открыть мой» — открыть ваш файл как есть.\n"
         "«Новый бланк» — сохранить ваш файл в той же папке под другим именем и открыть "
         "чистый бланк.\n"
         "«Отмена» — ничего не делать.";
}

std::string KeptText(std::string_view keptPath) {
  return "Ваш файл сохранён под именем «" + std::string(keptPath) +
         "».\nСейчас откроется чистый бланк.";
}

std::string KeptAfterFailureText(std::string_view keptPath) {
  return "Ваш файл не пострадал: он сохранён под именем «" + std::string(keptPath) + "».";
}

std::string MovedText(std::string_view path) {
  return "Файл «" + std::string(path) +
         "» был переименован, перемещён или заменён, пока программа ждала ответа. Ничего не "
         "изменено; чтобы открыть документ, нажмите кнопку ещё раз.";
}

std::string KeptCopyPath(const std::string& path, const std::tm& when, int attempt) {
  const std::size_t nameStart = path.find_last_of("/\\") + 1;  // npos + 1 is 0
  std::size_t dot = path.rfind('.');
  if (dot == std::string::npos || dot < nameStart) dot = path.size();
  char stamp[48];
  const int length = std::snprintf(stamp, sizeof stamp, "%02d.%02d.%04d %02d-%02d", when.tm_mday,
                                   when.tm_mon + 1, when.tm_year + 1900, when.tm_hour, when.tm_min);
  std::string mark = " (мой, " + std::string(stamp, static_cast<std::size_t>(std::max(length, 0)));
  if (attempt > 1) mark += ", " + std::to_string(attempt);
  mark += ")";
  return path.substr(0, dot) + mark + path.substr(dot);
}

}  // namespace orvinta::own_copy

#include "app/own_copy_box.h"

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

}  // namespace orvinta::own_copy

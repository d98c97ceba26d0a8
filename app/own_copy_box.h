#pragma once

// The box that asks the user what to do when the document folder holds her own copy of a
// document, and the one that tells her where it was kept: their texts and answers, the same in
// both front ends, which only draw them. Both are captioned with the application title.

#include <array>
#include <string>
#include <string_view>

#include "catalogue/catalogue.h"

namespace orvinta::own_copy {

struct Answer {
  OwnCopyAnswer answer;
  std::string_view caption;  // also the name a screen reader reads
};

// In the order they stand in the box, which is also the order of Tab.
inline constexpr std::array<Answer, 3> kAnswers{{
    {OwnCopyAnswer::OpenMine, "Открыть мой"},
    {OwnCopyAnswer::NewBlank, "Новый бланк"},
    {OwnCopyAnswer::Cancel, "Отмена"},
}};
inline constexpr OwnCopyAnswer kDefaultAnswer = OwnCopyAnswer::OpenMine;  // Enter
inline constexpr OwnCopyAnswer kEscapeAnswer = OwnCopyAnswer::Cancel;     // Escape, closing

// The question, naming the file at `path`.
std::string QuestionText(std::string_view path);
// Where her copy now is.
std::string KeptText(std::string_view keptPath);

}  // namespace orvinta::own_copy

#pragma once

// The user's own copy of a document. The workbooks and templates are there to be filled in and
// saved: a file at a document's path that holds anything but the stored document, or a leading
// part of it (what a failed write leaves), is her own copy, and it is never written over without
// her word. Here are her answers, the texts of the boxes that ask her and tell her (the same in
// both front ends, which only draw them, captioned with the application title), and the name
// under which her copy is kept.

#include <array>
#include <ctime>
#include <string>
#include <string_view>

namespace orvinta {

enum class OwnCopyAnswer {
  OpenMine,  // open her file as it is; nothing is written
  NewBlank,  // keep her file under a name of its own beside it, then write the document
  Cancel,    // nothing at all
};

namespace own_copy {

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
// What a failure after her copy was kept adds: where her work now is.
std::string KeptAfterFailureText(std::string_view keptPath);
// Her file at `path` was moved, renamed or replaced while she was asked: nothing was done.
std::string MovedText(std::string_view path);

// Where the user's own copy at `path` is kept: beside it, under a name that says it is hers and
// when it was kept, "Анализ динамики затрат (мой, 12.12.2026 10-31).xls"; attempt 2 and later
// (that name was taken) add the attempt, "(мой, 12.12.2026 10-31, 2)".
std::string KeptCopyPath(const std::string& path, const std::tm& when, int attempt);
inline constexpr int kKeptNameAttempts = 100;

}  // namespace own_copy
}  // namespace orvinta

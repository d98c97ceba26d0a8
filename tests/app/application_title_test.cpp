#include "app/application_title.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <utility>

#include "platform/exceptions.h"

namespace orvinta {
namespace {

TEST(ApplicationTitle, CutAtTheFirstFullStopAndLoweredAfterTheFirstCharacter) {
  const std::pair<const char*, const char*> cases[] = {
      {"REPORT.V2.EXE", "Report"},
      {"Orvinta.exe", "Orvinta"},
      {"orvinta", "orvinta"},  // the first character stays as it is
      {"ORVINTA", "Orvinta"},
      {"ОРВИНТА.EXE", "Орвинта"},  // Cyrillic is lowered too
      {"ЁЖИК.exe", "Ёжик"},
      {"ЯЁЇҐ", "Яёїґ"},
      {"éCOLE", "école"},  // a first character of two bytes stays whole
      {".hidden", ""},
      {"", ""},
      {"A1-B_C", "A1-b_c"},
  };
  for (const auto& [file, title] : cases) EXPECT_EQ(ApplicationTitle(file), title) << file;
}

TEST(FailureText, AFullStopFollowsEveryCharacterAboveTheFullStop) {
  const std::pair<const char*, const char*> cases[] = {
      {"Cannot create file /home/u/ORVINTA/Пример уведомл..doc",
       "Cannot create file /home/u/ORVINTA/Пример уведомл..doc."},
      {"Stream write error", "Stream write error."},
      {"Resource DOC29 not found", "Resource DOC29 not found."},
      {"Ошибка записи", "Ошибка записи."},  // Cyrillic letter
      {"Version 2", "Version 2."},
      {"Why?", "Why?."},
      {"Path:", "Path:."},
      {"C:\\", "C:\\."},
      {"№", "№."},
      {"Done.", "Done."},
      {"Stop!", "Stop!"},
      {"a,", "a,"},
      {"a-", "a-"},
      {"(a)", "(a)"},
      {"\"a\"", "\"a\""},
      {"a ", "a "},
      {"a\n", "a\n"},
      {"", ""},
  };
  for (const auto& [message, text] : cases) EXPECT_EQ(FailureText(message), text) << message;
}

// Every failure box says what happened, even for a failure that carries no message of ours.
TEST(FailureMessage, EveryFailureHasAText) {
  const std::pair<std::exception_ptr, const char*> cases[] = {
      {std::make_exception_ptr(EFCreateError("c:\\ORVINTA\\x.doc")),
       "Cannot create file c:\\ORVINTA\\x.doc"},
      {std::make_exception_ptr(EWriteError("Ваш файл не пострадал.")),
       "Stream write error.\n\nВаш файл не пострадал."},
      {std::make_exception_ptr(Exception("Resource DOC5 not found")), "Resource DOC5 not found"},
      {std::make_exception_ptr(std::bad_alloc()), "Out of memory"},
      {std::make_exception_ptr(std::runtime_error("not ours")), "not ours"},
      {std::make_exception_ptr(std::runtime_error("")), "Unknown failure"},
      {std::make_exception_ptr(42), "Unknown failure"},
  };
  for (const auto& [failure, text] : cases) EXPECT_EQ(FailureMessage(failure), text);
}

}  // namespace
}  // namespace orvinta

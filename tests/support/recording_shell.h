#pragma once

// Test stand-ins shared by the unit tests of every platform: a shell that records what it was
// asked to open, a user who gives a set answer (while something else may happen) and remembers
// what she was asked and told, and the stored bytes of a document.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "open_document/open_document.h"
#include "store/document_store.h"

namespace orvinta::testing {

class RecordingShell : public Shell {
 public:
  void OpenFile(const std::string& path) override { opened.push_back(path); }
  std::vector<std::string> opened;
};

class ScriptedUser : public User {
 public:
  explicit ScriptedUser(OwnCopyAnswer answer = OwnCopyAnswer::Cancel) : answer(answer) {}
  OwnCopyAnswer AskAboutOwnCopy(const std::string& path) override {
    asked.push_back(path);
    if (whileAsked) whileAsked();
    return answer;
  }
  void TellOwnCopyKept(const std::string& keptPath) override { told.push_back(keptPath); }
  OwnCopyAnswer answer;
  std::function<void()> whileAsked;  // what happens while the question is open
  std::vector<std::string> asked;
  std::vector<std::string> told;
};

inline std::string StoredBytes(const TResourceStream& stream) {
  return {reinterpret_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size())};
}

inline std::string Stored(std::string_view name) {
  return StoredBytes(TResourceStream(name, "FILE"));
}

}  // namespace orvinta::testing

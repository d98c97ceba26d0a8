// On Linux the document folder is "ORVINTA" in the user's home folder, which stands for drive C.

#include "platform/document_folder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace orvinta {
namespace {

std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  // cppcheck-suppress getpwuidCalled ; the program calls it from its one thread
  if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr)
    return pw->pw_dir;
  return "/";
}

}  // namespace

std::string DocumentFolder() {
  std::string home = HomeFolder();
  if (home.size() > 1 && home.back() == '/') home.pop_back();
  return (home == "/" ? std::string() : home) + "/ORVINTA";
}

std::string FilePath(std::string_view fileName) {
  return DocumentFolder() + '/' + std::string(fileName);
}

void EnsureDocumentFolder() {
  (void)::mkdir(DocumentFolder().c_str(), 0777);
}

}  // namespace orvinta

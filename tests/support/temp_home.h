#pragma once

// Test helpers on Linux: a temporary home folder (the document folder lives in it), and running a
// piece of a test as an unprivileged user so that file permissions mean the same as root and as
// anyone else. File contents come from files.h.

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "tests/support/files.h"

namespace orvinta::testing {

class TempHome {
 public:
  TempHome() {
    char pattern[] = "/tmp/orvinta-test-XXXXXX";
    path_ = ::mkdtemp(pattern);
    ::chmod(path_.c_str(), 0777);  // reachable for the unprivileged part of a test
    const char* old = std::getenv("HOME");
    if (old != nullptr) oldHome_ = old;
    ::setenv("HOME", path_.c_str(), 1);
  }
  ~TempHome() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
    if (oldHome_.empty())
      ::unsetenv("HOME");
    else
      ::setenv("HOME", oldHome_.c_str(), 1);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::string oldHome_;
};

// Runs body in a child process, as user and group "nobody" when the test runs as root; returns
// body's result (or -1 when the child did not end normally).
inline int RunUnprivileged(const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(99);
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace orvinta::testing

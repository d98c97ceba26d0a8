#include "tests/support/platform_fixtures.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "tests/support/temp_home.h"

namespace orvinta::testing {

std::shared_ptr<void> FreshDocumentFolder() {
  return std::make_shared<TempHome>();
}

std::shared_ptr<void> HeldOpenElsewhere(const std::string& path) {
  // The other program: a process of its own that holds a write lock until told to let go.
  int ready[2], done[2];
  if (::pipe(ready) != 0 || ::pipe(done) != 0) throw std::runtime_error("pipe");
  const pid_t other = ::fork();
  if (other == 0) {
    ::close(done[1]);
    const int fd = ::open(path.c_str(), O_RDWR);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    const char ok = ::fcntl(fd, F_SETLK, &lock) == 0 ? 'y' : 'n';
    (void)!::write(ready[1], &ok, 1);
    char c;
    (void)!::read(done[0], &c, 1);
    ::_exit(0);
  }
  ::close(ready[1]);
  ::close(done[0]);
  char ok = 0;
  const bool locked = ::read(ready[0], &ok, 1) == 1 && ok == 'y';
  ::close(ready[0]);
  // However the test ends, the other program lets go and ends.
  struct LetGo {
    LetGo(pid_t other, int done) : other(other), done(done) {}
    LetGo(const LetGo&) = delete;
    LetGo& operator=(const LetGo&) = delete;
    ~LetGo() {
      ::close(done);
      ::waitpid(other, nullptr, 0);
    }
    pid_t other;
    int done;
  };
  auto letGo = std::make_shared<LetGo>(other, done[1]);
  if (!locked) throw std::runtime_error("the other program could not lock " + path);
  return letGo;
}

FolderElsewhere::FolderElsewhere() {
  char pattern[] = "/tmp/orvinta-elsewhere-XXXXXX";
  path_ = ::mkdtemp(pattern);
}

FolderElsewhere::~FolderElsewhere() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string FolderElsewhere::Path(const std::string& name) const {
  return path_ + "/" + name;
}

}  // namespace orvinta::testing

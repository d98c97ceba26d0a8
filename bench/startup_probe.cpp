// Starts a program on the X display and reports, as one line:
//   <milliseconds until its first window is mapped> <peak resident KiB> <percent of a range
//   of the executable's image resident>
// The range (an offset into the executable's image and a length, from its symbol table) is the
// embedded documents; a program that reads nothing at start-up has almost none of it resident.
//
//   startup_probe [--range OFFSET LENGTH] PROGRAM

#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>  // NOLINT(modernize-deprecated-headers): POSIX kill(), not in <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

long PeakResidentKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

// Where the executable's image starts in the process (the mapping at file offset 0).
std::uintptr_t ImageBase(pid_t pid, const std::string& program) {
  char resolved[4096];
  if (::realpath(program.c_str(), resolved) == nullptr) return 0;
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  for (std::string line; std::getline(maps, line);) {
    std::istringstream fields(line);
    std::string range, perms, offset, dev, inode, path;
    fields >> range >> perms >> offset >> dev >> inode >> path;
    if (path == resolved && std::stoull(offset, nullptr, 16) == 0)
      return std::stoull(range.substr(0, range.find('-')), nullptr, 16);
  }
  return 0;
}

// Share of the pages in [start, start + length) that the process has in memory.
double ResidentPercent(pid_t pid, std::uintptr_t start, std::uintptr_t length) {
  const long page = ::sysconf(_SC_PAGESIZE);
  const int fd = ::open(("/proc/" + std::to_string(pid) + "/pagemap").c_str(), O_RDONLY);
  if (fd < 0 || length == 0) return -1;
  std::uintptr_t present = 0, pages = 0;
  for (std::uintptr_t at = start / page * page; at < start + length; at += page, ++pages) {
    std::uint64_t entry = 0;
    if (::pread(fd, &entry, sizeof entry, static_cast<off_t>(at / page * 8)) == sizeof entry &&
        (entry >> 63) != 0)
      ++present;
  }
  ::close(fd);
  return 100.0 * static_cast<double>(present) / static_cast<double>(pages);
}

}  // namespace

int main(int argc, char* argv[]) {
  std::uintptr_t offset = 0, length = 0;
  int arg = 1;
  if (argc > 4 && std::string(argv[1]) == "--range") {
    offset = std::stoull(argv[2], nullptr, 0);
    length = std::stoull(argv[3], nullptr, 0);
    arg = 4;
  }
  if (arg >= argc) {
    std::fprintf(stderr, "usage: startup_probe [--range OFFSET LENGTH] PROGRAM\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 2;
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, True);

  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::execl(argv[arg], argv[arg], static_cast<char*>(nullptr));
    ::_exit(127);
  }
  for (XEvent event;;) {
    XNextEvent(display, &event);
    if (event.type == MapNotify) break;
  }
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // let it settle
  const long peak = PeakResidentKiB(pid);
  const double resident =
      length == 0 ? 0.0 : ResidentPercent(pid, ImageBase(pid, argv[arg]) + offset, length);
  ::kill(pid, SIGTERM);
  ::waitpid(pid, nullptr, 0);
  std::printf("%.1f %ld %.2f\n", ms, peak, resident);
  return 0;
}

// Starts a program on the X display and reports, as one line:
//   <milliseconds until its first window is mapped> <milliseconds until that window has been
//   painted whole> <milliseconds of CPU time its threads had used by then> <peak resident KiB>
//   <percent of a range of the executable's image resident>
// The range (an offset into the executable's image and a length, from its symbol table) is the
// embedded documents; a program that reads nothing at start-up has almost none of it resident.
// "Painted whole": the X DAMAGE extension reports drawing into the window whose bounding box
// covers all of it, which is when its first frame is on the screen.
//
//   startup_probe [--range OFFSET LENGTH] PROGRAM

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>  // NOLINT(modernize-deprecated-headers): POSIX kill(), not in <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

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

// CPU time of all the process's threads so far, from the scheduler's nanosecond counts; less
// disturbed by other work on the machine than the time on the clock.
double CpuMilliseconds(pid_t pid) {
  double total = 0;
  std::error_code error;  // a process that has ended has no threads left to count
  for (const auto& task :
       std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
    std::ifstream stat(task.path() / "schedstat");
    double ns = 0;
    if (stat >> ns) total += ns / 1e6;
  }
  return total;
}

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The DAMAGE extension's request code: asking it to watch a window that cannot be drawn into (an
// input-only one, which toolkits and accessibility bridges make) or that is gone already is
// refused with an error, which is of no interest here. Any other error is reported.
int damageRequest = -1;
int IgnoreUnwatchableWindows(Display* display, XErrorEvent* error) {
  if (error->request_code == damageRequest || error->error_code == BadWindow) return 0;
  char text[256];
  XGetErrorText(display, error->error_code, text, sizeof text);
  std::fprintf(stderr, "startup_probe: X error %s (request %d)\n", text, error->request_code);
  return 0;
}

// The next event, or false when none comes within the time left.
bool NextEvent(Display* display, XEvent& event, Clock::time_point deadline) {
  while (XPending(display) == 0) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    pollfd fd{ConnectionNumber(display), POLLIN, 0};
    ::poll(&fd, 1, static_cast<int>(left.count()));
  }
  XNextEvent(display, &event);
  return true;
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
  int damageEvent = 0, damageError = 0;
  int firstEvent = 0, firstError = 0;
  if (display == nullptr || !XDamageQueryExtension(display, &damageEvent, &damageError) ||
      !XQueryExtension(display, "DAMAGE", &damageRequest, &firstEvent, &firstError))
    return 2;
  XSetErrorHandler(IgnoreUnwatchableWindows);
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, True);

  const auto start = Clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::execl(argv[arg], argv[arg], static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // Every top-level window is watched for drawing from its creation on: a program draws into a
  // window only once the server has told it the window is exposed, after it is mapped.
  const auto deadline = start + std::chrono::seconds(20);
  Window mapped = None;
  double mappedMs = -1, paintedMs = -1, cpuMs = -1;
  for (XEvent event; paintedMs < 0 && NextEvent(display, event, deadline);) {
    if (event.type == CreateNotify) {
      XDamageCreate(display, event.xcreatewindow.window, XDamageReportBoundingBox);
      XFlush(display);
    } else if (event.type == MapNotify && mapped == None) {
      mappedMs = MillisecondsSince(start);
      mapped = event.xmap.window;
    } else if (event.type == damageEvent + XDamageNotify) {
      const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
      if (damage.drawable == mapped && damage.area.x <= 0 && damage.area.y <= 0 &&
          damage.area.x + damage.area.width >= damage.geometry.width &&
          damage.area.y + damage.area.height >= damage.geometry.height) {
        paintedMs = MillisecondsSince(start);
        cpuMs = CpuMilliseconds(pid);
      }
    }
  }
  if (paintedMs < 0) {
    std::fprintf(stderr, "startup_probe: %s showed no painted window\n", argv[arg]);
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    return 1;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // let it settle
  const long peak = PeakResidentKiB(pid);
  const double resident =
      length == 0 ? 0.0 : ResidentPercent(pid, ImageBase(pid, argv[arg]) + offset, length);
  ::kill(pid, SIGTERM);
  ::waitpid(pid, nullptr, 0);
  std::printf("%.1f %.1f %.1f %ld %.2f\n", mappedMs, paintedMs, cpuMs, peak, resident);
  return 0;
}

// The open operation against the bare minimum it has to do: opening the largest document, with a
// recording stand-in for the desktop, next to a plain open, write and close of the same bytes to
// the same path. Compare the medians:
//
//   bench/open-document   (builds, then runs this with 15 repetitions)

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "open_document/open_document.h"
#include "store/document_store.h"

namespace {

using namespace orvinta;

class CountingShell : public Shell {
 public:
  void OpenFile(const std::string&) override { ++requests; }
  int requests = 0;
};

// From the second press on, the file in the folder is the document itself: read and compared,
// then written again. Nobody is asked.
class SilentUser : public User {
 public:
  OwnCopyAnswer AskAboutOwnCopy(const std::string&) override { return OwnCopyAnswer::Cancel; }
  void TellOwnCopyKept(const std::string&) override {}
};

const CatalogueEntry& LargestEntry() {
  return *std::max_element(kCatalogue.begin(), kCatalogue.end(), [](const auto& a, const auto& b) {
    return TResourceStream(a.resourceName, "FILE").Size() <
           TResourceStream(b.resourceName, "FILE").Size();
  });
}

// A home folder of the benchmark's own, so that nothing real is written.
struct BenchHome {
  BenchHome() {
    char pattern[] = "/tmp/orvinta-bench-XXXXXX";
    path = ::mkdtemp(pattern);
    ::setenv("HOME", path.c_str(), 1);
  }
  ~BenchHome() { std::filesystem::remove_all(path); }
  std::string path;
};

void BM_OpenDocument(benchmark::State& state) {
  const BenchHome home;
  const CatalogueEntry& entry = LargestEntry();
  CountingShell shell;
  SilentUser user;
  // NOLINTNEXTLINE(clang-analyzer-deadcode.DeadStores): the benchmark library's loop idiom
  for (auto _ : state) OpenEntry(entry, shell, user);
  if (shell.requests != state.iterations()) state.SkipWithError("a press did not open");
  state.SetBytesProcessed(state.iterations() * TResourceStream(entry.resourceName, "FILE").Size());
}

void BM_BareWrite(benchmark::State& state) {
  const BenchHome home;
  const CatalogueEntry& entry = LargestEntry();
  EnsureDocumentFolder();
  const std::string path = FilePath(entry);
  const TResourceStream stream(entry.resourceName, "FILE");
  // NOLINTNEXTLINE(clang-analyzer-deadcode.DeadStores): the benchmark library's loop idiom
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 ||
        ::write(fd, stream.Memory(), static_cast<std::size_t>(stream.Size())) != stream.Size())
      state.SkipWithError("write failed");
    ::close(fd);
  }
  state.SetBytesProcessed(state.iterations() * stream.Size());
}

// Alternate the two so that neither has the machine to itself.
BENCHMARK(BM_OpenDocument)->Unit(benchmark::kMicrosecond)->MinTime(0.5);
BENCHMARK(BM_BareWrite)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

}  // namespace

BENCHMARK_MAIN();

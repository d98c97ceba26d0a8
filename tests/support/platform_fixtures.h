#pragma once

// What the shared tests need of the platform they run on, each made the platform's way: an empty
// document folder (in a temporary home folder on Linux, c:\ORVINTA on Windows), another program
// holding a file open, and a temporary folder elsewhere. Each lives as long as its token.

#include <memory>
#include <string>

namespace orvinta::testing {

std::shared_ptr<void> FreshDocumentFolder();

// Another program holds the file open, as an office program does while it shows it.
std::shared_ptr<void> HeldOpenElsewhere(const std::string& path);

// A folder outside the document folder, empty to start with.
class FolderElsewhere {
 public:
  FolderElsewhere();
  FolderElsewhere(const FolderElsewhere&) = delete;
  FolderElsewhere& operator=(const FolderElsewhere&) = delete;
  ~FolderElsewhere();
  // A file in it, by name, with the platform's separator.
  std::string Path(const std::string& name) const;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace orvinta::testing

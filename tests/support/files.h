#pragma once

// Test helpers for files on every platform: whole-file contents by a UTF-8 path (on Windows the
// path reaches the system as UTF-16, so Cyrillic names are read and written exactly).

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>

namespace orvinta::testing {

inline std::filesystem::path PathOf(std::string_view utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::string Utf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return {text.begin(), text.end()};
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(PathOf(path), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The files of a folder and the folders in it, by their paths inside it, with their contents
// (a folder's is empty).
inline std::map<std::string, std::string> FolderContents(const std::string& folder) {
  std::map<std::string, std::string> files;
  const std::filesystem::path root = PathOf(folder);
  for (const auto& file : std::filesystem::recursive_directory_iterator(root)) {
    files[Utf8(file.path().lexically_relative(root))] =
        file.is_regular_file() ? ReadFile(Utf8(file.path())) : std::string();
  }
  return files;
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(PathOf(path), std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace orvinta::testing

// The document folder, on every platform: made when it is missing, left alone when it is there.

#include "platform/document_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/files.h"
#include "tests/support/platform_fixtures.h"

namespace orvinta {
namespace {

TEST(DocumentFolder, IsMadeWhenMissingAndKeptWhenThere) {
  const auto fresh = testing::FreshDocumentFolder();
  EnsureDocumentFolder();
  EXPECT_TRUE(std::filesystem::is_directory(testing::PathOf(DocumentFolder())));
  const std::string other = FilePath("someone else's.txt");
  testing::WriteFile(other, "kept");
  EnsureDocumentFolder();  // already there: nothing happens, nothing is reported
  EXPECT_EQ(testing::ReadFile(other), "kept");
}

}  // namespace
}  // namespace orvinta

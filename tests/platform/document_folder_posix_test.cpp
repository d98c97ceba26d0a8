// On Linux the document folder is "ORVINTA" in the home folder, which stands for drive C.

#include <gtest/gtest.h>

#include "platform/document_folder.h"
#include "tests/support/temp_home.h"

namespace orvinta {
namespace {

TEST(DocumentFolder, IsOrvintaInTheHomeFolder) {
  const testing::TempHome home;
  EXPECT_EQ(DocumentFolder(), home.path() + "/ORVINTA");
  EXPECT_EQ(FilePath("ГОСО для ДО.doc"), home.path() + "/ORVINTA/ГОСО для ДО.doc");
}

}  // namespace
}  // namespace orvinta

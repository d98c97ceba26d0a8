// On Windows the document folder is "c:\ORVINTA".

#include <gtest/gtest.h>

#include "platform/document_folder.h"

namespace orvinta {
namespace {

TEST(DocumentFolder, IsOrvintaOnDriveC) {
  EXPECT_EQ(DocumentFolder(), "c:\\ORVINTA");
  EXPECT_EQ(FilePath("Договор о материальн.отв..doc"),
            "c:\\ORVINTA\\Договор о материальн.отв..doc");
}

}  // namespace
}  // namespace orvinta

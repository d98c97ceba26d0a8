#pragma once

// For the shared tests of the open operation: an empty document folder, there for as long as the
// returned token lives (in a temporary home folder on Linux, c:\ORVINTA on Windows). Each
// platform's test file defines it.

#include <memory>

namespace orvinta::testing {

std::shared_ptr<void> FreshDocumentFolder();

}  // namespace orvinta::testing

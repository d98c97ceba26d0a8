#pragma once

// What a press on a catalogue button does: write the entry's embedded document into the document
// folder and ask the desktop to open it; but where the folder holds the user's own copy, ask her
// first.

#include <string>
#include <string_view>

#include "catalogue/catalogue.h"
#include "open_document/own_copy.h"

namespace orvinta {

// How the desktop is asked to open a written file with the user's program for its type. The
// result is not examined: what happens next belongs to the other program.
class Shell {
 public:
  virtual ~Shell() = default;
  virtual void OpenFile(const std::string& path) = 0;
};

// How the open operation asks the user, and tells her; the front end shows the boxes.
class User {
 public:
  virtual ~User() = default;
  virtual OwnCopyAnswer AskAboutOwnCopy(const std::string& path) = 0;
  virtual void TellOwnCopyKept(const std::string& keptPath) = 0;
};

// Ensure the folder, then write the document, close it and ask the shell; but where the folder
// holds the user's own copy, ask her first (OwnCopyAnswer). The file is examined and written
// through the one handle that is held, without sharing, from before the comparison to after the
// write. Raises EResNotFound, EFCreateError (also for a copy that cannot be read) or
// EWriteError; on any failure the shell is not asked and the user's copy is as it was.
void OpenDocument(std::string_view resourceName, const std::string& filePath, Shell& shell,
                  User& user);
void OpenEntry(const CatalogueEntry& entry, Shell& shell, User& user);

}  // namespace orvinta

#pragma once

// The boxes about the user's own copy of a document on Linux (texts and answers:
// app/own_copy_box.h).

#include <string>

#include "open_document/open_document.h"

class QWidget;

namespace orvinta {

// Modal to the whole program; Enter gives the default answer, Escape and closing the box Cancel.
OwnCopyAnswer AskAboutOwnCopy(QWidget* parent, const std::string& path);
void TellOwnCopyKept(QWidget* parent, const std::string& keptPath);

}  // namespace orvinta

#pragma once

// The boxes about the user's own copy of a document on Windows (texts and answers:
// app/own_copy_box.h). The question is a small dialog of the system's own controls, made in
// memory, since the task dialog is missing from the classic controls the program uses.

#include <windows.h>

#include <string>

#include "open_document/open_document.h"

namespace orvinta {

// Modal to `owner`. Enter gives the default answer (or the focused button's), Escape and
// closing the box Cancel, Tab goes round the answers.
OwnCopyAnswer AskAboutOwnCopy(HWND owner, const std::wstring& title, const std::string& path);
void TellOwnCopyKept(HWND owner, const std::wstring& title, const std::string& keptPath);

}  // namespace orvinta

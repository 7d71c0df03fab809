#pragma once
// An OLE drag of one line of text (CF_TEXT in the ANSI code page), copy effect only and
// without a picture: how a tab leaves its window.
#include <windows.h>
#include <ole2.h>

#include <string>

namespace qel {

// Runs the drag until the user drops or cancels; true when it ended in a drop.
bool RunTextDrag(const std::wstring& text);

}  // namespace qel

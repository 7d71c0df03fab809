#pragma once
// The texts the file-open and file-save dialogs exchange with the platform: the filter
// as "description|pattern" pairs turned into the NUL-separated list the dialog reads,
// and the buffer of a dialog that allowed several files turned into full names.
#include <string>
#include <vector>

namespace qel {

// Each "|" becomes a NUL and a closing NUL is added (the string's own terminator is the
// second one the platform needs).
std::u16string DialogFilterText(const std::u16string& filter);

// A buffer of NUL-separated strings ending with an empty one. One string: it is the
// chosen file. Several: a folder, then names; a name that is already absolute (it begins
// with "\" or has the form X:\) stands as it is, the others are joined to the folder
// with one backslash.
std::vector<std::u16string> ChosenFiles(const std::u16string& buffer);

}  // namespace qel

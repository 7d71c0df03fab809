#pragma once
// The text a file label shows for a long path: the drive, "...", and as many folders
// next to the last part as fit the label's width. Portable: the label measures texts.
#include <functional>
#include <string>
#include <string_view>

namespace qel {

// drFromLeft keeps the folders nearest the last part; drFromRight those nearest the drive.
enum class FileLabelDirection { drFromLeft, drFromRight };

// Width of a text in the label's font, in pixels.
using TextWidth = std::function<int(std::u16string_view)>;

// With width 100 and drFromLeft, C:\Users\Name\Documents\Projects\report.txt may show as
// C:\...\Projects\report.txt; narrower, ...\report.txt; narrower still, report.txt.
std::u16string ShortenFileLabel(std::u16string_view fileName, std::u16string_view separator,
                                FileLabelDirection direction, int width, const TextWidth& measure);

}  // namespace qel

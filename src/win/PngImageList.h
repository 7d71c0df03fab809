#pragma once
// Image lists made from the program's PNG resources: one strip of square images,
// decoded with zlib, kept with their alpha channel.
#include <windows.h>
#include <commctrl.h>

#include "win/Handles.h"

namespace qel {

// The strip in the RCDATA resource `name`, cut into images of `size` by `size` pixels;
// none when the resource is missing or not a PNG the program can read. With a larger
// `cell`, each image stands centred in a cell of that side (drawn at its own size, not
// stretched).
unique_himagelist LoadPngImageList(const wchar_t* name, int size, int cell = 0);

}  // namespace qel

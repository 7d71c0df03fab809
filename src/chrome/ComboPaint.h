#pragma once
// How a bar and its buttons paint into their buffers: the bar's fill and border, and a
// button's faces, icon, caption and arrow part, the glass way (with composition) or the
// plain way. Used by ComboButton.cpp and ComboHost.cpp only.
#include <windows.h>
#include <uxtheme.h>

#include "chrome/ComboHost.h"

namespace qel {

// Makes the buffer `width` by `height` when it is not already; false for an empty size or
// without a buffer.
bool FitBuffer(PaintBuffer& buffer, int width, int height);

void PaintComboHost(PaintBuffer& buffer, const TQelComboHost& host);
// `theme` is the host's button theme; none draws the faces in system colours.
void PaintComboButton(PaintBuffer& buffer, const TQelComboButton& button, HTHEME theme);

}  // namespace qel

#pragma once
// How the tab strip, its tabs and their close buttons paint into their buffers, the glass
// way (with composition) or the plain way. Used by AeroTabs.cpp only.
#include "chrome/AeroTabs.h"

namespace qel {

void PaintStrip(PaintBuffer& buffer, const TQelAeroTabHost& strip);
void PaintTab(PaintBuffer& buffer, const TQelAeroTabHost& strip, const TQelAeroTab& tab, const TabStripTab& data);
void PaintCloseButton(PaintBuffer& buffer, const TQelAeroTabHost& strip, const TQelAeroTab& tab, int imageIndex);

}  // namespace qel

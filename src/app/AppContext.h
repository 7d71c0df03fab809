#pragma once
// Process-wide values the main window sets up while it is created and every part of the
// program reads. GUI thread only.
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "win/Handles.h"

namespace qel {

struct AppContext {
  // The system icon font's face, 9 points when it is "Segoe UI", else 8 points. Made by
  // the first window of the process and kept for the process's life: every window and
  // control borrows it.
  unique_hfont interfaceFont;
  // The DPI interfaceFont was made for (the first window's), and the same face made for
  // the other DPIs windows have drawn at; kept for the process's life as well.
  int interfaceFontDpi = 96;
  std::vector<std::pair<int, unique_hfont>> scaledInterfaceFonts;
  bool isWin7OrLater = false;
  bool isWin8OrLater = false;
  // The system default language's name begins with "English".
  bool englishUI = false;
  // The start folder of new tabs; none means Computer.
  unique_pidl startFolder;
  // A stored start folder that did not parse (a drive not connected yet, a folder renamed
  // for a while) is kept as it was read and written back, until another start folder is
  // chosen: the setting outlives the time its folder is away.
  std::u16string unparsedStartFolder;
  // Set while the window is built and until its first paint, and while every tab is
  // rebuilt: navigations then make no sound.
  bool quietNavigation = false;
  // The sound scheme's navigation sound, read once while the window is built.
  std::wstring navigationSound;
};

AppContext& App();

// Builds the interface font from the system's icon font, its pixel size that of `dpi`.
unique_hfont CreateInterfaceFont(int dpi = 96);
// The interface font for a window drawing at `dpi`; interfaceFont must exist.
HFONT InterfaceFontFor(int dpi);
bool SystemLanguageIsEnglish();

}  // namespace qel

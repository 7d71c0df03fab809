#pragma once
// The program's own window messages.
namespace qel {

// Sent by the registry monitor thread, synchronously, when the watched key changed.
// wParam: the watched root; lParam: the watched key's text, valid during the call.
inline constexpr unsigned WM_REGCHANGED = 0x0BB5;

// Posted by the main window to itself: a settings change asks for every tab's browser to
// be rebuilt, which the window's own message loop does once no modal loop runs.
inline constexpr unsigned WM_REBUILDTABS = 0x0BB6;

}  // namespace qel

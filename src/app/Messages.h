#pragma once
// The program's own window messages.
namespace qel {

// Sent by the registry monitor thread, synchronously, when the watched key changed.
// wParam: the watched root; lParam: the watched key's text, valid during the call.
inline constexpr unsigned WM_REGCHANGED = 0x0BB5;

// Posted by the main window to itself: a settings change asks for every tab's browser to
// be rebuilt, which the window's own message loop does once no modal loop runs.
inline constexpr unsigned WM_REBUILDTABS = 0x0BB6;

// Posted by the window to itself when a copy-data request was queued: the requests are
// opened from the message loop, oldest first, after their senders have their answer.
inline constexpr unsigned WM_OPENQUEUEDREQUESTS = 0x0BC0;

}  // namespace qel

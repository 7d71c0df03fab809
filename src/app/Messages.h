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

// Posted by the window to itself once it shows: the DDE service registers from the
// message loop, after what other programs ask of the new window first.
inline constexpr unsigned WM_STARTDDE = 0x0BC1;

// Posted by the window to itself once its first view has painted: the first crumbs are
// built from the message loop, after what other programs ask of the new window first.
inline constexpr unsigned WM_SHOWCRUMBS = 0x0BC2;

// Requests other programs of the suite send to the main window (and code of this
// process may send too).
// The active view's IShellView pointer, meaningful only inside this process.
inline constexpr unsigned QM_GETSHELLVIEW = 0x0422;
// A global atom naming the active folder's path; the receiver reads and deletes it.
inline constexpr unsigned QM_GETFOLDERPATHATOM = 0x0423;
// lParam: the address of a zero-terminated ANSI location in this process's memory.
inline constexpr unsigned QM_NAVIGATEPTR = 0x09DD;
// wParam: a global atom naming a location, opened in the active tab / a new tab.
inline constexpr unsigned QM_NAVIGATEATOM = 0x09DE;
inline constexpr unsigned QM_OPENTABATOM = 0x09DF;
// The active tab goes up one level.
inline constexpr unsigned QM_GOUP = 0x09E0;

}  // namespace qel

#pragma once
// The program's own window messages.
namespace qel {

// Sent by the registry monitor thread, synchronously, when the watched key changed.
// wParam: the watched root; lParam: the watched key's text, valid during the call.
inline constexpr unsigned WM_REGCHANGED = 0x0BB5;

}  // namespace qel

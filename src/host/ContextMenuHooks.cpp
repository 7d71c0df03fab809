/*
 * Adds commands to context menus through three hooks on the calling thread and starts the chosen
 * one when the left button is released. One hook sees the menu being initialised and has EditMenu
 * apply the plan from PlanContextMenu, another records the highlighted item's id, and the mouse
 * hook acts on that id. The hook procedures reach the object through g_hooks, so an object must
 * hold the claim before its hooks do anything for it. Hooks are set either by Install or, for the
 * length of one message, by an Armed object.
 */
#include "host/ContextMenuHooks.h"

#include <string>

namespace qel {
namespace {

// Windows calls the hook procedures without an object pointer, so they find the claiming object
// here.
ContextMenuHooks* g_hooks = nullptr;
HHOOK g_retHook = nullptr;
HHOOK g_callHook = nullptr;
HHOOK g_mouseHook = nullptr;
// Carries the highlighted item from CallWndProc to MouseProc; 0 means that nothing is pending.
unsigned g_lastMenuItemId = 0;

std::u16string MenuCaption(HMENU menu, int position) {
  wchar_t text[512] = {};
  // The 512 includes the terminator, so longer captions are cut to 511 characters.
  int length = GetMenuStringW(menu, static_cast<UINT>(position), text, 512, MF_BYPOSITION);
  if (length <= 0) return {};
  return std::u16string(reinterpret_cast<const char16_t*>(text), static_cast<size_t>(length));
}

std::wstring Wide(const std::u16string& text) { return std::wstring(text.begin(), text.end()); }

bool HasClassInChain(HWND window, const wchar_t* className) {
  // GetParent also returns the owner of a popup window, so the walk can go on from a popup to its
  // owner. A null window gives false at once.
  for (HWND w = window; w; w = GetParent(w)) {
    wchar_t name[64] = {};
    GetClassNameW(w, name, 64);
    if (lstrcmpW(name, className) == 0) return true;
  }
  return false;
}

}  // namespace

ContextMenuHooks::~ContextMenuHooks() {
  // An object whose Claim failed must not take down the hooks of the one that holds the claim.
  if (g_hooks != this) return;
  RemoveHooks();
  g_hooks = nullptr;
}

bool ContextMenuHooks::Claim() {
  if (g_hooks) return false;
  g_hooks = this;
  return true;
}

bool ContextMenuHooks::Install() { return Claim() && SetHooks(); }

bool ContextMenuHooks::SetHooks() {
  // The hooks see only this thread's messages, so this has to run on the thread that shows the
  // menus.
  DWORD thread = GetCurrentThreadId();
  g_retHook = retHook_ = SetWindowsHookExW(WH_CALLWNDPROCRET, CallWndProcRet, nullptr, thread);
  g_callHook = callHook_ = SetWindowsHookExW(WH_CALLWNDPROC, CallWndProc, nullptr, thread);
  g_mouseHook = mouseHook_ = SetWindowsHookExW(WH_MOUSE, MouseProc, nullptr, thread);
  return retHook_ && callHook_ && mouseHook_;
}

void ContextMenuHooks::RemoveHooks() {
  if (retHook_) UnhookWindowsHookEx(retHook_);
  if (callHook_) UnhookWindowsHookEx(callHook_);
  if (mouseHook_) UnhookWindowsHookEx(mouseHook_);
  retHook_ = callHook_ = mouseHook_ = nullptr;
  g_retHook = g_callHook = g_mouseHook = nullptr;
}

bool ContextMenuHooks::MayOpenContextMenu(const MSG& msg) {
  switch (msg.message) {
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONUP:
    case WM_CONTEXTMENU:
      return true;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
      // Shift is not looked at, so plain F10 counts as well; the answer means "may", not "will".
      return msg.wParam == VK_APPS || msg.wParam == VK_F10;
    default:
      return false;
  }
}

ContextMenuHooks::Armed::Armed(ContextMenuHooks* hooks, const MSG& msg) {
  // When hooks are already set, hooks_ is left alone and the destructor does nothing. A nested
  // Armed therefore cannot remove the hooks of the outer one.
  if (!hooks || g_hooks != hooks || hooks->IsSet() || !MayOpenContextMenu(msg)) return;
  hooks_ = hooks;
  hooks_->SetHooks();
}

ContextMenuHooks::Armed::~Armed() {
  if (hooks_) hooks_->RemoveHooks();
}

unsigned ContextMenuHooks::LastMenuItemId() { return g_lastMenuItemId; }

bool ContextMenuHooks::PointerOverTree() {
  POINT pt{};
  if (!GetCursorPos(&pt)) return false;
  HWND under = WindowFromPoint(pt);
  return HasClassInChain(under, L"SysTreeView32") || HasClassInChain(under, L"NamespaceTreeControl");
}

void ContextMenuHooks::EditMenu(HMENU menu, ContextMenuInput input) {
  int count = GetMenuItemCount(menu);
  if (count < 0) return;
  input.captions.clear();
  // Items without text get an empty caption rather than being left out, so an index into captions
  // is also a menu position.
  for (int i = 0; i < count; ++i) input.captions.push_back(MenuCaption(menu, i));
  ContextMenuPlan plan = PlanContextMenu(input);
  // Each position applies to the menu as it stands at that step: the deletion first, then the
  // insertions in order, then the id change. Reordering the steps would hit other items.
  if (plan.deleteOwnVerb) DeleteMenu(menu, static_cast<UINT>(*plan.deleteOwnVerb), MF_BYPOSITION);
  for (const ContextMenuInsertion& insertion : plan.insertions)
    InsertMenuW(menu, static_cast<UINT>(insertion.position), MF_BYPOSITION | MF_STRING, insertion.id,
                Wide(insertion.caption).c_str());
  if (plan.takeOverNewWindow) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    // With only MIIM_ID set, the item keeps its caption and state and just reports our command id.
    info.fMask = MIIM_ID;
    info.wID = kCmOpenInNewWindow;
    SetMenuItemInfoW(menu, static_cast<UINT>(*plan.takeOverNewWindow), TRUE, &info);
  }
  if (plan.clearLastId) g_lastMenuItemId = 0;
}

void ContextMenuHooks::OnInitMenu(HMENU menu) {
  ContextMenuInput input = site_.ContextMenuState();
  input.overTree = PointerOverTree();
  EditMenu(menu, std::move(input));
}

LRESULT CALLBACK ContextMenuHooks::CallWndProcRet(int code, WPARAM wp, LPARAM lp) noexcept {
  // A negative code must be passed on without processing, as the hook contract demands. This hook
  // runs after the window procedure has handled the message, so edits apply to what it left in the
  // menu.
  if (code >= 0 && g_hooks) {
    const auto* call = reinterpret_cast<const CWPRETSTRUCT*>(lp);
    if (call->message == WM_INITMENU && HIWORD(call->lParam) != 1 && LOWORD(call->lParam) == 0) {
      try {
        g_hooks->OnInitMenu(reinterpret_cast<HMENU>(call->wParam));
      } catch (...) {
        // The shell's menu opens as it was.
      }
    } else if (call->message == WM_UNINITMENUPOPUP) {
      g_lastMenuItemId = 0;
    }
  }
  return CallNextHookEx(g_retHook, code, wp, lp);
}

LRESULT CALLBACK ContextMenuHooks::CallWndProc(int code, WPARAM wp, LPARAM lp) noexcept {
  if (code >= 0) {
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lp);
    if (call->message == WM_MENUSELECT) g_lastMenuItemId = LOWORD(call->wParam);
  }
  return CallNextHookEx(g_callHook, code, wp, lp);
}

LRESULT CALLBACK ContextMenuHooks::MouseProc(int code, WPARAM wp, LPARAM lp) noexcept {
  if (code >= 0 && wp == WM_LBUTTONUP && g_hooks && IsContextMenuCommand(g_lastMenuItemId)) {
    unsigned id = g_lastMenuItemId;
    // Cleared before the command starts, so that a further button release, even one during the
    // call, cannot start it again.
    g_lastMenuItemId = 0;
    try {
      g_hooks->site_.StartContextCommand(id);
    } catch (...) {
      // Nothing starts.
    }
  }
  // Reached whether or not a command was started, so the remaining hooks in the chain still get
  // the click.
  return CallNextHookEx(g_mouseHook, code, wp, lp);
}

}  // namespace qel

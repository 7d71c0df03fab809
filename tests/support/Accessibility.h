#pragma once
// What a screen reader reads, as tests read it: a window's client object and its children
// through oleacc (AccessibleObjectFromWindow, AccessibleChildren), and the events the
// program raises through an out-of-context event hook, which this thread's message pump
// delivers (WaitUntil pumps).
#include <windows.h>
#include <oleacc.h>
#include <wrl/client.h>

#include <string>
#include <vector>

#include "Wait.h"

namespace qel::test {

using Microsoft::WRL::ComPtr;

// One element as a reader gets it: an object of its own (child CHILDID_SELF of `object`)
// or a plain child of its parent's object.
struct AccessibleElement {
  ComPtr<IAccessible> object;
  long child = CHILDID_SELF;
  std::wstring name;
  std::wstring description;
  std::wstring shortcut;
  std::wstring action;
  long role = 0;
  long state = 0;
  long childCount = 0;

  bool Has(long flag) const { return (state & flag) != 0; }
};

inline VARIANT ChildVariant(long child) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = child;
  return v;
}

inline std::wstring TakeBstr(HRESULT hr, BSTR text) {
  std::wstring value = SUCCEEDED(hr) && text ? std::wstring(text, SysStringLen(text)) : std::wstring();
  SysFreeString(text);
  return value;
}

inline AccessibleElement Describe(const ComPtr<IAccessible>& object, long child = CHILDID_SELF) {
  AccessibleElement element;
  element.object = object;
  element.child = child;
  if (!object) return element;
  VARIANT id = ChildVariant(child);
  BSTR text = nullptr;
  HRESULT hr = object->get_accName(id, &text);
  element.name = TakeBstr(hr, text);
  text = nullptr;
  hr = object->get_accDescription(id, &text);
  element.description = TakeBstr(hr, text);
  text = nullptr;
  hr = object->get_accKeyboardShortcut(id, &text);
  element.shortcut = TakeBstr(hr, text);
  text = nullptr;
  hr = object->get_accDefaultAction(id, &text);
  element.action = TakeBstr(hr, text);
  VARIANT value;
  VariantInit(&value);
  if (SUCCEEDED(object->get_accRole(id, &value)) && value.vt == VT_I4) element.role = value.lVal;
  VariantClear(&value);
  if (SUCCEEDED(object->get_accState(id, &value)) && value.vt == VT_I4) element.state = value.lVal;
  VariantClear(&value);
  if (child == CHILDID_SELF) object->get_accChildCount(&element.childCount);
  return element;
}

inline ComPtr<IAccessible> ClientObjectOf(HWND window) {
  ComPtr<IAccessible> object;
  AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                             reinterpret_cast<void**>(object.GetAddressOf()));
  return object;
}

// The children in the order the object gives them.
inline std::vector<AccessibleElement> ChildrenOf(const ComPtr<IAccessible>& parent) {
  std::vector<AccessibleElement> children;
  long count = 0;
  if (!parent || FAILED(parent->get_accChildCount(&count)) || count <= 0) return children;
  std::vector<VARIANT> got(static_cast<size_t>(count));
  long obtained = 0;
  if (FAILED(AccessibleChildren(parent.Get(), 0, count, got.data(), &obtained))) return children;
  for (long i = 0; i < obtained; ++i) {
    VARIANT& v = got[static_cast<size_t>(i)];
    if (v.vt == VT_DISPATCH && v.pdispVal) {
      ComPtr<IAccessible> child;
      v.pdispVal->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(child.GetAddressOf()));
      children.push_back(Describe(child));
    } else if (v.vt == VT_I4) {
      children.push_back(Describe(parent, v.lVal));
    }
    VariantClear(&v);
  }
  return children;
}

inline std::vector<std::wstring> NamesOf(const std::vector<AccessibleElement>& elements) {
  std::vector<std::wstring> names;
  for (const AccessibleElement& element : elements) names.push_back(element.name);
  return names;
}

struct AccessibleEvent {
  DWORD event = 0;
  HWND window = nullptr;
  long object = 0;
  long child = 0;
};

// Records every object event of a process (0: of every process) from its making to its end.
class AccessibleEventLog {
 public:
  explicit AccessibleEventLog(DWORD process = GetCurrentProcessId()) {
    current_ = this;
    hook_ = SetWinEventHook(EVENT_OBJECT_CREATE, EVENT_OBJECT_DESCRIPTIONCHANGE, nullptr, &Record, process, 0,
                            WINEVENT_OUTOFCONTEXT);
  }
  AccessibleEventLog(const AccessibleEventLog&) = delete;
  AccessibleEventLog& operator=(const AccessibleEventLog&) = delete;
  ~AccessibleEventLog() {
    if (hook_) UnhookWinEvent(hook_);
    current_ = nullptr;
  }
  bool Hooked() const { return hook_ != nullptr; }
  void Clear() { events_.clear(); }
  const std::vector<AccessibleEvent>& Events() const { return events_; }
  bool Has(DWORD event, HWND window, long object, long child) const {
    for (const AccessibleEvent& e : events_)
      if (e.event == event && e.window == window && e.object == object && e.child == child) return true;
    return false;
  }
  // Waits until the event has come.
  bool WaitFor(DWORD event, HWND window, long object = OBJID_CLIENT, long child = CHILDID_SELF) const {
    return WaitUntil([&] { return Has(event, window, object, child); });
  }

 private:
  static void CALLBACK Record(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD) {
    if (current_) current_->events_.push_back(AccessibleEvent{event, window, object, child});
  }
  static inline AccessibleEventLog* current_ = nullptr;
  HWINEVENTHOOK hook_ = nullptr;
  std::vector<AccessibleEvent> events_;
};

}  // namespace qel::test

#pragma once
// Accessible objects for the controls the program draws itself. Screen readers and other
// assistive programs ask a window for its object with WM_GETOBJECT (UI Automation reads the
// same objects through its proxy); a painted control has nothing to tell them unless it
// answers with one of its own.
//
// A control implements AccessibleSource (what it shows: the control itself as child 0 and
// its parts as children 1, 2, ... in the order they are seen) and keeps an AccessibleSlot,
// which makes the COM object on the first request and answers WM_GETOBJECT. A reader may
// keep the object after the control is gone: the slot cuts it loose then, and every later
// call answers CO_E_OBJNOTCONNECTED.
//
// Actions a reader asks for (a default action, a selection) reach the control through its
// source inside the COM call; a source whose action may destroy the control posts it to
// its window instead.
// GUI thread only (a reader in another process is marshalled onto it by COM).
#include <windows.h>
#include <oleacc.h>

#include <string>

namespace qel {

// What a reader is told about the object itself (child 0) or one of its children.
struct AccessibleFacts {
  std::wstring name;
  std::wstring description;
  std::wstring defaultAction;
  std::wstring keyboardShortcut;
  long role = ROLE_SYSTEM_CLIENT;
  long state = 0;
  RECT screenBounds{};
};

class AccessibleSource {
 public:
  virtual ~AccessibleSource() = default;

  // The window whose client area the object stands for.
  virtual HWND AccessibleWindow() const = 0;
  virtual long AccessibleChildCount() const { return 0; }
  // False when `child` is not 0 and not one of 1..AccessibleChildCount().
  virtual bool DescribeAccessible(long child, AccessibleFacts& facts) const = 0;
  // A child that is an object of its own (a tab, which has its close button as child),
  // with a reference for the caller; none for a child that is a plain element.
  virtual IAccessible* AccessibleChildObject(long child) const {
    (void)child;
    return nullptr;
  }
  // The object's parent with a reference; none gives the standard object of the window.
  virtual IAccessible* AccessibleParentObject() const { return nullptr; }
  virtual bool DoAccessibleDefaultAction(long child) {
    (void)child;
    return false;
  }
  // The element that has the keyboard focus: 0 the object, a child's id, -1 none here.
  virtual long AccessibleFocus() const { return -1; }
  // The selected child, -1 for none.
  virtual long AccessibleSelection() const { return -1; }
  virtual bool SelectAccessible(long child, long flags) {
    (void)child;
    (void)flags;
    return false;
  }
};

class AccessibleObject;

class AccessibleSlot {
 public:
  explicit AccessibleSlot(AccessibleSource& source) : source_(source) {}
  AccessibleSlot(const AccessibleSlot&) = delete;
  AccessibleSlot& operator=(const AccessibleSlot&) = delete;
  ~AccessibleSlot();

  // The answer to WM_GETOBJECT for the client object; false for any other object id
  // (the window's default answer stays).
  bool Answer(WPARAM wp, LPARAM lp, LRESULT& result);
  // The object with a new reference, made on the first call; none when it cannot be made.
  IAccessible* NewReference();
  // Cuts the object loose from its source (done by the destructor too).
  void Disconnect();

 private:
  AccessibleSource& source_;
  AccessibleObject* object_ = nullptr;  // holds one reference while the slot has it
};

// The answer to WM_GETOBJECT of an edit that has no label beside it: the system's object,
// read under `name` as an editable text whose value is the edit's text. False for any other
// object id.
bool AnswerWithName(HWND window, WPARAM wp, LPARAM lp, const std::wstring& name, LRESULT& result);

// Tells readers that something changed on the client object of `window` or on one of its
// children (a child id as the source numbers them).
void NotifyAccessible(DWORD event, HWND window, long child = CHILDID_SELF);

// A window's rectangle on the screen; empty without the window.
RECT ScreenRectOf(HWND window);

}  // namespace qel

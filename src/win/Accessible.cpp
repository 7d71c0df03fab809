#include "win/Accessible.h"

#include "win/Trace.h"

namespace qel {

namespace {

// The accessibility library is loaded when a reader first asks: a window nobody reads
// never loads it, and starting the program costs nothing more.
struct OleAcc {
  using FromObject = LRESULT(WINAPI*)(REFIID, WPARAM, LPUNKNOWN);
  using FromWindow = HRESULT(WINAPI*)(HWND, DWORD, REFIID, void**);
  using Standard = HRESULT(WINAPI*)(HWND, LONG, REFIID, void**);
  FromObject lresultFromObject = nullptr;
  FromWindow accessibleObjectFromWindow = nullptr;
  Standard createStdAccessibleObject = nullptr;

  static const OleAcc& Get() {
    static const OleAcc loaded = [] {
      OleAcc entries;
      if (HMODULE library = LoadLibraryW(L"oleacc.dll")) {
        entries.lresultFromObject = reinterpret_cast<FromObject>(
            reinterpret_cast<void*>(GetProcAddress(library, "LresultFromObject")));
        entries.accessibleObjectFromWindow = reinterpret_cast<FromWindow>(
            reinterpret_cast<void*>(GetProcAddress(library, "AccessibleObjectFromWindow")));
        entries.createStdAccessibleObject = reinterpret_cast<Standard>(
            reinterpret_cast<void*>(GetProcAddress(library, "CreateStdAccessibleObject")));
      }
      return entries;
    }();
    return loaded;
  }
};

// The plain elements' ids a reader sends; VT_EMPTY stands for the object too.
bool ChildIdOf(const VARIANT& child, long& id) {
  if (child.vt == VT_I4) {
    id = child.lVal;
    return true;
  }
  if (child.vt == VT_EMPTY) {
    id = CHILDID_SELF;
    return true;
  }
  return false;
}

HRESULT StringResult(const std::wstring& text, BSTR* out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (text.empty()) return S_FALSE;
  *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return *out ? S_OK : E_OUTOFMEMORY;
}

void SetEmpty(VARIANT* out) {
  VariantInit(out);
  out->vt = VT_EMPTY;
}

void SetLong(VARIANT* out, long value) {
  VariantInit(out);
  out->vt = VT_I4;
  out->lVal = value;
}

}  // namespace

class AccessibleObject final : public IAccessible {
 public:
  explicit AccessibleObject(AccessibleSource& source) : source_(&source) {}

  void Disconnect() { source_ = nullptr; }

  // IUnknown
  IFACEMETHODIMP QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(IAccessible)) {
      *out = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  IFACEMETHODIMP_(ULONG) AddRef() override { return ++references_; }
  IFACEMETHODIMP_(ULONG) Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

  // IDispatch: readers call IAccessible directly; no type library is offered.
  IFACEMETHODIMP GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  IFACEMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
    if (info) *info = nullptr;
    return E_NOTIMPL;
  }
  IFACEMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  IFACEMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }

  // IAccessible
  IFACEMETHODIMP get_accParent(IDispatch** parent) override {
    return ComBoundary(L"AccessibleObject::get_accParent", [&]() -> HRESULT {
      if (!parent) return E_POINTER;
      *parent = nullptr;
      if (!source_) return CO_E_OBJNOTCONNECTED;
      if (IAccessible* own = source_->AccessibleParentObject()) {
        *parent = own;
        return S_OK;
      }
      const auto fromWindow = OleAcc::Get().accessibleObjectFromWindow;
      if (!fromWindow) return E_FAIL;
      return fromWindow(source_->AccessibleWindow(), static_cast<DWORD>(OBJID_WINDOW), __uuidof(IDispatch),
                        reinterpret_cast<void**>(parent));
    });
  }

  IFACEMETHODIMP get_accChildCount(long* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    if (!source_) return CO_E_OBJNOTCONNECTED;
    *count = source_->AccessibleChildCount();
    return S_OK;
  }

  IFACEMETHODIMP get_accChild(VARIANT child, IDispatch** object) override {
    return ComBoundary(L"AccessibleObject::get_accChild", [&]() -> HRESULT {
      if (!object) return E_POINTER;
      *object = nullptr;
      if (!source_) return CO_E_OBJNOTCONNECTED;
      long id = 0;
      if (!ChildIdOf(child, id) || id < 1 || id > source_->AccessibleChildCount()) return E_INVALIDARG;
      *object = source_->AccessibleChildObject(id);
      return *object ? S_OK : S_FALSE;
    });
  }

  IFACEMETHODIMP get_accName(VARIANT child, BSTR* name) override {
    return Text(child, name, &AccessibleFacts::name);
  }
  IFACEMETHODIMP get_accValue(VARIANT child, BSTR* value) override {
    if (value) *value = nullptr;
    return Known(child) ? DISP_E_MEMBERNOTFOUND : Unknown();
  }
  IFACEMETHODIMP get_accDescription(VARIANT child, BSTR* description) override {
    return Text(child, description, &AccessibleFacts::description);
  }
  IFACEMETHODIMP get_accRole(VARIANT child, VARIANT* role) override {
    return Number(child, role, &AccessibleFacts::role);
  }
  IFACEMETHODIMP get_accState(VARIANT child, VARIANT* state) override {
    return Number(child, state, &AccessibleFacts::state);
  }
  IFACEMETHODIMP get_accHelp(VARIANT child, BSTR* help) override {
    if (help) *help = nullptr;
    return Known(child) ? S_FALSE : Unknown();
  }
  IFACEMETHODIMP get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
    if (file) *file = nullptr;
    if (topic) *topic = 0;
    return Known(child) ? S_FALSE : Unknown();
  }
  IFACEMETHODIMP get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
    return Text(child, shortcut, &AccessibleFacts::keyboardShortcut);
  }
  IFACEMETHODIMP get_accDefaultAction(VARIANT child, BSTR* action) override {
    return Text(child, action, &AccessibleFacts::defaultAction);
  }

  IFACEMETHODIMP get_accFocus(VARIANT* focus) override {
    return ComBoundary(L"AccessibleObject::get_accFocus", [&]() -> HRESULT {
      if (!focus) return E_POINTER;
      SetEmpty(focus);
      if (!source_) return CO_E_OBJNOTCONNECTED;
      return Element(source_->AccessibleFocus(), focus);
    });
  }

  IFACEMETHODIMP get_accSelection(VARIANT* selection) override {
    return ComBoundary(L"AccessibleObject::get_accSelection", [&]() -> HRESULT {
      if (!selection) return E_POINTER;
      SetEmpty(selection);
      if (!source_) return CO_E_OBJNOTCONNECTED;
      return Element(source_->AccessibleSelection(), selection);
    });
  }

  IFACEMETHODIMP accSelect(long flags, VARIANT child) override {
    return ComBoundary(L"AccessibleObject::accSelect", [&]() -> HRESULT {
      if (!source_) return CO_E_OBJNOTCONNECTED;
      long id = 0;
      if (!ChildIdOf(child, id) || !Described(id)) return E_INVALIDARG;
      return source_->SelectAccessible(id, flags) ? S_OK : S_FALSE;
    });
  }

  IFACEMETHODIMP accLocation(long* left, long* top, long* width, long* height, VARIANT child) override {
    return ComBoundary(L"AccessibleObject::accLocation", [&]() -> HRESULT {
      if (!left || !top || !width || !height) return E_POINTER;
      *left = *top = *width = *height = 0;
      AccessibleFacts facts;
      const HRESULT found = Describe(child, facts);
      if (found != S_OK) return found;
      *left = facts.screenBounds.left;
      *top = facts.screenBounds.top;
      *width = facts.screenBounds.right - facts.screenBounds.left;
      *height = facts.screenBounds.bottom - facts.screenBounds.top;
      return S_OK;
    });
  }

  IFACEMETHODIMP accNavigate(long direction, VARIANT start, VARIANT* end) override {
    return ComBoundary(L"AccessibleObject::accNavigate", [&]() -> HRESULT {
      if (!end) return E_POINTER;
      SetEmpty(end);
      if (!source_) return CO_E_OBJNOTCONNECTED;
      long id = 0;
      if (!ChildIdOf(start, id) || !Described(id)) return E_INVALIDARG;
      const long count = source_->AccessibleChildCount();
      long target = 0;
      switch (direction) {
        case NAVDIR_FIRSTCHILD: target = id == CHILDID_SELF && count > 0 ? 1 : 0; break;
        case NAVDIR_LASTCHILD: target = id == CHILDID_SELF ? count : 0; break;
        case NAVDIR_NEXT:
        case NAVDIR_RIGHT: target = id != CHILDID_SELF && id < count ? id + 1 : 0; break;
        case NAVDIR_PREVIOUS:
        case NAVDIR_LEFT: target = id > 1 ? id - 1 : 0; break;
        default: return E_INVALIDARG;
      }
      return target > 0 ? Element(target, end) : S_FALSE;
    });
  }

  IFACEMETHODIMP accHitTest(long x, long y, VARIANT* found) override {
    return ComBoundary(L"AccessibleObject::accHitTest", [&]() -> HRESULT {
      if (!found) return E_POINTER;
      SetEmpty(found);
      if (!source_) return CO_E_OBJNOTCONNECTED;
      const POINT point{x, y};
      AccessibleFacts facts;
      for (long id = source_->AccessibleChildCount(); id >= 1; --id) {
        facts = AccessibleFacts{};
        if (source_->DescribeAccessible(id, facts) && !(facts.state & STATE_SYSTEM_INVISIBLE) &&
            PtInRect(&facts.screenBounds, point))
          return Element(id, found);
      }
      facts = AccessibleFacts{};
      if (source_->DescribeAccessible(CHILDID_SELF, facts) && PtInRect(&facts.screenBounds, point))
        return Element(CHILDID_SELF, found);
      return S_FALSE;
    });
  }

  IFACEMETHODIMP accDoDefaultAction(VARIANT child) override {
    return ComBoundary(L"AccessibleObject::accDoDefaultAction", [&]() -> HRESULT {
      if (!source_) return CO_E_OBJNOTCONNECTED;
      long id = 0;
      if (!ChildIdOf(child, id) || !Described(id)) return E_INVALIDARG;
      return source_->DoAccessibleDefaultAction(id) ? S_OK : DISP_E_MEMBERNOTFOUND;
    });
  }

  IFACEMETHODIMP put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
  IFACEMETHODIMP put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

 private:
  HRESULT Unknown() const { return source_ ? E_INVALIDARG : CO_E_OBJNOTCONNECTED; }

  bool Described(long id) const {
    AccessibleFacts facts;
    return source_ && source_->DescribeAccessible(id, facts);
  }

  bool Known(const VARIANT& child) const {
    long id = 0;
    return ChildIdOf(child, id) && Described(id);
  }

  HRESULT Describe(const VARIANT& child, AccessibleFacts& facts) const {
    if (!source_) return CO_E_OBJNOTCONNECTED;
    long id = 0;
    if (!ChildIdOf(child, id) || !source_->DescribeAccessible(id, facts)) return E_INVALIDARG;
    return S_OK;
  }

  HRESULT Text(const VARIANT& child, BSTR* out, std::wstring AccessibleFacts::*field) const {
    return ComBoundary(L"AccessibleObject::get_acc", [&]() -> HRESULT {
      if (!out) return E_POINTER;
      *out = nullptr;
      AccessibleFacts facts;
      const HRESULT found = Describe(child, facts);
      return found == S_OK ? StringResult(facts.*field, out) : found;
    });
  }

  HRESULT Number(const VARIANT& child, VARIANT* out, long AccessibleFacts::*field) const {
    return ComBoundary(L"AccessibleObject::get_acc", [&]() -> HRESULT {
      if (!out) return E_POINTER;
      SetEmpty(out);
      AccessibleFacts facts;
      const HRESULT found = Describe(child, facts);
      if (found != S_OK) return found;
      SetLong(out, facts.*field);
      return S_OK;
    });
  }

  // The element as a reader gets it: an object of its own as VT_DISPATCH, a plain
  // element (or the object itself) as its id; -1 as nothing.
  HRESULT Element(long id, VARIANT* out) const {
    if (id < 0) return S_FALSE;
    if (id > 0) {
      if (IAccessible* object = source_->AccessibleChildObject(id)) {
        VariantInit(out);
        out->vt = VT_DISPATCH;
        out->pdispVal = object;
        return S_OK;
      }
    }
    SetLong(out, id);
    return S_OK;
  }

  AccessibleSource* source_;
  ULONG references_ = 1;
};

AccessibleSlot::~AccessibleSlot() { Disconnect(); }

void AccessibleSlot::Disconnect() {
  if (!object_) return;
  object_->Disconnect();
  object_->Release();
  object_ = nullptr;
}

IAccessible* AccessibleSlot::NewReference() {
  if (!object_) object_ = new (std::nothrow) AccessibleObject(source_);
  if (object_) object_->AddRef();
  return object_;
}

bool AccessibleSlot::Answer(WPARAM wp, LPARAM lp, LRESULT& result) {
  if (static_cast<long>(lp) != OBJID_CLIENT) return false;
  const auto fromObject = OleAcc::Get().lresultFromObject;
  if (!fromObject) return false;
  IAccessible* object = NewReference();
  if (!object) return false;
  result = fromObject(__uuidof(IAccessible), wp, object);
  object->Release();
  return true;
}

// The system's object for an edit with another name: every call but the name, the role and
// the value goes to the system's object. Role and value are the edit's own because the
// system may not know the window's class as an edit's (Wine's proxy goes by the class name,
// and "TQelAeroEdit" is a superclass of its own name).
class RenamedAccessible final : public IAccessible {
 public:
  RenamedAccessible(HWND window, IAccessible* inner, std::wstring name)
      : window_(window), inner_(inner), name_(std::move(name)) {}
  ~RenamedAccessible() { inner_->Release(); }

  IFACEMETHODIMP QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(IAccessible)) {
      *out = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  IFACEMETHODIMP_(ULONG) AddRef() override { return ++references_; }
  IFACEMETHODIMP_(ULONG) Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }
  IFACEMETHODIMP GetTypeInfoCount(UINT* count) override { return inner_->GetTypeInfoCount(count); }
  IFACEMETHODIMP GetTypeInfo(UINT i, LCID l, ITypeInfo** t) override { return inner_->GetTypeInfo(i, l, t); }
  IFACEMETHODIMP GetIDsOfNames(REFIID r, LPOLESTR* n, UINT c, LCID l, DISPID* d) override {
    return inner_->GetIDsOfNames(r, n, c, l, d);
  }
  IFACEMETHODIMP Invoke(DISPID d, REFIID r, LCID l, WORD f, DISPPARAMS* p, VARIANT* v, EXCEPINFO* e,
                        UINT* a) override {
    return inner_->Invoke(d, r, l, f, p, v, e, a);
  }
  IFACEMETHODIMP get_accParent(IDispatch** p) override { return inner_->get_accParent(p); }
  IFACEMETHODIMP get_accChildCount(long* c) override { return inner_->get_accChildCount(c); }
  IFACEMETHODIMP get_accChild(VARIANT c, IDispatch** d) override { return inner_->get_accChild(c, d); }
  IFACEMETHODIMP get_accName(VARIANT child, BSTR* name) override {
    if (!name) return E_POINTER;
    long id = 0;
    if (!ChildIdOf(child, id) || id != CHILDID_SELF) return inner_->get_accName(child, name);
    return StringResult(name_, name);
  }
  IFACEMETHODIMP get_accValue(VARIANT child, BSTR* value) override {
    if (!value) return E_POINTER;
    long id = 0;
    if (!ChildIdOf(child, id) || id != CHILDID_SELF) return inner_->get_accValue(child, value);
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window_)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window_, text.data(), static_cast<int>(text.size()))));
    *value = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *value ? S_OK : E_OUTOFMEMORY;
  }
  IFACEMETHODIMP get_accDescription(VARIANT c, BSTR* d) override { return inner_->get_accDescription(c, d); }
  IFACEMETHODIMP get_accRole(VARIANT child, VARIANT* role) override {
    if (!role) return E_POINTER;
    long id = 0;
    if (!ChildIdOf(child, id) || id != CHILDID_SELF) return inner_->get_accRole(child, role);
    SetLong(role, ROLE_SYSTEM_TEXT);
    return S_OK;
  }
  IFACEMETHODIMP get_accState(VARIANT c, VARIANT* s) override { return inner_->get_accState(c, s); }
  IFACEMETHODIMP get_accHelp(VARIANT c, BSTR* h) override { return inner_->get_accHelp(c, h); }
  IFACEMETHODIMP get_accHelpTopic(BSTR* f, VARIANT c, long* t) override { return inner_->get_accHelpTopic(f, c, t); }
  IFACEMETHODIMP get_accKeyboardShortcut(VARIANT c, BSTR* k) override { return inner_->get_accKeyboardShortcut(c, k); }
  IFACEMETHODIMP get_accFocus(VARIANT* f) override { return inner_->get_accFocus(f); }
  IFACEMETHODIMP get_accSelection(VARIANT* s) override { return inner_->get_accSelection(s); }
  IFACEMETHODIMP get_accDefaultAction(VARIANT c, BSTR* a) override { return inner_->get_accDefaultAction(c, a); }
  IFACEMETHODIMP accSelect(long f, VARIANT c) override { return inner_->accSelect(f, c); }
  IFACEMETHODIMP accLocation(long* x, long* y, long* w, long* h, VARIANT c) override {
    return inner_->accLocation(x, y, w, h, c);
  }
  IFACEMETHODIMP accNavigate(long d, VARIANT s, VARIANT* e) override { return inner_->accNavigate(d, s, e); }
  IFACEMETHODIMP accHitTest(long x, long y, VARIANT* c) override { return inner_->accHitTest(x, y, c); }
  IFACEMETHODIMP accDoDefaultAction(VARIANT c) override { return inner_->accDoDefaultAction(c); }
  IFACEMETHODIMP put_accName(VARIANT c, BSTR n) override { return inner_->put_accName(c, n); }
  IFACEMETHODIMP put_accValue(VARIANT c, BSTR v) override { return inner_->put_accValue(c, v); }

 private:
  HWND window_;
  IAccessible* inner_;
  std::wstring name_;
  ULONG references_ = 1;
};

bool AnswerWithName(HWND window, WPARAM wp, LPARAM lp, const std::wstring& name, LRESULT& result) {
  if (static_cast<long>(lp) != OBJID_CLIENT || name.empty()) return false;
  const OleAcc& oleacc = OleAcc::Get();
  if (!oleacc.lresultFromObject || !oleacc.createStdAccessibleObject) return false;
  IAccessible* standard = nullptr;
  if (FAILED(oleacc.createStdAccessibleObject(window, OBJID_CLIENT, __uuidof(IAccessible),
                                              reinterpret_cast<void**>(&standard))) ||
      !standard)
    return false;
  auto* renamed = new (std::nothrow) RenamedAccessible(window, standard, name);
  if (!renamed) {
    standard->Release();
    return false;
  }
  result = oleacc.lresultFromObject(__uuidof(IAccessible), wp, renamed);
  renamed->Release();
  return true;
}

void NotifyAccessible(DWORD event, HWND window, long child) {
  if (window) NotifyWinEvent(event, window, OBJID_CLIENT, child);
}

RECT ScreenRectOf(HWND window) {
  RECT rect{};
  if (window) GetWindowRect(window, &rect);
  return rect;
}

}  // namespace qel

/*
 * Runs an OLE drag that offers one piece of text to other programs. RunTextDrag converts the text
 * to the ANSI code page, wraps it in a data object, and pairs that with a drop source that watches
 * the mouse buttons and Escape. DoDragDrop then calls back into both until the drag ends. Neither
 * object is ever deleted through its reference count.
 */
#include "app/TextDragSource.h"

#include <shlobj.h>

#include <cstring>
#include <string>

namespace qel {
namespace {

// Offers the text as CF_TEXT in global memory and refuses every other format. The text is fixed at
// construction, since SetData is not implemented.
class TextDataObject final : public IDataObject {
 public:
  explicit TextDataObject(std::string text) : text_(std::move(text)) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) noexcept override {
    if (!out) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDataObject) {
      *out = static_cast<IDataObject*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() noexcept override { return InterlockedIncrement(&refs_); }
  // Reaching zero frees nothing, because the object lives on its creator's stack. The count starts
  // at 1 for that creator.
  ULONG STDMETHODCALLTYPE Release() noexcept override { return InterlockedDecrement(&refs_); }

  HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) noexcept override {
    if (!format || !medium) return E_INVALIDARG;
    // The format is checked before anything is allocated, so a refusal leaves the medium
    // untouched.
    HRESULT ok = QueryGetData(format);
    if (FAILED(ok)) return ok;
    // CF_TEXT ends at a zero byte, hence the extra byte, which c_str() supplies to the copy below.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text_.size() + 1);
    if (!block) return E_OUTOFMEMORY;
    void* bytes = GlobalLock(block);
    std::memcpy(bytes, text_.c_str(), text_.size() + 1);
    GlobalUnlock(block);
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = block;
    // With no release object named, the receiver frees the block itself. That is why each call
    // hands out a fresh copy.
    medium->pUnkForRelease = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) noexcept override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) noexcept override {
    if (!format) return E_INVALIDARG;
    if (format->cfFormat != CF_TEXT) return DV_E_FORMATETC;
    // `tymed` is a set of flags: a caller may accept several media, and global memory need only be
    // among them.
    if (!(format->tymed & TYMED_HGLOBAL)) return DV_E_TYMED;
    if (format->dwAspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) noexcept override {
    if (out) out->ptd = nullptr;
    return DATA_S_SAMEFORMATETC;
  }
  HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) noexcept override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) noexcept override {
    if (direction != DATADIR_GET) return E_NOTIMPL;
    FORMATETC text{CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    // The system's enumerator lists this single format, which must agree with what QueryGetData
    // accepts.
    return SHCreateStdEnumFmtEtc(1, &text, out);
  }
  HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) noexcept override {
    return OLE_E_ADVISENOTSUPPORTED;
  }
  HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) noexcept override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) noexcept override { return OLE_E_ADVISENOTSUPPORTED; }

 private:
  std::string text_;
  LONG refs_ = 1;
};

class TextDropSource final : public IDropSource {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) noexcept override {
    if (!out) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDropSource) {
      *out = static_cast<IDropSource*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() noexcept override { return InterlockedIncrement(&refs_); }
  ULONG STDMETHODCALLTYPE Release() noexcept override { return InterlockedDecrement(&refs_); }
  HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD keys) noexcept override {
    // Escape is tested first, so it cancels even when the button is released at the same moment.
    if (escape) return DRAGDROP_S_CANCEL;
    // The drop happens once both the left and the right button are up; while either is held, the
    // drag goes on.
    if (!(keys & (MK_LBUTTON | MK_RBUTTON))) return DRAGDROP_S_DROP;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) noexcept override { return DRAGDROP_S_USEDEFAULTCURSORS; }

 private:
  LONG refs_ = 1;
};

std::string Ansi(const std::wstring& text) {
  int size = WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string ansi(static_cast<size_t>(size > 0 ? size : 0), '\0');
  // Empty text, or a conversion that fails, measures as 0 and leaves an empty string.
  if (size > 0)
    WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), ansi.data(), size, nullptr, nullptr);
  return ansi;
}

}  // namespace

// Returns only when the drag is over, and needs OLE initialized on the calling thread. True means
// it ended in a drop; a cancelled or failed drag gives false.
bool RunTextDrag(const std::wstring& text) {
  // Both live on this stack for the whole drag; their owners are here, not their counts.
  TextDataObject data(Ansi(text));
  TextDropSource source;
  DWORD effect = DROPEFFECT_NONE;
  // Only copying is offered, so a target is never invited to move the text. The resulting effect
  // is received but not consulted.
  HRESULT result = DoDragDrop(&data, &source, DROPEFFECT_COPY, &effect);
  return result == DRAGDROP_S_DROP;
}

}  // namespace qel

#include "app/DropTarget.h"

#include <shellapi.h>

#include "shell/Helpers.h"
#include "win/Text.h"

namespace qel {

HRESULT PanelDropTarget::QueryInterface(REFIID riid, void** out) {
  if (!out) return E_POINTER;
  if (riid == IID_IUnknown || riid == IID_IDropTarget) {
    *out = static_cast<IDropTarget*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

HRESULT PanelDropTarget::DragEnter(IDataObject* data, DWORD, POINTL, DWORD* effect) {
  FORMATETC text{CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  // Text is refused at first; DragOver accepts it after the first movement, so a tab
  // dragged from another window can still be dropped.
  if (effect) *effect = (data && data->QueryGetData(&text) == S_OK) ? DROPEFFECT_NONE : DROPEFFECT_COPY;
  sink_.OnDragEnter();
  return S_OK;
}

HRESULT PanelDropTarget::DragOver(DWORD, POINTL, DWORD* effect) {
  if (effect) *effect = DROPEFFECT_COPY;
  return S_OK;
}

HRESULT PanelDropTarget::DragLeave() {
  sink_.OnDragLeave();
  return S_OK;
}

HRESULT PanelDropTarget::Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) {
  if (effect) *effect = DROPEFFECT_COPY;
  sink_.OnDrop(ReadDroppedItem(data));
  return S_OK;
}

DroppedItem PanelDropTarget::ReadDroppedItem(IDataObject* data) {
  DroppedItem item;
  if (!data) return item;
  // A file list decides alone: one file is taken, several (or none) mean nothing.
  if (auto files = FileListOf(data)) {
    if (files->size() == 1) {
      item.kind = DroppedItem::Kind::File;
      item.file = std::move(files->front());
    }
    return item;
  }
  STGMEDIUM medium{};
  FORMATETC text{CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  if (SUCCEEDED(data->GetData(&text, &medium))) {
    auto chars = static_cast<const char*>(GlobalLock(medium.hGlobal));
    if (chars) {
      SIZE_T limit = GlobalSize(medium.hGlobal);
      SIZE_T length = 0;
      while (length < limit && chars[length]) ++length;
      item.kind = DroppedItem::Kind::Text;
      item.text = AnsiToWide(std::string_view(chars, length));
      GlobalUnlock(medium.hGlobal);
    }
    ReleaseStgMedium(&medium);
  }
  return item;
}

}  // namespace qel

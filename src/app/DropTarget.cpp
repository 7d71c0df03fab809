#include "app/DropTarget.h"

#include <shellapi.h>

#include <cstring>
#include <utility>

#include "shell/Files.h"
#include "win/StorageMedium.h"
#include "win/Text.h"
#include "win/Trace.h"

namespace qel {

namespace {

// The drag protocol's boundary: whatever throws in a method refuses the drop there.
template <typename Body>
HRESULT DragBoundary(const wchar_t* where, DWORD* effect, Body&& body) noexcept {
  const HRESULT result = ComBoundary(where, std::forward<Body>(body));
  if (FAILED(result) && effect) *effect = DROPEFFECT_NONE;
  return result;
}

}  // namespace

HRESULT PanelDropTarget::QueryInterface(REFIID riid, void** out) noexcept {
  if (!out) return E_POINTER;
  if (riid == IID_IUnknown || riid == IID_IDropTarget) {
    *out = static_cast<IDropTarget*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

HRESULT PanelDropTarget::DragEnter(IDataObject* data, DWORD, POINTL, DWORD* effect) noexcept {
  return DragBoundary(L"PanelDropTarget::DragEnter", effect, [&] {
    FORMATETC text{CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    // Text is refused at first; DragOver accepts it after the first movement, so a tab
    // dragged from another window can still be dropped.
    if (effect) *effect = (data && data->QueryGetData(&text) == S_OK) ? DROPEFFECT_NONE : DROPEFFECT_COPY;
    sink_.OnDragEnter();
    return S_OK;
  });
}

HRESULT PanelDropTarget::DragOver(DWORD, POINTL, DWORD* effect) noexcept {
  if (effect) *effect = DROPEFFECT_COPY;
  return S_OK;
}

HRESULT PanelDropTarget::DragLeave() noexcept {
  return ComBoundary(L"PanelDropTarget::DragLeave", [&] {
    sink_.OnDragLeave();
    return S_OK;
  });
}

HRESULT PanelDropTarget::Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) noexcept {
  return DragBoundary(L"PanelDropTarget::Drop", effect, [&] {
    if (effect) *effect = DROPEFFECT_COPY;
    sink_.OnDrop(ReadDroppedItem(data));
    return S_OK;
  });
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
  StorageMedium medium = GetGlobalData(data, CF_TEXT);
  LockedGlobal<const char> chars(medium.hGlobal());
  if (!chars) return item;
  // The text ends at its terminator or, without one, at the end of the block.
  const size_t length = strnlen(chars.get(), chars.size());
  item.kind = DroppedItem::Kind::Text;
  item.text = AnsiToWide(std::string_view(chars.get(), length));
  return item;
}

}  // namespace qel

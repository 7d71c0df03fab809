#pragma once
// The OLE drop target of the navigation panel. It answers the drag protocol and hands
// what was dropped (one file, or text) to its sink; the main window owns both.
#include <windows.h>
#include <ole2.h>

#include <string>

namespace qel {

struct DroppedItem {
  enum class Kind { Nothing, File, Text };
  Kind kind = Kind::Nothing;
  std::wstring file;  // the one file's full name
  std::wstring text;  // CF_TEXT, converted from the ANSI code page
};

class DropSink {
 public:
  virtual void OnDragEnter() = 0;
  virtual void OnDragLeave() = 0;
  virtual void OnDrop(const DroppedItem& item) = 0;

 protected:
  ~DropSink() = default;
};

// Counts references like any COM object, but its owner keeps it alive: the last
// Release does not delete it. No exception leaves a method: one thrown by the sink (or
// while reading the data) fails that call with an error code and, where the call
// reports an effect, DROPEFFECT_NONE.
class PanelDropTarget final : public IDropTarget {
 public:
  explicit PanelDropTarget(DropSink& sink) : sink_(sink) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) noexcept override;
  ULONG STDMETHODCALLTYPE AddRef() noexcept override { return InterlockedIncrement(&refs_); }
  ULONG STDMETHODCALLTYPE Release() noexcept override { return InterlockedDecrement(&refs_); }

  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keys, POINTL pt, DWORD* effect) noexcept override;
  HRESULT STDMETHODCALLTYPE DragOver(DWORD keys, POINTL pt, DWORD* effect) noexcept override;
  HRESULT STDMETHODCALLTYPE DragLeave() noexcept override;
  HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keys, POINTL pt, DWORD* effect) noexcept override;

  // Reads one file (CF_HDROP with exactly one name) or else the text (CF_TEXT).
  static DroppedItem ReadDroppedItem(IDataObject* data);

 private:
  DropSink& sink_;
  LONG refs_ = 1;
};

}  // namespace qel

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
// Release does not delete it.
class PanelDropTarget final : public IDropTarget {
 public:
  explicit PanelDropTarget(DropSink& sink) : sink_(sink) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&refs_); }
  ULONG STDMETHODCALLTYPE Release() override { return InterlockedDecrement(&refs_); }

  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keys, POINTL pt, DWORD* effect) override;
  HRESULT STDMETHODCALLTYPE DragOver(DWORD keys, POINTL pt, DWORD* effect) override;
  HRESULT STDMETHODCALLTYPE DragLeave() override;
  HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keys, POINTL pt, DWORD* effect) override;

  // Reads one file (CF_HDROP with exactly one name) or else the text (CF_TEXT).
  static DroppedItem ReadDroppedItem(IDataObject* data);

 private:
  DropSink& sink_;
  LONG refs_ = 1;
};

}  // namespace qel

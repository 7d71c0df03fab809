// What the navigation panel's drop target takes from a drop: exactly one file, else text.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/DropTarget.h"

namespace qel {
namespace {

// A data object offering CF_HDROP with the given files and/or CF_TEXT.
class FakeData final : public IDataObject {
 public:
  // The two flags alone decide what is offered: with offerFiles set and `files` empty, the object
  // still hands out a CF_HDROP, holding an empty list.
  std::vector<std::wstring> files;
  std::string text;
  bool offerFiles = false;
  bool offerText = false;

  // Hands out the object without counting a reference, since each test keeps it on its own stack.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (riid == IID_IUnknown || riid == IID_IDataObject) {
      *out = this;
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  // Fixed answers: the object's life ends with the test's scope, and Release deletes nothing.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }

  // Asks QueryGetData first, so the two can't disagree about a format. Only cfFormat is looked at;
  // the medium the caller prefers is ignored.
  HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
    if (QueryGetData(format) != S_OK) return DV_E_FORMATETC;
    medium->tymed = TYMED_HGLOBAL;
    // With no release object, whoever receives the medium owns the memory and frees it through
    // ReleaseStgMedium, so each call must allocate a fresh block.
    medium->pUnkForRelease = nullptr;
    medium->hGlobal = format->cfFormat == CF_HDROP ? MakeDrop() : MakeText();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override {
    if (format->cfFormat == CF_HDROP && offerFiles) return S_OK;
    if (format->cfFormat == CF_TEXT && offerText) return S_OK;
    return DV_E_FORMATETC;
  }
  HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }

 private:
  // Lays out a CF_HDROP: the header, each name with its terminator, then one more null that ends
  // the list. "C:\data\report.txt" has 18 characters, so 20 wide characters (40 bytes) follow the
  // header.
  HGLOBAL MakeDrop() const {
    std::wstring names;
    for (const auto& f : files) names += f + L'\0';
    names += L'\0';
    HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + names.size() * sizeof(wchar_t));
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    // An offset in bytes from the start of the block, the same place as `drop + 1` below.
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    memcpy(drop + 1, names.data(), names.size() * sizeof(wchar_t));
    GlobalUnlock(memory);
    return memory;
  }
  HGLOBAL MakeText() const {
    // The receiver finds the end of the text by its zero byte, so that is copied too.
    HGLOBAL memory = GlobalAlloc(GHND, text.size() + 1);
    memcpy(GlobalLock(memory), text.c_str(), text.size() + 1);
    GlobalUnlock(memory);
    return memory;
  }
};

// Keeps copies of the dropped items, so a test can look at them after the call.
struct RecordingSink final : DropSink {
  int enters = 0, leaves = 0;
  std::vector<DroppedItem> drops;
  void OnDragEnter() override { ++enters; }
  void OnDragLeave() override { ++leaves; }
  void OnDrop(const DroppedItem& item) override { drops.push_back(item); }
};

TEST(PanelDropTarget, TakesExactlyOneFileOrElseText) {
  FakeData one;
  one.offerFiles = true;
  one.files = {L"C:\\data\\report.txt"};
  DroppedItem item = PanelDropTarget::ReadDroppedItem(&one);
  EXPECT_EQ(item.kind, DroppedItem::Kind::File);
  EXPECT_EQ(item.file, L"C:\\data\\report.txt");

  // Two files: nothing, and the text is not asked for since a file list was offered.
  FakeData two = one;
  two.files.push_back(L"C:\\data\\other.txt");
  two.offerText = true;
  two.text = "C:\\x|*|0";
  // The text offered here would be valid on its own, so a fallback from the file list to the text
  // would give Kind::Text.
  EXPECT_EQ(PanelDropTarget::ReadDroppedItem(&two).kind, DroppedItem::Kind::Nothing);

  FakeData text;
  text.offerText = true;
  text.text = "C:\\Data|*.txt|1";
  item = PanelDropTarget::ReadDroppedItem(&text);
  EXPECT_EQ(item.kind, DroppedItem::Kind::Text);
  EXPECT_EQ(item.text, L"C:\\Data|*.txt|1");

  FakeData nothing;
  EXPECT_EQ(PanelDropTarget::ReadDroppedItem(&nothing).kind, DroppedItem::Kind::Nothing);
}

TEST(PanelDropTarget, TextIsRefusedOnEntryAndAcceptedOnceItMovesAndEveryDropCopies) {
  RecordingSink sink;
  PanelDropTarget target(sink);
  FakeData text;
  text.offerText = true;
  text.text = "C:\\Data||0";
  // The effect goes in as what the source allows and comes back as what the target chose, so it is
  // set anew before the calls.
  DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
  EXPECT_EQ(target.DragEnter(&text, 0, POINTL{}, &effect), S_OK);
  EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
  effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
  EXPECT_EQ(target.DragOver(0, POINTL{}, &effect), S_OK);
  EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_COPY));

  FakeData file;
  file.offerFiles = true;
  file.files = {L"C:\\a.txt"};
  // The source allows a move alone and the answer is still a copy: the allowed effects do not
  // steer the choice.
  effect = DROPEFFECT_MOVE;
  EXPECT_EQ(target.DragEnter(&file, 0, POINTL{}, &effect), S_OK);
  EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_COPY));
  effect = DROPEFFECT_MOVE | DROPEFFECT_LINK;
  EXPECT_EQ(target.Drop(&file, 0, POINTL{}, &effect), S_OK);
  EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_COPY));
  EXPECT_EQ(target.DragLeave(), S_OK);

  // The text's entry counts although it was refused. The drop is not reported as a leave; the one
  // leave is the explicit DragLeave.
  EXPECT_EQ(sink.enters, 2);
  EXPECT_EQ(sink.leaves, 1);
  ASSERT_EQ(sink.drops.size(), 1u);
  EXPECT_EQ(sink.drops[0].file, L"C:\\a.txt");
}

// A sink whose handlers fail: OLE gets an error code and no effect, never the exception.
struct ThrowingSink final : DropSink {
  void OnDragEnter() override { throw std::runtime_error("enter failed"); }
  void OnDragLeave() override { throw std::runtime_error("leave failed"); }
  void OnDrop(const DroppedItem&) override { throw std::bad_alloc(); }
};

// The exception's type picks the code: bad_alloc becomes E_OUTOFMEMORY, the runtime_error
// E_UNEXPECTED.
TEST(PanelDropTarget, AFailingSinkFailsTheCallWithNoEffectAndNothingEscapes) {
  ThrowingSink sink;
  PanelDropTarget target(sink);
  FakeData file;
  file.offerFiles = true;
  file.files = {L"C:\\a.txt"};
  // Starts as a copy, so finding no effect afterwards shows that the failing call wrote it.
  DWORD effect = DROPEFFECT_COPY;
  EXPECT_EQ(target.DragEnter(&file, 0, POINTL{}, &effect), E_UNEXPECTED);
  EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
  effect = DROPEFFECT_MOVE;
  // Moving over the panel calls none of the throwing handlers, so it succeeds even after a failed
  // entry.
  EXPECT_EQ(target.DragOver(0, POINTL{}, &effect), S_OK);
  EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_COPY));
  EXPECT_EQ(target.Drop(&file, 0, POINTL{}, &effect), E_OUTOFMEMORY);
  EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
  EXPECT_EQ(target.DragLeave(), E_UNEXPECTED);
}

}  // namespace
}  // namespace qel

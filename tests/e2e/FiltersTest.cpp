// View filters driven as a user drives them: the Ins keys, the custom filter dialog and
// the tab's menu; and as other programs drive them: a filtered open by copy-data. Checked
// by what the folder view lists, the window title and the saved filter history.
#include <windows.h>
#include <commctrl.h>
#include <ole2.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "../support/TestEnvironment.h"
#include "AppDriver.h"
#include "ProgramTest.h"

namespace qel::test {
namespace {

using Names = std::vector<std::wstring>;

constexpr wchar_t kFiltersKey[] = L"Software\\Qel\\Vantrel\\QelExplorer\\Filters";


std::string Listed(const Names& names) {
  std::string text;
  for (const auto& name : names) text += (text.empty() ? "" : ", ") + Narrow(name);
  return text;
}

// The texts of another process's list view, sorted.
Names ListTexts(HWND list) {
  Names names = ListViewTexts(list);
  std::sort(names.begin(), names.end(), [](const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_LESS_THAN;
  });
  return names;
}

std::wstring ReadFilterHistory(const wchar_t* name) {
  wchar_t text[512] = {};
  DWORD size = sizeof(text) - sizeof(wchar_t);
  if (RegGetValueW(HKEY_CURRENT_USER, kFiltersKey, name, RRF_RT_REG_SZ, nullptr, text, &size) != ERROR_SUCCESS)
    return L"<none>";
  return text;
}

void WriteFilterHistory(const wchar_t* name, const std::wstring& value) {
  RegSetKeyValueW(HKEY_CURRENT_USER, kFiltersKey, name, REG_SZ, value.c_str(),
                  static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

// How many pixels of a window, as the screen shows it, have the filtered tab's tint.
int TintedPixels(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  const int width = r.right - r.left, height = r.bottom - r.top;
  if (width <= 0 || height <= 0) return 0;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
  int count = 0;
  const auto* pixels = static_cast<const uint32_t*>(bits);
  for (int i = 0; i < width * height; ++i)
    if ((pixels[i] & 0xFFFFFF) == 0xFBC594) ++count;  // RGB(251, 197, 148)
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return count;
}

// Drops where the pointer rests once the drag has been asked whether to go on a few times,
// as a user holding still over the target and letting go.
class RestingDropSource final : public IDropSource {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (riid != IID_IUnknown && riid != IID_IDropSource) return (*out = nullptr), E_NOINTERFACE;
    *out = this;
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD) override {
    if (escape) return DRAGDROP_S_CANCEL;
    return ++asked_ >= 6 ? DRAGDROP_S_DROP : S_OK;
  }
  HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }

 private:
  int asked_ = 0;
};

// Drags `text` (CF_TEXT, as a dragged tab offers it) onto the screen point and drops it.
DWORD DropText(const std::string& text, POINT screen) {
  if (!OpenClipboard(nullptr)) return DROPEFFECT_NONE;
  EmptyClipboard();
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  memcpy(GlobalLock(memory), text.c_str(), text.size() + 1);
  GlobalUnlock(memory);
  SetClipboardData(CF_TEXT, memory);
  CloseClipboard();
  IDataObject* data = nullptr;
  if (FAILED(OleGetClipboard(&data))) return DROPEFFECT_NONE;
  SetCursorPos(screen.x, screen.y);
  RestingDropSource source;
  DWORD effect = DROPEFFECT_NONE;
  DoDragDrop(data, &source, DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK, &effect);
  data->Release();
  return effect;
}

void WriteFile(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD written = 0;
  ::WriteFile(file, "data", 4, &written, nullptr);
  CloseHandle(file);
}

// A folder "Mixed" with a.txt, b.TXT, c.log, d.jpg and a subfolder "Sub" holding x.txt
// and y.log; a folder "Code" with a.cpp, b.c, c and two zip archives, one empty.
class Filters : public ProgramTest {
 protected:
  Filters() : ProgramTest(L"FilterRoot", {}, StartFolder::kProgramDefault) {}
  void SetUp() override {
    ProgramTest::SetUp();
    if (IsSkipped()) return;
    mixed_ = root_.Make(L"Mixed");
    root_.Make(L"Mixed\\Sub");
    for (const wchar_t* name : {L"a.txt", L"b.TXT", L"c.log", L"d.jpg", L"Sub\\x.txt", L"Sub\\y.log"})
      WriteFile(mixed_ + L"\\" + name);
    code_ = root_.Make(L"Code");
    for (const wchar_t* name : {L"a.cpp", L"b.c", L"c", L"full.zip"}) WriteFile(code_ + L"\\" + name);
    CloseHandle(CreateFileW((code_ + L"\\empty.zip").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  }

  // Starts the program on `folder` as its start folder and waits for its view to list
  // `items` items.
  HWND StartShowingItems(const std::wstring& folder, int items) {
    SetProgramString(L"SetRoot", folder);
    HWND main = Start(folder.substr(folder.find_last_of(L'\\') + 1));
    if (!main) return nullptr;
    EXPECT_TRUE(WaitUntil([&] { return VisibleFolderView(main) && ItemCount(main) == items; }));
    return main;
  }

  static int ItemCount(HWND main) {
    HWND view = VisibleFolderView(main);
    return view ? static_cast<int>(SendMessageW(view, LVM_GETITEMCOUNT, 0, 0)) : -1;
  }

  // True once the view lists exactly `expected` (sorted without regard to case).
  static bool WaitForItems(HWND main, const Names& expected) {
    Names shown;
    bool same = WaitUntil(
        [&] {
          HWND view = VisibleFolderView(main);
          shown = view ? ListTexts(view) : Names{};
          return shown == expected;
        },
        10000);
    if (!same) ADD_FAILURE() << "shown: " << Listed(shown) << "; expected: " << Listed(expected);
    return same;
  }

  // Gives the view the keyboard as a click on its empty corner does.
  static void FocusView(HWND main) {
    Foreground(main);
    HWND view = VisibleFolderView(main);
    RECT client{};
    GetClientRect(view, &client);
    ClickWindow(view, client.right - 5, client.bottom - 5);
  }

  // Ins, then the dialog as the user fills it: the text typed over the proposal, the
  // hide choice by Tab and Down, Enter for OK.
  void FilterByDialog(HWND main, const std::wstring& typed, bool hide) {
    FocusView(main);
    PressKey(VK_INSERT);
    HWND dialog = WaitForFilterDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == dialog; }));
    LetFocusArrive(dialog);
    // The proposal is selected: what is typed replaces it. A mask's "*" typed with Shift
    // came as "8" in full runs now and then: Wine dropped the Shift sent just after the
    // dialog took the focus.
    TypeCharacters(typed);
    if (hide) {
      PressKey(VK_TAB);
      PressKey(VK_DOWN);
    }
    PressKey(VK_RETURN);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }));
  }

  HWND WaitForFilterDialog() { return WaitForDialogTitled(program_->id(), L"Custom Filter", 5000); }

  std::wstring mixed_;
  std::wstring code_;
};

TEST_F(Filters, ShowModeKeepsMatchingFilesAndFoldersAndTheTitleSaysSo) {
  HWND main = StartShowingItems(mixed_, 5);
  ASSERT_NE(main, nullptr);
  std::vector<HWND> tabs = TabWindows(main);
  ASSERT_EQ(tabs.size(), 1u);
  EXPECT_EQ(TintedPixels(tabs[0]), 0);
  FilterByDialog(main, L"*.txt", false);
  EXPECT_TRUE(WaitForItems(main, {L"a.txt", L"b.TXT", L"Sub"}));
  EXPECT_TRUE(WaitForTitle(main, L"Mixed (Filtered) - Qel Explorer"));
  EXPECT_EQ(ReadFilterHistory(L"0"), L"*.txt");
  // The tab carries the filtered tint.
  EXPECT_TRUE(WaitUntil([&] { return TintedPixels(tabs[0]) > 100; })) << TintedPixels(tabs[0]);

  // The filter stays with the tab into the subfolder.
  FocusView(main);
  TypeText(L"Sub");
  PressKey(VK_RETURN);
  EXPECT_TRUE(WaitForTitle(main, L"Sub (Filtered) - Qel Explorer"));
  EXPECT_TRUE(WaitForItems(main, {L"x.txt"}));

  // Ctrl+Ins clears it.
  Foreground(main);
  PressKey(VK_INSERT, true);
  EXPECT_TRUE(WaitForItems(main, {L"x.txt", L"y.log"}));
  EXPECT_TRUE(WaitForTitle(main, L"Sub - Qel Explorer"));
  EXPECT_TRUE(WaitUntil([&] { return TintedPixels(tabs[0]) == 0; }));
}

TEST_F(Filters, HideModeHidesEveryMaskAndKeepsFolders) {
  HWND main = StartShowingItems(mixed_, 5);
  ASSERT_NE(main, nullptr);
  FilterByDialog(main, L"*.txt;*.log", true);
  EXPECT_TRUE(WaitForItems(main, {L"d.jpg", L"Sub"}));
  EXPECT_TRUE(WaitForTitle(main, L"Mixed (Filtered) - Qel Explorer"));
  Foreground(main);
  PressKey(VK_INSERT, true);
  EXPECT_TRUE(WaitForItems(main, {L"a.txt", L"b.TXT", L"c.log", L"d.jpg", L"Sub"}));
  EXPECT_TRUE(WaitForTitle(main, L"Mixed - Qel Explorer"));
}

TEST_F(Filters, TheDialogStoresTheNormalisedTextAtTheTopOfTheHistory) {
  HWND main = StartShowingItems(mixed_, 5);
  ASSERT_NE(main, nullptr);
  struct Case {
    const wchar_t* typed;
    const wchar_t* stored;
  } cases[] = {{L"txt", L"*.txt"}, {L".txt", L"*.txt"}, {L"a?c", L"a?c"}, {L"TXT;", L"*.txt"}};
  for (const Case& c : cases) {
    // Each time from an empty history and an unfiltered tab, so nothing is proposed.
    RegDeleteTreeW(HKEY_CURRENT_USER, kFiltersKey);
    Foreground(main);
    PressKey(VK_INSERT, true);
    FilterByDialog(main, c.typed, false);
    EXPECT_EQ(ReadFilterHistory(L"0"), c.stored) << Narrow(c.typed);
    EXPECT_EQ(ReadFilterHistory(L"1"), L"<none>") << Narrow(c.typed);
  }
}

TEST_F(Filters, TheSeventeenthDistinctFilterPushesOutTheOldest) {
  for (int n = 0; n < 16; ++n) WriteFilterHistory(std::to_wstring(n).c_str(), L"*.h" + std::to_wstring(n));
  HWND main = StartShowingItems(mixed_, 5);
  ASSERT_NE(main, nullptr);
  FilterByDialog(main, L"*.new", false);
  EXPECT_EQ(ReadFilterHistory(L"0"), L"*.new");
  EXPECT_EQ(ReadFilterHistory(L"1"), L"*.h0");
  EXPECT_EQ(ReadFilterHistory(L"15"), L"*.h14");
  EXPECT_EQ(ReadFilterHistory(L"16"), L"<none>");
}

TEST_F(Filters, FilterShowSelectionKeepsTheSelectedFilesExtensions) {
  HWND main = StartShowingItems(code_, 5);
  ASSERT_NE(main, nullptr);
  // a.cpp, then Shift+Down twice: a.cpp, b.c and c.
  FocusView(main);
  TypeText(L"a");
  PressKey(VK_DOWN, false, true);
  PressKey(VK_DOWN, false, true);
  HWND view = VisibleFolderView(main);
  ASSERT_TRUE(WaitUntil([&] { return SendMessageW(view, LVM_GETSELECTEDCOUNT, 0, 0) == 3; }));
  PressKey(VK_INSERT, false, true);
  EXPECT_TRUE(WaitForTitle(main, L"Code (Filtered) - Qel Explorer"));
  // "*" among the masks: every file stays.
  EXPECT_TRUE(WaitForItems(main, {L"a.cpp", L"b.c", L"c", L"empty.zip", L"full.zip"}));
  // The dialog proposes the tab's filter.
  FocusView(main);
  PressKey(VK_INSERT);
  HWND dialog = WaitForFilterDialog();
  ASSERT_NE(dialog, nullptr);
  // WM_GETTEXT itself: GetWindowText of another process's window reads only its caption.
  wchar_t proposed[256] = {};
  SendMessageW(GetDlgItem(dialog, 100), WM_GETTEXT, 255, reinterpret_cast<LPARAM>(proposed));
  EXPECT_STREQ(proposed, L"*.cpp;*.c;*");
  SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }));
}

// Another program asks for a filtered open (copy-data kind 5342): the pattern is used as
// it stands, sets and all.
TEST_F(Filters, MasksWithSetsFilterAndAMalformedMaskShowsOnlyFolders) {
  HWND main = StartShowingItems(mixed_, 5);
  ASSERT_NE(main, nullptr);
  auto filteredOpen = [&](const std::wstring& pattern) {
    std::string text = Narrow(mixed_ + L"|" + pattern);
    COPYDATASTRUCT data{5342, static_cast<DWORD>(text.size() + 1), text.data()};
    SendMessageW(main, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
  };
  filteredOpen(L"[a-c]*.txt");
  EXPECT_TRUE(WaitForItems(main, {L"a.txt", L"b.TXT", L"Sub"}));
  filteredOpen(L"[!a]*");
  EXPECT_TRUE(WaitForItems(main, {L"b.TXT", L"c.log", L"d.jpg", L"Sub"}));
  filteredOpen(L"[a-");
  EXPECT_TRUE(WaitForItems(main, {L"Sub"}));
  EXPECT_TRUE(WaitForTitle(main, L"Mixed (Filtered) - Qel Explorer"));
  EXPECT_EQ(TabTexts(main).size(), 1u) << "the tab that shows the folder is used";
}

TEST_F(Filters, SlashFilterOpensTheFilesFolderShowingItsKindWithTheFileSelected) {
  RunningProgram program(L"/filter \"" + mixed_ + L"\\c.log\"");
  HWND main = program.WaitForMainWindow();
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(WaitForTitle(main, L"Mixed (Filtered) - Qel Explorer"));
  EXPECT_TRUE(WaitForItems(main, {L"c.log", L"Sub"}));
  EXPECT_TRUE(WaitUntil([&] {
    HWND view = VisibleFolderView(main);
    return view && SendMessageW(view, LVM_GETSELECTEDCOUNT, 0, 0) == 1;
  }));
}

TEST_F(Filters, SlashFiltersOpensTheFolderWithTheMasksAsGiven) {
  RunningProgram program(L"/filters \"" + mixed_ + L"\" *.JPG;*.log");
  HWND main = program.WaitForMainWindow();
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(WaitForTitle(main, L"Mixed (Filtered) - Qel Explorer"));
  EXPECT_TRUE(WaitForItems(main, {L"c.log", L"d.jpg", L"Sub"}));
}

// The tab's own menu clears the filter of that tab; the menu offers the item only while
// the tab is filtered.
TEST_F(Filters, TheTabMenuClearsTheFilterOfItsTab) {
  HWND main = StartShowingItems(mixed_, 5);
  ASSERT_NE(main, nullptr);
  FilterByDialog(main, L"*.jpg", false);
  ASSERT_TRUE(WaitForItems(main, {L"d.jpg", L"Sub"}));
  std::vector<HWND> tabs = TabWindows(main);
  ASSERT_EQ(tabs.size(), 1u);
  Foreground(main);
  RECT tab{};
  GetClientRect(tabs[0], &tab);
  auto menuShown = [&] {
    for (HWND w : TopLevelWindowsOf(program_->id(), L"#32768"))
      if (IsWindowVisible(w)) return true;
    return false;
  };
  auto cleared = [&] { return ItemCount(main) == 5; };
  // In full runs the keys now and then did not reach the menu (it closed as the window
  // took the focus): the user opens it again. A menu whose item does nothing fails all.
  for (int attempt = 0; attempt < 3 && !cleared(); ++attempt) {
    Foreground(main);
    // The press opens the menu; a release queued behind it could reach the menu's own
    // loop and close it again, so none is sent.
    PostMessageW(tabs[0], WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(10, tab.bottom / 2));
    // The menu shows; "&Clear Filter" is its last item: End, Enter.
    ASSERT_TRUE(WaitUntil(menuShown, 5000));
    PressKey(VK_END);
    PressKey(VK_RETURN);
    WaitUntil([&] { return cleared() || !menuShown(); }, 3000);
    WaitUntil(cleared, 2000);
  }
  EXPECT_TRUE(WaitForItems(main, {L"a.txt", L"b.TXT", L"c.log", L"d.jpg", L"Sub"}));
  EXPECT_TRUE(WaitForTitle(main, L"Mixed - Qel Explorer"));
}

// A zip archive with content is filtered as a file; an empty one always shows.
TEST_F(Filters, AnEmptyZipArchiveAlwaysShowsAndAFullOneIsFilteredLikeAFile) {
  HWND main = StartShowingItems(code_, 5);
  ASSERT_NE(main, nullptr);
  std::string text = Narrow(code_ + L"|*.cpp");
  COPYDATASTRUCT data{5342, static_cast<DWORD>(text.size() + 1), text.data()};
  SendMessageW(main, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
  EXPECT_TRUE(WaitForItems(main, {L"a.cpp", L"empty.zip"}));
}

// A tab dragged from another window arrives as its text: folder, filter, hide flag. The
// new tab takes the filter with it.
TEST_F(Filters, ADroppedTabOpensItsFolderWithItsFilter) {
  ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
  HWND main = StartShowingItems(code_, 5);
  ASSERT_NE(main, nullptr);
  Foreground(main);
  RECT window = WindowRectOf(main);
  POINT panel{window.left + 300, 0};
  RECT client{};
  GetClientRect(main, &client);
  POINT clientTop{0, 10};
  ClientToScreen(main, &clientTop);
  panel.y = clientTop.y;
  DWORD effect = DropText(Narrow(mixed_) + "|*.txt;*.log|1", panel);
  EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_COPY));
  EXPECT_TRUE(WaitForTabTexts(main, {L"Code", L"Mixed"}));
  EXPECT_TRUE(WaitForTitle(main, L"Mixed (Filtered) - Qel Explorer"));
  EXPECT_TRUE(WaitForItems(main, {L"d.jpg", L"Sub"}));
  OleUninitialize();
}

}  // namespace
}  // namespace qel::test

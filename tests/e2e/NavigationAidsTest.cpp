// The breadcrumb, the address box and the folder history, driven from outside as a user
// does: crumbs are clicked and their menus chosen from, locations are typed, and what the
// window shows (crumb windows, title, tabs) and what the registry holds are read back.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "../support/TestEnvironment.h"
#include "AppDriver.h"
#include "ProgramTest.h"
#include "navigation/SearchBox.h"
#include "shell/Files.h"
#include "shell/Pidls.h"

namespace qel::test {
namespace {

constexpr wchar_t kHistoryKeyPath[] = L"Software\\Qel\\Vantrel\\QelExplorer\\History";

std::wstring NameOfPath(const std::wstring& path) {
  unique_pidl pidl = PidlFromPath(path);
  return pidl ? DisplayNameOf(pidl.get()) : std::wstring();
}

std::wstring SpecialFolderName(int csidl) {
  unique_pidl pidl;
  if (FAILED(SHGetSpecialFolderLocation(nullptr, csidl, pidl.put()))) return {};
  return DisplayNameOf(pidl.get());
}

// The breadcrumb bar: the rightmost of the two bars.
HWND BreadcrumbBar(HWND main) {
  std::vector<HWND> bars = DescendantsOfClass(main, L"TQelComboHost");
  if (bars.empty()) return nullptr;
  return *std::max_element(bars.begin(), bars.end(),
                           [](HWND a, HWND b) { return WindowRectOf(a).left < WindowRectOf(b).left; });
}

// The crumb windows, left to right; `shownOnly` leaves out those the bar hid.
std::vector<HWND> Crumbs(HWND main, bool shownOnly = true) {
  HWND bar = BreadcrumbBar(main);
  if (!bar) return {};
  std::vector<HWND> crumbs = DescendantsOfClass(bar, L"TQelComboButton");
  if (shownOnly) std::erase_if(crumbs, [](HWND c) { return !IsWindowVisible(c); });
  std::sort(crumbs.begin(), crumbs.end(), [](HWND a, HWND b) { return WindowRectOf(a).left < WindowRectOf(b).left; });
  return crumbs;
}

std::vector<std::wstring> CrumbTexts(HWND main, bool shownOnly = true) {
  std::vector<std::wstring> texts;
  for (HWND c : Crumbs(main, shownOnly)) texts.push_back(WindowText(c));
  return texts;
}

HWND CrumbNamed(HWND main, const std::wstring& text) {
  for (HWND c : Crumbs(main))
    if (WindowText(c) == text) return c;
  return nullptr;
}

// The bar's edit that is not the search box (which has an id of its own).
HWND AddressBox(HWND main) {
  std::vector<HWND> edits;
  for (HWND e : DescendantsOfClass(main, L"TQelAeroEdit"))
    if (GetDlgCtrlID(e) != static_cast<int>(SearchBox::kEditId)) edits.push_back(e);
  for (HWND e : edits)
    if (GetParent(e) == BreadcrumbBar(main)) return e;
  return edits.empty() ? nullptr : edits.front();
}

// The history key's values, name to data; none when the key is missing.
std::optional<std::vector<std::pair<std::wstring, std::wstring>>> HistoryValues() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kHistoryKeyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
  std::vector<std::pair<std::wstring, std::wstring>> values;
  for (DWORD i = 0;; ++i) {
    wchar_t name[64] = {};
    wchar_t data[1024] = {};
    DWORD nameLength = 64, dataBytes = sizeof(data) - sizeof(wchar_t), type = 0;
    if (RegEnumValueW(key, i, name, &nameLength, nullptr, &type, reinterpret_cast<BYTE*>(data), &dataBytes) !=
        ERROR_SUCCESS)
      break;
    values.emplace_back(name, data);
  }
  RegCloseKey(key);
  std::sort(values.begin(), values.end(), [](const auto& a, const auto& b) {
    return a.first.size() != b.first.size() ? a.first.size() < b.first.size() : a.first < b.first;
  });
  return values;
}

// "0=A 1=B": the values in number order.
std::wstring HistoryText() {
  auto values = HistoryValues();
  if (!values) return L"(no key)";
  std::wstring text;
  for (const auto& [name, data] : *values) text += (text.empty() ? L"" : L" ") + name + L"=" + data;
  return text;
}


class NavigationAids : public ProgramTest {
 protected:
  NavigationAids() : ProgramTest(L"Root", {L"Alpha", L"Bravo", L"Charlie", L"Delta"}) {}

  // F4 opens the address box; the typed text replaces the folder's path it shows.
  void TypeLocation(HWND main, const std::wstring& text) {
    Foreground(main);
    PressKey(VK_F4);
    // Looked for until it shows: a new window makes the box once its first folder painted.
    HWND box = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
      box = AddressBox(main);
      return box && IsWindowVisible(box) && IsWindowEnabled(box);
    }, 5000));
    ASSERT_TRUE(WaitUntil([&] { return !EditText(box).empty(); }));
    TypeText(text);
    ASSERT_TRUE(WaitUntil([&] { return EditText(box) == text; })) << Narrow(EditText(box));
  }

  void GoTo(HWND main, const std::wstring& path) {
    TypeLocation(main, path);
    PressKey(VK_RETURN);
    EXPECT_TRUE(WaitForTitle(main, Title(NameOfPath(path)))) << Narrow(path);
  }

};

// ---- Breadcrumb ----

// A folder three levels below C:\, removed with its levels afterwards.
class DeepFolder {
 public:
  DeepFolder() {
    path_ = L"C:\\qel-crumbs-" + std::to_wstring(GetCurrentProcessId());
    SHCreateDirectoryExW(nullptr, (path_ + L"\\Middle\\Deep").c_str(), nullptr);
    SHCreateDirectoryExW(nullptr, (path_ + L"\\Middle\\Second").c_str(), nullptr);
  }
  ~DeepFolder() {
    for (const wchar_t* level : {L"\\Middle\\Deep", L"\\Middle\\Second", L"\\Middle", L""})
      RemoveDirectoryW((path_ + level).c_str());
  }
  const std::wstring& path() const { return path_; }
  std::wstring top() const { return path_.substr(3); }

 private:
  std::wstring path_;
};

TEST_F(NavigationAids, CrumbsReadTheLevelsAndAClickOnOneNavigatesThere) {
  DeepFolder deep;
  HWND main = StartOn(deep.path() + L"\\Middle\\Deep", L"Deep");
  std::vector<std::wstring> expected = {L"", SpecialFolderName(CSIDL_DRIVES), NameOfPath(L"C:\\"), deep.top(),
                                        L"Middle", L"Deep"};
  ASSERT_TRUE(WaitUntil([&] { return CrumbTexts(main) == expected; }));
  HWND middle = CrumbNamed(main, L"Middle");
  ASSERT_NE(middle, nullptr);
  Foreground(main);
  ClickWindow(middle, 5, 5);
  EXPECT_TRUE(WaitForTitle(main, Title(L"Middle")));
  expected.pop_back();
  EXPECT_TRUE(WaitUntil([&] { return CrumbTexts(main) == expected; }));
}

// Wine names an unlabelled drive " (C:)": the title, the tab and the crumb show it
// without the blank.
TEST_F(NavigationAids, ADrivesNameShowsWithoutALeadingBlank) {
  SHFILEINFOW info{};
  ASSERT_TRUE(SHGetFileInfoW(L"C:\\", 0, &info, sizeof(info), SHGFI_DISPLAYNAME));
  const std::wstring given = info.szDisplayName;
  const std::wstring shown = given == L" (C:)" ? L"(C:)" : given;
  ASSERT_NE(shown.front(), L' ') << Narrow(given);
  HWND main = StartOn(L"C:\\", shown);
  EXPECT_EQ(WindowText(main), Title(shown));
  EXPECT_TRUE(WaitUntil([&] {
    std::vector<std::wstring> crumbs = CrumbTexts(main);
    return !crumbs.empty() && crumbs.back() == shown;
  })) << Narrow(CrumbTexts(main).empty() ? L"" : CrumbTexts(main).back());
  EXPECT_EQ(TabTexts(main), std::vector<std::wstring>{shown});
}

// A crumb's arrow part makes it 14 pixels wider: Deep, empty and current, has none; once
// it has a subfolder and the tab is below it, it has one.
TEST_F(NavigationAids, TheCurrentFolderWithoutSubfoldersHasNoArrow) {
  DeepFolder deep;
  HWND main = StartOn(deep.path() + L"\\Middle\\Deep", L"Deep");
  ASSERT_TRUE(WaitUntil([&] { return CrumbNamed(main, L"Deep") != nullptr; }));
  RECT current = WindowRectOf(CrumbNamed(main, L"Deep"));
  std::wstring below = deep.path() + L"\\Middle\\Deep\\Below";
  CreateDirectoryW(below.c_str(), nullptr);
  GoTo(main, below);
  // The title comes first, the crumbs right after it.
  ASSERT_TRUE(WaitUntil([&] { return CrumbNamed(main, L"Below") != nullptr; }));
  RECT parent = WindowRectOf(CrumbNamed(main, L"Deep"));
  EXPECT_EQ((parent.right - parent.left) - (current.right - current.left), 14);
  RemoveDirectoryW(below.c_str());
}

// An icon makes a crumb 20 pixels wider. Without BreadcrumbIcons only the root has one
// (the current folder's); with it every crumb shows its own.
TEST_F(NavigationAids, BreadcrumbIconsGiveEveryCrumbItsIcon) {
  DeepFolder deep;
  auto widths = [&](HWND main) {
    std::vector<int> result;
    for (HWND c : Crumbs(main)) result.push_back(WindowRectOf(c).right - WindowRectOf(c).left);
    return result;
  };
  std::vector<int> plain, withIcons;
  {
    HWND main = StartOn(deep.path() + L"\\Middle", L"Middle");
    ASSERT_TRUE(WaitUntil([&] { return CrumbTexts(main).size() == 5; }));
    plain = widths(main);
    program_.reset();
  }
  SetProgramDword(L"BreadcrumbIcons", 1);
  {
    HWND main = StartOn(deep.path() + L"\\Middle", L"Middle");
    ASSERT_TRUE(WaitUntil([&] { return CrumbTexts(main).size() == 5; }));
    withIcons = widths(main);
  }
  ASSERT_EQ(plain.size(), withIcons.size());
  // The root has an icon either way and no caption.
  EXPECT_EQ(withIcons[0], plain[0]);
  for (size_t i = 1; i < plain.size(); ++i) EXPECT_EQ(withIcons[i] - plain[i], 20) << i;
}

TEST_F(NavigationAids, ANarrowWindowHidesTheCrumbsNextToTheRootFirst) {
  DeepFolder deep;
  HWND main = StartOn(deep.path() + L"\\Middle\\Deep", L"Deep");
  ASSERT_TRUE(WaitUntil([&] { return CrumbTexts(main).size() == 6; }));
  std::vector<std::wstring> all = CrumbTexts(main, false);
  // Narrow enough that some crumbs no longer fit.
  RECT window = WindowRectOf(main);
  SetWindowPos(main, nullptr, 0, 0, 520, window.bottom - window.top, SWP_NOMOVE | SWP_NOZORDER);
  ASSERT_TRUE(WaitUntil([&] { return CrumbTexts(main).size() < 6; }));
  std::vector<std::wstring> shown = CrumbTexts(main);
  ASSERT_GE(shown.size(), 2u);
  // The root and the current folder stay; the hidden ones are those right of the root.
  EXPECT_EQ(shown.front(), L"");
  EXPECT_EQ(shown.back(), L"Deep");
  std::vector<std::wstring> tail(all.end() - static_cast<long>(shown.size() - 1), all.end());
  EXPECT_EQ(std::vector<std::wstring>(shown.begin() + 1, shown.end()), tail);
  // Every shown crumb ends at least 40 pixels before the bar's right edge.
  EXPECT_LE(WindowRectOf(Crumbs(main).back()).right, WindowRectOf(BreadcrumbBar(main)).right - 40);
  // Wide again: every crumb is back.
  SetWindowPos(main, nullptr, 0, 0, 1200, window.bottom - window.top, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_TRUE(WaitUntil([&] { return CrumbTexts(main).size() == 6; }));
}

// A folder name of 113 characters, wider than the bar: the current folder's crumb stays,
// shortened to end 40 pixels before the bar's edge (drawn with an ellipsis), in a window
// of the usual size, a narrow one and a maximised one; its window keeps the whole name.
// Its parent's menu, which also lists a sibling of 200 wide characters, stays within the
// work area.
TEST_F(NavigationAids, AFolderNameTooLongForTheBarShowsItsShortenedCrumb) {
  struct LongFolder {
    std::wstring top = L"C:\\qel-long-" + std::to_wstring(GetCurrentProcessId());
    std::wstring name;
    std::wstring wider = std::wstring(200, L'W');
    LongFolder() {
      name = L"Minutes of the quarterly planning meeting ";
      name.append(113 - name.size(), L'W');
      SHCreateDirectoryExW(nullptr, (top + L"\\" + name).c_str(), nullptr);
      CreateDirectoryW((top + L"\\" + wider).c_str(), nullptr);
    }
    ~LongFolder() {
      RemoveDirectoryW((top + L"\\" + name).c_str());
      RemoveDirectoryW((top + L"\\" + wider).c_str());
      RemoveDirectoryW(top.c_str());
    }
  } folder;
  const std::wstring& name = folder.name;
  // The tab shows the name shortened: the title is waited for instead.
  HWND main = StartShowing(program_, {}, Quoted(folder.top + L"\\" + name));
  ASSERT_TRUE(WaitForTitle(main, Title(name)));
  auto crumbWidth = [&] {
    const RECT crumb = WindowRectOf(Crumbs(main).back());
    return crumb.right - crumb.left;
  };
  auto shortenedCrumbShows = [&] {
    std::vector<HWND> shown = Crumbs(main);
    if (shown.size() != 2 || WindowText(shown.back()) != name) return false;
    const RECT crumb = WindowRectOf(shown.back());
    const int barRight = WindowRectOf(BreadcrumbBar(main)).right;
    return crumb.right <= barRight - 40 && crumb.right >= barRight - 42 && crumb.right - crumb.left >= 48;
  };
  ASSERT_TRUE(WaitUntil(shortenedCrumbShows)) << Narrow(CrumbTexts(main).empty() ? L"" : CrumbTexts(main).back());
  const RECT window = WindowRectOf(main);
  const int usualWidth = crumbWidth();

  SetWindowPos(main, nullptr, 0, 0, 520, window.bottom - window.top, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_TRUE(WaitUntil([&] { return shortenedCrumbShows() && crumbWidth() < usualWidth; }));
  SetWindowPos(main, nullptr, 0, 0, window.right - window.left, window.bottom - window.top, SWP_NOMOVE | SWP_NOZORDER);
  ShowWindow(main, SW_MAXIMIZE);
  EXPECT_TRUE(WaitUntil([&] { return shortenedCrumbShows() && crumbWidth() > usualWidth; }));
  // One level up the parent's crumb ends the row at its own width.
  ShowWindow(main, SW_RESTORE);
  ASSERT_TRUE(WaitUntil([&] { return shortenedCrumbShows() && crumbWidth() == usualWidth; }));
  Foreground(main);
  PressKey(VK_UP, false, false, true);
  const std::wstring parent = NameOfPath(folder.top);
  ASSERT_TRUE(WaitForTitle(main, Title(parent)));
  ASSERT_TRUE(WaitUntil([&] {
    return !CrumbTexts(main).empty() && CrumbTexts(main).back() == parent &&
           WindowRectOf(Crumbs(main).back()).right < WindowRectOf(BreadcrumbBar(main)).right - 100;
  }));
  HWND crumb = Crumbs(main).back();
  RECT r{};
  GetClientRect(crumb, &r);
  Foreground(main);
  ClickWindow(crumb, r.right - 5, 5);
  HWND menu = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (menu = ShownMenuWindow(program_->id())) != nullptr; }));
  RECT workArea{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
  const RECT shown = WindowRectOf(menu);
  EXPECT_LE(shown.right - shown.left, workArea.right - workArea.left);
  EXPECT_GT(shown.right - shown.left, 200);
  PressKey(VK_ESCAPE);
  EXPECT_TRUE(WaitUntil([&] { return ShownMenuWindow(program_->id()) == nullptr; }));
}

// The arrow part is the crumb's rightmost 15 pixels; the menu lists Middle's subfolders
// in the shell's order, and the first one is chosen from the keyboard.
TEST_F(NavigationAids, ACrumbsMenuListsItsSubfoldersAndChoosingOneNavigates) {
  DeepFolder deep;
  RemoveDirectoryW((deep.path() + L"\\Middle\\Second").c_str());
  HWND main = StartOn(deep.path() + L"\\Middle", L"Middle");
  ASSERT_TRUE(WaitUntil([&] { return CrumbNamed(main, L"Middle") != nullptr; }));
  HWND middle = CrumbNamed(main, L"Middle");
  RECT r{};
  GetClientRect(middle, &r);
  Foreground(main);
  ClickWindow(middle, r.right - 5, 5);
  ASSERT_TRUE(WaitUntil([&] { return ShownMenuWindow(program_->id()) != nullptr; }));
  PressKey(VK_DOWN);
  PressKey(VK_RETURN);
  EXPECT_TRUE(WaitForTitle(main, Title(L"Deep")));
}

// The root's menu begins with the crumbs the bar hid, the nearest to the current folder
// first.
TEST_F(NavigationAids, TheRootsMenuOffersTheHiddenCrumbsNearestFirst) {
  DeepFolder deep;
  HWND main = StartOn(deep.path() + L"\\Middle\\Deep", L"Deep");
  ASSERT_TRUE(WaitUntil([&] { return CrumbTexts(main).size() == 6; }));
  std::vector<std::wstring> all = CrumbTexts(main, false);
  RECT window = WindowRectOf(main);
  SetWindowPos(main, nullptr, 0, 0, 520, window.bottom - window.top, SWP_NOMOVE | SWP_NOZORDER);
  ASSERT_TRUE(WaitUntil([&] { return CrumbTexts(main).size() < 6; }));
  size_t shown = CrumbTexts(main).size();
  // Hidden are the crumbs 1 .. 6 - shown; the nearest is the last of them.
  std::wstring nearest = all[6 - shown];
  HWND root = Crumbs(main).front();
  RECT r{};
  GetClientRect(root, &r);
  Foreground(main);
  ClickWindow(root, r.right - 5, 5);
  ASSERT_TRUE(WaitUntil([&] { return ShownMenuWindow(program_->id()) != nullptr; }));
  PressKey(VK_DOWN);
  PressKey(VK_RETURN);
  EXPECT_TRUE(WaitForTitle(main, Title(nearest))) << Narrow(nearest) << " / " << Narrow(WindowText(main));
}

// Typing the desktop's own name goes there; its one crumb carries its caption and opens
// the address box.
TEST_F(NavigationAids, AtTheDesktopOneCrumbWithItsCaptionOpensTheAddressBox) {
  HWND main = Start();
  std::wstring desktop = SpecialFolderName(CSIDL_DESKTOP);
  ASSERT_FALSE(desktop.empty());
  TypeLocation(main, desktop);
  PressKey(VK_RETURN);
  ASSERT_TRUE(WaitForTitle(main, Title(desktop)));
  ASSERT_TRUE(WaitUntil([&] { return CrumbTexts(main) == std::vector<std::wstring>{desktop}; }));
  Foreground(main);
  ClickWindow(Crumbs(main).front(), 5, 5);
  HWND box = AddressBox(main);
  EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(box) && Crumbs(main).empty(); }));
}

// ---- Address box ----

TEST_F(NavigationAids, TypedAliasesOpenTheirFolders) {
  HWND main = Start();
  struct Case {
    const wchar_t* typed;
    std::wstring folder;
  };
  const Case cases[] = {
      {L"docs", SpecialFolderName(CSIDL_PERSONAL)},
      {L"DOCS", SpecialFolderName(CSIDL_PERSONAL)},
      {L"profile", SpecialFolderName(CSIDL_PROFILE)},
      {L"temp", NameOfPath(TempFolder())},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.typed));
    ASSERT_FALSE(c.folder.empty());
    GoTo(main, root_.path());
    TypeLocation(main, c.typed);
    PressKey(VK_RETURN);
    EXPECT_TRUE(WaitForTitle(main, Title(c.folder)));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(AddressBox(main)); }));
  }
}

TEST_F(NavigationAids, ATypedFilePathOpensItsFolderWithTheFileSelected) {
  ScratchFolder files{L"Files"};
  std::wstring file = files.path() + L"\\report.txt";
  HANDLE h = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  CloseHandle(h);
  HWND main = Start();
  TypeLocation(main, file);
  PressKey(VK_RETURN);
  ASSERT_TRUE(WaitForTitle(main, Title(L"Files")));
  EXPECT_TRUE(WaitUntil(
      [&] {
        HWND list = VisibleFolderView(main);
        return list && SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0) == 1;
      },
      5000));
}

TEST_F(NavigationAids, NonsenseLeavesTheBoxOpenWithItsTextAndCtrlEnterOpensANewTab) {
  HWND main = Start();
  TypeLocation(main, L"zq no such place");
  PressKey(VK_RETURN);
  HWND box = AddressBox(main);
  // Keys come in order: a key typed after Enter shows that Enter was taken, and the box
  // is still open with its text.
  TypeText(L"!");
  EXPECT_TRUE(WaitUntil([&] { return EditText(box) == L"zq no such place!"; })) << Narrow(EditText(box));
  EXPECT_TRUE(IsWindowVisible(box));
  EXPECT_EQ(WindowText(main), Title(L"Root"));

  // Ctrl+Enter on nonsense beeps and keeps the box; on a folder it opens a new tab.
  PressKey(VK_RETURN, true);
  TypeText(L"?");
  EXPECT_TRUE(WaitUntil([&] { return EditText(box) == L"zq no such place!?"; })) << Narrow(EditText(box));
  EXPECT_EQ(TabTexts(main).size(), 1u);
  EXPECT_TRUE(IsWindowVisible(box));
  PressKey(VK_ESCAPE);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(box); }));
  TypeLocation(main, L"docs");
  PressKey(VK_RETURN, true);
  std::wstring docs = SpecialFolderName(CSIDL_PERSONAL);
  EXPECT_TRUE(WaitForTabTexts(main, {L"Root", docs}));
  EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(box); }));
}

// What the shell alone does not take: relative paths below the tab's folder (".." read
// against it, not the desktop), environment variables and forward slashes.
TEST_F(NavigationAids, RelativePathsVariablesAndForwardSlashesNavigateAsExplorerDoes) {
  MakeFolder(L"Alpha\\2026");
  SetEnvironmentVariableW(L"QEL_TYPED_ROOT", root_.path().c_str());
  HWND main = Start();
  std::wstring slashed = Folder(L"Delta");
  std::replace(slashed.begin(), slashed.end(), L'\\', L'/');
  wchar_t appData[MAX_PATH] = {};
  ASSERT_GT(GetEnvironmentVariableW(L"APPDATA", appData, MAX_PATH), 0u);
  struct Case {
    std::wstring typed;
    std::wstring title;
  };
  const Case cases[] = {
      {L"Alpha", L"Alpha"},         // below Root
      {L"..", L"Root"},             // from Alpha
      {L"Alpha\\2026", L"2026"},    // from Root
      {L"..\\..\\Bravo", L"Bravo"}, // from 2026
      {L".", L"Bravo"},
      {L"./../Charlie", L"Charlie"},
      {L"%QEL_TYPED_ROOT%\\Delta", L"Delta"},
      {L"..", L"Root"},
      {slashed, L"Delta"},
      {L"%APPDATA%", NameOfPath(appData)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.typed));
    TypeLocation(main, c.typed);
    PressKey(VK_RETURN);
    ASSERT_TRUE(WaitForTitle(main, Title(c.title)));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(AddressBox(main)); }));
  }
  SetEnvironmentVariableW(L"QEL_TYPED_ROOT", nullptr);
}

// A path that leads nowhere: a balloon under the box names it, the box keeps the text,
// and the next key takes the balloon away.
TEST_F(NavigationAids, APathThatLeadsNowhereShowsABalloonAndKeepsTheText) {
  HWND main = Start();
  const std::wstring typed = L"C:\\no\\such\\folder";
  const std::wstring message = L"Qel Explorer can't find '" + typed + L"'. Check the spelling and try again.";
  TypeLocation(main, typed);
  PressKey(VK_RETURN);
  EXPECT_TRUE(WaitUntil([&] { return TooltipShows(program_->id(), message); }));
  HWND box = AddressBox(main);
  EXPECT_TRUE(IsWindowVisible(box));
  EXPECT_EQ(EditText(box), typed);
  EXPECT_EQ(WindowText(main), Title(L"Root"));
  TypeText(L"x");
  EXPECT_TRUE(WaitUntil([&] { return EditText(box) == typed + L"x" && !TooltipShows(program_->id(), message); }));
}

// Alt+D and Ctrl+L open the box as F4 does; F4 on typed text keeps it, on the folder's
// own path it closes the box.
TEST_F(NavigationAids, AltDAndCtrlLOpenTheBoxAndASecondF4KeepsTypedText) {
  HWND main = Start();
  HWND box = nullptr;
  auto boxShows = [&](const std::wstring& text) {
    return WaitUntil([&] {
      box = AddressBox(main);
      return box && IsWindowVisible(box) && EditText(box) == text;
    }, 5000);
  };
  for (bool altD : {true, false}) {
    SCOPED_TRACE(altD ? "Alt+D" : "Ctrl+L");
    Foreground(main);
    if (altD)
      PressKey('D', false, false, true);
    else
      PressKey('L', true);
    ASSERT_TRUE(boxShows(root_.path())) << Narrow(box ? EditText(box) : L"");
    // The whole path is selected: typing replaces it.
    TypeText(L"Bravo");
    ASSERT_TRUE(WaitUntil([&] { return EditText(box) == L"Bravo"; })) << Narrow(EditText(box));
    PressKey(VK_F4);
    TypeText(L"!");
    EXPECT_TRUE(WaitUntil([&] { return EditText(box) == L"Bravo!"; })) << Narrow(EditText(box));
    EXPECT_TRUE(IsWindowVisible(box));
    PressKey(VK_ESCAPE);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(box); }));
  }
  Foreground(main);
  PressKey(VK_F4);
  ASSERT_TRUE(boxShows(root_.path()));
  PressKey(VK_F4);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(box); }));
  EXPECT_EQ(WindowText(main), Title(L"Root"));
}

TEST_F(NavigationAids, EscClosesTheBoxAndTheCrumbsComeBack) {
  HWND main = Start();
  ASSERT_TRUE(WaitUntil([&] { return !Crumbs(main).empty(); }));
  TypeLocation(main, L"abc");
  EXPECT_TRUE(Crumbs(main).empty());
  PressKey(VK_ESCAPE);
  // The row is built anew: wait for all of it.
  EXPECT_TRUE(WaitUntil([&] {
    std::vector<std::wstring> crumbs = CrumbTexts(main);
    return !IsWindowVisible(AddressBox(main)) && !crumbs.empty() && crumbs.back() == L"Root";
  }, 5000)) << Narrow(CrumbTexts(main).empty() ? L"" : CrumbTexts(main).back());
  EXPECT_EQ(WindowText(main), Title(L"Root"));
}

// A press on the navigation panel between its bars leaves the address box.
TEST_F(NavigationAids, APressOnThePanelClosesTheBox) {
  HWND main = Start();
  TypeLocation(main, L"abc");
  std::vector<HWND> panels = DescendantsOfClass(main, L"TQelNavigationPanel");
  ASSERT_EQ(panels.size(), 1u);
  ClickWindow(panels.front(), 3, 2);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(AddressBox(main)) && !Crumbs(main).empty(); }));
  EXPECT_EQ(WindowText(main), Title(L"Root"));
}

// A URL scheme of the test's own, whose handler writes a file: the program hands the
// text to the shell's "open" and nothing heavy starts.
class UrlScheme {
 public:
  UrlScheme() {
    std::wstring command = L"\"" + ExecutableFolder() + L"QelUrlStub.exe\" \"%1\"";
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_CLASSES_ROOT}) {
      std::wstring base = root == HKEY_CURRENT_USER ? L"Software\\Classes\\qeltest" : L"qeltest";
      RegSetKeyValueW(root, base.c_str(), nullptr, REG_SZ, L"URL:qeltest", 24);
      RegSetKeyValueW(root, base.c_str(), L"URL Protocol", REG_SZ, L"", 2);
      RegSetKeyValueW(root, (base + L"\\shell\\open\\command").c_str(), nullptr, REG_SZ, command.c_str(),
                      static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t)));
    }
    out_ = TempFolder() + L"qel-urlstub-" + std::to_wstring(GetCurrentProcessId()) + L".txt";
    DeleteFileW(out_.c_str());
    SetEnvironmentVariableW(L"QEL_URLSTUB_OUT", out_.c_str());
  }
  ~UrlScheme() {
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Classes\\qeltest");
    RegDeleteTreeW(HKEY_CLASSES_ROOT, L"qeltest");
    DeleteFileW(out_.c_str());
  }
  std::wstring Received() const {
    HANDLE file = CreateFileW(out_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    wchar_t buffer[1024] = {};
    DWORD read = 0;
    ReadFile(file, buffer, sizeof(buffer) - sizeof(wchar_t), &read, nullptr);
    CloseHandle(file);
    return buffer;
  }

 private:
  std::wstring out_;
};

TEST_F(NavigationAids, ATextWithASchemeSeparatorGoesToTheShellsOpen) {
  UrlScheme scheme;
  HWND main = Start();
  TypeLocation(main, L"qeltest://hello/there");
  PressKey(VK_RETURN);
  EXPECT_TRUE(WaitUntil([&] { return scheme.Received().find(L"qeltest://hello/there") != std::wstring::npos; }));
  EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(AddressBox(main)); }));
  EXPECT_EQ(WindowText(main), Title(L"Root"));
}

// ---- History ----

// True when the key holds "0" to "n-1" and nothing else, n at least 1.
bool NumberedWithoutGap() {
  auto values = HistoryValues();
  if (!values || values->empty()) return false;
  for (size_t i = 0; i < values->size(); ++i)
    if ((*values)[i].first != std::to_wstring(i)) return false;
  return true;
}

TEST_F(NavigationAids, VisitingABAKeepsAOnTopAndBOnce) {
  std::wstring a = root_.path();
  std::wstring b = root_.path() + L"\\Alpha";
  HWND main = Start();
  ASSERT_TRUE(WaitUntil([&] { return HistoryText() == L"0=" + a; })) << Narrow(HistoryText());
  GoTo(main, b);
  ASSERT_TRUE(WaitUntil([&] { return HistoryText() == L"0=" + b + L" 1=" + a; })) << Narrow(HistoryText());
  PressKey(VK_LEFT, false, false, true);
  ASSERT_TRUE(WaitForTitle(main, Title(L"Root")));
  EXPECT_TRUE(WaitUntil([&] { return HistoryText() == L"0=" + a + L" 1=" + b; })) << Narrow(HistoryText());
}

TEST_F(NavigationAids, AFourthLocationWithMaxHistoryThreeLeavesExactlyThreeValues) {
  SetProgramDword(L"MaxHistory", 3);
  HWND main = Start();
  for (const wchar_t* name : {L"\\Alpha", L"\\Bravo", L"\\Charlie"}) GoTo(main, root_.path() + name);
  std::wstring expected = L"0=" + root_.path() + L"\\Charlie 1=" + root_.path() + L"\\Bravo 2=" + root_.path() +
                          L"\\Alpha";
  EXPECT_TRUE(WaitUntil([&] { return HistoryText() == expected; })) << Narrow(HistoryText());
}

// Down once is Clear History, twice Show Paths; the visits follow the separator.
void ChooseFromHistoryMenu(HWND main, DWORD processId, int downs) {
  HWND history = WaitForBarButton(main, L"History");
  ASSERT_NE(history, nullptr);
  Foreground(main);
  ClickWindow(history, 5, 5);
  ASSERT_TRUE(WaitUntil([&] { return ShownMenuWindow(processId) != nullptr; }));
  for (int i = 0; i < downs; ++i) PressKey(VK_DOWN);
  PressKey(VK_RETURN);
}

TEST_F(NavigationAids, AnotherWindowsVisitsAppearInTheHistoryMenu) {
  HWND first = Start();
  RunningProgram second;
  HWND other = second.WaitForMainWindow();
  ASSERT_NE(other, nullptr);
  ASSERT_TRUE(WaitForTitle(other, Title(L"Root")));
  GoTo(other, root_.path() + L"\\Delta");
  ASSERT_TRUE(WaitUntil([&] { return HistoryText().starts_with(L"0=" + root_.path() + L"\\Delta"); }));
  // The user puts the other window aside and goes back to the first: the keys that
  // choose from the menu must reach the first window, not the one on top.
  PostMessageW(other, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  ASSERT_TRUE(WaitUntil([&] { return IsIconic(other) != FALSE; }));
  ASSERT_TRUE(Foreground(first));
  // The first window's menu: Clear History, Show Paths, then Delta from the other window.
  ChooseFromHistoryMenu(first, program_->id(), 3);
  EXPECT_TRUE(WaitForTitle(first, Title(L"Delta")));
}

// A folder that went away is left out of the menu but stays stored; a network entry is
// listed without asking the network, an unreachable computer included.
TEST_F(NavigationAids, TheHistoryMenuSkipsGoneFoldersAndListsNetworkEntriesUnresolved) {
  const std::wstring gone = L"C:\\qel-gone-" + std::to_wstring(GetCurrentProcessId());
  const std::wstring bravo = root_.path() + L"\\Bravo";
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kHistoryKeyPath, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const std::wstring values[] = {gone, L"\\\\qel-no-such-host\\share", bravo};
  for (int i = 0; i < 3; ++i)
    RegSetValueExW(key, std::to_wstring(i).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(values[i].c_str()),
                   static_cast<DWORD>((values[i].size() + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
  HWND main = Start();
  ASSERT_TRUE(WaitUntil([&] { return HistoryValues() && HistoryValues()->size() == 4; })) << Narrow(HistoryText());
  // Clear History, Show Paths, Root, the network share, Bravo.
  ChooseFromHistoryMenu(main, program_->id(), 5);
  EXPECT_TRUE(WaitForTitle(main, Title(L"Bravo")));
  EXPECT_TRUE(WaitUntil([&] { return HistoryText().starts_with(L"0=" + bravo + L" 1=" + root_.path() + L" 2=" + gone); },
                        5000))
      << Narrow(HistoryText());
}

TEST_F(NavigationAids, ClearHistoryAsksAndDeletesTheKey) {
  HWND main = Start();
  GoTo(main, root_.path() + L"\\Bravo");
  ASSERT_TRUE(WaitUntil([&] { return HistoryValues() && HistoryValues()->size() == 2; }));
  ChooseFromHistoryMenu(main, program_->id(), 1);
  HWND question = program_->WaitForDialog(5000);
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(WindowText(question), L"Clear History?");
  PostMessageW(question, WM_COMMAND, IDYES, 0);
  EXPECT_TRUE(WaitUntil([] { return !HistoryValues(); }));
}

// The window writes its settings when it closes: Show Paths chosen from the menu is kept.
TEST_F(NavigationAids, ShowPathsFromTheHistoryMenuIsKept) {
  HWND main = Start();
  ASSERT_TRUE(WaitUntil([&] { return HistoryValues().has_value(); }));
  ChooseFromHistoryMenu(main, program_->id(), 2);
  // The menu posts its command as it closes: the close request queues behind it.
  ASSERT_TRUE(WaitUntil([&] { return ShownMenuWindow(program_->id()) == nullptr; }));
  PostMessageW(main, WM_CLOSE, 0, 0);
  ASSERT_EQ(program_->WaitForExit(10000), 0u);
  DWORD value = 0, size = sizeof(value);
  ASSERT_EQ(RegGetValueW(HKEY_CURRENT_USER, L"Software\\Qel\\Vantrel\\QelExplorer", L"HistoryPaths", RRF_RT_REG_DWORD,
                         nullptr, &value, &size),
            ERROR_SUCCESS);
  EXPECT_EQ(value, 1u);
}

// With MaxHistory 0 nothing is recorded, up to and including closing.
TEST_F(NavigationAids, MaxHistoryZeroRecordsNothing) {
  SetProgramDword(L"MaxHistory", 0);
  HWND main = Start();
  GoTo(main, root_.path() + L"\\Alpha");
  GoTo(main, root_.path() + L"\\Bravo");
  PostMessageW(main, WM_CLOSE, 0, 0);
  ASSERT_EQ(program_->WaitForExit(10000), 0u);
  EXPECT_FALSE(HistoryValues()) << Narrow(HistoryText());
}

// Back and Forward as fast as the keys come, then the window ends at once.
void NavigateInABurst(HWND main, int times) {
  Foreground(main);
  for (int i = 0; i < times; ++i) PressKey(i % 2 == 0 ? VK_LEFT : VK_RIGHT, false, false, true);
}

TEST_F(NavigationAids, ClosingRightAfterABurstLeavesANumberedHistory) {
  HWND main = Start();
  GoTo(main, root_.path() + L"\\Alpha");
  NavigateInABurst(main, 20);
  PostMessageW(main, WM_CLOSE, 0, 0);
  ASSERT_EQ(program_->WaitForExit(10000), 0u);
  EXPECT_TRUE(NumberedWithoutGap()) << Narrow(HistoryText());
  auto values = HistoryValues();
  ASSERT_TRUE(values);
  EXPECT_EQ(values->size(), 2u);
}

TEST_F(NavigationAids, KillingRightAfterABurstLeavesANumberedHistory) {
  HWND main = Start();
  GoTo(main, root_.path() + L"\\Alpha");
  ASSERT_TRUE(WaitUntil([&] { return HistoryValues() && HistoryValues()->size() == 2; }));
  NavigateInABurst(main, 20);
  HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, program_->id());
  ASSERT_NE(process, nullptr);
  TerminateProcess(process, 9);
  WaitForSingleObject(process, 10000);
  CloseHandle(process);
  EXPECT_TRUE(NumberedWithoutGap()) << Narrow(HistoryText());
}

TEST_F(NavigationAids, ClearHistoryOnExitIsNotUndoneByAnUpdateStillRunning) {
  SetProgramDword(L"ClearHistoryOnExit", 1);
  HWND main = Start();
  GoTo(main, root_.path() + L"\\Alpha");
  NavigateInABurst(main, 20);
  PostMessageW(main, WM_CLOSE, 0, 0);
  ASSERT_EQ(program_->WaitForExit(10000), 0u);
  EXPECT_FALSE(HistoryValues()) << Narrow(HistoryText());
}


// Resting on a visit shows its full path as a hint, which goes when the menu closes.
TEST_F(NavigationAids, AVisitInTheHistoryMenuShowsItsPathAsAHint) {
  HWND main = Start();
  GoTo(main, root_.path() + L"\\Charlie");
  ASSERT_TRUE(WaitUntil([&] { return HistoryValues() && HistoryValues()->size() == 2; }));
  HWND history = WaitForBarButton(main, L"History");
  ASSERT_NE(history, nullptr);
  Foreground(main);
  ClickWindow(history, 5, 5);
  ASSERT_TRUE(WaitUntil([&] { return ShownMenuWindow(program_->id()) != nullptr; }));
  for (int i = 0; i < 4; ++i) PressKey(VK_DOWN);  // the second visit: Root
  EXPECT_TRUE(WaitUntil([&] { return TooltipShows(program_->id(), root_.path()); }));
  PressKey(VK_ESCAPE);
  EXPECT_TRUE(WaitUntil([&] { return !TooltipShows(program_->id(), root_.path()); }));
}

}  // namespace
}  // namespace qel::test

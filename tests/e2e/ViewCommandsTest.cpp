// The shell view commands driven by the keyboard as a user drives them: back, forward
// and up, view modes, selection, rename, copy and paste between tabs, delete. Checked by
// what the window shows (title, the folder view's style and selection, the name editor)
// and by the files on disk.
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../support/TestEnvironment.h"
#include "AppDriver.h"
#include "ProgramTest.h"
#include "shell/Files.h"
#include "shell/Pidls.h"

namespace qel::test {
namespace {

int ItemCount(HWND list) { return static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)); }
int SelectedCount(HWND list) { return static_cast<int>(SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0)); }
HWND NameEditor(HWND list) { return reinterpret_cast<HWND>(SendMessageW(list, LVM_GETEDITCONTROL, 0, 0)); }

// A start folder "Root" with two subfolders and files whose first letters differ, so
// that typing one letter selects one item.
class ViewCommands : public ProgramTest {
 protected:
  ViewCommands() : ProgramTest(L"Root", {L"Alpha", L"Bravo"}) {}
  void SetUp() override {
    ProgramTest::SetUp();
    if (IsSkipped()) return;
    for (const wchar_t* name : {L"note.txt", L"report.txt", L"wastebin.txt"}) MakeFile(name);
  }

  // Starts the program and waits for its first tab's view on Root with its 5 items.
  HWND StartWithItems() {
    HWND main = Start();
    if (!main) return nullptr;
    EXPECT_TRUE(WaitUntil([&] { return VisibleFolderView(main) && ItemCount(VisibleFolderView(main)) == 5; }));
    return main;
  }

  // Gives the folder view the focus without selecting anything, then types `prefix`,
  // which selects the first item whose name begins with it. Returns the view.
  HWND SelectInView(HWND main, const std::wstring& prefix) {
    Foreground(main);
    HWND list = VisibleFolderView(main);
    if (!list) return nullptr;
    RECT client{};
    GetClientRect(list, &client);
    ClickWindow(list, client.right - 5, client.bottom - 5);
    if (!prefix.empty()) {
      TypeText(prefix);
      WaitUntil([&] { return SelectedCount(list) == 1; }, 3000);
    }
    return list;
  }

};

TEST_F(ViewCommands, AltArrowsAndBackspaceGoBackForwardAndUp) {
  root_.Make(L"Alpha\\Inner");
  HWND main = StartWithItems();
  EnterFolder(main, L"Alpha");
  EnterFolder(main, L"Inner");
  Foreground(main);
  PressKey(VK_LEFT, false, false, true);
  EXPECT_TRUE(WaitForTitle(main, Title(L"Alpha")));
  PressKey(VK_RIGHT, false, false, true);
  EXPECT_TRUE(WaitForTitle(main, Title(L"Inner")));
  PressKey(VK_UP, false, false, true);
  EXPECT_TRUE(WaitForTitle(main, Title(L"Alpha")));

  // Back is Inner here, up would be Root: Backspace in the view goes back.
  SelectInView(main, L"");
  PressKey(VK_BACK);
  EXPECT_TRUE(WaitForTitle(main, Title(L"Inner")));
}

TEST_F(ViewCommands, F2OpensTheNameEditorAndBackspaceThenDeletesACharacter) {
  HWND main = StartWithItems();
  HWND list = SelectInView(main, L"n");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(SelectedCount(list), 1);
  PressKey(VK_F2);
  ASSERT_TRUE(WaitUntil([&] { return NameEditor(list) != nullptr; }));
  HWND editor = NameEditor(list);
  EXPECT_EQ(EditText(editor), L"note.txt");

  PressKey(VK_END);
  PressKey(VK_BACK);
  EXPECT_TRUE(WaitUntil([&] { return EditText(editor) == L"note.tx"; })) << "editor reads "
                                                                                  << EditText(editor).size();
  EXPECT_EQ(WindowText(main), Title(L"Root"));
  EXPECT_EQ(NameEditor(list), editor);

  PressKey(VK_ESCAPE);
  EXPECT_TRUE(WaitUntil([&] { return NameEditor(list) == nullptr; }));
  EXPECT_TRUE(FileExists(root_.path() + L"\\note.txt"));
}

TEST_F(ViewCommands, CtrlThreeGivesDetailsToTheTabAndTheNextFolderAndCtrlOneIcons) {
  HWND main = StartWithItems();
  Foreground(main);
  PressKey('3', true);
  EXPECT_TRUE(WaitUntil([&] { return ViewStyle(VisibleFolderView(main)) == LVS_REPORT; }));

  EnterFolder(main, L"Alpha");
  EXPECT_TRUE(WaitUntil([&] {
    HWND list = VisibleFolderView(main);
    return list && ViewStyle(list) == LVS_REPORT;
  }));

  Foreground(main);
  PressKey('1', true);
  EXPECT_TRUE(WaitUntil([&] { return ViewStyle(VisibleFolderView(main)) == LVS_ICON; }));
}

// A window as the screen shows it, pixel by pixel.
std::vector<uint32_t> ScreenPixels(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  const int width = r.right - r.left, height = r.bottom - r.top;
  if (width <= 0 || height <= 0) return {};
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
  const auto* first = static_cast<const uint32_t*>(bits);
  std::vector<uint32_t> pixels(first, first + static_cast<size_t>(width) * static_cast<size_t>(height));
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return pixels;
}

// The view's pixels once two looks in a row agree (the view has finished painting).
std::vector<uint32_t> SettledPixels(HWND list) {
  std::vector<uint32_t> last = ScreenPixels(list), now;
  WaitUntil([&] {
    now = ScreenPixels(list);
    return std::exchange(last, now) == now;
  });
  return now;
}

// A view mode change shows the new mode at once: Ctrl+3 over large icons comes to the
// picture that F5 paints afresh in details (it stayed large icons under a header).
TEST_F(ViewCommands, AViewModeChangeRepaintsTheViewAtOnce) {
  HWND main = StartWithItems();
  ASSERT_NE(SelectInView(main, L""), nullptr);
  auto shows = [&](DWORD style) {
    return WaitUntil([&] {
      HWND list = VisibleFolderView(main);
      return list && ViewStyle(list) == style && ItemCount(list) == 5;
    });
  };
  PressKey('3', true);
  ASSERT_TRUE(shows(LVS_REPORT));
  PressKey(VK_F5);
  ASSERT_TRUE(shows(LVS_REPORT));
  const std::vector<uint32_t> details = SettledPixels(VisibleFolderView(main));
  PressKey('1', true);
  ASSERT_TRUE(shows(LVS_ICON));
  EXPECT_TRUE(WaitUntil([&] { return ScreenPixels(VisibleFolderView(main)) != details; }));
  SettledPixels(VisibleFolderView(main));
  PressKey('3', true);
  ASSERT_TRUE(shows(LVS_REPORT));
  EXPECT_TRUE(WaitUntil([&] { return ScreenPixels(VisibleFolderView(main)) == details; }));
}

TEST_F(ViewCommands, CtrlASelectsEveryItemAndCtrlIInverts) {
  HWND main = StartWithItems();
  HWND list = SelectInView(main, L"");
  ASSERT_NE(list, nullptr);
  PressKey('A', true);
  EXPECT_TRUE(WaitUntil([&] { return SelectedCount(list) == 5; }));
  PressKey('I', true);
  EXPECT_TRUE(WaitUntil([&] { return SelectedCount(list) == 0; }));

  SelectInView(main, L"r");
  ASSERT_EQ(SelectedCount(list), 1);
  PressKey('I', true);
  EXPECT_TRUE(WaitUntil([&] { return SelectedCount(list) == 4; }));
}

TEST_F(ViewCommands, ShiftDownReachesTheViewWithShiftStillHeld) {
  HWND main = StartWithItems();
  HWND list = SelectInView(main, L"n");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(SelectedCount(list), 1);
  PressKey(VK_DOWN, false, true);
  EXPECT_TRUE(WaitUntil([&] { return SelectedCount(list) == 2; }));
  PressKey(VK_DOWN);
  EXPECT_TRUE(WaitUntil([&] { return SelectedCount(list) == 1; }));
}

TEST_F(ViewCommands, F5ShowsAFileMadeBehindTheViewsBack) {
  HWND main = StartWithItems();
  ASSERT_NE(SelectInView(main, L""), nullptr);
  MakeFile(L"late.txt");
  PressKey(VK_F5);
  EXPECT_TRUE(WaitUntil([&] { return ItemCount(VisibleFolderView(main)) == 6; }));
}

TEST_F(ViewCommands, AltPRebuildsTheTabWithTheSelectedFileSelectedAgain) {
  HWND main = StartWithItems();
  HWND list = SelectInView(main, L"r");
  ASSERT_NE(list, nullptr);
  PressKey('P', false, false, true);
  // The rebuilt browser has a new view; the file is selected in it once more.
  EXPECT_TRUE(WaitUntil([&] {
    HWND rebuilt = VisibleFolderView(main);
    return !IsWindow(list) && rebuilt && ItemCount(rebuilt) == 5 && SelectedCount(rebuilt) == 1;
  }));
  EXPECT_EQ(WindowText(main), Title(L"Root"));
}

TEST_F(ViewCommands, AltEnterShowsTheSelectionsPropertiesAndShiftAltEnterTheFolders) {
  HWND main = StartWithItems();
  ASSERT_NE(SelectInView(main, L"n"), nullptr);
  PressKey(VK_RETURN, false, false, true);
  HWND sheet = program_->WaitForDialog(5000);
  ASSERT_NE(sheet, nullptr);
  EXPECT_NE(WindowText(sheet).find(L"note.txt"), std::wstring::npos);
  PostMessageW(sheet, WM_CLOSE, 0, 0);
  ASSERT_TRUE(WaitUntil([&] { return TopLevelWindowsOf(program_->id(), L"#32770").empty(); }));

  Foreground(main);
  PressKey(VK_RETURN, false, true, true);
  sheet = program_->WaitForDialog(5000);
  ASSERT_NE(sheet, nullptr);
  EXPECT_NE(WindowText(sheet).find(L"Root"), std::wstring::npos);
  PostMessageW(sheet, WM_CLOSE, 0, 0);
  EXPECT_TRUE(WaitUntil([&] { return TopLevelWindowsOf(program_->id(), L"#32770").empty(); }));
}

TEST_F(ViewCommands, CtrlCInOneTabAndCtrlVInAnotherCopiesTheFile) {
  HWND main = StartWithItems();
  ASSERT_NE(SelectInView(main, L"r"), nullptr);
  PressKey('C', true);

  PressKey('T', true);
  ASSERT_TRUE(WaitForTabTexts(main, {L"Root", L"Root"}));
  EnterFolder(main, L"Alpha");
  SelectInView(main, L"");
  PressKey('V', true);
  std::wstring copy = root_.path() + L"\\Alpha\\report.txt";
  EXPECT_TRUE(WaitUntil([&] { return FileExists(copy); }));
  EXPECT_TRUE(FileExists(root_.path() + L"\\report.txt"));
  EXPECT_TRUE(WaitUntil([&] { return ItemCount(VisibleFolderView(main)) == 1; }));
}

// The Edit menu opened from the button bar runs its items on the active tab.
TEST_F(ViewCommands, TheEditMenusCopyAndPasteCopyAFileBetweenTabs) {
  if (OpenClipboard(nullptr)) {
    EmptyClipboard();
    CloseClipboard();
  }
  auto menuShown = [&] {
    for (HWND menu : TopLevelWindowsOf(program_->id(), L"#32768"))
      if (IsWindowVisible(menu)) return true;
    return false;
  };
  HWND main = StartWithItems();
  ASSERT_NE(SelectInView(main, L"r"), nullptr);
  PressKey('E', false, false, true);
  ASSERT_TRUE(WaitUntil(menuShown, 5000));
  PressKey('C');
  EXPECT_TRUE(WaitUntil([&] { return !menuShown() && IsClipboardFormatAvailable(CF_HDROP); }));

  PressKey('T', true);
  ASSERT_TRUE(WaitForTabTexts(main, {L"Root", L"Root"}));
  EnterFolder(main, L"Alpha");
  SelectInView(main, L"");
  PressKey('E', false, false, true);
  ASSERT_TRUE(WaitUntil(menuShown, 5000));
  PressKey('P');
  EXPECT_TRUE(WaitUntil([&] { return FileExists(root_.path() + L"\\Alpha\\report.txt"); }));
  EXPECT_FALSE(menuShown());
}

// The folders straight inside `folder`.
std::vector<std::wstring> SubfoldersOf(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW data{};
  HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    std::wstring name = data.cFileName;
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && name != L"." && name != L"..") names.push_back(name);
  } while (FindNextFileW(find, &data));
  FindClose(find);
  std::sort(names.begin(), names.end());
  return names;
}

// Ctrl+Shift+N and Edit > New Folder: a folder with the shell's name, selected with its
// name editor open; what is typed there is its name on disk.
TEST_F(ViewCommands, CtrlShiftNMakesAFolderInTheRenameStateAndTheTypedNameSticks) {
  HWND main = StartWithItems();
  HWND list = SelectInView(main, L"");
  ASSERT_NE(list, nullptr);
  PressKey('N', true, true);
  std::wstring made;
  ASSERT_TRUE(WaitUntil([&] {
    std::vector<std::wstring> folders = SubfoldersOf(root_.path());
    if (folders.size() != 3) return false;
    for (const std::wstring& name : folders)
      if (name != L"Alpha" && name != L"Bravo") made = name;
    return NameEditor(list) != nullptr && EditText(NameEditor(list)) == made;
  }, 5000)) << Narrow(made);
  EXPECT_EQ(_wcsnicmp(made.c_str(), L"New folder", 10), 0) << Narrow(made);
  EXPECT_EQ(SelectedCount(list), 1);
  TypeText(L"Reports");
  PressKey(VK_RETURN);
  EXPECT_TRUE(WaitUntil([&] {
    return SubfoldersOf(root_.path()) == std::vector<std::wstring>{L"Alpha", L"Bravo", L"Reports"};
  })) << Narrow(SubfoldersOf(root_.path()).back());
  EXPECT_TRUE(WaitUntil([&] { return NameEditor(list) == nullptr; }));

  // The Edit menu's last item does the same; a second one takes the next name.
  auto menuShown = [&] {
    for (HWND menu : TopLevelWindowsOf(program_->id(), L"#32768"))
      if (IsWindowVisible(menu)) return true;
    return false;
  };
  for (size_t count = 4; count <= 5; ++count) {
    SelectInView(main, L"");
    PressKey('E', false, false, true);
    ASSERT_TRUE(WaitUntil(menuShown, 5000));
    PressKey(VK_UP);
    PressKey(VK_RETURN);
    EXPECT_TRUE(WaitUntil([&] { return SubfoldersOf(root_.path()).size() == count && NameEditor(list) != nullptr; }))
        << SubfoldersOf(root_.path()).size();
    PressKey(VK_ESCAPE);
    EXPECT_TRUE(WaitUntil([&] { return NameEditor(list) == nullptr; }));
  }
  EXPECT_EQ(WindowText(main), Title(L"Root"));
}

// Computer holds no folders: nothing is made and a message says so.
TEST_F(ViewCommands, CtrlShiftNWhereNoFolderCanBeMadeSaysSo) {
  HWND main = StartWithItems();
  Foreground(main);
  PressKey(VK_F4);
  TypeText(L"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}");
  PressKey(VK_RETURN);
  unique_pidl computer;
  ASSERT_TRUE(SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, computer.put())));
  const std::wstring name = DisplayNameOf(computer.get());
  ASSERT_TRUE(WaitForTitle(main, Title(name)));
  SelectInView(main, L"");
  PressKey('N', true, true);
  HWND message = WaitForDialogTitled(program_->id(), L"Qel Explorer");
  ASSERT_NE(message, nullptr);
  EXPECT_TRUE(Contains(ChildTexts(message), L"Qel Explorer can't make a new folder in '" + name + L"'."));
  PressKey(VK_RETURN);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(message) || !IsWindowVisible(message); }));
  EXPECT_EQ(SubfoldersOf(root_.path()), (std::vector<std::wstring>{L"Alpha", L"Bravo"}));
}

TEST_F(ViewCommands, DelDeletesTheSelectedFileAfterTheShellsQuestion) {
  HWND main = StartWithItems();
  HWND list = SelectInView(main, L"w");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(SelectedCount(list), 1);
  PressKey(VK_DELETE);
  // Wine's shell always asks; Windows asks when the user wants it to.
  if (HWND question = program_->WaitForDialog(3000)) PostMessageW(question, WM_COMMAND, IDYES, 0);
  std::wstring file = root_.path() + L"\\wastebin.txt";
  EXPECT_TRUE(WaitUntil([&] { return !FileExists(file); }));
  EXPECT_TRUE(WaitUntil([&] { return ItemCount(list) == 4; }));
  EXPECT_TRUE(FileExists(root_.path() + L"\\note.txt"));
}

}  // namespace
}  // namespace qel::test

// Tabset files as a user meets them: saved with F12 and opened with F11 through the file
// dialogs, added to or put in place of the open tabs, and given on the command line;
// checked by the file's bytes and by what the window shows.
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>
#include <wrl/client.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "../support/TestEnvironment.h"
#include "AppDriver.h"
#include "ProgramTest.h"
#include "SessionDriver.h"
#include "app/Commands.h"
#include "win/Handles.h"

namespace qel::test {
namespace {

// The edit inside a file dialog's file name box (a combo box in newer dialogs, an edit in
// older ones), or none.
HWND FileNameEdit(HWND dialog) {
  struct Search {
    HWND edit = nullptr;
  } search;
  EnumChildWindows(
      dialog,
      [](HWND child, LPARAM lp) -> BOOL {
        int id = GetDlgCtrlID(child);
        if (ClassOf(child) == L"Edit" && (id == 0x47C || id == 0x480)) reinterpret_cast<Search*>(lp)->edit = child;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.edit;
}

// The file name box of a file dialog, as the dialog shows it.
std::wstring FileNameBoxText(HWND dialog) {
  HWND edit = FileNameEdit(dialog);
  if (!edit) return L"?";
  // Asked through the dialog's own thread: the text as the user sees it, whatever its length.
  std::wstring text(static_cast<size_t>(SendMessageW(edit, WM_GETTEXTLENGTH, 0, 0)) + 1, L'\0');
  text.resize(static_cast<size_t>(
      SendMessageW(edit, WM_GETTEXT, static_cast<WPARAM>(text.size()), reinterpret_cast<LPARAM>(text.data()))));
  return text;
}

class Tabsets : public ProgramTest {
 protected:
  Tabsets() : ProgramTest(L"TabsetRoot", {L"Alpha", L"Bravo", L"Charlie", L"Delta", L"Echo"}) {}

  std::wstring File(const wchar_t* name) const { return Folder(name); }

  // Picks `path` in the file dialog that F11 or F12 brought up, as a user types it.
  // Without `closes`, a question comes first (the file exists).
  void ChooseInDialog(DWORD pid, const std::wstring& title, const std::wstring& path, bool closes = true) {
    HWND dialog = WaitForDialogTitled(pid, title);
    ASSERT_NE(dialog, nullptr) << "no dialog " << std::string(title.begin(), title.end());
    SetForegroundWindow(dialog);
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == dialog; }));
    if (!path.empty()) {
      // The user types once the name box has the keyboard (under Wine it comes a moment
      // after the dialog is in front), and presses Enter once the name is there.
      HWND edit = FileNameEdit(dialog);
      ASSERT_TRUE(WaitUntil([&] {
        GUITHREADINFO info{};
        info.cbSize = sizeof(info);
        return GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &info) && edit && info.hwndFocus == edit;
      })) << "the file name box never took the keyboard";
      LetFocusArrive(dialog);
      SendMessageW(edit, EM_SETSEL, 0, -1);
      TypeText(path);
      ASSERT_TRUE(WaitUntil([&] { return FileNameBoxText(dialog) == path; })) << Narrow(FileNameBoxText(dialog));
    }
    PressKey(VK_RETURN);
    if (closes) {
      ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }));
    }
  }

  void Answer(DWORD pid, int button) {
    HWND ask = WaitForDialogTitled(pid, L"Add New Tabs?");
    ASSERT_NE(ask, nullptr);
    auto texts = ChildTexts(ask);
    EXPECT_TRUE(Contains(texts, L"&Yes, add the new tabs"));
    EXPECT_TRUE(Contains(texts, L"&No, close the existing tabs"));
    EXPECT_TRUE(Contains(texts, L"&Cancel"));
    SendMessageW(ask, TDM_CLICK_BUTTON, button, 0);
  }

  // A window started on a tabset of these folders.
  HWND StartOnTabset(std::optional<RunningProgram>& program, const wchar_t* fileName,
                     const std::vector<std::wstring>& folders, int32_t selected, const std::vector<std::wstring>& texts) {
    WriteBytes(File(fileName), TabsetOf(folders, selected));
    HWND main = StartShowing(program, texts, Quoted(File(fileName)) + L" /force");
    if (!main) return nullptr;
    // The title follows the selected tab once the window has shown: from then on it
    // takes the keyboard.
    EXPECT_TRUE(WaitForTitle(main, Title(texts[static_cast<size_t>(selected)])));
    return main;
  }
};

TEST_F(Tabsets, SavedTabsOpenAddedToOrInPlaceOfTheOpenOnes) {
  std::optional<RunningProgram> first, second;
  HWND main = StartOnTabset(first, L"start.xtabs", {Folder(L"Alpha"), Folder(L"Bravo"), Folder(L"Charlie")}, 0,
                      {L"Alpha", L"Bravo", L"Charlie"});
  Foreground(main);
  PressKey(VK_TAB, true);
  ASSERT_TRUE(WaitForTitle(main, Title(L"Bravo")));

  // F12; the dialog adds the extension.
  PressKey(VK_F12);
  ChooseInDialog(first->id(), L"Save Tabset", File(L"saved"));
  const std::wstring saved = File(L"saved.xtabs");
  ASSERT_TRUE(WaitUntil([&] { return ReadBytes(saved).has_value(); }));
  std::vector<uint8_t> bytes = *ReadBytes(saved);
  ASSERT_GE(bytes.size(), 12u);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 12),
            (std::vector<uint8_t>{0x66, 0xA3, 0x13, 0x04, 3, 0, 0, 0, 1, 0, 0, 0}));
  auto contents = DecodeTabset(bytes);
  ASSERT_TRUE(contents);
  EXPECT_FALSE(contents->truncated);
  std::vector<std::wstring> expected;
  for (const wchar_t* name : {L"Alpha", L"Bravo", L"Charlie"})
    expected.push_back(PathOrParsingName(PidlFromPath(Folder(name)).get()));
  EXPECT_EQ(FoldersIn(*contents), expected);

  // Added to a window of two tabs: the fourth tab (the file's second) is selected.
  HWND other = StartOnTabset(second, L"two.xtabs", {Folder(L"Delta"), Folder(L"Echo")}, 0, {L"Delta", L"Echo"});
  Foreground(other);
  PressKey(VK_F11);
  ChooseInDialog(second->id(), L"Open Tabset", saved);
  Answer(second->id(), 100);
  EXPECT_TRUE(WaitForTabTexts(other, {L"Delta", L"Echo", L"Alpha", L"Bravo", L"Charlie"}));
  EXPECT_TRUE(WaitForTitle(other, Title(L"Bravo")));

  // In place of them: the dialog offers the file just opened.
  Foreground(other);
  PressKey(VK_F11);
  ChooseInDialog(second->id(), L"Open Tabset", L"");
  Answer(second->id(), 101);
  EXPECT_TRUE(WaitForTabTexts(other, {L"Alpha", L"Bravo", L"Charlie"}));
  EXPECT_TRUE(WaitForTitle(other, Title(L"Bravo")));

  // The five closed tabs come back with Undo Close Tab, one each time.
  for (int i = 0; i < 5; ++i) SendMessageW(other, WM_COMMAND, kCmdUndoCloseTab, 0);
  ASSERT_TRUE(WaitUntil([&] { return TabTexts(other).size() == 8; }));
  auto texts = TabTexts(other);
  std::multiset<std::wstring> reopened(texts.begin() + 3, texts.end());
  EXPECT_EQ(reopened, (std::multiset<std::wstring>{L"Alpha", L"Bravo", L"Charlie", L"Delta", L"Echo"}));
}

TEST_F(Tabsets, AFileOfAnotherKindOrAMissingOneIsReportedAndOpensNothing) {
  WriteBytes(File(L"other.xtabs"), {'n', 'o', 't', ' ', 'a', ' ', 't', 'a', 'b', 's', 'e', 't', 0, 0, 0, 0});
  struct Case {
    const wchar_t* file;
    const wchar_t* title;
    std::wstring text;
  } cases[] = {
      {L"other.xtabs", L"Invalid File", L"This is not a valid tabset file."},
      {L"missing.xtabs", L"File Doesn't Exist!", L"The file \"missing.xtabs\" does not exist!"},
  };
  for (const Case& c : cases) {
    RunningProgram program(Quoted(File(c.file)) + L" /force");
    HWND warning = WaitForDialogTitled(program.id(), c.title);
    ASSERT_NE(warning, nullptr) << std::string(c.title, c.title + wcslen(c.title));
    EXPECT_TRUE(Contains(ChildTexts(warning), c.text));
    SendMessageW(warning, TDM_CLICK_BUTTON, IDOK, 0);
    // The window then opens as without a tabset: one tab on the start folder.
    HWND main = program.WaitForMainWindow();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(WaitForTabTexts(main, {L"TabsetRoot"}));
  }
}

TEST_F(Tabsets, EntriesAreReadToTheEndOfTheFileAndMissingFoldersAreSkipped) {
  // The count says 5; two entries follow.
  std::vector<uint8_t> two = TabsetOf({Folder(L"Alpha"), Folder(L"Bravo")}, 1);
  two[4] = 5;
  WriteBytes(File(L"five.xtabs"), two);
  {
    RunningProgram program(Quoted(File(L"five.xtabs")) + L" /force");
    HWND main = program.WaitForMainWindow();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(WaitForTabTexts(main, {L"Alpha", L"Bravo"}));
    EXPECT_TRUE(WaitForTitle(main, Title(L"Bravo")));
  }

  // Control Panel has no path and is restored; a folder deleted since saving is not.
  const std::wstring controlPanel = L"::{21EC2020-3AEA-1069-A2DD-08002B30309D}";
  std::wstring gone = root_.Make(L"Gone");
  std::vector<uint8_t> mixed = TabsetOf({Folder(L"Alpha"), controlPanel, gone, Folder(L"Charlie")}, 0);
  RemoveDirectoryW(gone.c_str());
  WriteBytes(File(L"mixed.xtabs"), mixed);
  RunningProgram program(Quoted(File(L"mixed.xtabs")) + L" /force");
  HWND main = program.WaitForMainWindow();
  ASSERT_NE(main, nullptr);
  std::wstring panelName = DisplayNameOf(PidlFromPath(controlPanel).get());
  ASSERT_FALSE(panelName.empty());
  EXPECT_TRUE(WaitForTabTexts(main, {L"Alpha", panelName, L"Charlie"}));
}

TEST_F(Tabsets, TheActiveTabSavedAloneIsAddedWithoutAQuestionAndSelected) {
  std::optional<RunningProgram> program;
  HWND main = StartOnTabset(program, L"three.xtabs", {Folder(L"Alpha"), Folder(L"Bravo"), Folder(L"Charlie")}, 1,
                      {L"Alpha", L"Bravo", L"Charlie"});
  Foreground(main);
  PressKey(VK_F12, true);
  HWND dialog = WaitForDialogTitled(program->id(), L"Save Tab");
  ASSERT_NE(dialog, nullptr);
  // The dialog offers the tab's caption as the name.
  EXPECT_TRUE(WaitUntil([&] { return FileNameBoxText(dialog) == L"Bravo.xtabs"; }));
  ChooseInDialog(program->id(), L"Save Tab", File(L"one.xtabs"));
  ASSERT_TRUE(WaitUntil([&] { return ReadBytes(File(L"one.xtabs")).has_value(); }));
  auto one = DecodeTabset(*ReadBytes(File(L"one.xtabs")));
  ASSERT_TRUE(one);
  EXPECT_EQ(one->entryCount, 1);
  EXPECT_EQ(one->selectedIndex, kActiveTabOnly);
  EXPECT_EQ(FoldersIn(*one), std::vector<std::wstring>{PathOrParsingName(PidlFromPath(Folder(L"Bravo")).get())});

  // One tab: no question; the tab opened last is the selected one.
  SendMessageW(main, WM_COMMAND, kCmdPreviousTab, 0);
  ASSERT_TRUE(WaitForTitle(main, Title(L"Alpha")));
  Foreground(main);
  PressKey(VK_F11);
  // The last tabset saved in this window is offered (the dialog may show its folder apart).
  dialog = WaitForDialogTitled(program->id(), L"Open Tabset");
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(WaitUntil(
      [&] {
        std::wstring text = FileNameBoxText(dialog);
        return text == File(L"one.xtabs") || text == L"one.xtabs";
      },
      5000));
  ChooseInDialog(program->id(), L"Open Tabset", L"");
  EXPECT_TRUE(WaitForTabTexts(main, {L"Alpha", L"Bravo", L"Charlie", L"Bravo"}));
  EXPECT_TRUE(WaitUntil([&] { return TabTexts(main).size() == 4 && WindowText(main) == Title(L"Bravo"); }));
  EXPECT_EQ(WaitForDialogTitled(program->id(), L"Add New Tabs?", 0), nullptr);

  // Close All Tabs forgets the tabset.
  SendMessageW(main, WM_COMMAND, kCmdCloseAllTabs, 0);
  ASSERT_TRUE(WaitForTabTexts(main, {L"TabsetRoot"}));
  Foreground(main);
  PressKey(VK_F11);
  dialog = WaitForDialogTitled(program->id(), L"Open Tabset");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(FileNameBoxText(dialog), L"");
  SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
}

// Drags a file from this process and drops it on the window's navigation panel, as a
// user drags one from a folder window. The drop runs on a thread of its own: the window
// may ask a question before the drop returns.
class FileDrop {
 public:
  FileDrop(HWND main, const std::wstring& file) : file_(file) {
    RECT panel{};
    GetWindowRect(main, &panel);
    // Inside the navigation panel, right of the tabs and below the bars.
    point_ = {panel.right - 40, panel.top + GetSystemMetrics(SM_CYCAPTION) + 50};
    thread_ = CreateThread(nullptr, 0, Run, this, 0, nullptr);
  }
  ~FileDrop() {
    WaitUntil([&] { return WaitForSingleObject(thread_, 0) == WAIT_OBJECT_0; }, 15000);
    CloseHandle(thread_);
  }
  bool Finished() const { return WaitForSingleObject(thread_, 0) == WAIT_OBJECT_0; }
  HRESULT result() const { return result_; }

 private:
  class Source final : public IDropSource {
   public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
      if (riid == IID_IUnknown || riid == IID_IDropSource) {
        *out = static_cast<IDropSource*>(this);
        return S_OK;
      }
      *out = nullptr;
      return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    // Released over the target at once.
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD) override {
      return escape ? DRAGDROP_S_CANCEL : DRAGDROP_S_DROP;
    }
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
  };

  static DWORD WINAPI Run(void* self) {
    auto* drop = static_cast<FileDrop*>(self);
    OleInitialize(nullptr);
    drop->result_ = drop->Drag();
    OleUninitialize();
    return 0;
  }
  HRESULT Drag() {
    auto split = SplitParentAndItem(file_);
    if (!split) return E_FAIL;
    Microsoft::WRL::ComPtr<IDataObject> data;
    LPCITEMIDLIST item = split->item.get();
    HRESULT hr = split->folder->GetUIObjectOf(nullptr, 1, &item, IID_IDataObject, nullptr,
                                              reinterpret_cast<void**>(data.GetAddressOf()));
    if (FAILED(hr)) return hr;
    SetCursorPos(point_.x, point_.y);
    Source source;
    DWORD effect = 0;
    return DoDragDrop(data.Get(), &source, DROPEFFECT_COPY | DROPEFFECT_LINK, &effect);
  }

  std::wstring file_;
  POINT point_{};
  HANDLE thread_ = nullptr;
  HRESULT result_ = E_PENDING;
};

void MakeShortcut(const std::wstring& shortcut, const std::wstring& target) {
  Microsoft::WRL::ComPtr<IShellLinkW> link;
  ASSERT_TRUE(SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&link))));
  link->SetPath(target.c_str());
  Microsoft::WRL::ComPtr<IPersistFile> file;
  ASSERT_TRUE(SUCCEEDED(link.As(&file)));
  ASSERT_TRUE(SUCCEEDED(file->Save(shortcut.c_str(), TRUE)));
}

TEST_F(Tabsets, DroppedTabsetsAndShortcutsToThemOpenTheirTabs) {
  std::optional<RunningProgram> program;
  HWND main = StartOnTabset(program, L"base.xtabs", {Folder(L"Alpha")}, 0, {L"Alpha"});
  // The title comes with the first view, the panel's drop target right after it; a drag
  // from another process finds the target without the window's loop, so the drop waits
  // until the loop answers.
  ASSERT_TRUE(Answers(main));

  // One tab: added without a question and selected.
  WriteBytes(File(L"single.xtabs"), TabsetOf({Folder(L"Echo")}, kActiveTabOnly));
  {
    FileDrop drop(main, File(L"single.xtabs"));
    EXPECT_TRUE(WaitForTabTexts(main, {L"Alpha", L"Echo"}));
    EXPECT_TRUE(WaitForTitle(main, Title(L"Echo")));
    EXPECT_TRUE(WaitUntil([&] { return drop.Finished(); }));
    EXPECT_EQ(drop.result(), DRAGDROP_S_DROP);
  }

  // A shortcut to a tabset of two: the question comes first.
  WriteBytes(File(L"pair.xtabs"), TabsetOf({Folder(L"Charlie"), Folder(L"Delta")}, 0));
  MakeShortcut(File(L"pair.lnk"), File(L"pair.xtabs"));
  {
    FileDrop drop(main, File(L"pair.lnk"));
    Answer(program->id(), 100);
    EXPECT_TRUE(WaitForTabTexts(main, {L"Alpha", L"Echo", L"Charlie", L"Delta"}));
    EXPECT_TRUE(WaitForTitle(main, Title(L"Charlie")));
  }
}

// Starts a command of the host system (Wine starts Unix programs by their path).
void RunHostCommand(const std::wstring& command) {
  std::wstring line = L"/bin/sh -c \"" + command + L"\"";
  STARTUPINFOW si{sizeof(si)};
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return;
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
}

// A volume of 16 KB of the host's, filled up by the test.
class SmallVolume {
 public:
  SmallVolume() : unixPath_(L"/tmp/qel-small-volume-" + std::to_wstring(GetCurrentProcessId())) {
    RunHostCommand(L"mkdir -p " + unixPath_ + L" && mount -t tmpfs -o size=16k qeltest " + unixPath_);
    // Wine hands back neither the host program's end nor its exit code: the volume's
    // size tells when it is there.
    mounted_ = WaitUntil(
        [&] {
          ULARGE_INTEGER total{};
          return GetDiskFreeSpaceExW(Path(L"").c_str(), nullptr, &total, nullptr) && total.QuadPart <= 64 * 1024;
        },
        10000);
    if (!mounted_) RunHostCommand(L"umount -l " + unixPath_ + L"; rmdir " + unixPath_);
  }
  ~SmallVolume() {
    if (!mounted_) return;
    RunHostCommand(L"umount -l " + unixPath_ + L"; rmdir " + unixPath_);
    WaitUntil([&] { return GetFileAttributesW(Path(L"").c_str()) == INVALID_FILE_ATTRIBUTES; }, 10000);
  }
  bool mounted() const { return mounted_; }
  std::wstring Path(const std::wstring& name) const {
    std::wstring path = L"Z:" + unixPath_ + L"/" + name;
    std::replace(path.begin(), path.end(), L'/', L'\\');
    return path;
  }
  // Writes a file until the volume has no room left.
  void Fill() const {
    HANDLE file = CreateFileW(Path(L"filler").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    std::vector<uint8_t> block(512, 0xEE);
    DWORD written = 0;
    while (WriteFile(file, block.data(), static_cast<DWORD>(block.size()), &written, nullptr) &&
           written == block.size()) {
    }
    FlushFileBuffers(file);
    CloseHandle(file);
  }
  std::vector<std::wstring> Names() const {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data{};
    qel::unique_find find(FindFirstFileW(Path(L"*").c_str(), &data));
    if (!find) return names;
    do {
      if (data.cFileName[0] != L'.') names.push_back(data.cFileName);
    } while (FindNextFileW(find.get(), &data));
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::wstring unixPath_;
  bool mounted_ = false;
};

// The "Yes" of the question whether to replace an existing file.
void ConfirmReplacing(DWORD pid) {
  HWND confirm = nullptr;
  ASSERT_TRUE(WaitUntil([&] {
    for (HWND w : TopLevelWindowsOf(pid, L"#32770"))
      if (IsWindowVisible(w) && Contains(ChildTexts(w), L"&Yes")) confirm = w;
    return confirm != nullptr;
  }));
  SendMessageW(confirm, WM_COMMAND, IDYES, 0);
}

TEST_F(Tabsets, ASaveThatCannotBeWrittenLeavesTheOldTabsetAsItWas) {
  SmallVolume volume;
  if (!volume.mounted()) GTEST_SKIP() << "no small volume can be mounted here (needs root on the host)";
  // Tabs on a folder with long names, enough that the new tabset needs more room than the
  // old one took.
  const std::wstring name(50, L'q');
  std::wstring relative = name;
  for (int level = 1; level < 3; ++level) relative += L"\\" + name;
  const std::wstring deep = root_.Make(relative);
  std::vector<std::wstring> folders{deep};
  while (TabsetOf(folders, 0).size() <= 4200) folders.push_back(deep);

  const std::wstring target = volume.Path(L"old.xtabs");
  const std::vector<uint8_t> old = TabsetOf({Folder(L"Alpha")}, 0);
  WriteBytes(target, old);
  volume.Fill();

  WriteBytes(File(L"deep.xtabs"), TabsetOf(folders, 0));
  std::optional<RunningProgram> program(std::in_place, Quoted(File(L"deep.xtabs")) + L" /force");
  HWND main = program->WaitForMainWindow();
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return TabTexts(main).size() == folders.size(); }));
  ASSERT_TRUE(WaitForTitle(main, Title(name)));
  Foreground(main);
  PressKey(VK_F12);
  ChooseInDialog(program->id(), L"Save Tabset", target, false);
  ConfirmReplacing(program->id());
  // The save says it failed, and why.
  HWND warning = WaitForDialogTitled(program->id(), L"Tabset Not Saved");
  ASSERT_NE(warning, nullptr);
  EXPECT_TRUE(std::ranges::any_of(ChildTexts(warning), [&](const std::wstring& text) {
    return text.rfind(L"Could not save the tabset \"" + target + L"\": ", 0) == 0;
  }));
  SendMessageW(warning, TDM_CLICK_BUTTON, IDOK, 0);
  EXPECT_EQ(ReadBytes(target), old);
  EXPECT_EQ(volume.Names(), (std::vector<std::wstring>{L"filler", L"old.xtabs"}));

  // With room again the same save replaces it whole.
  DeleteFileW(volume.Path(L"filler").c_str());
  Foreground(main);
  PressKey(VK_F12);
  ChooseInDialog(program->id(), L"Save Tabset", L"", false);
  ConfirmReplacing(program->id());
  ASSERT_TRUE(WaitUntil([&] { return ReadBytes(target) != old; }));
  auto saved = DecodeTabset(*ReadBytes(target));
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->entries.size(), folders.size());
  EXPECT_EQ(volume.Names(), (std::vector<std::wstring>{L"old.xtabs"}));
}

// A save that cannot replace its file says so with the system's reason, and nothing is
// left behind: paths of 260 and 261 characters, which the file calls cannot take. (A
// full volume is the test above; a read-only file or one another program holds open is
// replaced all the same under Wine run as root, as the program's own account is here.)
TEST_F(Tabsets, ASaveThatCannotReplaceItsFileSaysWhyAndLeavesNothingBehind) {
  const std::wstring folder = MakeFolder(L"Saves");
  std::optional<RunningProgram> program;
  HWND main = StartOnTabset(program, L"start.xtabs", {Folder(L"Bravo"), Folder(L"Charlie")}, 0, {L"Bravo", L"Charlie"});
  ASSERT_NE(main, nullptr);
  for (size_t length : {260u, 261u}) {
    std::wstring path = folder + L"\\";
    path += std::wstring(length - path.size() - 6, L'n') + L".xtabs";
    Foreground(main);
    PressKey(VK_F12);
    ChooseInDialog(program->id(), L"Save Tabset", path);
    HWND warning = WaitForDialogTitled(program->id(), L"Tabset Not Saved");
    ASSERT_NE(warning, nullptr) << length;
    const std::wstring head = L"Could not save the tabset \"" + path + L"\": ";
    EXPECT_TRUE(std::ranges::any_of(ChildTexts(warning), [&](const std::wstring& text) {
      return text.rfind(head, 0) == 0 && text.size() > head.size();
    })) << length;
    SendMessageW(warning, TDM_CLICK_BUTTON, IDOK, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(warning); })) << length;
  }
  WIN32_FIND_DATAW data{};
  unique_find find(FindFirstFileW((folder + L"\\*").c_str(), &data));
  for (bool more = static_cast<bool>(find); more; more = FindNextFileW(find.get(), &data))
    EXPECT_EQ(data.cFileName[0], L'.') << "left behind: " << std::string(data.cFileName, data.cFileName + wcslen(data.cFileName));
}

// A shortcut typed while a tabset's many tabs open reaches the window's keyboard map once
// the open yields: F11 then asks for a tabset to open, with every tab of the first open.
TEST_F(Tabsets, AShortcutTypedWhileManyTabsOpenIsHandledOnceTheyHave) {
  std::vector<std::wstring> folders;
  for (int i = 0; i < 60; ++i) folders.push_back(MakeFolder(L"Many\\" + std::to_wstring(i)));
  WriteBytes(File(L"many.xtabs"), TabsetOf(folders, 0));
  RunningProgram program(Quoted(File(L"many.xtabs")) + L" /force");
  HWND main = program.WaitForMainWindow();
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(Foreground(main));
  PressKey(VK_F11);
  HWND dialog = WaitForDialogTitled(program.id(), L"Open Tabset");
  ASSERT_NE(dialog, nullptr) << TabTexts(main).size() << " tabs";
  EXPECT_EQ(TabTexts(main).size(), folders.size());
  PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }));
}

// The first save of a window offers Documents, whatever folder the program started in:
// a bare name typed there is saved in Documents.
TEST_F(Tabsets, TheFirstSaveOffersTheDocumentsFolder) {
  HWND main = Start();
  ASSERT_NE(main, nullptr);
  PWSTR documents = nullptr;
  ASSERT_TRUE(SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &documents)));
  const std::wstring name = L"qel-first-save-" + std::to_wstring(program_->id());
  const std::wstring expected = std::wstring(documents) + L"\\" + name + L".xtabs";
  CoTaskMemFree(documents);
  ASSERT_TRUE(Foreground(main));
  PressKey(VK_F12);
  ChooseInDialog(program_->id(), L"Save Tabset", name);
  EXPECT_TRUE(WaitUntil([&] { return ReadBytes(expected).has_value(); })) << Narrow(expected);
  DeleteFileW(expected.c_str());
}

}  // namespace
}  // namespace qel::test

// The view commands on real explorer hosts under Wine: selection, clipboard verbs with
// their fallbacks (checked on disk), rename, panes, back/forward/up, the Edit menu's
// state read from the shell's menus, and the modal verbs answered from another thread.
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <atomic>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

#include "HostTestWindow.h"
#include "host/ViewCommands.h"
#include "shell/Files.h"
#include "shell/Shortcuts.h"
#include "win/Handles.h"

namespace qel {
namespace {

using test::ListTexts;
using test::Narrow;
using test::WaitUntil;

// The control's own count, which may be read while the host's count still lags or leads; tests
// that care about both compare them.
int SelectedCount(HWND list) { return static_cast<int>(SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0)); }

void ClearSelection(HWND list) {
  // The state field stays zero and the mask names only LVIS_SELECTED, so the message switches that
  // bit off and leaves focus and other state bits as they are. Item index -1 applies the change to
  // the whole list in one message.
  LVITEMW none{};
  none.stateMask = LVIS_SELECTED;
  SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
}

CLIPFORMAT DropEffectFormat() {
  // Registering a name that is already registered returns its existing id, so calling this
  // repeatedly yields the same format the shell uses.
  return static_cast<CLIPFORMAT>(RegisterClipboardFormatW(CFSTR_PREFERREDDROPEFFECT));
}

// The "Preferred DropEffect" on the clipboard; 0 when there is none.
DWORD ClipboardDropEffect() {
  DWORD effect = 0;
  // A clipboard that cannot be opened reads as 0 too, so a caller expecting a copy or move effect
  // fails instead of comparing stale data.
  if (!OpenClipboard(nullptr)) return effect;
  if (HANDLE data = GetClipboardData(DropEffectFormat())) {
    // The clipboard keeps ownership of the handle: the value is copied out under the lock, and the
    // handle is unlocked but not freed. This has to happen before CloseClipboard.
    if (auto* value = static_cast<const DWORD*>(GlobalLock(data))) {
      effect = *value;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return effect;
}

void EmptyTheClipboard() {
  // Does nothing when the clipboard cannot be opened; no test failure is recorded for that.
  if (OpenClipboard(nullptr)) {
    EmptyClipboard();
    CloseClipboard();
  }
}

// Answers the next dialog of this process from another thread while the GUI thread sits
// in the dialog's modal loop: `command` is posted as WM_COMMAND, or WM_CLOSE when 0.
class DialogAnswerer {
 public:
  // The thread may enter Run before this constructor returns. That works because thread_ is the
  // last member declared, so the flags, the title and the event are already built.
  explicit DialogAnswerer(WPARAM command) : thread_([this, command] { Run(command); }) {}
  ~DialogAnswerer() {
    // The flag goes up before the event is signalled, so a poll woken by the event finds stop_ set
    // and leaves its loop. Joining here keeps the members alive until Run has returned, and an
    // answerer that met no dialog ends at once instead of waiting out its deadline.
    stop_ = true;
    SetEvent(stopped_.get());
    thread_.join();
  }
  // Read this after answered() has returned true: the string itself has no lock, and the atomic
  // flag is what publishes it from the worker thread.
  std::wstring title() const { return title_; }
  bool answered() const { return answered_; }

 private:
  // Polls the process's windows from its own thread (the GUI thread is in the dialog's
  // modal loop) until the dialog shows, the test ends or the deadline passes.
  void Run(WPARAM command) {
    const DWORD start = GetTickCount();
    // Unsigned subtraction keeps the elapsed time right even when the tick count wraps past zero
    // between the two readings.
    while (!stop_ && GetTickCount() - start < kDeadlineMs) {
      HWND dialog = nullptr;
      EnumWindows(
          [](HWND hwnd, LPARAM lp) -> BOOL {
            DWORD pid = 0;
            GetWindowThreadProcessId(hwnd, &pid);
            // #32770 is the window class of standard dialogs. Returning TRUE goes on to the next
            // window; FALSE ends the enumeration with the match stored through lp.
            if (pid != GetCurrentProcessId() || WindowClassName(hwnd) != L"#32770" || !IsWindowVisible(hwnd)) return TRUE;
            *reinterpret_cast<HWND*>(lp) = hwnd;
            return FALSE;
          },
          reinterpret_cast<LPARAM>(&dialog));
      if (dialog) {
        wchar_t text[256] = {};
        GetWindowTextW(dialog, text, 256);
        title_ = text;
        // Posting returns without waiting for the GUI thread, whose modal loop picks the message
        // up. A bare button id such as IDYES has a zero high word, which is BN_CLICKED, so the
        // dialog treats it as a press of that button.
        if (command) PostMessageW(dialog, WM_COMMAND, command, 0);
        else PostMessageW(dialog, WM_CLOSE, 0, 0);
        // Set last, after the title is stored and the message posted, so whoever sees true can
        // read the title.
        answered_ = true;
        return;
      }
      // Pauses up to 50 ms between polls, but returns immediately once the destructor signals the
      // event.
      WaitForSingleObject(stopped_.get(), kPollMs);
    }
  }
  static constexpr DWORD kDeadlineMs = 15000;
  static constexpr DWORD kPollMs = 50;
  std::wstring title_;
  std::atomic<bool> answered_{false};
  std::atomic<bool> stop_{false};
  // Manual reset: once signalled it stays so, and a wait that begins after the destructor's
  // SetEvent still returns at once.
  unique_handle stopped_{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  std::thread thread_;
};

class ViewCommandsTest : public test::HostTestWindow {
 protected:
  void TearDown() override {
    // Done first, while the hosts and OLE still exist; the base class then destroys them and
    // deletes the files the clipboard may name.
    EmptyTheClipboard();
    HostTestWindow::TearDown();
  }

  // A host at `path` once its list shows `count` items.
  TExplorerHost& HostAt(const std::wstring& path, int count, HWND* list) {
    // The folder is awaited before the list, so the item count is not taken from a view of some
    // other location. The returned reference stays valid as hosts_ grows, because the vector holds
    // pointers.
    TExplorerHost& host = AddHost(path);
    EXPECT_TRUE(WaitForFolder(host, path));
    *list = WaitForList(host, count);
    EXPECT_TRUE(*list) << Narrow(path);
    return host;
  }

  void Select(TExplorerHost& host, HWND list, const std::wstring& path) {
    host.SelectByName(path);
    // A failed ASSERT leaves just this helper, not the calling test, which runs on with the
    // failure recorded.
    ASSERT_TRUE(WaitUntil([&] { return SelectedCount(list) == 1; })) << Narrow(path);
  }
};

TEST_F(ViewCommandsTest, SelectAllAndInvertChangeTheViewsSelection) {
  for (const wchar_t* name : {L"a.txt", L"b.txt", L"c.txt"}) MakeFile(name);
  HWND list = nullptr;
  TExplorerHost& host = HostAt(Root(), 3, &list);
  ASSERT_TRUE(list);

  SelectAllItems(host);
  EXPECT_EQ(SelectedCount(list), 3);
  InvertSelection(host);
  EXPECT_EQ(SelectedCount(list), 0);

  Select(host, list, PathOf(L"b.txt"));
  InvertSelection(host);
  // One of three files was selected, so inverting leaves the other two. The list control and the
  // host's own count must agree on that.
  EXPECT_EQ(ListTexts(list, LVNI_SELECTED).size(), 2u);
  EXPECT_EQ(host.SelectionCount(), 2);
  for (const std::wstring& name : ListTexts(list, LVNI_SELECTED)) EXPECT_NE(name, L"b.txt");
}

TEST_F(ViewCommandsTest, CopyInOneTabAndPasteInAnotherCopiesTheFile) {
  std::wstring source = MakeFolder(L"Source");
  std::wstring target = MakeFolder(L"Target");
  std::wstring file = MakeFile(L"Source\\report.txt", "contents");
  HWND sourceList = nullptr, targetList = nullptr;
  TExplorerHost& from = HostAt(source, 1, &sourceList);
  TExplorerHost& to = HostAt(target, 0, &targetList);

  Select(from, sourceList, file);
  InvokeVerb(from, "copy");
  // The effect on the clipboard is what tells a later paste to copy or to move; the cut test
  // expects DROPEFFECT_MOVE at the same point.
  EXPECT_EQ(ClipboardDropEffect(), static_cast<DWORD>(DROPEFFECT_COPY));
  // Nothing selected in the target: the paste goes into the shown folder.
  InvokeVerb(to, "paste");
  // Checked on disk with no wait, so the paste has to be complete when InvokeVerb returns. The
  // target's list gets time to catch up below.
  EXPECT_TRUE(FileExists(target + L"\\report.txt"));
  EXPECT_TRUE(FileExists(file));
  EXPECT_TRUE(WaitUntil([&] { return ListTexts(targetList) == std::vector<std::wstring>{L"report.txt"}; }));
}

TEST_F(ViewCommandsTest, CutAndPasteMovesTheFileOnce) {
  std::wstring source = MakeFolder(L"Source");
  std::wstring target = MakeFolder(L"Target");
  std::wstring file = MakeFile(L"Source\\moved.txt");
  HWND sourceList = nullptr, targetList = nullptr;
  TExplorerHost& from = HostAt(source, 1, &sourceList);
  TExplorerHost& to = HostAt(target, 0, &targetList);

  Select(from, sourceList, file);
  InvokeVerb(from, "cut");
  EXPECT_EQ(ClipboardDropEffect(), static_cast<DWORD>(DROPEFFECT_MOVE));
  InvokeVerb(to, "paste");
  EXPECT_TRUE(FileExists(target + L"\\moved.txt"));
  EXPECT_FALSE(FileExists(file));
  // The clipboard no longer names the moved file: a second paste does nothing.
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_HDROP));
}

TEST_F(ViewCommandsTest, PasteGoesIntoTheSelectedFolderAndNotOntoASelectedFile) {
  std::wstring file = MakeFile(L"note.txt");
  std::wstring sub = MakeFolder(L"Sub");
  std::wstring other = MakeFolder(L"Other");
  std::wstring copied = MakeFile(L"Other\\copied.txt");
  HWND otherList = nullptr, list = nullptr;
  TExplorerHost& from = HostAt(other, 1, &otherList);
  Select(from, otherList, copied);
  // This single copy serves the two pastes and the paste of a shortcut further down, since
  // copying, unlike cutting, leaves the clipboard filled.
  InvokeVerb(from, "copy");

  // The three items are note.txt, Sub and Other; copied.txt lies inside Other and does not count.
  TExplorerHost& host = HostAt(Root(), 3, &list);
  Select(host, list, file);
  InvokeVerb(host, "paste");
  // With a file selected the paste is dropped, not redirected to the shown folder.
  EXPECT_FALSE(FileExists(PathOf(L"copied.txt")));
  Select(host, list, sub);
  InvokeVerb(host, "paste");
  EXPECT_TRUE(FileExists(sub + L"\\copied.txt"));
  EXPECT_FALSE(FileExists(PathOf(L"copied.txt")));

  // Paste Shortcut with nothing selected links the file into the shown folder.
  ClearSelection(list);
  // Waits on the host's count, not the list's, because the verb is invoked through the host.
  ASSERT_TRUE(WaitUntil([&] { return host.SelectionCount() == 0; }));
  InvokeVerb(host, "pastelink");
  std::wstring link = PathOf(L"copied.txt - Shortcut.lnk");
  ASSERT_TRUE(FileExists(link));
  EXPECT_TRUE(SamePath(ShortcutTargetPath(link), copied)) << Narrow(ShortcutTargetPath(link));
}

TEST_F(ViewCommandsTest, DeleteAsksThenRemovesTheSelectedFile) {
  std::wstring file = MakeFile(L"gone.txt");
  MakeFile(L"kept.txt");
  HWND list = nullptr;
  TExplorerHost& host = HostAt(Root(), 2, &list);
  Select(host, list, file);
  {
    // Must be running before the verb is invoked: the confirmation holds this thread in its modal
    // loop, so nothing after the call could answer it. The block's end joins the thread before the
    // disk is checked.
    DialogAnswerer yes(IDYES);
    InvokeVerb(host, "delete");
    EXPECT_TRUE(WaitUntil([&] { return yes.answered(); }));
  }
  EXPECT_FALSE(FileExists(file));
  EXPECT_TRUE(FileExists(PathOf(L"kept.txt")));
  EXPECT_TRUE(WaitUntil([&] { return ListTexts(list) == std::vector<std::wstring>{L"kept.txt"}; }));
}

TEST_F(ViewCommandsTest, FolderPropertiesAndBackgroundPropertiesShowASheet) {
  MakeFile(L"item.txt");
  HWND list = nullptr;
  TExplorerHost& host = HostAt(Root(), 1, &list);
  EXPECT_TRUE(HasFolderProperties(host));
  // The last part of the root path, which holds the process id and a tick count, so finding it in
  // a title ties the sheet to this folder.
  std::wstring folderName = Root().substr(Root().find_last_of(L'\\') + 1);
  {
    DialogAnswerer close(0);
    ShowFolderProperties(host);
    // The wait pumps messages, so a sheet that is still open after the call returns can show and
    // handle its WM_CLOSE. Its 5 seconds are shorter than the answerer's 15; leaving the block
    // stops the answerer early.
    WaitUntil([&] { return close.answered(); }, 5000);
    EXPECT_TRUE(close.answered());
    EXPECT_NE(close.title().find(folderName), std::wstring::npos) << Narrow(close.title());
  }
  {
    // An answerer handles one dialog and then ends, so the second sheet needs its own.
    DialogAnswerer close(0);
    InvokeVerb(host, "properties");  // nothing selected: the shown folder's
    WaitUntil([&] { return close.answered(); }, 5000);
    EXPECT_TRUE(close.answered());
    EXPECT_NE(close.title().find(folderName), std::wstring::npos) << Narrow(close.title());
  }
}

TEST_F(ViewCommandsTest, RenameOpensTheNameEditorOnARenamableSelection) {
  std::wstring file = MakeFile(L"name.txt");
  HWND list = nullptr;
  TExplorerHost& host = HostAt(Root(), 1, &list);
  EXPECT_FALSE(CanRenameSelection(host));
  RenameSelection(host);  // nothing selected: nothing to edit
  EXPECT_FALSE(IsEditingName(host));

  Select(host, list, file);
  EXPECT_TRUE(CanRenameSelection(host));
  SetFocus(window_);  // the editor opens even when the list did not have the focus
  RenameSelection(host);
  EXPECT_TRUE(IsEditingName(host));
  // The list view returns an edit control here only while a label is being edited, and null
  // otherwise.
  HWND editor = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETEDITCONTROL, 0, 0));
  ASSERT_TRUE(editor);
  wchar_t text[MAX_PATH] = {};
  GetWindowTextW(editor, text, MAX_PATH);
  EXPECT_STREQ(text, L"name.txt");
  // Cancelling drops the edit without renaming the file and closes the editor before teardown.
  SendMessageW(list, LVM_CANCELEDITLABEL, 0, 0);
  EXPECT_FALSE(IsEditingName(host));
}

TEST_F(ViewCommandsTest, EditMenuFollowsTheSelectionAndTheShellsCaptions) {
  std::wstring file = MakeFile(L"doc.txt");
  HWND list = nullptr;
  TExplorerHost& host = HostAt(Root(), 1, &list);

  std::optional<ItemMenu> background = QueryItemMenu(host);
  ASSERT_TRUE(background);
  EXPECT_FALSE(background->isSelection);
  EditMenuState empty = ComputeEditMenuState(ReadEditMenuInput(&host, true));
  for (EditItem item : {EditItem::Cut, EditItem::Copy, EditItem::Delete, EditItem::Properties})
    EXPECT_FALSE(empty[item].enabled) << static_cast<int>(item);
  // Paste is expected enabled on the background although this test puts nothing on the clipboard.
  EXPECT_TRUE(empty[EditItem::Paste].enabled);
  EXPECT_EQ(empty.folderPropertiesEnabled, true);
  EXPECT_FALSE(empty.renameEnabled);

  Select(host, list, file);
  std::optional<ItemMenu> selection = QueryItemMenu(host);
  ASSERT_TRUE(selection);
  EXPECT_TRUE(selection->isSelection);
  // The state is a snapshot, so it is read again after the selection changes. Paste turning off
  // for a selected file matches the paste test, where such a paste does nothing.
  EditMenuState selected = ComputeEditMenuState(ReadEditMenuInput(&host, true));
  for (EditItem item : {EditItem::Paste, EditItem::PasteShortcut, EditItem::Undo, EditItem::Redo})
    EXPECT_FALSE(selected[item].enabled) << static_cast<int>(item);
  // Wine's "C&ut" and "&Properties" are found although their "&" sits elsewhere.
  for (EditItem item : {EditItem::Cut, EditItem::Copy, EditItem::Delete, EditItem::Properties})
    EXPECT_TRUE(selected[item].enabled) << static_cast<int>(item);
  EXPECT_EQ(selected[EditItem::Redo].visible, false);
  EXPECT_TRUE(selected.renameEnabled);
  EXPECT_EQ(selected.folderPropertiesEnabled, true);

  // No frame: every row enabled, the rest left alone.
  EditMenuState none = ComputeEditMenuState(ReadEditMenuInput(nullptr, true));
  EXPECT_TRUE(none[EditItem::Cut].enabled && none[EditItem::Paste].enabled);
  EXPECT_FALSE(none.renameEnabled);
}

TEST_F(ViewCommandsTest, BackForwardAndUpNavigateTheFrame) {
  std::wstring sub = MakeFolder(L"Sub");
  TExplorerHost& host = AddHost(Root());
  ASSERT_TRUE(WaitForFolder(host, Root()));
  unique_pidl subPidl = PidlFromPath(sub);
  ASSERT_TRUE(SUCCEEDED(host.BrowseTo(subPidl.get())));
  // Navigation finishes later than the call that starts it, so each step is awaited before the
  // next. The path is Root, Sub, back to Root, forward to Sub, then up to Sub's parent, which is
  // Root again.
  ASSERT_TRUE(WaitForFolder(host, sub));

  GoBack(host);
  EXPECT_TRUE(WaitForFolder(host, Root()));
  GoForward(host);
  EXPECT_TRUE(WaitForFolder(host, sub));
  GoUp(host);
  EXPECT_TRUE(WaitForFolder(host, Root()));
}

TEST_F(ViewCommandsTest, APaneToggleRebuildsTheBrowserWithTheFileSelectedAgain) {
  std::wstring file = MakeFile(L"keep.txt");
  MakeFile(L"other.txt");
  HWND list = nullptr;
  TExplorerHost& host = HostAt(Root(), 2, &list);
  Select(host, list, file);
  ToggleViewPane(host, ViewPane::Preview);
  EXPECT_TRUE(host.State().FPreviewPane);
  // The old browser's windows went with it.
  EXPECT_FALSE(IsWindow(list));
  ASSERT_TRUE(WaitForFolder(host, Root()));
  EXPECT_TRUE(WaitUntil([&] {
    // Looked up afresh on each poll: the rebuilt browser has a new list window, and its selection
    // may come back some time after the items do.
    HWND rebuilt = FindListView(host);
    return rebuilt && ListTexts(rebuilt, LVNI_SELECTED) == std::vector<std::wstring>{L"keep.txt"};
  }));
  ToggleViewPane(host, ViewPane::Details);
  EXPECT_TRUE(host.State().FDetailsPane);
  // Toggling the preview a second time turns it off again, after the details pane was switched on
  // in between, so the two flags change separately.
  ToggleViewPane(host, ViewPane::Preview);
  EXPECT_FALSE(host.State().FPreviewPane);
}

TEST_F(ViewCommandsTest, RefreshShowsAFileMadeBehindTheViewsBack) {
  HWND list = nullptr;
  TExplorerHost& host = HostAt(Root(), 0, &list);
  // Made after the host has shown an empty list, so the file can appear only through an update of
  // the view.
  MakeFile(L"late.txt");
  RefreshView(host);
  EXPECT_TRUE(WaitUntil([&] {
    // Finding the list on each poll works whether the refresh keeps the list window or replaces
    // it.
    HWND current = FindListView(host);
    return current && ListTexts(current) == std::vector<std::wstring>{L"late.txt"};
  }));
}

TEST_F(ViewCommandsTest, AFrameWithoutABrowserIgnoresEveryCommand) {
  // Declared before the host so that it is destroyed after it, the same order the fixture keeps
  // for its own states and hosts.
  TabState state;
  state.FViewMode = -1;
  // Built directly instead of through AddHost, which would create a browser. It is not in hosts_,
  // and it is destroyed at the end of the test body, before TearDown destroys the parent window.
  TExplorerHost host(*this, state);
  RECT bounds{0, 0, 100, 100};
  ASSERT_TRUE(host.Create(window_, bounds, 99));
  // No answerer runs here, so a verb that opened a modal dialog would hold the test in its loop.
  for (const char* verb : {"cut", "copy", "paste", "pastelink", "delete", "properties"}) InvokeVerb(host, verb);
  RenameSelection(host);
  RefreshView(host);
  UndoLast(host);
  RedoLast(host);
  SelectAllItems(host);
  InvertSelection(host);
  ShowFolderProperties(host);
  GoBack(host);
  GoForward(host);
  GoUp(host);
  // Queries report an empty result, false or null without a browser, so callers can ask before
  // checking for one.
  EXPECT_FALSE(QueryItemMenu(host));
  EXPECT_FALSE(CanRenameSelection(host));
  EXPECT_FALSE(HasFolderProperties(host));
  EXPECT_FALSE(IsEditingName(host));
  EXPECT_EQ(FindListView(host), nullptr);
  EXPECT_EQ(FindTreeView(host), nullptr);
  EXPECT_EQ(host.FolderPidl(), nullptr);
}

}  // namespace
}  // namespace qel

// The explorer host around Wine's real Explorer Browser: navigation relays, view modes,
// selections, Ctrl-navigation and following folders changed by other processes.
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <algorithm>
#include <iostream>
#include <gtest/gtest.h>

#include "../../support/Threads.h"
#include "HostTestWindow.h"
#include "navigation/SavedSearches.h"
#include "shell/Files.h"
#include "win/Text.h"

namespace qel {
namespace {

using Microsoft::WRL::ComPtr;
using test::ListTexts;
using test::Narrow;
using test::WaitForPostedBefore;
using test::WaitUntil;

using ExplorerHostTest = test::HostTestWindow;

// Plain comparison by character code puts capitals before small letters, so "Sub" comes before
// "alpha.txt" in the expected lists.
std::vector<std::wstring> Sorted(std::vector<std::wstring> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// Runs a command line in another process and waits for it to end.
DWORD RunElsewhere(const std::wstring& commandLine) {
  // CreateProcessW may write into the command line it is given, so it gets a copy it can change.
  std::wstring buffer = commandLine;
  STARTUPINFOW si{sizeof(si)};
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(nullptr, buffer.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &si, &pi))
    return static_cast<DWORD>(-1);
  // A command still running after 30 seconds gives STILL_ACTIVE (259) as its exit code, so a
  // caller that expects 0 fails instead of hanging.
  WaitForSingleObject(pi.hProcess, 30000);
  DWORD code = 0;
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return code;
}

// Changes only the key table of the calling thread, where 0x80 marks a key as down; no input is
// sent. The state stays until something sets it again, so a test that needs Ctrl down once more
// has to call this again.
void HoldCtrl(bool down) {
  BYTE keys[256] = {};
  ASSERT_TRUE(GetKeyboardState(keys));
  keys[VK_CONTROL] = down ? 0x80 : 0;
  ASSERT_TRUE(SetKeyboardState(keys));
}

// Asks the view itself, not the host's record of the mode. The 0 for a missing view cannot be
// mistaken for a mode, since the FVM_ modes a view reports start at 1.
int CurrentViewMode(TExplorerHost& host) {
  ComPtr<IFolderView> view;
  UINT mode = 0;
  if (!host.ShellView() || FAILED(host.ShellView()->QueryInterface(IID_PPV_ARGS(&view))) ||
      FAILED(view->GetCurrentViewMode(&mode)))
    return 0;
  return static_cast<int>(mode);
}

TEST_F(ExplorerHostTest, NavigationRelaysTheFolderAndTheViewListsItsFiles) {
  MakeFile(L"alpha.txt");
  MakeFile(L"beta.txt");
  MakeFolder(L"Sub");
  TExplorerHost& host = AddHost(Root());
  // The relayed captions, locations and visits are read only after arrival, because they come in
  // while messages are pumped.
  ASSERT_TRUE(WaitForFolder(host, Root()));

  EXPECT_EQ(host.Name(), L"EBHost0");
  ASSERT_FALSE(captions_.empty());
  std::wstring folderName = Root().substr(Root().find_last_of(L'\\') + 1);
  EXPECT_EQ(captions_.back().host, &host);
  EXPECT_EQ(captions_.back().text, folderName);
  EXPECT_GE(captions_.back().imageIndex, 0);
  ASSERT_FALSE(locations_.empty());
  EXPECT_EQ(locations_.back(), Root());
  ASSERT_FALSE(visited_.empty());
  EXPECT_EQ(visited_.back(), Root());

  // Arriving in the folder does not mean its items are listed yet, so the list gets a wait of its
  // own.
  HWND list = WaitForList(host, 3);
  ASSERT_TRUE(list);
  EXPECT_EQ(Sorted(ListTexts(list)), (std::vector<std::wstring>{L"Sub", L"alpha.txt", L"beta.txt"}));
  // The shown folder is watched from its parent, and so is every folder above it.
  EXPECT_EQ(host.WatchedFolder(), Root().substr(0, Root().find_last_of(L'\\')));
  ASSERT_FALSE(host.WatchedFolders().empty());
  // The watched folders run from the nearest to the farthest: first the parent of the shown
  // folder, last the drive's root, which is the first three characters of the path, such as "C:\".
  EXPECT_EQ(host.WatchedFolders().front(), host.WatchedFolder());
  EXPECT_EQ(host.WatchedFolders().back(), Root().substr(0, 3));
}

TEST_F(ExplorerHostTest, NoFolderOrAFolderThatCannotBeBrowsedShowsComputer) {
  unique_pidl computer;
  ASSERT_TRUE(SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, computer.put())));
  for (const std::wstring& path : {std::wstring(), MakeFile(L"plain.txt")}) {
    TExplorerHost& host = AddHost(path);
    EXPECT_TRUE(WaitUntil([&] { return host.FolderPidl() && ILIsEqual(host.FolderPidl(), computer.get()); }))
        << Narrow(path);
    // Computer is no file-system folder: nothing to watch.
    EXPECT_EQ(host.WatchedFolder(), L"");
  }
}

TEST_F(ExplorerHostTest, DetailsModeIsKeptInTheNextFolderEntered) {
  std::wstring sub = MakeFolder(L"Sub");
  MakeFile(L"Sub\\inner.txt");
  TExplorerHost& host = AddHost(Root(), 1);
  ASSERT_TRUE(WaitForFolder(host, Root()));
  HWND list = WaitForList(host, 1);
  ASSERT_TRUE(list);
  EXPECT_NE(GetWindowLongW(list, GWL_STYLE) & LVS_TYPEMASK, LVS_REPORT);

  host.SetViewMode(FVM_DETAILS);
  EXPECT_EQ(host.ViewMode(), FVM_DETAILS);
  EXPECT_TRUE(WaitUntil([&] { return (GetWindowLongW(list, GWL_STYLE) & LVS_TYPEMASK) == LVS_REPORT; }));
  EXPECT_EQ(CurrentViewMode(host), FVM_DETAILS);

  unique_pidl subPidl = PidlFromPath(sub);
  ASSERT_TRUE(SUCCEEDED(host.BrowseTo(subPidl.get())));
  ASSERT_TRUE(WaitForFolder(host, sub));
  list = WaitForList(host, 1);
  ASSERT_TRUE(list);
  EXPECT_EQ(GetWindowLongW(list, GWL_STYLE) & LVS_TYPEMASK, LVS_REPORT);
  EXPECT_EQ(CurrentViewMode(host), FVM_DETAILS);

  // Whatever mode the browser would give the next folder (on Windows, a folder's own
  // saved mode), the folder takes the tab's mode.
  FOLDERSETTINGS icons{FVM_ICON, 0};
  ASSERT_TRUE(SUCCEEDED(host.Browser()->SetFolderSettings(&icons)));
  ASSERT_TRUE(WaitUntil([&] { return CurrentViewMode(host) == FVM_ICON; }));
  ASSERT_TRUE(SUCCEEDED(host.BrowseTo(nullptr, SBSP_PARENT)));
  ASSERT_TRUE(WaitForFolder(host, Root()));
  list = WaitForList(host, 1);
  ASSERT_TRUE(list);
  EXPECT_EQ(CurrentViewMode(host), FVM_DETAILS);
  EXPECT_EQ(GetWindowLongW(list, GWL_STYLE) & LVS_TYPEMASK, LVS_REPORT);
}

TEST_F(ExplorerHostTest, ThePendingNameIsSelectedAfterTheNavigationAndThenForgotten) {
  MakeFile(L"first.txt");
  std::wstring wanted = MakeFile(L"second.txt");
  MakeFile(L"third.txt");
  // Letter case does not matter.
  std::wstring spelled = wanted;
  CharUpperW(spelled.data());
  TExplorerHost& host = AddHost(Root(), -1, spelled);
  ASSERT_TRUE(WaitForFolder(host, Root()));
  HWND list = WaitForList(host, 3);
  ASSERT_TRUE(list);
  ASSERT_TRUE(WaitUntil([&] { return !ListTexts(list, LVNI_SELECTED).empty(); }));
  EXPECT_EQ(ListTexts(list, LVNI_SELECTED), std::vector<std::wstring>{L"second.txt"});
  EXPECT_EQ(host.State().FSelectName, u"");
  EXPECT_EQ(host.SelectionCount(), 1);

  // A name that matches nothing is forgotten all the same, and the selection stays.
  host.RecreateBrowser(PathOf(L"missing.txt"));
  EXPECT_EQ(ToWide(host.State().FSelectName), PathOf(L"missing.txt"));
  ASSERT_TRUE(WaitUntil([&] { return host.State().FSelectName.empty(); }));
  list = WaitForList(host, 3);
  EXPECT_TRUE(ListTexts(list, LVNI_SELECTED).empty());
}

TEST_F(ExplorerHostTest, SelectedItemsAnswerAsFoldersFilesOrShortcutTargets) {
  std::wstring sub = MakeFolder(L"Sub");
  std::wstring file = MakeFile(L"file.txt");
  std::wstring link = PathOf(L"to sub.lnk");
  {
    // The block releases both shortcut interfaces before the host lists the folder. The saved link
    // is the third item that WaitForList expects below.
    ComPtr<IShellLinkW> shortcut;
    ASSERT_TRUE(SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&shortcut))));
    shortcut->SetPath(sub.c_str());
    ComPtr<IPersistFile> persist;
    ASSERT_TRUE(SUCCEEDED(shortcut.As(&persist)));
    ASSERT_TRUE(SUCCEEDED(persist->Save(link.c_str(), TRUE)));
  }
  TExplorerHost& host = AddHost(Root());
  ASSERT_TRUE(WaitForFolder(host, Root()));
  ASSERT_TRUE(WaitForList(host, 3));
  EXPECT_EQ(host.SelectionCount(), 0);
  // With nothing selected there is no answer, even when files are allowed.
  EXPECT_FALSE(host.GetSelectedFolder(false));

  host.SelectByName(sub);
  EXPECT_EQ(host.SelectionCount(), 1);
  EXPECT_EQ(PathFromPidl(host.GetSelectedFolder(true).get()), sub);
  EXPECT_EQ(PathFromPidl(host.FocusedFolder().get()), sub);

  host.SelectByName(file);
  // The argument decides what counts: true wants a folder, so a text file gives nothing, while
  // false returns the file itself.
  EXPECT_FALSE(host.GetSelectedFolder(true));
  EXPECT_EQ(PathFromPidl(host.GetSelectedFolder(false).get()), file);
  EXPECT_FALSE(host.FocusedFolder());

  host.SelectByName(link);
  // A shortcut to a folder answers with its target, so the result is Sub and not the .lnk file.
  EXPECT_EQ(PathFromPidl(host.GetSelectedFolder(true).get()), sub);
  EXPECT_EQ(PathFromPidl(host.FocusedFolder().get()), sub);
}

TEST_F(ExplorerHostTest, RebuildingKeepsTheFolderAndASelectedFileButNotASelectedFolder) {
  std::wstring sub = MakeFolder(L"Sub");
  std::wstring file = MakeFile(L"kept.txt");
  MakeFile(L"other.txt");
  TExplorerHost& host = AddHost(Root());
  ASSERT_TRUE(WaitForFolder(host, Root()));
  ASSERT_TRUE(WaitForList(host, 3));

  host.SelectByName(file);
  HWND oldList = FindDescendant(host.hwnd(), L"SysListView32");
  SetForegroundWindow(window_);
  SetFocus(oldList);
  ASSERT_EQ(GetFocus(), oldList);
  host.State().FPreviewPane = true;
  host.RebuildKeepingSelection();
  EXPECT_FALSE(IsWindow(oldList));
  // The keyboard went to the new view.
  EXPECT_EQ(GetFocus(), FindDescendant(host.hwnd(), L"SysListView32"));
  EXPECT_EQ(ToWide(host.State().FSelectName), file);
  HWND list = WaitForList(host, 3);
  ASSERT_TRUE(list);
  EXPECT_TRUE(WaitUntil([&] { return ListTexts(list, LVNI_SELECTED) == std::vector<std::wstring>{L"kept.txt"}; }));
  EXPECT_EQ(host.State().FSelectName, u"");
  EXPECT_EQ(FolderOf(host), Root());
  EXPECT_TRUE(host.State().FPreviewPane);

  host.SelectByName(sub);
  size_t arrivals = captions_.size();
  host.RebuildKeepingSelection();
  EXPECT_EQ(host.State().FSelectName, u"");
  list = WaitForList(host, 3);
  ASSERT_TRUE(list);
  // Nothing is selected once the new browser's arrival has been handled whole.
  ASSERT_TRUE(WaitUntil([&] { return captions_.size() > arrivals; }));
  ASSERT_TRUE(WaitForPostedBefore());
  EXPECT_EQ(ListTexts(list, LVNI_SELECTED), std::vector<std::wstring>{});
}

TEST_F(ExplorerHostTest, CtrlOnTheDefaultCommandOpensTheSelectedFolderInANewTab) {
  std::wstring sub = MakeFolder(L"Sub");
  std::wstring file = MakeFile(L"file.txt");
  TExplorerHost& host = AddHost(Root());
  ASSERT_TRUE(WaitForFolder(host, Root()));
  ASSERT_TRUE(WaitForList(host, 2));

  host.SelectByName(sub);
  // S_FALSE leaves the default action to the view; S_OK tells it that the host has dealt with the
  // command.
  EXPECT_EQ(host.OnDefaultCommand(host.ShellView()), S_FALSE) << "without Ctrl the view acts";
  HoldCtrl(true);
  EXPECT_EQ(host.OnDefaultCommand(host.ShellView()), S_OK);
  EXPECT_EQ(openedTabs_, std::vector<std::wstring>{sub});

  // A file activated with Ctrl: the view opens it, since no folder is selected any more.
  host.SelectByName(file);
  // Hands the host the selection change directly, in the form the view reports it, so that it
  // takes note of the file before the next command.
  host.OnStateChange(host.ShellView(), CDBOSC_SELCHANGE);
  EXPECT_EQ(host.OnDefaultCommand(host.ShellView()), S_FALSE);
  EXPECT_EQ(openedTabs_.size(), 1u);
}

TEST_F(ExplorerHostTest, RemovedMediaSendsEveryTabOnThatDriveToTheDesktop) {
  std::wstring drive = Root().substr(0, 3);
  TExplorerHost& atRoot = AddHost(drive);
  TExplorerHost& inside = AddHost(Root());
  ASSERT_TRUE(WaitForFolder(atRoot, drive));
  ASSERT_TRUE(WaitForFolder(inside, Root()));
  // A drive's root watches itself.
  EXPECT_EQ(atRoot.WatchedFolder(), drive);

  SHChangeNotify(SHCNE_MEDIAREMOVED, SHCNF_PATHW | SHCNF_FLUSH, drive.c_str(), nullptr);
  auto atDesktop = [](const TExplorerHost& h) { return h.FolderPidl() && h.FolderPidl()->mkid.cb == 0; };
  EXPECT_TRUE(WaitUntil([&] { return atDesktop(atRoot) && atDesktop(inside); }))
      << Narrow(FolderOf(atRoot)) << " / " << Narrow(FolderOf(inside));
}

TEST_F(ExplorerHostTest, CtrlNavigationFromInsideTheBrowserAsksForANewTabAndProgramNavigationsStay) {
  std::wstring sub = MakeFolder(L"Sub");
  TExplorerHost& host = AddHost(Root());
  ASSERT_TRUE(WaitForFolder(host, Root()));
  unique_pidl subPidl = PidlFromPath(sub);

  HoldCtrl(true);
  EXPECT_TRUE(TExplorerHost::NavigationOpensNewTab(NavigationOrigin::kUser));
  const size_t arrivals = captions_.size();
  host.BrowseTo(subPidl.get(), 0, NavigationOrigin::kUser);
  WaitUntil([&] { return !openedTabs_.empty(); }, 3000);
  ASSERT_EQ(openedTabs_, std::vector<std::wstring>{sub});
  EXPECT_EQ(openedSelectNames_, std::vector<std::wstring>{L""});
  EXPECT_EQ(openedViewModes_, std::vector<int>{0});
  // The keys were let go, so the new tab's browser does not see them.
  EXPECT_GE(GetKeyState(VK_CONTROL), 0);
  // The navigation in this tab was cancelled: it arrives nowhere, neither now nor before
  // the next navigation's arrival.
  ASSERT_TRUE(WaitForPostedBefore());
  EXPECT_EQ(FolderOf(host), Root());

  // Asked by another program, or started by the program itself (a key, a button): the
  // same navigation happens here, even with Ctrl down.
  struct Case {
    NavigationOrigin origin;
    std::wstring to;
  };
  for (const Case& c : {Case{NavigationOrigin::kExternal, sub}, Case{NavigationOrigin::kProgram, Root()},
                        Case{NavigationOrigin::kQuiet, sub}}) {
    HoldCtrl(true);
    EXPECT_FALSE(TExplorerHost::NavigationOpensNewTab(c.origin));
    unique_pidl to = PidlFromPath(c.to);
    host.BrowseTo(to.get(), 0, c.origin);
    EXPECT_TRUE(WaitForFolder(host, c.to)) << static_cast<int>(c.origin);
    if (c.origin == NavigationOrigin::kExternal) {
      EXPECT_EQ(captions_.size(), arrivals + 1) << "the navigation with Ctrl arrived too";
    }
  }
  // Up with Ctrl held, as Ctrl+Backspace does it, stays in the tab.
  HoldCtrl(true);
  host.BrowseTo(nullptr, SBSP_PARENT);
  EXPECT_TRUE(WaitForFolder(host, Root()));
  EXPECT_EQ(openedTabs_.size(), 1u);
}

TEST_F(ExplorerHostTest, AFailedNavigationRebuildsTheBrowserAtTheLastFolder) {
  TExplorerHost& host = AddHost(Root());
  ASSERT_TRUE(WaitForFolder(host, Root()));
  HWND firstControl = FindDescendant(host.hwnd(), L"ExplorerBrowserControl");
  ASSERT_TRUE(firstControl);
  size_t arrivals = captions_.size();
  unique_pidl missing(SHSimpleIDListFromPath(PathOf(L"never\\there").c_str()));
  ASSERT_TRUE(missing);
  host.BrowseTo(missing.get());
  // The new browser arrives at the old folder again, in a new window.
  ASSERT_TRUE(WaitUntil([&] { return captions_.size() > arrivals; }));
  EXPECT_EQ(FolderOf(host), Root());
  EXPECT_FALSE(IsWindow(firstControl));
  EXPECT_TRUE(FindDescendant(host.hwnd(), L"ExplorerBrowserControl"));
}

TEST_F(ExplorerHostTest, AFolderDeletedByAnotherProcessSendsTheTabToItsNearestExistingParent) {
  std::wstring deep = MakeFolder(L"Keep\\Gone");
  std::wstring keep = PathOf(L"Keep");
  TExplorerHost& host = AddHost(deep);
  ASSERT_TRUE(WaitForFolder(host, deep));
  // The tab has to be watching Keep, since the removal of Gone is a change inside Keep.
  ASSERT_EQ(host.WatchedFolder(), keep);

  // An exit code of 0 shows that the folder really was removed, so a failure on the next line is
  // about the tab and not the command.
  EXPECT_EQ(RunElsewhere(L"cmd.exe /c rmdir \"" + deep + L"\""), 0u);
  EXPECT_TRUE(WaitForFolder(host, keep)) << "still at " << Narrow(FolderOf(host));
}

TEST_F(ExplorerHostTest, RenamingAFolderMovesEveryTabAtOrBelowItToTheNewName) {
  std::wstring a = MakeFolder(L"A");
  std::wstring b = MakeFolder(L"A\\B");
  MakeFolder(L"Other");
  TExplorerHost& atA = AddHost(a);
  TExplorerHost& belowA = AddHost(b);
  TExplorerHost& elsewhere = AddHost(PathOf(L"Other"));
  ASSERT_TRUE(WaitForFolder(atA, a));
  ASSERT_TRUE(WaitForFolder(belowA, b));
  // All three tabs must have arrived before the rename, or one of them would still be loading a
  // path that is about to vanish.
  ASSERT_TRUE(WaitForFolder(elsewhere, PathOf(L"Other")));

  // Renamed by another process: it moves both tabs below it, and only them.
  EXPECT_EQ(RunElsewhere(L"cmd.exe /c ren \"" + a + L"\" Renamed"), 0u);
  EXPECT_TRUE(WaitForFolder(atA, PathOf(L"Renamed")));
  // Only the renamed part of the path changes: A\B becomes Renamed\B, although this tab's own
  // folder was not the one renamed.
  EXPECT_TRUE(WaitForFolder(belowA, PathOf(L"Renamed\\B")));
  // Checked after both other tabs have moved, so the rename has been handled by then.
  EXPECT_EQ(FolderOf(elsewhere), PathOf(L"Other"));
}

TEST_F(ExplorerHostTest, ATabFollowsARenameOfAFolderAboveItsParentAndKeepsItsLetterCase) {
  std::wstring shown = MakeFolder(L"Outer\\Bravo\\Inner");
  TExplorerHost& host = AddHost(shown);
  ASSERT_TRUE(WaitForFolder(host, shown));

  // No tab shows Outer or anything beside it: only this tab's own watch can see it.
  EXPECT_EQ(RunElsewhere(L"cmd.exe /c ren \"" + PathOf(L"Outer") + L"\" Renamed"), 0u);
  std::wstring moved = PathOf(L"Renamed\\Bravo\\Inner");
  ASSERT_TRUE(WaitForFolder(host, moved)) << "still at " << Narrow(FolderOf(host));
  // This comparison is exact, so a path that came back as "bravo" or "inner" would fail here.
  EXPECT_EQ(FolderOf(host), moved);
  ASSERT_FALSE(captions_.empty());
  EXPECT_EQ(captions_.back().text, L"Inner");
  // The watch moved with the tab.
  EXPECT_EQ(host.WatchedFolder(), PathOf(L"Renamed\\Bravo"));
}

TEST_F(ExplorerHostTest, TheShownFolderAndItsParentDeletedTogetherSendTheTabAboveBoth) {
  // The second round creates the same folders again and opens a new tab on them, while the first
  // round's host still exists and shows Keep.
  for (bool elsewhere : {true, false}) {
    std::wstring shown = MakeFolder(L"Keep\\Gone\\Deepest");
    TExplorerHost& host = AddHost(shown);
    ASSERT_TRUE(WaitForFolder(host, shown));
    if (elsewhere) {
      // The switches /s and /q remove the whole tree without a question, which the windowless
      // process could not have answered.
      EXPECT_EQ(RunElsewhere(L"cmd.exe /c rmdir /s /q \"" + PathOf(L"Keep\\Gone") + L"\""), 0u);
    } else {
      // One right after the other, before the tab can have moved in between.
      ASSERT_TRUE(RemoveDirectoryW(shown.c_str()));
      ASSERT_TRUE(RemoveDirectoryW(PathOf(L"Keep\\Gone").c_str()));
    }
    EXPECT_TRUE(WaitForFolder(host, PathOf(L"Keep"))) << (elsewhere ? "cmd: " : "here: ") << Narrow(FolderOf(host));
  }
}

TEST_F(ExplorerHostTest, AFolderGoneBeforeItsWatchIsInPlaceIsLeftForItsNearestExistingParent) {
  MakeFolder(L"Start");
  std::wstring gone = MakeFolder(L"Away\\Gone");
  TExplorerHost& host = AddHost(PathOf(L"Start"));
  ASSERT_TRUE(WaitForFolder(host, PathOf(L"Start")));

  // Deleted as the tab arrives, before its watch of Away is in place: no watch sees it
  // go (the tab's other folders see only their own subfolders), the tab finds it gone.
  bool removed = false;
  onVisited_ = [&](const std::wstring& folder) {
    if (!removed && SamePath(folder, gone))
      removed = RemoveDirectoryW(gone.c_str()) != FALSE;
  };
  unique_pidl to = PidlFromPath(gone);
  ASSERT_TRUE(to);
  host.BrowseTo(to.get());
  EXPECT_TRUE(WaitForFolder(host, PathOf(L"Away"))) << "still at " << Narrow(FolderOf(host));
  EXPECT_TRUE(removed);
}

// Every tab watches its own chain of folders, but all of them through the window's one
// watch thread, and the folders they have in common are opened once.
TEST_F(ExplorerHostTest, FiftyTabsInFiftyFoldersShareOneWatchThreadAndTheirCommonFolders) {
  constexpr int kTabs = 50;
  // Makes the folder as well as naming it, and gives the same path each time for the same tab, so
  // it can be called again wherever the path is needed.
  auto shownBy = [&](int tab) { return MakeFolder(L"T" + std::to_wstring(tab) + L"\\Inner"); };
  TExplorerHost& first = AddHost(shownBy(0));
  ASSERT_TRUE(WaitForFolder(first, shownBy(0)));
  // Measured once the first tab has arrived, so the threads needed for a single tab are already
  // part of the base.
  const int withOne = test::ThreadCountOf(GetCurrentProcessId());
  for (int tab = 1; tab < kTabs; ++tab) {
    TExplorerHost& host = AddHost(shownBy(tab));
    ASSERT_TRUE(WaitForFolder(host, shownBy(tab))) << tab;
  }
  const int withFifty = test::ThreadCountOf(GetCurrentProcessId());
  std::cout << "threads with 1 tab: " << withOne << ", with " << kTabs << " tabs: " << withFifty << std::endl;
  // Leaves room for two unrelated threads. One watch thread per tab would add 49 and fail.
  EXPECT_LE(withFifty, withOne + 2);
  // Each tab's own parent, and once the folders above them all.
  size_t chain = WatchedFolders(ToU16(shownBy(0)), 1000).size();
  // The first tab needs its whole chain, and each of the other 49 adds only its own parent, T1 to
  // T49. With a chain of 5 folders that makes 5 + 50 - 1 = 54.
  EXPECT_EQ(watcher_.WatchedFolderCount(), chain + kTabs - 1);
  for (auto& host : hosts_) EXPECT_EQ(host->WatchedFolders().size(), chain);
}

TEST_F(ExplorerHostTest, ASavedSearchRecordFillsTheSearchBoxAndTheTabsScope) {
  TExplorerHost& host = AddHost(Root());
  ASSERT_TRUE(WaitForFolder(host, Root()));
  // The three comments after the XML line hold, in this order, the search text, the path searched
  // and the name shown for it. The text is stored as UTF-8, where C3 A9 is one letter, é.
  std::wstring file = MakeFile(L"query.search-ms",
                               "<?xml version=\"1.0\"?>\r\n<!--caf\xC3\xA9 OR tea-->\r\n<!--C:\\Data-->\r\n"
                               "<!--Data-->\r\n<persistedQuery/>\r\n");
  host.LoadSearchInfo(file);
  EXPECT_EQ(searchTexts_, std::vector<std::wstring>{L"caf\u00e9 OR tea"});
  EXPECT_EQ(host.State().FSearchPath, u"C:\\Data");
  EXPECT_EQ(host.State().FSearchDisplayName, u"Data");

  host.LoadSearchInfo(PathOf(L"missing.search-ms"));
  // A record that cannot be read sends no text, so the search box keeps what it had.
  EXPECT_EQ(searchTexts_.size(), 1u);
}

// Wine's shell cannot open a saved search: the owner is asked to show its results. When
// it does, the frame keeps its browser; otherwise the browser is rebuilt at its folder.
TEST_F(ExplorerHostTest, ASavedSearchTheBrowserCannotOpenGoesToTheOwner) {
  TExplorerHost& host = AddHost(Root());
  ASSERT_TRUE(WaitForFolder(host, Root()));
  std::wstring file = MakeFile(L"query.search-ms", "<?xml version=\"1.0\"?><persistedQuery/>\r\n");
  unique_pidl list = PidlFromPath(file);
  ASSERT_TRUE(list);
  for (bool shown : {true, false}) {
    showsSavedSearchResults_ = shown;
    failedSavedSearches_.clear();
    size_t completions = captions_.size();
    HWND control = FindDescendant(host.hwnd(), L"ExplorerBrowserControl");
    ASSERT_TRUE(control);
    host.BrowseTo(list.get());
    // The owner is asked where the browser would be rebuilt, which happens right there.
    ASSERT_TRUE(WaitUntil([&] { return !failedSavedSearches_.empty(); })) << shown;
    EXPECT_EQ(_wcsicmp(failedSavedSearches_[0].c_str(), file.c_str()), 0);
    // A rebuilt browser arrives at the folder again; a kept one stays where it was.
    EXPECT_EQ(IsWindow(control) != FALSE, shown);
    if (shown) {
      EXPECT_EQ(captions_.size(), completions);
    } else {
      EXPECT_TRUE(WaitUntil([&] { return captions_.size() > completions; }));
    }
    EXPECT_EQ(FolderOf(host), Root());
  }
}

// The folder the window fills with a saved search's results stands for the saved search.
TEST_F(ExplorerHostTest, ArrivingAtTheResultsOfASavedSearchReadsItsRecord) {
  // The process id keeps test runs at the same time from sharing one results folder.
  std::wstring name = L"Search Results in HostTest" + std::to_wstring(GetCurrentProcessId());
  std::wstring results = SearchesFolder() + name;
  ASSERT_TRUE(MakeEmptyFolder(results));
  // The stream is a temporary, closed at the end of this statement, so the record is complete on
  // disk before the host navigates. It lies beside the results folder, under the same name with
  // .search-ms added.
  std::ofstream(std::filesystem::path(results + L".search-ms"), std::ios::binary)
      << "<?xml version=\"1.0\"?>\r\n<!--a-~-b OR c-->\r\n<!--C:\\Data-->\r\n<!--Data-->\r\n<x/>\r\n";
  TExplorerHost& host = AddHost(results);
  EXPECT_TRUE(WaitForFolder(host, results));
  // XML does not allow two hyphens in a row inside a comment, so the record has "-~-" in their
  // place: "a-~-b" is read back as "a--b".
  EXPECT_EQ(searchTexts_, std::vector<std::wstring>{L"a--b OR c"});
  EXPECT_EQ(host.State().FSearchPath, u"C:\\Data");
  // A folder beside a saved search elsewhere is just a folder.
  MakeFolder(L"Search Results in Elsewhere");
  MakeFile(L"Search Results in Elsewhere.search-ms", "<?xml version=\"1.0\"?>\r\n<!--x-->\r\n<!--y-->\r\n<!--z-->\r\n.\r\n");
  unique_pidl elsewhere = PidlFromPath(PathOf(L"Search Results in Elsewhere"));
  host.BrowseTo(elsewhere.get());
  EXPECT_TRUE(WaitForFolder(host, PathOf(L"Search Results in Elsewhere")));
  // The second record was not read: the count is still the one from the first arrival.
  EXPECT_EQ(searchTexts_.size(), 1u);
  // The record and its folder were made in the searches folder and not under Root(), so the test
  // removes them itself.
  DeleteFileW((results + L".search-ms").c_str());
  DeleteFolderTree(results);
}

TEST_F(ExplorerHostTest, TheFrameAnswersTheBrowsersQuestionsAndOutlivesItsReferences) {
  TExplorerHost& host = AddHost(Root());
  ComPtr<IServiceProvider> provider;
  ASSERT_TRUE(SUCCEEDED(host.QueryInterface(IID_PPV_ARGS(&provider))));
  ComPtr<ICommDlgBrowser> commDlg;
  EXPECT_EQ(provider->QueryService(GUID_NULL, IID_PPV_ARGS(&commDlg)), S_OK);
  // The answer is the host's own interface, not a separate object.
  EXPECT_EQ(commDlg.Get(), static_cast<ICommDlgBrowser*>(&host));
  ComPtr<IExplorerPaneVisibility> panes;
  EXPECT_EQ(provider->QueryService(SID_STopLevelBrowser, IID_PPV_ARGS(&panes)), S_OK);
  // Starts as a pointer that is not null, so the check below proves that the refused query cleared
  // it.
  void* other = &host;
  EXPECT_EQ(provider->QueryService(IID_IShellBrowser, IID_IShellBrowser, &other), E_NOINTERFACE);
  EXPECT_EQ(other, nullptr);

  host.SetPaneRules(true, true);
  host.State().FPreviewPane = true;
  EXPLORERPANESTATE state = 0;
  panes->GetPaneState(EP_PreviewPane, &state);
  // Under the first pair of rules, FPreviewPane decides on or off, and EPS_INITIALSTATE passes it
  // as a starting state only. The details pane was not switched on, so it starts off.
  EXPECT_EQ(state, static_cast<EXPLORERPANESTATE>(EPS_INITIALSTATE | EPS_DEFAULT_ON));
  panes->GetPaneState(EP_DetailsPane, &state);
  EXPECT_EQ(state, static_cast<EXPLORERPANESTATE>(EPS_INITIALSTATE | EPS_DEFAULT_OFF));
  panes->GetPaneState(EP_NavPane, &state);
  EXPECT_EQ(state, static_cast<EXPLORERPANESTATE>(EPS_DEFAULT_ON));
  host.SetPaneRules(false, false);
  panes->GetPaneState(EP_PreviewPane, &state);
  // With both rules off, the preview pane's state is forced and the details pane is merely on by
  // default.
  EXPECT_EQ(state, static_cast<EXPLORERPANESTATE>(EPS_FORCE | EPS_DEFAULT_ON));
  panes->GetPaneState(EP_DetailsPane, &state);
  EXPECT_EQ(state, static_cast<EXPLORERPANESTATE>(EPS_DEFAULT_ON));

  HWND window = nullptr;
  ComPtr<IOleWindow> ole;
  ASSERT_TRUE(SUCCEEDED(host.QueryInterface(IID_PPV_ARGS(&ole))));
  EXPECT_EQ(ole->GetWindow(&window), S_OK);
  EXPECT_EQ(window, host.hwnd());

  // Letting go of every reference leaves the frame alive: its owner frees it.
  provider.Reset();
  commDlg.Reset();
  panes.Reset();
  ole.Reset();
  // These are far more releases than references taken. The count stays at 1 and the frame is not
  // deleted, so COM references do not decide how long it lives.
  for (int i = 0; i < 50; ++i) host.Release();
  EXPECT_EQ(host.Release(), 1u);
  EXPECT_TRUE(IsWindow(host.hwnd()));
}

}  // namespace
}  // namespace qel

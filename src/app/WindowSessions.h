#pragma once
// Tabsets and sessions of one main window: ".xtabs" files saved and opened (also dropped
// on the window or given on the command line), the exit session, the logon sessions and
// the live record that brings windows back after their process ended without closing.
// Each opens its tabs through the tabs' one operation for many tabs. GUI thread only.
#include <windows.h>

#include <memory>
#include <optional>
#include <string>

#include "app/WindowTabs.h"
#include "host/FolderWatchService.h"
#include "tabsets/LiveRecord.h"
#include "tabsets/SessionStore.h"

namespace qel {

class WindowSessions {
 public:
  class Site {
   public:
    virtual HWND Window() const = 0;
    virtual bool Closing() const = 0;
    // The live record's writes ride on the window's folder watch thread.
    virtual FolderWatchService& FolderWatcher() = 0;
    // A session that comes back maximised is first shown maximised.
    virtual void SetStartMaximised(bool maximised) = 0;

   protected:
    ~Site() = default;
  };

  WindowSessions(Site& site, WindowTabs& tabs) : site_(site), tabs_(tabs) {}
  WindowSessions(const WindowSessions&) = delete;
  WindowSessions& operator=(const WindowSessions&) = delete;

  // --- Commands ---
  void OpenTabset1Click();
  void SaveTabset1Click();
  void SaveActiveTab1Click();
  void ExitandSaveSession1Click() { SaveExitSession(); }
  // A ".xtabs" file dropped on the window or given by a dropped shortcut.
  void OpenDroppedTabset(const std::wstring& path);

  // --- Tabset files ---
  // Every tab of the window, left to right, with the selected one's index.
  void SaveTabsetFile(const std::wstring& path);
  // The selected tab alone; its index is the one that selects nothing.
  void SaveActiveTabFile(const std::wstring& path);
  void WriteTabsetFile(const std::wstring& path, const std::vector<uint8_t>& bytes);
  // Replace closes the existing tabs first (remembered for Undo Close Tab); quiet leaves
  // the window's drawing alone.
  void OpenTabsetFile(const std::wstring& path, bool replace, bool quiet);
  // Close All Tabs forgets the tabset last opened or saved.
  void ForgetTabsetFile() { tabsetFileName_.clear(); }

  // --- Sessions ---
  // Writes the window into the exit session, then closes it unless it is closing already.
  void SaveExitSession();
  // Adds the window to the exit session (or replaces its earlier entry); a window with no
  // folder to keep saves nothing. True when the session holds the window now.
  bool SaveIntoExitSession();
  // Restores the exit session's windows once and deletes it.
  void RestoreExitSession();
  // At the end of the Windows session: this window's logon session and the RunOnce entry.
  void SaveLogonSession();
  // The first logon session into this window, one further process per further one.
  void RestoreLogonSessions();
  // One logon session (a "{GUID}" key name) into this window; deleted afterwards.
  void RestoreSavedWindow(const std::wstring& name);
  // A start without arguments: the windows of ended processes come back, the first one
  // in this window. True when this window got tabs.
  bool RestoreCrashedWindows();

  // --- Closed windows, shared by the user's windows ---
  // The window closes for good: unless the exit session keeps its tabs, they go to the
  // recently closed windows; waits for this window's edits of the shared lists.
  void RememberClosedWindow();
  // The Tabs menu's "Recently Closed" opens: the closed tabs, most recent first, then the
  // closed windows.
  void FillRecentlyClosed(HMENU menu);
  // True for an item of that menu, which opens its tab here or its window in a process of
  // its own, as a logon session comes back.
  bool OnRecentlyClosedCommand(unsigned id);

  // --- The live record ---
  void StartLiveRecord();
  // Rewritten shortly after a change of the tabs, folders, selection or place.
  void ScheduleLiveRecord();
  void WriteLiveRecord();
  void RemoveLiveRecord();

 private:
  std::optional<std::wstring> AskWhereToSave(const wchar_t* title, const std::wstring& fileName);
  // "Add New Tabs?": 100 add, 101 replace, 102 nothing.
  int AskAddOrReplace();
  void OpenTabsetAsAnswered(const std::wstring& path, int answer);
  SessionRecord CurrentSession(WithBounds withBounds) const;
  // Opens a saved session's tabs in place of the window's, with its place when asked.
  void BulkRestore(const std::optional<SessionRecord>& record, WithBounds withBounds);
  void RestorePlace(const SessionRecord& record);

  Site& site_;
  WindowTabs& tabs_;
  // The last tabset opened or saved in this window.
  std::wstring tabsetFileName_;
  // The window's name in the exit session, taken at its first save there.
  std::u16string sessionName_;
  // While the window runs: its tabs as a crash would leave them.
  std::unique_ptr<LiveRecord> liveRecord_;
  // The exit session holds this window's tabs: closing it is no closed window.
  bool exitSessionSaved_ = false;
  // What "Recently Closed" listed when it last opened, by item.
  std::vector<ClosedTab> listedTabs_;
  std::vector<ClosedWindow> listedWindows_;
};

}  // namespace qel

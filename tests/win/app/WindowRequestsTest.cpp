// The requests against a stand-in window: a message-only window that routes the request
// messages to the owner as the main window does, and a Site that keeps a real tab set and
// records what the requests ask of the window. The folders are real ones under the
// temporary folder. A request that opens nothing leaves no trace; a last request for a
// new tab on a marker folder shows that the ones before it are done (they open in order).
#include <windows.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "../../support/Wait.h"
#include "../shell/ShellTestFolder.h"
#include "app/RequestRules.h"
#include "app/WindowIds.h"
#include "app/WindowRequests.h"
#include "chrome/TabSetModel.h"
#include "shell/Pidls.h"
#include "win/Text.h"

namespace qel {
namespace {

// Posted to the stand-in window: runs the test's next step from inside the message loop.
constexpr UINT kRunStep = WM_APP + 1;

std::wstring LeafOf(const std::wstring& path) {
  size_t slash = path.find_last_of(L'\\');
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// The test's names are ASCII.
std::string Narrow(std::wstring_view text) {
  std::string narrow;
  for (wchar_t c : text) narrow += c < 0x80 ? static_cast<char>(c) : '?';
  return narrow;
}

std::string Joined(const std::vector<std::string>& events) {
  std::string all;
  for (const std::string& event : events) all += (all.empty() ? "" : "; ") + event;
  return all;
}

class WindowRequestsTest : public test::ShellTestFolder, private WindowRequests::Site {
 protected:
  void SetUp() override {
    ShellTestFolder::SetUp();
    for (const wchar_t* name : {L"Alpha", L"Bravo", L"Charlie", L"Marker"}) MakeFolder(name);
    MakeFile(L"Alpha\\note.txt", "note");
    MakeFile(L"Bravo\\report.txt", "report");
    WNDCLASSW wc{};
    wc.lpfnWndProc = &WindowRequestsTest::Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"QelRequestsTestWindow";
    RegisterClassW(&wc);
    window_ = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(window_, nullptr);
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }

  void TearDown() override {
    if (window_) DestroyWindow(window_);
    ShellTestFolder::TearDown();
  }

  // Opens tabs on these folders, in order, without recording them.
  void OpenTabsOn(const std::vector<std::wstring>& names) {
    for (const std::wstring& name : names) AddTab(PathOf(name));
  }

  // Sends a folder handed over as a second process does; the window's answer.
  LRESULT HandOver(const std::wstring& text, uint32_t kind = 0) {
    std::string ansi(text.begin(), text.end());
    COPYDATASTRUCT data{kind, static_cast<DWORD>(ansi.size() + 1), ansi.data()};
    return SendMessageW(window_, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
  }

  void AskForNewTab(const std::wstring& location) {
    SendMessageW(window_, QM_OPENTABATOM, GlobalAddAtomW(location.c_str()), 0);
  }

  // What the requests asked of the window before the marker folder opened; when
  // anything came after the marker, everything in the order it came.
  std::string EventsUpToMarker() {
    AskForNewTab(PathOf(L"Marker"));
    const std::string marker = "open Marker";
    bool done = test::WaitUntil([&] { return std::find(events_.begin(), events_.end(), marker) != events_.end(); });
    EXPECT_TRUE(done) << "the marker request never opened";
    if (done && events_.back() == marker) events_.pop_back();
    return Joined(events_);
  }

  HWND window_ = nullptr;
  TabSetModel tabs_;
  WindowRequests requests_{*this};
  std::vector<std::string> events_;
  // Runs when a tab is opened, before it is recorded.
  std::function<void(const std::wstring& folder)> onOpen_;
  // Runs when the window handles kRunStep.
  std::function<void()> step_;

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto* self = reinterpret_cast<WindowRequestsTest*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
    switch (msg) {
      case WM_COPYDATA: return self->requests_.OnCopyData(reinterpret_cast<const COPYDATASTRUCT*>(lp));
      case WM_OPENQUEUEDREQUESTS: self->requests_.OpenQueuedRequests(); return 0;
      case QM_OPENTABATOM: return self->requests_.OnRequestMessage(msg, wp, lp);
      case kRunStep:
        if (self->step_) self->step_();
        return 0;
      default: return DefWindowProcW(hwnd, msg, wp, lp);
    }
  }

  int AddTab(const std::wstring& path) {
    TabState state;
    state.FFolderName = ToU16(path);
    return tabs_.Open(std::move(state));
  }

  void Record(const std::string& event) { events_.push_back(event); }

  // WindowRequests::Site
  HWND Window() const override { return window_; }
  TExplorerHost* ActiveHost() const override { return nullptr; }
  const TabSetModel& Tabs() const override { return tabs_; }
  TExplorerHost* HostOf(int) const override { return nullptr; }
  void SelectTab(int tabId) override {
    Record("select tab " + std::to_string(tabs_.IndexOf(tabId)));
    tabs_.Select(tabId);
  }
  TExplorerHost* OpenTab(LPCITEMIDLIST folder, const std::wstring& selectName, int) override {
    std::wstring path = PathOrParsingName(folder);
    if (onOpen_) onOpen_(path);
    AddTab(path);
    Record("open " + Narrow(LeafOf(path)) + (selectName.empty() ? "" : " select " + Narrow(LeafOf(selectName))));
    return nullptr;
  }
  void ApplyFilter(TExplorerHost*, const std::u16string& text, bool hide) override {
    Record("filter " + Narrow(ToWide(text)) + (hide ? " hiding" : ""));
  }
  void OpenTabsetFile(const std::wstring& path, bool, bool) override { Record("tabset " + Narrow(path)); }
  void OpenHandedTabset(const std::wstring& path) override { Record("handed tabset " + Narrow(path)); }
  void RestoreLogonSessions() override { Record("logon sessions"); }
  void RestoreSavedWindow(const std::wstring& name) override { Record("saved window " + Narrow(name)); }
  void OpenFilteredFile(const std::wstring& file) override { Record("filtered file " + Narrow(file)); }
  void OpenFilteredFolder(const std::wstring& folder, const std::u16string&) override {
    Record("filtered folder " + Narrow(folder));
  }
};

// The sender has its answer before anything opens; a request that arrives while an older
// one opens (opening handles pending messages) waits for its turn.
TEST_F(WindowRequestsTest, RequestsOpenInTheOrderTheyArrivedEvenWhenOneArrivesWhileAnotherOpens) {
  EXPECT_EQ(HandOver(PathOf(L"Alpha")), 1);
  EXPECT_TRUE(events_.empty());
  // Alpha's opening handles this step, which hands Bravo over.
  step_ = [&] { HandOver(PathOf(L"Bravo")); };
  PostMessageW(window_, kRunStep, 0, 0);
  EXPECT_TRUE(test::WaitUntil([&] { return events_.size() >= 2; }));
  EXPECT_EQ(Joined(events_), "open Alpha; open Bravo");
}

TEST_F(WindowRequestsTest, ARequestThatFailsIsDroppedAndTheOnesAfterItStillOpen) {
  onOpen_ = [](const std::wstring& folder) {
    if (LeafOf(folder) == L"Alpha") throw std::runtime_error("the tab could not open");
  };
  HandOver(PathOf(L"Alpha"));
  HandOver(PathOf(L"Bravo"));
  EXPECT_EQ(EventsUpToMarker(), "open Bravo");
  // Nothing is left waiting: a later request opens as well.
  onOpen_ = nullptr;
  events_.clear();
  HandOver(PathOf(L"Charlie"));
  EXPECT_EQ(EventsUpToMarker(), "open Charlie");
}

// Where a location handed over by copy-data or a new-tab atom goes. The window has tabs
// on Alpha (tab 0, then tab 1) and Charlie (tab 2, the most recently shown).
struct Handover {
  const char* name;
  enum Way { kCopyData, kFilteredCopyData, kNewTabAtom } way;
  const wchar_t* location;  // under the test folder
  const char* events;
};

const Handover kHandovers[] = {
    {"a folder no tab shows opens a tab", Handover::kCopyData, L"Bravo", "open Bravo"},
    // Of the tabs that show it, the one shown least recently comes forward.
    {"a folder two tabs show", Handover::kCopyData, L"Alpha", "select tab 0"},
    {"spelled in other case with a trailing backslash", Handover::kCopyData, L"ALPHA\\", "select tab 0"},
    {"spelled through dot-dot", Handover::kCopyData, L"Bravo\\..\\Charlie", "select tab 2"},
    // The file rule: a file opens its folder with the file selected, or brings forward a
    // tab that shows its folder.
    {"a file whose folder no tab shows", Handover::kCopyData, L"Bravo\\report.txt", "open Bravo select report.txt"},
    {"a file whose folder a tab shows", Handover::kCopyData, L"Alpha\\note.txt", "select tab 0"},
    {"a missing folder opens nothing", Handover::kCopyData, L"Delta", ""},
    {"a filtered folder no tab shows", Handover::kFilteredCopyData, L"Bravo|*.txt", "open Bravo; filter *.txt"},
    {"a filtered folder a tab shows", Handover::kFilteredCopyData, L"Charlie|*.png", "select tab 2; filter *.png"},
    // A new-tab atom opens a new tab even where a tab shows the folder.
    {"a new tab on a folder a tab shows", Handover::kNewTabAtom, L"Alpha", "open Alpha"},
    {"a new tab on a file opens its folder", Handover::kNewTabAtom, L"Alpha\\note.txt", "open Alpha select note.txt"},
    {"a new tab on a missing folder opens nothing", Handover::kNewTabAtom, L"Delta", ""},
};

TEST_F(WindowRequestsTest, AHandedOverLocationOpensATabOrBringsForwardTheTabThatShowsIt) {
  for (const Handover& row : kHandovers) {
    SCOPED_TRACE(row.name);
    tabs_.CloseAll();
    OpenTabsOn({L"Alpha", L"Alpha", L"Charlie"});
    events_.clear();
    std::wstring location = PathOf(row.location);
    switch (row.way) {
      case Handover::kCopyData: HandOver(location); break;
      case Handover::kFilteredCopyData: HandOver(location, kFilteredOpenKind); break;
      case Handover::kNewTabAtom:
        AskForNewTab(location);
        // Read and deleted as it is taken.
        EXPECT_EQ(GlobalFindAtomW(location.c_str()), 0);
        break;
    }
    EXPECT_EQ(EventsUpToMarker(), row.events);
  }
}

}  // namespace
}  // namespace qel

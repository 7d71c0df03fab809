#include "app/WindowSearch.h"

#include <shlobj.h>

#include "app/AppContext.h"
#include "app/WindowIds.h"
#include "chrome/ComboHost.h"
#include "host/ExplorerHost.h"
#include "navigation/SavedSearches.h"
#include "navigation/SearchBuilder.h"
#include "navigation/SearchMatcher.h"
#include "shell/CaseFolding.h"
#include "shell/Files.h"
#include "shell/PathText.h"
#include "shell/Pidls.h"
#include "win/Dpi.h"
#include "win/TaskDialog.h"
#include "win/Text.h"

namespace qel {
namespace {

constexpr size_t kNoticesPerBatch = 64;

// A saved search is a small file; a larger one is no saved search of the program's.
constexpr uint64_t kSavedSearchLimit = 16 << 20;

bool StartsWithIgnoringCase(const std::wstring& text, const std::wstring& prefix) {
  return text.size() >= prefix.size() &&
         EqualsIgnoringAsciiCase(ToU16(std::wstring_view(text).substr(0, prefix.size())), ToU16(prefix));
}

}  // namespace

void WindowSearch::CreateRunner() {
  runner_ = std::make_unique<SavedSearchRunner>(site_.Window(), WM_SEARCHPROGRESS);
}

void WindowSearch::CreateBox() {
  box_ = std::make_unique<SearchBox>();
  box_->Create(site_.Crumbs().hwnd(), InterfaceFontFor(DpiOfWindow(site_.Window())),
               {[this](const std::wstring& text) { Submit(text); }, [this] { Close(); }});
}

void WindowSearch::Layout() {
  if (box_) box_->Layout();
}

HWND WindowSearch::Edit() const { return box_ ? box_->Edit() : nullptr; }

void WindowSearch::SetText(const std::wstring& text) {
  if (box_) box_->SetText(text);
}

void WindowSearch::Toggle() {
  if (!box_) return;
  if (box_->IsOpen())
    Close();
  else
    Open();
}

void WindowSearch::Show() {
  if (!box_) return;
  if (box_->IsOpen()) {
    SendMessageW(box_->Edit(), EM_SETSEL, 0, -1);
    SetFocus(box_->Edit());
  } else {
    Open();
  }
}

void WindowSearch::Open() {
  // One box at a time: the search box takes the address box's place.
  if (site_.AddressBoxOpen()) site_.CloseNavigationEdits();
  TQelComboHost& bar = site_.Crumbs();
  bar.SetEditMode(true);
  bar.HideAllButtons();
  site_.ForgetShownCrumbs();
  site_.HideUnderlines();
  box_->Open();
}

void WindowSearch::HideBox() {
  if (box_) box_->Close();
}

// The box exists only once the navigation aids do, whose closing of the edits closes both
// boxes and brings the crumbs back.
void WindowSearch::Close() { site_.CloseNavigationEdits(); }

void WindowSearch::Submit(const std::wstring& text) {
  Run(text, false);
  Close();
}

void WindowSearch::RunInNewTabFromBox() {
  if (!box_) return;
  std::wstring text = box_->Text();
  box_->Disable();
  Run(text, true);
  Close();
}

void WindowSearch::Run(const std::wstring& query, bool newTab) {
  TExplorerHost* host = site_.ActiveHost();
  if (!host) return Close();
  LPCITEMIDLIST folder = host->FolderPidl();
  std::wstring parsingName = PathOrParsingName(folder);
  if (parsingName.empty()) return Close();
  std::u16string scopeName = RemoveInvalidNameChars(ToU16(DisplayNameOf(folder)));
  if (scopeName.empty()) return Close();
  TabState& state = host->State();
  const std::wstring& searches = SearchesFolder();
  // A tab showing a saved search (or its results) searches that search's folder again.
  if (parsingName.find(searches) == std::wstring::npos) {
    state.FSearchPath = ToU16(parsingName);
    state.FSearchDisplayName = scopeName;
  }
  std::vector<std::u16string> lines = BuildQueryLines(ToU16(query), state.FSearchDisplayName, state.FSearchPath);
  if (lines.empty()) {
    std::wstring target = PathFromPidl(folder);
    if (IsSavedSearchPath(ToU16(target)) || !SavedSearchOfResults(target).empty()) target = ToWide(state.FSearchPath);
    if (IsExistingFolder(target)) {
      if (unique_pidl list = PidlFromPath(target)) host->BrowseTo(list.get());
    }
    return;
  }
  std::wstring file = ToWide(SavedSearchFileName(ToU16(searches), state.FSearchDisplayName, [](const std::u16string& p) {
    return PathExists(ToWide(p));
  }));
  DWORD error = ERROR_SUCCESS;
  if (!WriteNewFile(file, SavedSearchFileText(lines), &error)) {
    // Nothing to show: the tab stays where it is, and the user learns why.
    Close();
    ShowWarningDialog(site_.Window(), L"Search Not Saved",
                      L"Could not write the saved search \"" + file + L"\": " + SystemErrorText(error));
    return;
  }
  ProcessPendingMessages();
  unique_pidl list = PidlFromPath(file);
  if (!list) return Close();
  if (newTab) {
    site_.OpenTab(list.get(), L"", 0);
  } else if (TExplorerHost* active = site_.ActiveHost()) {
    active->BrowseTo(list.get());
  }
}

// The shell could not open the saved search: the window runs it into its results folder
// and sends the tab there. False leaves the failure to the frame.
bool WindowSearch::ShowSavedSearchResults(TExplorerHost& host, const std::wstring& savedSearch) {
  if (!runner_ || !StartsWithIgnoringCase(savedSearch, SearchesFolder())) return false;
  std::optional<std::vector<uint8_t>> bytes = ReadWholeFile(savedSearch, FileSharing::ReadWriteDelete, kSavedSearchLimit);
  if (!bytes) return false;
  std::optional<ParsedSavedSearch> search = ParseSavedSearch(FromUtf8(std::string(bytes->begin(), bytes->end())));
  if (!search) return false;
  std::wstring results = ToWide(ResultsFolderOf(ToU16(savedSearch)));
  runner_->Cancel(host.Tag);
  if (!MakeEmptyFolder(results)) return false;
  unique_pidl list = PidlFromPath(results);
  if (!list || FAILED(host.BrowseTo(list.get()))) return false;
  runner_->Queue(host.Tag, search->condition, ToWide(search->scopePath), results, SearchesFolder());
  return true;
}

// A search goes on while its tab shows its results (or has not got there yet); the view
// there learns of each new shortcut.
void WindowSearch::OnProgress() {
  if (!runner_) return;
  for (const SavedSearchRunner::Progress& progress : runner_->TakeProgress()) {
    TExplorerHost* host = site_.HostOf(progress.tabId);
    if (!host) {
      runner_->Cancel(progress.tabId);
      continue;
    }
    std::wstring shown = PathFromPidl(host->FolderPidl());
    bool there = EqualsIgnoringAsciiCase(ToU16(shown), ToU16(progress.resultsFolder));
    if (there) {
      // The view read the folder when the tab got there, perhaps after some of these
      // shortcuts were made: a notice for one of them would list it twice (Wine's view
      // adds what it is told of), so the first batch there reads the folder again.
      const bool first = !runner_->Arrived(progress.job);
      runner_->SetArrived(progress.job);
      // One notice per shortcut while they come a few at a time; a large batch reads the
      // folder again at once.
      if ((first || progress.added.size() > kNoticesPerBatch) && host->ShellView()) {
        host->ShellView()->Refresh();
      } else {
        for (const std::wstring& item : progress.added)
          SHChangeNotify(SHCNE_CREATE, SHCNF_PATHW | SHCNF_FLUSH, item.c_str(), nullptr);
      }
    } else if (runner_->Arrived(progress.job)) {
      runner_->Cancel(progress.tabId);
    }
  }
}

// Only the last window deletes: the others' tabs may still show saved searches. A search
// still running would be writing into a results folder that goes.
void WindowSearch::DeleteSearches() {
  if (!IsExistingFolder(SearchesFolder()) || OtherMainWindowExists(site_.Window())) return;
  if (runner_) runner_->StopAll();
  DeleteSavedSearches(site_.Window());
}

}  // namespace qel

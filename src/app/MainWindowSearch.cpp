// The search box on the breadcrumb bar and the searches it starts: the query becomes a
// saved-search file in the Searches folder, and the tab goes to that file so that the
// shell runs it. Where the shell cannot (it has no search folder, or search is off), the
// tab's frame reports the failed navigation and the window runs the same conditions
// itself into a results folder beside the file, which the tab then shows.
#include <shlobj.h>

#include "app/AppContext.h"
#include "app/MainWindow.h"
#include "app/NavigationAids.h"
#include "navigation/SavedSearches.h"
#include "navigation/SearchBuilder.h"
#include "navigation/SearchMatcher.h"
#include "shell/Helpers.h"
#include "shell/PathText.h"
#include "win/Text.h"

namespace qel {
namespace {

constexpr size_t kNoticesPerBatch = 64;

bool ReadFileBytes(const std::wstring& path, std::string& bytes) {
  unique_file file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.get(), &size) || size.QuadPart > (16 << 20)) return false;
  bytes.resize(static_cast<size_t>(size.QuadPart));
  DWORD read = 0;
  return bytes.empty() || (ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) &&
                           read == bytes.size());
}

bool StartsWithIgnoringCase(const std::wstring& text, const std::wstring& prefix) {
  return text.size() >= prefix.size() &&
         EqualsIgnoringAsciiCase(ToU16(std::wstring_view(text).substr(0, prefix.size())), ToU16(prefix));
}

}  // namespace

// A saved search restored with the first tabs needs the runner; the box shows only when asked
// for, and is made after the first paint.
void TEHostClientWin::CreateSearchRunner() {
  searchRunner_ = std::make_unique<SavedSearchRunner>(hwnd(), WM_SEARCHPROGRESS);
}

void TEHostClientWin::CreateSearchBox() {
  searchBox_ = std::make_unique<SearchBox>();
  searchBox_->Create(breadcrumbBar_.hwnd(), App().interfaceFont.get(),
                     {[this](const std::wstring& text) { edSearchSubmit(text); }, [this] { CloseSearchBox(); }});
}

HWND TEHostClientWin::SearchEdit() const { return searchBox_ ? searchBox_->Edit() : nullptr; }

std::wstring TEHostClientWin::SearchText() const { return searchBox_ ? searchBox_->Text() : std::wstring(); }

void TEHostClientWin::SetSearchText(const std::wstring& text) {
  if (searchBox_) searchBox_->SetText(text);
}

void TEHostClientWin::togglesearch1Click() {
  if (!searchBox_) return;
  if (searchBox_->IsOpen())
    CloseSearchBox();
  else
    OpenSearchBox();
}

void TEHostClientWin::OpenSearchBox() {
  // One box at a time: the search box takes the address box's place.
  if (AddressBoxOpen()) CloseNavigationEdits();
  breadcrumbBar_.SetEditMode(true);
  breadcrumbBar_.HideAllButtons();
  if (nav_) nav_->shownCrumbs.reset();
  HideUnderlines();
  searchBox_->Open();
}

void TEHostClientWin::HideSearchBox() {
  if (searchBox_) searchBox_->Close();
}

void TEHostClientWin::CloseSearchBox() {
  // Closing the navigation edits closes both boxes and brings the crumbs back.
  if (nav_) return CloseNavigationEdits();
  HideSearchBox();
  ExtendPanelGlass();
  breadcrumbBar_.SetEditMode(false);
  HideUnderlines();
  // The crumbs come back; those that do not fit hide again when the row is laid out.
  for (int i = 0; i < breadcrumbBar_.ButtonCount(); ++i) breadcrumbBar_.SetButtonVisible(i, true);
  breadcrumbBar_.LayoutButtons();
  if (TExplorerHost* host = ActiveHost()) UpdateTitle(host);
}

void TEHostClientWin::edSearchSubmit(const std::wstring& text) {
  RunSearch(text, false);
  CloseSearchBox();
}

void TEHostClientWin::RunSearchInNewTabFromBox() {
  if (!searchBox_) return;
  std::wstring text = searchBox_->Text();
  searchBox_->Disable();
  RunSearch(text, true);
  CloseSearchBox();
}

void TEHostClientWin::RunSearch(const std::wstring& query, bool newTab) {
  TExplorerHost* host = ActiveHost();
  if (!host) return CloseSearchBox();
  LPCITEMIDLIST folder = host->FolderPidl();
  std::wstring parsingName = PathOrParsingName(folder);
  if (parsingName.empty()) return CloseSearchBox();
  std::u16string scopeName = RemoveInvalidNameChars(ToU16(DisplayNameOf(folder)));
  if (scopeName.empty()) return CloseSearchBox();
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
  if (!WriteNewFile(file, SavedSearchFileText(lines))) return CloseSearchBox();
  ProcessPendingMessages();
  unique_pidl list = PidlFromPath(file);
  if (!list) return CloseSearchBox();
  if (newTab) {
    OpenTab(list.get(), L"", 0);
  } else if (TExplorerHost* active = ActiveHost()) {
    active->BrowseTo(list.get());
  }
}

// The shell could not open the saved search: the window runs it into its results folder
// and sends the tab there. False leaves the failure to the frame.
bool TEHostClientWin::ShowSavedSearchResults(TExplorerHost& host, const std::wstring& savedSearch) {
  if (!searchRunner_ || !StartsWithIgnoringCase(savedSearch, SearchesFolder())) return false;
  std::string bytes;
  if (!ReadFileBytes(savedSearch, bytes)) return false;
  std::optional<ParsedSavedSearch> search = ParseSavedSearch(FromUtf8(bytes));
  if (!search) return false;
  std::wstring results = ToWide(ResultsFolderOf(ToU16(savedSearch)));
  searchRunner_->Cancel(host.Tag);
  if (!MakeEmptyFolder(results)) return false;
  unique_pidl list = PidlFromPath(results);
  if (!list || FAILED(host.BrowseTo(list.get()))) return false;
  searchRunner_->Queue(host.Tag, search->condition, ToWide(search->scopePath), results, SearchesFolder());
  return true;
}

// A search goes on while its tab shows its results (or has not got there yet); the view
// there learns of each new shortcut.
void TEHostClientWin::OnSearchProgress() {
  if (!searchRunner_) return;
  for (const SavedSearchRunner::Progress& progress : searchRunner_->TakeProgress()) {
    TExplorerHost* host = HostOf(progress.tabId);
    if (!host) {
      searchRunner_->Cancel(progress.tabId);
      continue;
    }
    std::wstring shown = PathFromPidl(host->FolderPidl());
    bool there = EqualsIgnoringAsciiCase(ToU16(shown), ToU16(progress.resultsFolder));
    if (there) {
      // The view read the folder when the tab got there, perhaps after some of these
      // shortcuts were made: a notice for one of them would list it twice (Wine's view
      // adds what it is told of), so the first batch there reads the folder again.
      const bool first = !searchRunner_->Arrived(progress.job);
      searchRunner_->SetArrived(progress.job);
      // One notice per shortcut while they come a few at a time; a large batch reads the
      // folder again at once.
      if ((first || progress.added.size() > kNoticesPerBatch) && host->ShellView()) {
        host->ShellView()->Refresh();
      } else {
        for (const std::wstring& item : progress.added)
          SHChangeNotify(SHCNE_CREATE, SHCNF_PATHW | SHCNF_FLUSH, item.c_str(), nullptr);
      }
    } else if (searchRunner_->Arrived(progress.job)) {
      searchRunner_->Cancel(progress.tabId);
    }
  }
}

// Only the last window deletes: the others' tabs may still show saved searches. A search
// still running would be writing into a results folder that goes.
void TEHostClientWin::DeleteSearches() {
  if (!IsExistingFolder(SearchesFolder()) || OtherMainWindowExists(hwnd())) return;
  if (searchRunner_) searchRunner_->StopAll();
  DeleteSavedSearches(hwnd());
}

}  // namespace qel

// The floor the program is measured against: a plain top-level window hosting K shell
// Explorer Browsers on one folder, each in its own child frame as the program's tabs
// are, with the program's browser options; only the first frame is shown. Nothing else:
// no chrome, no settings, no watch threads.
//
// It shows and paints its empty window first, then makes the browsers. It reports the
// time from its process's creation to the shown window, to the first populated view (the
// shown frame's list view has items) and to all K browsers having completed their first
// navigation. Once all that is known the window's title becomes "bare host ready". It
// stays up until closed (unless started with --exit), so that its memory can be read
// from outside: under Wine, /proc/self read from inside the program does not show the
// program's own numbers.
//
// With --steps the first browser takes steps from outside, as the program's Up and Back
// commands do: WM_APP + 1 goes to the parent folder, WM_APP + 2 goes back; each finished
// navigation sets the title to "<folder> - bare host", which a bench waits for.
//
// Usage: bare_host.exe K folder [--exit] [--report file] [--steps]
#include <windows.h>
#include <commctrl.h>
#include <ole2.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr wchar_t kWindowClass[] = L"QelBareHost";
constexpr wchar_t kFrameClass[] = L"QelBareHostFrame";
// EBO_SHOWFRAMES | EBO_NOWRAPPERWINDOW, as the program's hosts use.
constexpr EXPLORER_BROWSER_OPTIONS kBrowserOptions = static_cast<EXPLORER_BROWSER_OPTIONS>(0x12);
// FWF_AUTOARRANGE | FWF_SNAPTOGRID | FWF_FULLROWSELECT, automatic view mode.
constexpr UINT kFolderFlags = 0x200005;

double MillisecondsSinceProcessStart() {
  FILETIME created{}, exited{}, kernel{}, user{}, now{};
  GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
  GetSystemTimePreciseAsFileTime(&now);
  auto ticks = [](const FILETIME& t) { return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
  return static_cast<double>(ticks(now) - ticks(created)) / 10000.0;
}

HWND FindListView(HWND parent) {
  HWND found = nullptr;
  EnumChildWindows(
      parent,
      [](HWND child, LPARAM lp) -> BOOL {
        wchar_t name[32] = {};
        GetClassNameW(child, name, 32);
        if (lstrcmpW(name, L"SysListView32") != 0) return TRUE;
        *reinterpret_cast<HWND*>(lp) = child;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

// Counts completed first navigations; owned by main, never freed by COM.
class Events final : public IExplorerBrowserEvents {
 public:
  int completed = 0;
  // The window whose title follows the finished navigations (--steps).
  HWND titled = nullptr;
  IFACEMETHODIMP QueryInterface(REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (riid != IID_IUnknown && riid != IID_IExplorerBrowserEvents) return E_NOINTERFACE;
    *object = static_cast<IExplorerBrowserEvents*>(this);
    return S_OK;
  }
  IFACEMETHODIMP_(ULONG) AddRef() override { return 2; }
  IFACEMETHODIMP_(ULONG) Release() override { return 1; }
  IFACEMETHODIMP OnNavigationPending(PCIDLIST_ABSOLUTE) override { return S_OK; }
  IFACEMETHODIMP OnViewCreated(IShellView*) override { return S_OK; }
  IFACEMETHODIMP OnNavigationComplete(PCIDLIST_ABSOLUTE folder) override {
    ++completed;
    SHFILEINFOW info{};
    if (titled && SHGetFileInfoW(reinterpret_cast<LPCWSTR>(folder), 0, &info, sizeof(info), SHGFI_PIDL | SHGFI_DISPLAYNAME))
      SetWindowTextW(titled, (std::wstring(info.szDisplayName) + L" - bare host").c_str());
    return S_OK;
  }
  IFACEMETHODIMP OnNavigationFailed(PCIDLIST_ABSOLUTE) override {
    ++completed;
    return S_OK;
  }
};

struct Browser {
  HWND frame = nullptr;
  IExplorerBrowser* browser = nullptr;
  DWORD cookie = 0;
};

// The browser that takes the steps of --steps.
IExplorerBrowser* g_stepper = nullptr;

LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if ((msg == WM_APP + 1 || msg == WM_APP + 2) && g_stepper) {
    g_stepper->BrowseToIDList(nullptr, msg == WM_APP + 1 ? SBSP_PARENT : SBSP_NAVIGATEBACK);
    return 0;
  }
  if (msg == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

bool MakeBrowser(Browser& b, HWND window, const RECT& client, LPCITEMIDLIST folder, Events& events, bool shown) {
  b.frame = CreateWindowExW(0, kFrameClass, L"", WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | (shown ? WS_VISIBLE : 0),
                            0, 0, client.right, client.bottom, window, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (!b.frame || FAILED(CoCreateInstance(CLSID_ExplorerBrowser, nullptr, CLSCTX_INPROC_SERVER,
                                          IID_PPV_ARGS(&b.browser))))
    return false;
  b.browser->SetOptions(kBrowserOptions);
  FOLDERSETTINGS settings{static_cast<UINT>(-1), kFolderFlags};
  RECT bounds{0, 0, client.right, client.bottom};
  if (FAILED(b.browser->Initialize(b.frame, &bounds, &settings))) return false;
  b.browser->Advise(&events, &b.cookie);
  return SUCCEEDED(b.browser->BrowseToIDList(folder, 0));
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: bare_host.exe K folder [--exit] [--report file] [--steps]\n");
    return 2;
  }
  const int count = std::max(1, _wtoi(argv[1]));
  const std::wstring folderPath = argv[2];
  bool exitWhenReady = false;
  bool steps = false;
  std::wstring reportFile;
  for (int i = 3; i < argc; ++i) {
    if (std::wstring(argv[i]) == L"--exit") exitWhenReady = true;
    else if (std::wstring(argv[i]) == L"--report" && i + 1 < argc) reportFile = argv[++i];
    else if (std::wstring(argv[i]) == L"--steps") steps = true;
  }
  if (FAILED(OleInitialize(nullptr))) return 1;
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);

  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSW wc{};
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kWindowClass;
  RegisterClassW(&wc);
  wc.lpfnWndProc = DefWindowProcW;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = kFrameClass;
  RegisterClassW(&wc);

  // The program's design size, centred.
  int width = 832, height = 582;
  HWND window = CreateWindowExW(0, kWindowClass, L"bare host", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                                (GetSystemMetrics(SM_CXSCREEN) - width) / 2, (GetSystemMetrics(SM_CYSCREEN) - height) / 2,
                                width, height, nullptr, nullptr, instance, nullptr);
  if (!window) return 1;
  ShowWindow(window, SW_SHOWNORMAL);
  UpdateWindow(window);
  const double windowMs = MillisecondsSinceProcessStart();

  LPITEMIDLIST folder = nullptr;
  if (FAILED(SHParseDisplayName(folderPath.c_str(), nullptr, &folder, 0, nullptr))) return 1;
  RECT client{};
  GetClientRect(window, &client);
  Events events;
  std::vector<Browser> browsers(count);
  if (steps) events.titled = window;
  for (int i = 0; i < count; ++i)
    if (!MakeBrowser(browsers[i], window, client, folder, events, i == 0)) return 1;
  if (steps) g_stepper = browsers[0].browser;

  double viewMs = -1, readyMs = -1;
  bool reported = false;
  MSG msg;
  for (;;) {
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) goto done;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    if (viewMs < 0) {
      HWND list = FindListView(browsers[0].frame);
      if (list && SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) > 0) viewMs = MillisecondsSinceProcessStart();
    }
    if (readyMs < 0 && viewMs >= 0 && events.completed >= count) readyMs = MillisecondsSinceProcessStart();
    if (!reported && readyMs >= 0) {
      reported = true;
      char line[256];
      std::snprintf(line, sizeof(line), "browsers=%d window_ms=%.1f view_ms=%.1f ready_ms=%.1f\n", count, windowMs,
                    viewMs, readyMs);
      std::fputs(line, stdout);
      std::fflush(stdout);
      if (!reportFile.empty()) {
        if (FILE* out = _wfopen(reportFile.c_str(), L"w")) {
          std::fputs(line, out);
          std::fclose(out);
        }
      }
      SetWindowTextW(window, L"bare host ready");
      if (exitWhenReady) DestroyWindow(window);
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, reported ? INFINITE : 5, QS_ALLINPUT);
  }
done:
  for (Browser& b : browsers) {
    if (!b.browser) continue;
    b.browser->Unadvise(b.cookie);
    b.browser->Destroy();
    b.browser->Release();
  }
  CoTaskMemFree(folder);
  OleUninitialize();
  return 0;
}

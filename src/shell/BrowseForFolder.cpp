#include "shell/BrowseForFolder.h"
#include "shell/Pidls.h"

#include <commctrl.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <vector>


namespace qel {
namespace {

// The status line of the classic dialog.
constexpr int kStatusControlId = 0x3743;
// A subclass is known by its procedure and id together; PlaceOnShow gets this id back and needs it
// to remove itself.
constexpr UINT_PTR kPlacementSubclass = 0x51E1;

// -1 means no root, and Execute then leaves pidlRoot null. CSIDL_DESKTOP is 0, so a caller has to
// test for >= 0 and not for nonzero.
int RootCsidl(FolderDialogRoot root) {
  switch (root) {
    case FolderDialogRoot::fdRootFolder: return -1;
    case FolderDialogRoot::fdRecycleBin: return CSIDL_BITBUCKET;
    case FolderDialogRoot::fdControlPanel: return CSIDL_CONTROLS;
    case FolderDialogRoot::fdDesktop: return CSIDL_DESKTOP;
    case FolderDialogRoot::fdDesktopDirectory: return CSIDL_DESKTOPDIRECTORY;
    case FolderDialogRoot::fdMyComputer: return CSIDL_DRIVES;
    case FolderDialogRoot::fdFonts: return CSIDL_FONTS;
    case FolderDialogRoot::fdNetHood: return CSIDL_NETHOOD;
    case FolderDialogRoot::fdNetWork: return CSIDL_NETWORK;
    case FolderDialogRoot::fdPersonal: return CSIDL_PERSONAL;
    case FolderDialogRoot::fdPrinters: return CSIDL_PRINTERS;
    case FolderDialogRoot::fdPrograms: return CSIDL_PROGRAMS;
    case FolderDialogRoot::fdRecent: return CSIDL_RECENT;
    case FolderDialogRoot::fdSendTo: return CSIDL_SENDTO;
    case FolderDialogRoot::fdStartMenu: return CSIDL_STARTMENU;
    case FolderDialogRoot::fdStartup: return CSIDL_STARTUP;
    case FolderDialogRoot::fdTemplates: return CSIDL_TEMPLATES;
  }
  // Reached only by a value outside the enumeration, as the switch names every enumerator; it
  // counts as no root.
  return -1;
}

// Translates bit by bit, because the option bits differ from the BIF_ values. Flags that an older
// shell does not know are left out: with version 471, odEditBox | odStatusAvailable gives
// BIF_STATUSTEXT alone.
UINT BrowseFlags(uint32_t options, int shellVersion) {
  UINT flags = 0;
  if (options & odBrowseForComputer) flags |= BIF_BROWSEFORCOMPUTER;
  if (options & odOnlyPrinters) flags |= BIF_BROWSEFORPRINTER;
  if (options & odNoBelowDomain) flags |= BIF_DONTGOBELOWDOMAIN;
  if (options & odSystemAncestorsOnly) flags |= BIF_RETURNFSANCESTORS;
  if (options & odFileSystemDirectoryOnly) flags |= BIF_RETURNONLYFSDIRS;
  if (options & odStatusAvailable) flags |= BIF_STATUSTEXT;
  if ((options & odIncludeFiles) && shellVersion > 471) flags |= BIF_BROWSEINCLUDEFILES;
  if ((options & odEditBox) && shellVersion > 471) flags |= BIF_EDITBOX;
  if (shellVersion >= 500) {
    if (options & odIncludeUrls) flags |= BIF_BROWSEINCLUDEURLS;
    if (options & odNewDialogStyle) flags |= BIF_NEWDIALOGSTYLE;
    if (options & odShareable) flags |= BIF_SHAREABLE;
  }
  return flags;
}

// GA_ROOT climbs from a control to its top-level window: a modal dialog disables its owner, and
// that has to be the whole window. A null or stale handle falls through to this thread's active
// window and then to the focus, which may be null too.
HWND OwnerWindow(HWND owner) {
  if (owner && IsWindow(owner)) return GetAncestor(owner, GA_ROOT);
  if (HWND active = GetActiveWindow()) return active;
  return GetFocus();
}

// The new-style dialog is laid out only when it first shows: it is placed then.
LRESULT CALLBACK PlaceOnShow(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR data) noexcept {
  // wp is nonzero when the window is being shown. The subclass is removed before Place runs, so
  // the dialog is placed once and a later showing does not undo a move by the user.
  if (msg == WM_SHOWWINDOW && wp) {
    RemoveWindowSubclass(hwnd, &PlaceOnShow, id);
    try {
      reinterpret_cast<TryNewBrowseForFolderDialog*>(data)->Place(hwnd);
    } catch (...) {
    }
  }
  return DefSubclassProc(hwnd, msg, wp, lp);
}

// data is the lParam set in Execute: the dialog object, which outlives the modal call. The
// handlers run the caller's functions, and an exception from them must not pass through the
// system's frames, so it ends here.
int CALLBACK BrowseCallback(HWND dialog, UINT msg, LPARAM lp, LPARAM data) noexcept {
  auto* self = reinterpret_cast<TryNewBrowseForFolderDialog*>(data);
  try {
    if (msg == BFFM_INITIALIZED) self->Initialized(dialog);
    else if (msg == BFFM_SELCHANGED) self->SelectionChanged(dialog, reinterpret_cast<LPCITEMIDLIST>(lp));
  } catch (...) {
    // The dialog goes on as the system runs it.
  }
  return 0;
}

}  // namespace

// Reads the version resource of shell32.dll, whose dwFileVersionMS holds the major number in the
// high word and the minor in the low one: 5 and 0 give 500. Any step that fails gives 0, which
// Execute rejects as older than 400.
int ShellVersion() {
  DWORD ignored = 0;
  DWORD size = GetFileVersionInfoSizeW(L"shell32.dll", &ignored);
  if (size == 0) return 0;
  std::vector<BYTE> data(size);
  if (!GetFileVersionInfoW(L"shell32.dll", 0, size, data.data())) return 0;
  VS_FIXEDFILEINFO* info = nullptr;
  UINT length = 0;
  // The root block holds the fixed version data. info points into data, so it can be read only
  // while that vector lives.
  if (!VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&info), &length) || !info) return 0;
  return static_cast<int>(HIWORD(info->dwFileVersionMS)) * 100 + static_cast<int>(LOWORD(info->dwFileVersionMS));
}

bool TryNewBrowseForFolderDialog::Execute(HWND owner) {
  int version = ShellVersion();
  if (version < 400) throw ShellNotCompatible();
  owner_ = OwnerWindow(owner);
  // Initialized writes current_ to the status line; until a selection is reported, that is the
  // folder asked for.
  current_ = Directory;
  unique_pidl root;
  int csidl = RootCsidl(RootDirectory);
  // If the lookup yields no list, pidlRoot stays null and the tree starts at the desktop.
  if (csidl >= 0) SHGetSpecialFolderLocation(nullptr, csidl, root.put());

  // BROWSEINFOW carries no size for this buffer; the system expects room for MAX_PATH characters.
  wchar_t displayName[MAX_PATH] = {};
  BROWSEINFOW info{};
  info.hwndOwner = owner_;
  info.pidlRoot = root.get();
  info.pszDisplayName = displayName;
  info.lpszTitle = Title.c_str();
  info.ulFlags = BrowseFlags(Options, version);
  info.lpfn = &BrowseCallback;
  info.lParam = reinterpret_cast<LPARAM>(this);

  // The new dialog style needs COM in a single-threaded apartment. S_FALSE (already initialized)
  // must be balanced as well, while a failure such as RPC_E_CHANGED_MODE must not, hence the
  // SUCCEEDED test before CoUninitialize.
  HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  unique_pidl chosen(SHBrowseForFolderW(&info));
  bool success = false;
  try {
    if (chosen) {
      ChosenPidl = PidlToBytes(chosen.get());
      std::wstring path = PathFromPidl(chosen.get());
      // An item without a path leaves Directory as it came in, and AcceptPIDL decides the result.
      // ChosenPidl and DisplayName are filled either way, so they can be set although the result
      // is false.
      if (!path.empty()) {
        Directory = path;
        success = true;
      } else {
        success = AcceptPIDL;
      }
      DisplayName = displayName;
    }
  } catch (...) {
    success = false;
  }
  // The list goes back to the COM task allocator before this call's initialization of COM is
  // undone.
  chosen.reset();
  if (SUCCEEDED(com)) CoUninitialize();
  return success;
}

void TryNewBrowseForFolderDialog::Initialized(HWND dialog) {
  if (Options & odNewDialogStyle)
    SetWindowSubclass(dialog, &PlaceOnShow, kPlacementSubclass, reinterpret_cast<DWORD_PTR>(this));
  else
    Place(dialog);
  if (!Directory.empty()) {
    // wParam tells the dialog what lParam is: TRUE for a path, FALSE for an item ID list.
    SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(Directory.c_str()));
  } else if (!InitialPidl.empty()) {
    // Bytes that do not form a list give an empty pointer, and nothing is preselected.
    if (unique_pidl initial = BytesToPidl(InitialPidl))
      SendMessageW(dialog, BFFM_SETSELECTIONW, FALSE, reinterpret_cast<LPARAM>(initial.get()));
  }
  // The preselection has reported its folder by now.
  SetStatus(dialog, current_);
  if (OnInitialized) OnInitialized();
}

// A null folder or one without a path is reported as an empty path, to the caller's functions too.
// Without OnAcceptChange any folder is accepted. BFFM_ENABLEOK takes its flag in lParam.
void TryNewBrowseForFolderDialog::SelectionChanged(HWND dialog, LPCITEMIDLIST folder) {
  std::wstring path = folder ? PathFromPidl(folder) : std::wstring();
  current_ = path;
  bool accept = OnAcceptChange ? OnAcceptChange(path) : true;
  SendMessageW(dialog, BFFM_ENABLEOK, 0, accept ? TRUE : FALSE);
  SetStatus(dialog, path);
  if (OnChange) OnChange(path);
}

// Moves the dialog without resizing it; then the caption.
void TryNewBrowseForFolderDialog::Place(HWND dialog) {
  RECT window{}, client{}, work{};
  GetWindowRect(dialog, &window);
  GetClientRect(dialog, &client);
  // This is the work area of the primary monitor, so the corner and screen-centre positions refer
  // to that one wherever the owner stands.
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const int width = window.right - window.left, height = window.bottom - window.top;
  int left = window.left, top = window.top;
  switch (Position) {
    case FolderDialogPosition::fpDefault: break;
    case FolderDialogPosition::fpFormCenter: {
      RECT owner{};
      if (owner_ && GetWindowRect(owner_, &owner)) {
        // A client rectangle starts at 0, so right and bottom are its width and height. An owner
        // from 100 to 900 and a client width of 300 give left = 100 + (800 - 300) / 2 = 350.
        // Without an owner the dialog stays where the system put it.
        left = owner.left + (owner.right - owner.left - client.right) / 2;
        top = owner.top + (owner.bottom - owner.top - client.bottom) / 2;
      }
      break;
    }
    case FolderDialogPosition::fpScreenCenter:
      left = work.left + (work.right - work.left - width) / 2;
      top = work.top + (work.bottom - work.top - height) / 2;
      break;
    case FolderDialogPosition::fpTopLeft: left = work.left; top = work.top; break;
    case FolderDialogPosition::fpTopRight: left = work.right - width; top = work.top; break;
    case FolderDialogPosition::fpBottomLeft: left = work.left; top = work.bottom - height; break;
    case FolderDialogPosition::fpBottomRight: left = work.right - width; top = work.bottom - height; break;
  }
  if (Position != FolderDialogPosition::fpDefault)
    SetWindowPos(dialog, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (!DialogCaption.empty()) SetWindowTextW(dialog, DialogCaption.c_str());
}

// The path shortened in its middle to the dialog's width less twice the status line's
// left offset less 8 pixels.
void TryNewBrowseForFolderDialog::SetStatus(HWND dialog, const std::wstring& path) {
  if (!(Options & odStatusAvailable)) return;
  HWND status = GetDlgItem(dialog, kStatusControlId);
  // The new-style dialog does not support a status text, so the control may be missing although
  // the option is set.
  if (!status) return;
  if (!StatusText.empty()) {
    SendMessageW(dialog, BFFM_SETSTATUSTEXTW, 0, reinterpret_cast<LPARAM>(StatusText.c_str()));
    return;
  }
  RECT window{}, statusRect{};
  GetWindowRect(dialog, &window);
  GetWindowRect(status, &statusRect);
  POINT statusLeft{statusRect.left, statusRect.top};
  ScreenToClient(dialog, &statusLeft);
  // statusLeft is in the dialog's client coordinates by now. A dialog 400 wide with the status
  // line at 12 leaves 400 - 24 - 8 = 368 pixels.
  int width = (window.right - window.left) - 2 * statusLeft.x - 8;
  wchar_t shortened[MAX_PATH + 4] = {};
  // Copies at most MAX_PATH - 1 characters and a terminator. PathCompactPathW then works in place
  // and expects a buffer of at least MAX_PATH characters.
  lstrcpynW(shortened, path.c_str(), MAX_PATH);
  HDC dc = GetDC(status);
  HFONT font = MeasureFont ? MeasureFont : reinterpret_cast<HFONT>(SendMessageW(status, WM_GETFONT, 0, 0));
  // The path is measured with the font selected into dc; the old one has to be back before dc is
  // released.
  HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
  if (width > 0) PathCompactPathW(dc, shortened, static_cast<UINT>(width));
  if (old) SelectObject(dc, old);
  ReleaseDC(status, dc);
  SendMessageW(dialog, BFFM_SETSTATUSTEXTW, 0, reinterpret_cast<LPARAM>(shortened));
}

// path and pidlBytes are written only after a choice; on cancel they keep the caller's values.
// ShellNotCompatible from Execute passes through to the caller.
bool BrowseForFolder(HWND owner, const std::wstring& instruction, const std::wstring& caption,
                     const std::wstring& initialDirectory, const std::string& initialPidl, bool acceptPidl,
                     bool newDialogStyle, std::wstring& path, std::string& pidlBytes, HFONT measureFont) {
  TryNewBrowseForFolderDialog dialog;
  dialog.Title = instruction;
  dialog.DialogCaption = caption;
  dialog.Directory = initialDirectory;
  dialog.InitialPidl = initialPidl;
  dialog.AcceptPIDL = acceptPidl;
  dialog.Position = FolderDialogPosition::fpFormCenter;
  dialog.MeasureFont = measureFont;
  dialog.Options = odStatusAvailable | (newDialogStyle ? odNewDialogStyle : 0u);
  if (!dialog.Execute(owner)) return false;
  // An item without a path leaves Directory as it was: the caller's empty one here.
  path = PathFromPidl(BytesToPidl(dialog.ChosenPidl).get());
  pidlBytes = dialog.ChosenPidl;
  return true;
}

}  // namespace qel

/*
 * Builds the options window in code and moves values between its controls and a working copy of
 * the choices. OnInitDialog makes the page control, the buttons and then the five pages, each a
 * child dialog, before Fill sets the controls and ShowPage shows one page. Controls are found
 * again by id through Control, so an id that is looked up has to be unique across the pages.
 * Commands from a page reach OnCommand through PageProc, and OK runs ReadChoices before the dialog
 * ends.
 */
#include "settings/OptionsDialog.h"

#include <shellapi.h>

#include <algorithm>

#include "shell/BrowseForFolder.h"
#include "shell/ChildWindows.h"
#include "shell/Pidls.h"
#include "shell/SoundAndHelp.h"

namespace qel {
namespace {

// The page shown when the dialog last closed; the process starts on "General".
int lastPage = 0;

// The order is that of the Build calls in OnInitDialog: a title's position is also its tab's index
// and the page's index in pages_.
constexpr const wchar_t* kPageTitles[TOptionsDlg::kPageCount] = {L"General", L"Tabs", L"View", L"Context Menus",
                                                                 L"Advanced"};
// Indexes of the button bar's images: Back, Forward, Up, History.
constexpr int kToolbarImages[4] = {12, 13, 14, 21};
// Entry i belongs to image kToolbarImages[i], box kBack + i and picture kIBack + i, so the tables
// and the ids must keep one order.
constexpr const wchar_t* kToolbarCaptions[4] = {L"Bac&k", L"&Forward", L"&Up", L"Hi&story"};

}  // namespace

// The argument is moved into input_ first and the other members read from input_, which works
// because input_ is declared before them in the class. The folder is cloned, so that browsing can
// replace it without touching the caller's list.
TOptionsDlg::TOptionsDlg(Input input)
    : input_(std::move(input)), choices_(input_.choices), advanced_(input_.advanced),
      folder_(ClonePidl(input_.startFolder)) {}

TOptionsDlg::~TOptionsDlg() = default;

// A result other than IDOK counts as cancelled. Browsing changes folder_ and folderChosen_ at
// once, even when the dialog is cancelled afterwards, so the results are meaningful after true.
bool TOptionsDlg::ShowModal(HWND owner) {
  return RunModal(owner, L"Options", kClientWidth, kClientHeight, input_.font) == IDOK;
}

// Searches below the pages too, since most controls are grandchildren of the dialog and GetDlgItem
// would look at its direct children alone.
HWND TOptionsDlg::Control(int id) const { return FindDescendant(hwnd(), id); }
bool TOptionsDlg::Checked(int id) const { return SendMessageW(Control(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
void TOptionsDlg::Check(int id, bool on) { SendMessageW(Control(id), BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0); }

// In pixels of 96 DPI, as the places the dialog gives its controls: the measure in the
// font of the dialog's DPI, taken back to 96 (rounded up, so that no text is cut); an
// access-key mark takes no room.
int TOptionsDlg::TextWidth(const std::wstring& text) const {
  // An ampersand is skipped and the character after it kept, so "Bac&k" is measured as "Back" and
  // "&&" as one "&"; a single ampersand at the very end stays.
  std::wstring shown;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'&' && i + 1 < text.size()) ++i;
    shown += text[i];
  }
  // A fresh DC holds the system font, so the dialog's font is selected for the measure and the old
  // one put back before the DC is released.
  HDC dc = GetDC(hwnd());
  HGDIOBJ old = SelectObject(dc, Font());
  SIZE size{};
  GetTextExtentPoint32W(dc, shown.c_str(), static_cast<int>(shown.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(hwnd(), dc);
  const int dpi = Scale().Dpi();
  // Adding dpi - 1 before the division rounds up: 101 pixels at 120 DPI give (9696 + 119) / 120 =
  // 81, where the exact value is 80.8.
  return static_cast<int>((static_cast<long long>(size.cx) * kBaseDpi + dpi - 1) / dpi);
}

// A page is a child dialog over the page control's display area: the dialog manager
// then tabs into its controls, and its messages come back to this dialog.
HWND TOptionsDlg::MakePage(const wchar_t* title) {
  HWND pc = Item(kPC);
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<wchar_t*>(title);
  // The size before the push is the new tab's index, which keeps tab indexes and pages_ in step;
  // ShowPage and OnDialogKey use one number for both.
  SendMessageW(pc, TCM_INSERTITEMW, pages_.size(), reinterpret_cast<LPARAM>(&item));
  // An empty template: the zero words behind the header stand for no menu, the default dialog
  // class and an empty title, and the item count stays 0. The controls are added later by Add.
  std::vector<WORD> buffer(sizeof(DLGTEMPLATE) / sizeof(WORD) + 4, 0);
  auto* tmpl = reinterpret_cast<DLGTEMPLATE*>(buffer.data());
  tmpl->style = WS_CHILD | DS_CONTROL;
  // Lets the dialog manager step into the page's children instead of treating the page as one
  // control.
  tmpl->dwExtendedStyle = WS_EX_CONTROLPARENT;
  // The last argument arrives as the lParam of WM_INITDIALOG, where PageProc stores it. The
  // template has no WS_VISIBLE, so the page stays hidden until ShowPage.
  HWND page = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), tmpl, hwnd(), &TOptionsDlg::PageProc,
                                         reinterpret_cast<LPARAM>(this));
  RECT area{};
  GetWindowRect(pc, &area);
  // The rectangle goes from screen to dialog coordinates first, because the page is a child of the
  // dialog; TCM_ADJUSTRECT with FALSE then cuts the tab row and borders off it.
  MapWindowPoints(nullptr, hwnd(), reinterpret_cast<POINT*>(&area), 2);
  SendMessageW(pc, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
  // Right after the page control and the pages before it, as the keyboard meets them:
  // Tab goes from the page control into its page, then on to OK, Cancel and Help.
  HWND before = pages_.empty() ? pc : pages_.back();
  SetWindowPos(page, before, area.left, area.top, area.right - area.left, area.bottom - area.top, 0);
  pages_.push_back(page);
  return page;
}

// Position and size are given in pixels of 96 DPI relative to the page and scaled here. For a
// child window the menu argument carries the control's id.
HWND TOptionsDlg::Add(HWND page, const wchar_t* className, const std::wstring& text, DWORD style, int x, int y,
                      int width, int height, int id, DWORD exStyle) {
  const DpiScale scale = Scale();
  HWND control = CreateWindowExW(exStyle, className, text.c_str(), WS_CHILD | WS_VISIBLE | style, scale.Size(x),
                                 scale.Size(y), scale.Size(width), scale.Size(height), page,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
  // A new control would draw in the system font, which is not the one TextWidth measures with.
  if (control) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(Font()), FALSE);
  return control;
}

// A width of 0 means as wide as the text plus 2 spare pixels. The id -1 is shared by controls that
// are not looked up again.
HWND TOptionsDlg::Label(HWND page, const std::wstring& text, int x, int y, int width) {
  return Add(page, L"STATIC", text, SS_LEFT | SS_NOPREFIX, x, y, width ? width : TextWidth(text) + 2, 16, -1);
}

// A label whose access key gives the keyboard to the control made after it.
HWND TOptionsDlg::KeyLabel(HWND page, const std::wstring& text, int x, int y) {
  return Add(page, L"STATIC", text, SS_LEFT, x, y, TextWidth(text) + 2, 16, -1);
}

HWND TOptionsDlg::CheckBox(HWND page, const std::wstring& text, int x, int y, int id, int width, int height) {
  return Add(page, L"BUTTON", text, BS_AUTOCHECKBOX | WS_TABSTOP, x, y, width, height, id);
}

HWND TOptionsDlg::Picture(HWND page, HICON icon, int x, int y, int id) {
  // SS_NOTIFY makes the static control report clicks as STN_CLICKED; OnCommand needs that to
  // toggle the box beside a toolbar picture.
  HWND picture = Add(page, L"STATIC", L"", SS_ICON | SS_CENTERIMAGE | SS_NOTIFY, x, y, 16, 16, id);
  SendMessageW(picture, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
  const int side = Scale().Size(16);
  // An icon control can take its size from the icon it is given, so the scaled 16 by 16 is set
  // again after STM_SETICON.
  SetWindowPos(picture, nullptr, 0, 0, side, side, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return picture;
}

void TOptionsDlg::OnInitDialog() {
  // Made first, as MakePage inserts tabs into it and measures it. WS_CLIPSIBLINGS keeps it from
  // painting over the pages, which are its siblings and lie on top of its area.
  AddControl(WC_TABCONTROLW, L"", WS_TABSTOP | WS_CLIPSIBLINGS, 8, 8, kClientWidth - 16, 312, kPC);
  AddControl(L"BUTTON", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 133, 328, 75, 25, IDOK);
  AddControl(L"BUTTON", L"Cancel", BS_PUSHBUTTON | WS_TABSTOP, 214, 328, 75, 25, IDCANCEL);
  AddControl(L"BUTTON", L"&Help", BS_PUSHBUTTON | WS_TABSTOP, 295, 328, 75, 25, kHelp);
  BuildGeneral();
  BuildTabs();
  BuildView();
  BuildContextMenus();
  BuildAdvanced();
  // Fill addresses controls on all five pages, so it has to follow the last Build call; the look
  // is applied at the end, when the controls exist.
  Fill();
  ShowPage(lastPage);
  ApplyDialogLook(hwnd(), CurrentPalette());
}

void TOptionsDlg::BuildGeneral() {
  HWND page = MakePage(kPageTitles[0]);
  Label(page, L"New tabs initially display this folder:", 12, 12);
  Add(page, L"STATIC", L"", SS_ICON | SS_CENTERIMAGE, 12, 34, 16, 16, kImage1);
  // Shown, not edited: no tab stop.
  Add(page, L"EDIT", L"", ES_READONLY | ES_AUTOHSCROLL, 34, 35, 232, 16, kEdTabFolder);
  Add(page, L"BUTTON", L"B&rowse...", BS_PUSHBUTTON | WS_TABSTOP, 272, 30, 75, 25, kButBrowse);
  // Needs the edit and the image made just above.
  ShowFolder();

  const std::wstring historyText = L"&Number of folders to store in history:";
  KeyLabel(page, historyText, 12, 74);
  // The label's left edge, its width as KeyLabel computes it (text plus 2) and a gap of 6: a text
  // 180 wide puts the edit at 200.
  int editLeft = 12 + TextWidth(historyText) + 2 + 6;
  HWND edit = Add(page, L"EDIT", L"", ES_NUMBER | ES_LEFT | WS_TABSTOP, editLeft, 70, 36, 21, kEdHistory,
                  WS_EX_CLIENTEDGE);
  HWND upDown = Add(page, UPDOWN_CLASSW, L"", UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_NOTHOUSANDS, editLeft + 36, 70,
                    17, 21, kUdHistory);
  // The buddy is named here because the style has no UDS_AUTOBUDDY. With UDS_SETBUDDYINT the
  // up-down control writes its position into the edit, so Fill sets the position and leaves the
  // edit alone.
  SendMessageW(upDown, UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit), 0);
  SendMessageW(upDown, UDM_SETRANGE32, kMaxHistoryMin, kMaxHistoryMax);

  CheckBox(page, L"Show f&ull paths in history", 12, 106, kHistoryFullPaths);
  CheckBox(page, L"&Clear history on exit", 12, 130, kAlwaysClearHistory);
  CheckBox(page, L"Support e&xtra mouse buttons for Back/Forward", 12, 154, kMouseAppCommand);
  CheckBox(page, L"R&estore previous Qel Explorer windows at logon", 12, 178, kRestoreWindows);
  CheckBox(page, L"Always &save session on exit", 12, 202, kAlwaysSave);
  // Only a kept answer can be given up: the box is ticked and off while the question comes.
  CheckBox(page, L"&Ask \"Use Existing Window?\" for folders opened from elsewhere", 12, 226, kAskReuse);
  EnableWindow(Control(kAskReuse), input_.reuseAnswerKept);
}

void TOptionsDlg::BuildTabs() {
  HWND page = MakePage(kPageTitles[1]);
  KeyLabel(page, L"Double-clicking a &tab", 12, 12);
  // WS_GROUP starts a radio group that lasts until the next control with WS_GROUP. The first
  // background button ends this one, and the track bar ends the second; without them a click in
  // one group would clear the other.
  Add(page, L"BUTTON", L"c&loses the tab", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 24, 32, 300, 20, kRbTabClose);
  Add(page, L"BUTTON", L"d&uplicates the tab", BS_AUTORADIOBUTTON, 24, 54, 300, 20, kRbTabDupe);
  Add(page, L"BUTTON", L"opens a &new tab", BS_AUTORADIOBUTTON, 24, 76, 300, 20, kRbTabNew);
  KeyLabel(page, L"Double-clicking the tab &background", 12, 110);
  Add(page, L"BUTTON", L"opens the &selected folder in a new tab", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 24,
      130, 300, 20, kRbHostSelFolder);
  Add(page, L"BUTTON", L"opens a ne&w tab", BS_AUTORADIOBUTTON, 24, 152, 300, 20, kRbHostNewTab);

  KeyLabel(page, L"Drag-and-drop tab hover &delay:", 12, 188);
  HWND shortLabel = Label(page, L"Short", 12, 214);
  RECT r{};
  GetWindowRect(shortLabel, &r);
  // GetWindowRect gives real pixels, while Add expects 96 DPI: at 144 DPI a label 45 pixels wide
  // counts as 30, and the track bar starts at 12 + 30 + 2 = 44.
  int tbLeft = 12 + (r.right - r.left) * kBaseDpi / Scale().Dpi() + 2;
  // Created without TBS_ENABLESELRANGE: no selection range is drawn.
  HWND tb = Add(page, TRACKBAR_CLASSW, L"", TBS_HORZ | TBS_BOTTOM | TBS_AUTOTICKS | TBS_FIXEDLENGTH | WS_TABSTOP | WS_GROUP,
                tbLeft, 206, 200, 32, kTB);
  SendMessageW(tb, TBM_SETRANGEMIN, FALSE, kDragHoverMin);
  SendMessageW(tb, TBM_SETRANGEMAX, FALSE, kDragHoverMax);
  SendMessageW(tb, TBM_SETLINESIZE, 0, kDragHoverStep);
  SendMessageW(tb, TBM_SETPAGESIZE, 0, kDragHoverStep);
  SendMessageW(tb, TBM_SETTICFREQ, kDragHoverStep, 0);
  // This message takes real pixels, hence the scaling; TBS_FIXEDLENGTH is the style that lets the
  // thumb length be set.
  SendMessageW(tb, TBM_SETTHUMBLENGTH, Scale().Size(16), 0);
  Label(page, L"Long", tbLeft + 200 + 2, 214);
}

void TOptionsDlg::BuildView() {
  HWND page = MakePage(kPageTitles[2]);
  CheckBox(page, L"Display &icons in tabs", 12, 12, kTabIcons);
  CheckBox(page, L"Display &close buttons in tabs", 12, 34, kTabCloseButtons);
  CheckBox(page, L"Display icons in &breadcrumb bar", 12, 56, kBreadcrumbIcons);
  CheckBox(page, L"Use Aero &glass navigation panel", 12, 78, kUseGlass);
  // Enabled only while desktop composition is on.
  EnableWindow(Control(kUseGlass), choices_.glassBoxEnabled);

  const std::wstring viewText = L"Default icon &view:";
  KeyLabel(page, viewText, 12, 114);
  // For a drop-down list the height of 200 is that of the box with its list open; the closed box
  // takes its height from the font.
  HWND vm = Add(page, L"COMBOBOX", L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 12 + TextWidth(viewText) + 8, 110,
                120, 200, kVMCombo);
  // The positions are the item numbers ViewModeItem and ViewModeOfItem use. "Content" comes last
  // as item 5, so leaving it out moves no other item.
  for (const wchar_t* mode : {L"Auto", L"Icons", L"List", L"Details", L"Tiles"})
    SendMessageW(vm, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(mode));
  if (input_.win7OrLater) SendMessageW(vm, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"Content"));

  Label(page, L"Toolbar:", 12, 148);
  const int columns[4] = {24, 104, 194, 254};
  for (int i = 0; i < 4; ++i) {
    HICON icon = input_.buttonImages ? ImageList_GetIcon(input_.buttonImages, kToolbarImages[i], ILD_NORMAL) : nullptr;
    // ImageList_GetIcon makes a new icon that its caller has to destroy. The picture control
    // merely shows it, so icons_ keeps it for as long as the dialog object lives.
    icons_.emplace_back(icon);
    Picture(page, icon, columns[i], 170, kIBack + i);
    // The box starts 20 to the right of its picture, which takes 16; the extra 24 in the width is
    // room for the check mark.
    CheckBox(page, kToolbarCaptions[i], columns[i] + 20, 168, kBack + i, TextWidth(kToolbarCaptions[i]) + 24);
  }

  const std::wstring showText = L"Sho&w";
  KeyLabel(page, showText, 12, 210);
  int comboLeft = 12 + TextWidth(showText) + 8;
  HWND ic = Add(page, L"COMBOBOX", L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, comboLeft, 206, 140, 200,
                kIconCombo);
  // Item 0 and item 1 are the values of iconItem, so the order is fixed.
  for (const wchar_t* item : {L"active folder's icon", L"Qel Explorer icon"})
    SendMessageW(ic, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  Label(page, L"in title bar and taskbar", comboLeft + 146, 210);

  const std::wstring themeText = L"Theme:";
  Label(page, themeText, 12, 248);
  HWND theme = Add(page, L"COMBOBOX", L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 12 + TextWidth(themeText) + 8,
                   244, 140, 200, kThemeCombo);
  // The positions are the values of themeItem, 0 to 2.
  for (const wchar_t* item : {L"Use Windows setting", L"Light", L"Dark"})
    SendMessageW(theme, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
}

void TOptionsDlg::BuildContextMenus() {
  HWND page = MakePage(kPageTitles[3]);
  // From Windows 7 the shell's own "Open in new window" is taken over instead of a new
  // item being added.
  bool win7 = input_.win7OrLater;
  // Only the wording depends on the Windows version. The ids are the same, so Fill and ReadChoices
  // need no such case.
  CheckBox(page, win7 ? L"Include \"Open in new &tab\"" : L"Include \"Open in New &Tab\"", 12, 12, kCMTab);
  CheckBox(page, win7 ? L"\"Open in new &window\" opens a Qel Explorer window" : L"Include \"Open in New &Window\"",
           12, 36, kCMNewWindow);
  CheckBox(page, win7 ? L"Include \"&Close tab\"" : L"Include \"&Close Tab\"", 12, 60, kCMClose);
  CheckBox(page, L"Include \"Add to &Favorites\"", 12, 84, kCMFav);
}

void TOptionsDlg::BuildAdvanced() {
  HWND page = MakePage(kPageTitles[4]);
  const int side = Scale().Size(16);
  // LR_SHARED icons belong to the system and must not be destroyed, so this one is not put into
  // icons_. The warning icon stands in when the shield cannot be loaded.
  HICON shield = static_cast<HICON>(LoadImageW(nullptr, IDI_SHIELD, IMAGE_ICON, side, side, LR_SHARED));
  if (!shield) shield = static_cast<HICON>(LoadImageW(nullptr, IDI_WARNING, IMAGE_ICON, side, side, LR_SHARED));
  Picture(page, shield, 12, 12, -1);
  Add(page, L"STATIC",
      L"The options on this page are applied by a Vantrel component named \"Quandri.exe\". A User Account Control "
      L"prompt may appear requesting permission to run this component when you click OK.",
      SS_LEFT | SS_NOPREFIX, 36, 12, 310, 60, -1);
  CheckBox(page, L"&Include \"Open in Qel Explorer\" on context menu for folders and drives throughout Windows", 12,
           84, kAdvFolderContext, 330, 34);
  // CheckBox has no parameter for styles, so the wrapping is added afterwards: the long text needs
  // the two lines that the height of 34 gives it.
  SetWindowLongPtrW(Control(kAdvFolderContext), GWL_STYLE,
                    GetWindowLongPtrW(Control(kAdvFolderContext), GWL_STYLE) | BS_MULTILINE | BS_TOP);
}

// The controls from the choices they were given.
void TOptionsDlg::Fill() {
  const OptionsChoices& c = choices_;
  for (int i = 0; i < 4; ++i) Check(kBack + i, c.toolbar[static_cast<size_t>(i)]);
  Check(kCMTab, c.cmTab);
  Check(kCMFav, c.cmFav);
  Check(kCMClose, c.cmClose);
  Check(kCMNewWindow, c.cmNewWindow);
  Check(kTabIcons, c.tabIcons);
  Check(kTabCloseButtons, c.tabCloseButtons);
  Check(kBreadcrumbIcons, c.breadcrumbIcons);
  SendMessageW(Control(kTB), TBM_SETPOS, TRUE, c.dragHover);
  Check(kUseGlass, c.glass);
  SendMessageW(Control(kUdHistory), UDM_SETPOS32, 0, c.maxHistory);
  Check(kHistoryFullPaths, c.historyPaths);
  Check(kRestoreWindows, c.logonRestore);
  Check(kMouseAppCommand, c.mouseAppCommand);
  Check(kAlwaysClearHistory, c.clearHistoryOnExit);
  Check(kAlwaysSave, c.saveSession);
  // BM_SETCHECK does not clear the other buttons of a group, unlike a click. One button per group
  // is set here, which relies on the fresh controls being unchecked.
  Check(c.hostBGSel ? kRbHostSelFolder : kRbHostNewTab, true);
  Check(c.tabDblClk == 1 ? kRbTabDupe : c.tabDblClk == 2 ? kRbTabNew : kRbTabClose, true);
  SendMessageW(Control(kIconCombo), CB_SETCURSEL, c.iconItem, 0);
  SendMessageW(Control(kVMCombo), CB_SETCURSEL, c.viewModeItem, 0);
  SendMessageW(Control(kThemeCombo), CB_SETCURSEL, c.themeItem, 0);
  Check(kAdvFolderContext, advanced_);
  Check(kAskReuse, !input_.reuseAnswerKept);
}

// The reverse of Fill: a choice added to one belongs in the other too. It must run while the
// controls still exist, before End.
void TOptionsDlg::ReadChoices() {
  OptionsChoices& c = choices_;
  for (int i = 0; i < 4; ++i) c.toolbar[static_cast<size_t>(i)] = Checked(kBack + i);
  c.cmTab = Checked(kCMTab);
  c.cmFav = Checked(kCMFav);
  c.cmClose = Checked(kCMClose);
  c.cmNewWindow = Checked(kCMNewWindow);
  c.tabIcons = Checked(kTabIcons);
  c.tabCloseButtons = Checked(kTabCloseButtons);
  c.breadcrumbIcons = Checked(kBreadcrumbIcons);
  c.dragHover = static_cast<int>(SendMessageW(Control(kTB), TBM_GETPOS, 0, 0));
  c.glassBoxEnabled = IsWindowEnabled(Control(kUseGlass)) != FALSE;
  c.glass = Checked(kUseGlass);
  // What the edit holds, within the up-down control's range.
  BOOL read = FALSE;
  // GetDlgItemInt looks at direct children, so it is given the page that holds the edit instead of
  // the dialog.
  UINT typed = GetDlgItemInt(GetParent(Control(kEdHistory)), kEdHistory, &read, FALSE);
  // The cap at 0x7FFF comes before the cast, so a huge number cannot turn negative: 4000000000
  // becomes 32767 and then 50. When the edit holds no number, as when it is empty, the up-down
  // control's position is used.
  c.maxHistory = read ? std::clamp<int>(static_cast<int>(std::min<UINT>(typed, 0x7FFF)), kMaxHistoryMin, kMaxHistoryMax)
                      : static_cast<int>(SendMessageW(Control(kUdHistory), UDM_GETPOS32, 0, 0));
  c.historyPaths = Checked(kHistoryFullPaths);
  c.logonRestore = Checked(kRestoreWindows);
  c.hostBGSel = Checked(kRbHostSelFolder);
  c.saveSession = Checked(kAlwaysSave);
  c.tabDblClk = Checked(kRbTabDupe) ? 1 : Checked(kRbTabNew) ? 2 : 0;
  // CB_GETCURSEL answers -1 when nothing is selected; that becomes item 0, "Auto".
  c.viewModeItem = std::max(0, static_cast<int>(SendMessageW(Control(kVMCombo), CB_GETCURSEL, 0, 0)));
  c.iconItem = SendMessageW(Control(kIconCombo), CB_GETCURSEL, 0, 0) == 1 ? 1 : 0;
  c.mouseAppCommand = Checked(kMouseAppCommand);
  c.clearHistoryOnExit = Checked(kAlwaysClearHistory);
  c.themeItem = std::max(0, static_cast<int>(SendMessageW(Control(kThemeCombo), CB_GETCURSEL, 0, 0)));
  advanced_ = Checked(kAdvFolderContext);
  // The box is also ticked when no answer was kept, disabled then, so the tick alone does not mean
  // a request.
  askReuseAgain_ = input_.reuseAnswerKept && Checked(kAskReuse);
}

void TOptionsDlg::ShowPage(int index) {
  // Covers a remembered index of -1 or one past the last page: the first page is shown.
  if (index < 0 || index >= static_cast<int>(pages_.size())) index = 0;
  // TCM_SETCURSEL sends no TCN_SELCHANGE, so calling ShowPage from that notification does not
  // loop.
  SendMessageW(Item(kPC), TCM_SETCURSEL, index, 0);
  for (size_t i = 0; i < pages_.size(); ++i)
    ShowWindow(pages_[i], static_cast<int>(i) == index ? SW_SHOW : SW_HIDE);
}

// The folder's path, or its display name when it has none, and its small icon. A stored
// start folder that did not parse shows its text until another folder is chosen.
void TOptionsDlg::ShowFolder() {
  std::wstring text = input_.startFolderText;
  HICON icon = nullptr;
  if (folder_) {
    text = PathFromPidl(folder_.get());
    if (text.empty()) text = DisplayNameOf(folder_.get());
    SHFILEINFOW info{};
    // With SHGFI_PIDL the first argument is read as an item list and not as a path. The icon
    // returned must be destroyed by the caller, which is why folderIcon_ takes it over below.
    if (SHGetFileInfoW(reinterpret_cast<LPCWSTR>(folder_.get()), 0, &info, sizeof(info),
                       SHGFI_PIDL | SHGFI_ICON | SHGFI_SMALLICON))
      icon = info.hIcon;
  }
  SetWindowTextW(Control(kEdTabFolder), text.c_str());
  HWND image = Control(kImage1);
  // The new icon is set before folderIcon_ destroys the old one. Without a folder or an icon, null
  // empties the picture.
  SendMessageW(image, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
  const int side = Scale().Size(16);
  SetWindowPos(image, nullptr, 0, 0, side, side, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // The picture no longer shows the icon before.
  folderIcon_.reset(icon);
}

void TOptionsDlg::butBrowseClick() {
  std::wstring path;
  std::string bytes;
  if (!BrowseForFolder(hwnd(), L"Choose the folder to be displayed when new tabs are opened.", L"Select Folder", L"",
                       folder_ ? PidlBytes(folder_.get()) : std::string{}, /*acceptPidl=*/true,
                       /*newDialogStyle=*/true, path, bytes, Font()))
    return;
  unique_pidl chosen = BytesToPidl(bytes);
  // Bytes that give no item list leave the former folder and folderChosen_ as they were.
  if (!chosen) return;
  folder_ = std::move(chosen);
  folderChosen_ = true;
  ShowFolder();
}

bool TOptionsDlg::OnCommand(int id, int code) {
  switch (id) {
    case IDOK:
    case IDCANCEL:
      // Read on Cancel as well as on OK, and before End, while the page control can still answer.
      lastPage = static_cast<int>(SendMessageW(Item(kPC), TCM_GETCURSEL, 0, 0));
      if (id == IDOK) ReadChoices();
      End(id);
      return true;
    case kHelp:
      if (code == BN_CLICKED) ShowHelpTopic(L"ExplorerOptDlg");
      return true;
    case kButBrowse:
      if (code == BN_CLICKED) butBrowseClick();
      return true;
    // The pictures' ids run parallel to the boxes' ids: for kIUp the difference to kIBack is 2,
    // and kBack + 2 is kUp.
    case kIBack:
    case kIForward:
    case kIUp:
    case kIHistory:
      // A click on a picture toggles the box beside it.
      if (code == STN_CLICKED) Check(kBack + (id - kIBack), !Checked(kBack + (id - kIBack)));
      return true;
    default:
      return false;
  }
}

INT_PTR TOptionsDlg::OnMessage(UINT msg, WPARAM wp, LPARAM lp, bool& handled) {
  switch (msg) {
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
      // The dialog around the pages in the look's band colour; the system's in the light look.
      const Palette& palette = CurrentPalette();
      // Leaving `handled` false lets the message take its default course.
      if (!palette.darkFrame) return 0;
      handled = true;
      return reinterpret_cast<INT_PTR>(band_.Answer(reinterpret_cast<HDC>(wp), palette.dialogBand, palette.dialogText));
    }
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lp);
      // The page control is a child of the dialog, so its notifications arrive here directly. By
      // this time the new tab is already selected.
      if (header->idFrom != kPC || header->code != TCN_SELCHANGE) return 0;
      ShowPage(static_cast<int>(SendMessageW(Item(kPC), TCM_GETCURSEL, 0, 0)));
      handled = true;
      return 0;
    }
    case WM_HELP:
      // F1 anywhere in the dialog.
      handled = true;
      ShowHelpTopic(L"ExplorerOptDlg");
      return TRUE;
    default:
      return 0;
  }
}

bool TOptionsDlg::OnDialogKey(const MSG& msg) {
  const bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  // Alt rules the key out, which also covers AltGr, as Windows reports that as Ctrl with Alt.
  if (!ctrl || (GetKeyState(VK_MENU) & 0x8000)) return false;
  int step = 0;
  if (msg.wParam == VK_TAB) step = (GetKeyState(VK_SHIFT) & 0x8000) ? -1 : 1;
  if (msg.wParam == VK_NEXT) step = 1;
  if (msg.wParam == VK_PRIOR) step = -1;
  if (step == 0 || pages_.empty()) return false;
  const int count = static_cast<int>(pages_.size());
  const int current = static_cast<int>(SendMessageW(Item(kPC), TCM_GETCURSEL, 0, 0));
  const HWND focus = GetFocus();
  // Taken before ShowPage hides the page. When the keyboard is on OK, Cancel, Help or the page
  // control, it stays there.
  const bool inPage = focus && focus != Item(kPC) && current >= 0 && current < count && IsChild(pages_[current], focus);
  // Adding count keeps the sum from going negative: from page 0 back gives (0 - 1 + 5) % 5 = 4,
  // and from page 4 on gives 10 % 5 = 0.
  ShowPage((current + step + count) % count);
  // The control that had the keyboard went with its page.
  if (inPage) SetFocus(Item(kPC));
  return true;
}

// The pages are white (the look's page colour), their labels transparent; their commands
// go to the dialog.
INT_PTR CALLBACK TOptionsDlg::PageProc(HWND page, UINT msg, WPARAM wp, LPARAM lp) noexcept {
  if (msg == WM_INITDIALOG) {
    SetWindowLongPtrW(page, DWLP_USER, lp);
    // FALSE keeps the dialog manager from moving the keyboard into the page as it is created.
    return FALSE;
  }
  auto* self = reinterpret_cast<TOptionsDlg*>(GetWindowLongPtrW(page, DWLP_USER));
  // Messages can arrive before WM_INITDIALOG has stored the pointer; they get the default
  // treatment.
  if (!self) return FALSE;
  switch (msg) {
    case WM_COMMAND:
      // Controls report to their parent, the page, so the command is passed on unchanged and
      // OnCommand sees the same id and code as for the dialog's own buttons.
      return SendMessageW(self->hwnd(), WM_COMMAND, wp, lp) ? TRUE : FALSE;
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
      const Palette& palette = CurrentPalette();
      // For the colour messages a dialog procedure returns the brush itself as its result. The
      // pages use page_ and the dialog around them band_, as the two backgrounds differ.
      return reinterpret_cast<INT_PTR>(
          self->page_.Answer(reinterpret_cast<HDC>(wp), palette.dialogBackground, palette.dialogText, true));
    }
    default:
      return FALSE;
  }
}

}  // namespace qel

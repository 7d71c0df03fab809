// TFavDlg (Edit Favorites) and TGroupDlg (Edit Folder Group): dialogs made in code, with
// owner-drawn lists whose entries carry an icon of the small system image list.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <memory>

#include "favourites/FavouriteDialogs.h"
#include "settings/Win32Registry.h"
#include "shell/FileLabel.h"
#include "shell/Files.h"
#include "shell/Icons.h"
#include "shell/Pidls.h"
#include "shell/SoundAndHelp.h"
#include "win/CodeDialog.h"
#include "win/Handles.h"
#include "win/Looks.h"
#include "win/Text.h"

namespace qel {
namespace {

constexpr int kItemHeight = 18;
// Unscaled. The painted panel and the button rows are both placed from it, so they move together.
constexpr int kBottomPanelHeight = 41;

// Asks for the length first, then for the text. The buffer has one place more for the null that
// LB_GETTEXT writes, and the last resize cuts it off again. An index out of range gives an empty
// string.
std::wstring ListText(HWND box, int index) {
  LRESULT length = SendMessageW(box, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length == LB_ERR) return {};
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  SendMessageW(box, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(length));
  return text;
}

int Selected(HWND box) { return static_cast<int>(SendMessageW(box, LB_GETCURSEL, 0, 0)); }
int ListCount(HWND box) { return static_cast<int>(SendMessageW(box, LB_GETCOUNT, 0, 0)); }

void Select(HWND box, int index) { SendMessageW(box, LB_SETCURSEL, static_cast<WPARAM>(index), 0); }

// Without `at` the entry goes where LB_ADDSTRING puts it: at the end, or in order if the list
// sorts. With `at` it goes exactly there. The icon's index travels as item data, where DrawEntry
// finds it; a failed insertion returns a negative index and sets no data.
int AddEntry(HWND box, const std::wstring& text, int icon, int at = -1) {
  auto index = static_cast<int>(SendMessageW(box, at < 0 ? LB_ADDSTRING : LB_INSERTSTRING, static_cast<WPARAM>(at),
                                             reinterpret_cast<LPARAM>(text.c_str())));
  if (index >= 0) SendMessageW(box, LB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(icon));
  return index;
}

// An entry: its rectangle filled, the icon 1 pixel in from the left and below the top,
// the text at x 22 centred on a line's height.
void DrawEntry(const DRAWITEMSTRUCT& draw, HIMAGELIST images, DpiScale scale) {
  // An ID of -1 comes when an empty list is to show its focus: there is no entry to draw.
  if (draw.itemID == static_cast<UINT>(-1)) return;
  bool selected = (draw.itemState & ODS_SELECTED) != 0;
  RECT rect = draw.rcItem;
  const Palette& palette = CurrentPalette();
  unique_hbrush fill(CreateSolidBrush(ColorRefOf(selected ? palette.selection : palette.listBackground)));
  FillRect(draw.hDC, &rect, fill.get());
  // An icon of -1 means there is none; the text keeps its place all the same.
  auto icon = static_cast<int>(draw.itemData);
  if (images && icon >= 0)
    ImageList_Draw(images, icon, draw.hDC, rect.left + scale.Size(1), rect.top + scale.Size(1), ILD_TRANSPARENT);
  std::wstring text = ListText(draw.hwndItem, static_cast<int>(draw.itemID));
  TEXTMETRICW metrics{};
  GetTextMetricsW(draw.hDC, &metrics);
  SetBkMode(draw.hDC, TRANSPARENT);
  SetTextColor(draw.hDC, ColorRefOf(selected ? palette.selectionText : palette.listText));
  // In an entry 18 pixels high, text 14 pixels high starts (18 - 14) / 2 = 2 pixels down.
  TextOutW(draw.hDC, rect.left + scale.Size(22), rect.top + (rect.bottom - rect.top - metrics.tmHeight) / 2, text.c_str(),
           static_cast<int>(text.size()));
  // Drawn last, because DrawFocusRect inverts what is already there and the fill would wipe it
  // out.
  if (draw.itemState & ODS_FOCUS) DrawFocusRect(draw.hDC, &rect);
}

// The bottom panel: its colour under a 1-pixel and a 2-pixel line; the rest of the
// dialog in its own colour.
void PaintBackground(HWND dialog, HDC dc, DpiScale scale) {
  RECT client{};
  GetClientRect(dialog, &client);
  // In a client area 306 high at normal scale the panel's top is 265: the first line covers row
  // 265, the second rows 266 and 267, and the panel's own colour starts at 268.
  int top = client.bottom - scale.Size(kBottomPanelHeight);
  const Palette& palette = CurrentPalette();
  auto fill = [&](RECT r, uint32_t colour) {
    unique_hbrush brush(CreateSolidBrush(ColorRefOf(colour)));
    FillRect(dc, &r, brush.get());
  };
  const int line1 = top + scale.Line(1);
  const int line2 = line1 + scale.Line(2);
  fill({0, 0, client.right, top}, palette.dialogBand);
  fill({0, top, client.right, line1}, palette.editorLine1);
  fill({0, line1, client.right, line2}, palette.editorLine2);
  fill({0, line2, client.right, client.bottom}, palette.editorPanel);
}

// What both editors answer alike: their white background, the owner-drawn list of entries
// (`listId`) with icons from `images`, and F1 for their help page.
INT_PTR EditorMessage(HWND dialog, UINT msg, WPARAM wp, LPARAM lp, UINT listId, HIMAGELIST images,
                      const wchar_t* helpTopic, DpiScale scale, bool& handled) {
  // Only a message answered here sets `handled`. Any other message returns 0 and leaves the flag
  // as the caller passed it.
  switch (msg) {
    case WM_ERASEBKGND:
      PaintBackground(dialog, reinterpret_cast<HDC>(wp), scale);
      break;
    // A list with entries of one fixed height asks for it while it is being created, before
    // AddControl has returned its window.
    case WM_MEASUREITEM:
      reinterpret_cast<MEASUREITEMSTRUCT*>(lp)->itemHeight = static_cast<UINT>(scale.Size(kItemHeight));
      break;
    case WM_DRAWITEM:
      // For this message `wp` is the control's ID, so drawing requests from other controls are
      // left alone.
      if (wp != listId) return 0;
      DrawEntry(*reinterpret_cast<DRAWITEMSTRUCT*>(lp), images, scale);
      break;
    case WM_HELP:
      ShowHelpTopic(helpTopic);
      break;
    default: return 0;
  }
  handled = true;
  return TRUE;
}

class PanelBrush {
 public:
  HBRUSH get() {
    if (!brush_) brush_ = CreateSolidBrush(ColorRefOf(CurrentPalette().editorPanel));
    return brush_;
  }
  ~PanelBrush() {
    if (brush_) DeleteObject(brush_);
  }

 private:
  HBRUSH brush_ = nullptr;
};

// ---- Edit Folder Group ----

class TGroupDlg final : private CodeDialog {
 public:
  static constexpr int kBox = 100;
  static constexpr int kLabel1 = 101;
  static constexpr int kImage1 = 102;
  static constexpr int kButRemove = 103;
  static constexpr int kButHelp = 104;

  // Works on a copy of the group: Load fills members_ from the registry before there is a window,
  // the dialog changes that copy, and Save writes it back on OK. Load has to run, and return true,
  // before Show.
  explicit TGroupDlg(std::wstring name) : name_(std::move(name)) {}
  ~TGroupDlg() override {
    // A control does not own the font it gets by WM_SETFONT, so the dialog has to delete it.
    if (boldFont_) DeleteObject(boldFont_);
  }

  // False when the group cannot be read whole: the editor does not open.
  bool Load() {
    Win32Registry registry;
    std::optional<FolderGroup> group = ReadGroup(registry, ToU16(name_));
    // Save writes back what was loaded and nothing else, so a group cut short would lose its
    // remaining records on OK.
    if (!group || group->truncated) return false;
    selected_ = group->selectedIndex;
    for (const TabEntry& record : group->records) {
      unique_pidl pidl = BytesToPidl(std::string(record.folder.begin(), record.folder.end()));
      if (!pidl) continue;
      std::wstring path = PathOrParsingName(pidl.get());
      // A record without a PIDL or with a folder that is gone is passed over, so it is neither
      // listed nor written back on OK.
      if (!IsUsableMember(ToU16(path), [](std::u16string_view p) { return IsExistingFolder(ToWide(p)); })) continue;
      Member member;
      // A name with a colon in front belongs to a shell namespace folder and says little to a
      // reader, so the display name stands in for it.
      member.caption = !path.empty() && path[0] == L':' ? DisplayNameOf(pidl.get()) : path;
      member.icon = SmallIconIndex(pidl.get());
      member.viewMode = record.viewMode;
      // Moved last, since the caption and the icon above still need the PIDL.
      member.pidl = std::move(pidl);
      members_.push_back(std::move(member));
    }
    return true;
  }

  // OnInitDialog repeats this width and height to place the bottom buttons, so they have to change
  // together.
  INT_PTR Show(HWND owner, HFONT font) { return RunModal(owner, L"Edit Folder Group", 503, 306, font); }
  int folderIcon() const { return folderIcon_; }

 private:
  // One folder of the group: the caption and icon are for the list, the view mode and PIDL are
  // what Save writes. A member's place in members_ is also its index in the list box, which
  // therefore must not sort.
  struct Member {
    std::wstring caption;
    int icon = -1;
    int viewMode = 0;
    unique_pidl pidl;
  };

  void OnInitDialog() override {
    images_ = SmallSystemImageList();
    LOGFONTW logFont{};
    // Starts from the dialog's own font, or the stock font if it has none, so that only the weight
    // differs.
    GetObjectW(Font() ? Font() : GetStockObject(DEFAULT_GUI_FONT), sizeof(logFont), &logFont);
    logFont.lfWeight = FW_BOLD;
    boldFont_ = CreateFontIndirectW(&logFont);
    HWND label = AddControl(L"STATIC", name_, SS_LEFT | SS_NOPREFIX, 58, 23, 420, 20, kLabel1);
    SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(boldFont_), FALSE);
    HWND image = AddControl(L"STATIC", L"", SS_ICON | SS_REALSIZEIMAGE, 16, 14, 32, 32, kImage1);
    SHFILEINFOW info{};
    if (SHGetFileInfoW(L"dummy.xtabs", FILE_ATTRIBUTE_NORMAL, &info, sizeof(info),
                       SHGFI_ICON | SHGFI_LARGEICON | SHGFI_USEFILEATTRIBUTES)) {
      // SHGFI_ICON hands over an icon that the caller has to destroy. The static control merely
      // shows it, so icon_ keeps it for as long as the dialog object lives.
      icon_.reset(info.hIcon);
      SendMessageW(image, STM_SETICON, reinterpret_cast<WPARAM>(info.hIcon), 0);
    }
    HWND box = AddControl(L"LISTBOX", L"",
                          LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP | WS_BORDER, 16,
                          59, 385, 184, kBox);
    SendMessageW(box, LB_SETITEMHEIGHT, 0, Scale().Size(kItemHeight));
    AddControl(L"BUTTON", L"&Remove", BS_PUSHBUTTON | WS_TABSTOP, 416, 99, 70, 23, kButRemove);
    // Nine units below the panel's top: 306 - 41 + 9 = 274. The buttons start at 256, 337 and 418,
    // which leaves 6 between them and 10 at the right edge.
    const int buttonTop = 306 - kBottomPanelHeight + 9;
    AddControl(L"BUTTON", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 503 - 247, buttonTop, 75, 25, IDOK);
    AddControl(L"BUTTON", L"Cancel", BS_PUSHBUTTON | WS_TABSTOP, 503 - 166, buttonTop, 75, 25, IDCANCEL);
    AddControl(L"BUTTON", L"&Help", BS_PUSHBUTTON | WS_TABSTOP, 503 - 85, buttonTop, 75, 25, kButHelp);
    for (const Member& member : members_) AddEntry(box, member.caption, member.icon);
    if (!members_.empty()) {
      Select(box, 0);
      SetFocus(box);
    }
    UpdateRemove();
  }

  void UpdateRemove() {
    HWND box = Item(kBox);
    // The last entry cannot be removed, so removing never empties a group.
    EnableWindow(Item(kButRemove), Selected(box) >= 0 && ListCount(box) > 1);
  }

  void Remove() {
    HWND box = Item(kBox);
    int index = Selected(box);
    // The same limits as in UpdateRemove, checked again on members_ itself so that erase gets a
    // valid index and one member stays.
    if (index < 0 || index >= static_cast<int>(members_.size()) || members_.size() < 2) return;
    members_.erase(members_.begin() + index);
    // Taken out of the list box at the same index as out of members_, which keeps the two in step.
    SendMessageW(box, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
    int last = static_cast<int>(members_.size()) - 1;
    // Since `last` is the new highest index, last + 1 is the number of members left. With four
    // entries, removing index 3 gives last = 2 and moves the highlight to 2; removing index 1
    // leaves it at 1, now on the entry that followed.
    selected_ = SelectedAfterRemoving(selected_, index, last + 1);
    Select(box, index <= last ? index : last);
    // LB_SETCURSEL sends no LBN_SELCHANGE, so the button has to be updated by hand.
    UpdateRemove();
  }

  void Save() {
    Win32Registry registry;
    // With one folder left, the group's value is overwritten by that folder's location as a
    // string. The view mode and selected index have no place there and are dropped. folderIcon_
    // tells the caller which icon the entry now needs.
    if (members_.size() == 1) {
      TurnGroupIntoFolder(registry, ToU16(name_), ToU16(PathOrParsingName(members_[0].pidl.get())));
      folderIcon_ = members_[0].icon;
      return;
    }
    SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    std::vector<TabEntry> records;
    for (const Member& member : members_) {
      // A record's folder is stored as the raw bytes of its ID list, the form that Load turns back
      // into a PIDL.
      std::string bytes = PidlBytes(member.pidl.get());
      records.push_back({member.viewMode, std::vector<uint8_t>(bytes.begin(), bytes.end())});
    }
    ReplaceGroup(registry, ToU16(name_), records, selected_);
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
  }

  bool OnCommand(int id, int code) override {
    switch (id) {
      case kBox:
        if (code == LBN_SELCHANGE) UpdateRemove();
        return true;
      case kButRemove: Remove(); return true;
      case kButHelp: ShowHelpTopic(L"ExplorerGrpDlg"); return true;
      // The only way to Save. Cancel is not taken here, so it leaves the stored group as it was.
      case IDOK:
        Save();
        End(IDOK);
        return true;
      default: return false;
    }
  }

  INT_PTR OnMessage(UINT msg, WPARAM wp, LPARAM lp, bool& handled) override {
    return EditorMessage(hwnd(), msg, wp, lp, kBox, images_, L"ExplorerGrpDlg", Scale(), handled);
  }

  std::wstring name_;
  std::vector<Member> members_;
  // The index stored with the group, not the list box's highlight, which starts on the first
  // entry.
  int32_t selected_ = -1;
  int folderIcon_ = -1;
  // The system's own image list, shared by the whole process: it must not be destroyed here.
  HIMAGELIST images_ = nullptr;
  HFONT boldFont_ = nullptr;
  unique_hicon icon_;
};

// ---- Edit Favorites ----

class TFavDlg final : private CodeDialog {
 public:
  static constexpr int kBox = 100;
  static constexpr int kButRename = 101;
  static constexpr int kButEdit = 102;
  static constexpr int kButDelete = 103;
  static constexpr int kButHelp = 104;
  static constexpr int kFileLabel1 = 105;

  ~TFavDlg() override {
    if (italicFont_) DeleteObject(italicFont_);
  }
  // Renaming, deleting and accepted group edits reach the registry at once, so there is nothing to
  // accept at the end and no result to return. The list box holds the sole copy of the names;
  // their values are read from the registry when needed.
  void Show(HWND owner, HFONT font) { RunModal(owner, L"Edit Favorites", 388, 395, font); }

 private:
  void OnInitDialog() override {
    images_ = SmallSystemImageList();
    LOGFONTW logFont{};
    GetObjectW(Font() ? Font() : GetStockObject(DEFAULT_GUI_FONT), sizeof(logFont), &logFont);
    logFont.lfItalic = TRUE;
    italicFont_ = CreateFontIndirectW(&logFont);
    // LBS_SORT lets the list box order the names itself, whatever order they are added in.
    // LBS_HASSTRINGS makes it keep their text, which ListText reads back as the name of the
    // registry value.
    HWND box = AddControl(
        L"LISTBOX", L"",
        LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_SORT | LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP | WS_BORDER, 16, 16, 257,
        310, kBox);
    SendMessageW(box, LB_SETITEMHEIGHT, 0, Scale().Size(kItemHeight));
    const DpiScale scale = Scale();
    // Not made by AddControl, so its rectangle is scaled here and its ID is set afterwards.
    label_.Create(hwnd(), RECT{scale.Size(16), scale.Size(332), scale.Size(16 + 364), scale.Size(332 + 17)}, Font());
    SetWindowLongPtrW(label_.hwnd(), GWLP_ID, kFileLabel1);
    label_.SetSeparator(L"\\");
    label_.SetDirection(FileLabelDirection::drFromLeft);
    AddControl(L"BUTTON", L"Re&name...", BS_PUSHBUTTON | WS_TABSTOP, 288, 96, 70, 23, kButRename);
    // Starts disabled; UpdateLabel enables it while a group is selected.
    AddControl(L"BUTTON", L"&Edit...", BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED, 288, 128, 70, 23, kButEdit);
    AddControl(L"BUTTON", L"&Delete", BS_PUSHBUTTON | WS_TABSTOP, 288, 160, 70, 23, kButDelete);
    const int buttonTop = 395 - kBottomPanelHeight + 9;
    // IDCANCEL is also what Windows sends for Esc, so both close the dialog the same way.
    AddControl(L"BUTTON", L"&Close", BS_DEFPUSHBUTTON | WS_TABSTOP, 388 - 166, buttonTop, 75, 25, IDCANCEL);
    AddControl(L"BUTTON", L"&Help", BS_PUSHBUTTON | WS_TABSTOP, 388 - 85, buttonTop, 75, 25, kButHelp);
    // The dialog owns this popup, so Windows destroys the two together. TTS_NOPREFIX keeps an
    // ampersand in a path from being taken as a shortcut mark.
    tip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, 0, 0, 0, 0,
                           hwnd(), nullptr, GetModuleHandleW(nullptr), nullptr);
    Win32Registry registry;
    auto key = registry.OpenKey(kFavouritesKey);
    for (const FavouriteEntry& entry : ListFavourites(registry)) {
      // A value that vanished meanwhile is left out.
      std::optional<RegistryValue> value = key ? key->Read(entry.name) : std::nullopt;
      if (!value) continue;
      int icon = entry.kind == FavouriteKind::Group ? FolderGroupIcon() : FolderFavouriteIcon(ToWide(value->text));
      AddEntry(box, ToWide(entry.name), icon);
    }
    if (ListCount(box) > 0) {
      Select(box, 0);
      SetFocus(box);
    }
    // Needed for an empty list too: it disables Rename and Delete and clears the label.
    BoxClick();
  }

  std::wstring SelectedName() const {
    HWND box = Item(kBox);
    int index = Selected(box);
    return index < 0 ? std::wstring() : ListText(box, index);
  }

  // Brings the buttons and the label in line with the selection. Code that moves the selection
  // calls it by hand, because the list box reports just the user's changes.
  void BoxClick() {
    bool any = Selected(Item(kBox)) >= 0;
    EnableWindow(Item(kButRename), any);
    EnableWindow(Item(kButDelete), any);
    UpdateLabel();
  }

  // Reads the selected value afresh, so the label follows what the registry holds now. groupLabel_
  // is settled first; the Edit button, the label's font and colour, and the check in Edit all go
  // by it. With nothing selected, or a value that has vanished, the label is empty and Edit
  // disabled.
  void UpdateLabel() {
    std::wstring text;
    groupLabel_ = false;
    if (Selected(Item(kBox)) >= 0) {
      std::wstring name = SelectedName();
      Win32Registry registry;
      auto key = registry.OpenKey(kFavouritesKey);
      std::optional<RegistryValue> value = key ? key->Read(ToU16(name)) : std::nullopt;
      if (value && value->kind == ValueKind::String) {
        text = ToWide(value->text);
        if (text.starts_with(L"::")) {
          std::wstring shown = FolderFavouriteText(text);
          // A namespace folder that no longer parses has no display name, so the favourite's own
          // name is shown.
          text = shown.empty() ? name : shown;
        }
      } else if (value) {
        text = L"Click Edit to view folders";
        groupLabel_ = true;
      }
    }
    EnableWindow(Item(kButEdit), groupLabel_);
    label_.SetFont(groupLabel_ ? italicFont_ : Font());
    label_.SetFileName(text);
    InvalidateRect(label_.hwnd(), nullptr, TRUE);
    // The full text as the label's hint, only when the label had to shorten it.
    TOOLINFOW info{};
    info.cbSize = sizeof(info);
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    info.hwnd = hwnd();
    info.uId = reinterpret_cast<UINT_PTR>(label_.hwnd());
    // The tooltip knows a tool by its window and uId. The old hint goes first, so that a text that
    // fits has none and a long one never shows its predecessor's.
    SendMessageW(tip_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    // Asked after the font and text are set, since both decide whether the text fits.
    if (label_.IsShortened()) {
      // Kept in a member so that the pointer stays valid after this method returns.
      hint_ = text;
      info.lpszText = hint_.data();
      SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    }
  }

  void Rename() {
    HWND box = Item(kBox);
    int index = Selected(box);
    if (index < 0) return;
    std::wstring old = ListText(box, index);
    Win32Registry registry;
    std::optional<std::wstring> name =
        AskFavouriteName(hwnd(), registry, L"Rename Favorite",
                         L"Enter a new name to represent this item on the Favorites menu.", old, Font());
    // The list changes only once the registry has: a cancelled prompt or a failed write leaves the
    // entry alone.
    if (!name || !RenameFavourite(registry, ToU16(old), ToU16(*name))) return;
    // Read before the entry is deleted, because its item data goes with it.
    auto icon = static_cast<int>(SendMessageW(box, LB_GETITEMDATA, static_cast<WPARAM>(index), 0));
    SendMessageW(box, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
    // LB_INSERTSTRING does not sort, so the renamed entry keeps its place under the user's eyes;
    // it takes its sorted place when the dialog is next opened.
    AddEntry(box, *name, icon, index);
    Select(box, index);
    BoxClick();
  }

  void Delete() {
    HWND box = Item(kBox);
    int index = Selected(box);
    if (index < 0) return;
    Win32Registry registry;
    if (DeleteFavourite(registry, ToU16(ListText(box, index)))) {
      SendMessageW(box, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
      // The highlight moves to the entry that followed, or to the one before if the last was
      // deleted. With three entries, deleting index 0 selects 0 again and deleting index 2 selects
      // 1. After the only entry nothing is selected and BoxClick disables the buttons.
      int count = ListCount(box);
      if (index < count) Select(box, index);
      else if (index - 1 >= 0 && index - 1 < count) Select(box, index - 1);
      else if (count > 0) Select(box, 0);
    }
    BoxClick();
  }

  void Edit() {
    HWND box = Item(kBox);
    int index = Selected(box);
    if (index < 0 || !groupLabel_) return;
    bool accepted = false;
    int icon = -1;
    // Returns when the group could not be read or the editor was cancelled: nothing was stored, so
    // nothing here needs refreshing.
    if (!ShowEditFolderGroup(hwnd(), Font(), ListText(box, index), accepted, icon) || !accepted) return;
    if (icon >= 0) {
      // The group has become a folder under the same name, so just the icon changes. Setting item
      // data does not repaint the list, hence the InvalidateRect.
      SendMessageW(box, LB_SETITEMDATA, static_cast<WPARAM>(index), icon);
      InvalidateRect(box, nullptr, TRUE);
    }
    // The value may now be a string instead of a group, which changes the label and disables Edit.
    UpdateLabel();
  }

  bool OnCommand(int id, int code) override {
    switch (id) {
      case kBox:
        if (code == LBN_SELCHANGE) BoxClick();
        else if (code == LBN_DBLCLK) Rename();
        return true;
      case kButRename: Rename(); return true;
      case kButDelete: Delete(); return true;
      case kButEdit: Edit(); return true;
      case kButHelp: ShowHelpTopic(L"ExplorerFavDlg"); return true;
      default: return false;
    }
  }

  INT_PTR OnMessage(UINT msg, WPARAM wp, LPARAM lp, bool& handled) override {
    switch (msg) {
      case WM_CTLCOLORSTATIC:
        // Other static controls are not answered here, and `handled` stays as it was for them.
        if (reinterpret_cast<HWND>(lp) != label_.hwnd()) return 0;
        // A folder's string in the window text colour, a group's note in grey.
        handled = true;
        return reinterpret_cast<INT_PTR>(labelBrush_.Answer(reinterpret_cast<HDC>(wp), CurrentPalette().dialogBand,
                                                            groupLabel_ ? CurrentPalette().dialogGrayText
                                                                        : CurrentPalette().dialogText));
      default: return EditorMessage(hwnd(), msg, wp, lp, kBox, images_, L"ExplorerFavDlg", Scale(), handled);
    }
  }

  TFileLabel label_;
  ColourBrush labelBrush_;
  HWND tip_ = nullptr;
  std::wstring hint_;
  bool groupLabel_ = false;
  HIMAGELIST images_ = nullptr;
  HFONT italicFont_ = nullptr;
};

}  // namespace

void ShowEditFavorites(HWND owner, HFONT font) {
  TFavDlg dialog;
  dialog.Show(owner, font);
}

bool ShowEditFolderGroup(HWND owner, HFONT font, const std::wstring& name, bool& accepted, int& folderIcon) {
  TGroupDlg dialog(name);
  // Set before Load, so the caller finds defined values even when this returns false.
  accepted = false;
  folderIcon = -1;
  if (!dialog.Load()) return false;
  accepted = dialog.Show(owner, font) == IDOK;
  if (accepted) folderIcon = dialog.folderIcon();
  // True after Cancel as well: it says that the dialog was shown, while `accepted` says how it
  // closed.
  return true;
}

}  // namespace qel

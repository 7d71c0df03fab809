// Favourites as a user meets them: the Favorites menu opened from the button bar and
// chosen from with the keyboard, the naming prompt, the Edit Favorites dialog; checked by
// the registry values and by what the window shows.
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include "../support/TestEnvironment.h"
#include "AppDriver.h"
#include "ProgramTest.h"
#include "SessionDriver.h"
#include "favourites/FavouriteStore.h"

namespace qel::test {
namespace {

std::optional<RegistryValue> FavouriteValue(const std::wstring& name) {
  Win32Registry registry;
  auto key = registry.OpenKey(kFavouritesKey);
  return key ? key->Read(ToU16(name)) : std::nullopt;
}

void SetFavourite(const std::wstring& name, const RegistryValue& value) {
  Win32Registry registry;
  auto key = registry.CreateKey(kFavouritesKey);
  ASSERT_TRUE(key && key->Write(ToU16(name), value));
}

std::vector<uint8_t> GroupOf(const std::vector<std::wstring>& folders, int32_t selected) {
  std::vector<TabEntry> records;
  for (const std::wstring& folder : folders) records.push_back({0, ListBytesOf(folder)});
  return EncodeFolderGroup(records, selected);
}

class Favourites : public ProgramTest {
 protected:
  Favourites() : ProgramTest(L"FavRoot", {L"Data", L"Alpha", L"Bravo", L"Charlie", L"Echo"}) {}

  // Opens the Favorites menu and chooses the item `downs` presses down: 1 Add This
  // Folder, 2 Add This Folder Group, 3 Edit Favorites, then the favourites.
  void Choose(HWND main, DWORD pid, int downs, bool ctrl = false) {
    HWND button = WaitForBarButton(main, L"F&avorites");
    ASSERT_NE(button, nullptr);
    Foreground(main);
    ClickWindow(button, 5, 5);
    ASSERT_TRUE(WaitUntil([&] { return ShownMenuWindow(pid) != nullptr; }));
    for (int i = 0; i < downs; ++i) PressKey(VK_DOWN);
    PressKey(VK_RETURN, ctrl);
    ASSERT_TRUE(WaitUntil([&] { return ShownMenuWindow(pid) == nullptr; }));
  }

  // Opens the Favorites menu and clicks its last item with Ctrl held, or with the middle
  // button.
  void ChooseLastWithCtrl(HWND main, DWORD pid, bool middleButton = false) {
    HWND button = WaitForBarButton(main, L"F&avorites");
    ASSERT_NE(button, nullptr);
    Foreground(main);
    ClickWindow(button, 5, 5);
    HWND menu = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (menu = ShownMenuWindow(pid)) != nullptr; }));
    RECT r{};
    GetWindowRect(menu, &r);
    // Every item is at least 16 pixels high: 9 above the frame's bottom is inside the last.
    SetCursorPos(r.left + 40, r.bottom - 9);
    INPUT inputs[5] = {};
    inputs[0].type = INPUT_KEYBOARD;
    inputs[0].ki.wVk = VK_CONTROL;
    inputs[1].type = INPUT_MOUSE;
    inputs[1].mi.dwFlags = MOUSEEVENTF_MOVE;
    inputs[2].type = INPUT_MOUSE;
    inputs[2].mi.dwFlags = middleButton ? MOUSEEVENTF_MIDDLEDOWN : MOUSEEVENTF_LEFTDOWN;
    inputs[3].type = INPUT_MOUSE;
    inputs[3].mi.dwFlags = middleButton ? MOUSEEVENTF_MIDDLEUP : MOUSEEVENTF_LEFTUP;
    inputs[4].type = INPUT_KEYBOARD;
    inputs[4].ki.wVk = VK_CONTROL;
    inputs[4].ki.dwFlags = KEYEVENTF_KEYUP;
    // The middle button needs no Ctrl: only the mouse goes.
    if (middleButton)
      SendInput(3, inputs + 1, sizeof(INPUT));
    else
      SendInput(5, inputs, sizeof(INPUT));
    ASSERT_TRUE(WaitUntil([&] { return ShownMenuWindow(pid) == nullptr; }));
  }

  // Types `name` into the naming prompt (its text selected) and confirms it.
  void Name(DWORD pid, const std::wstring& title, const std::wstring& name) {
    HWND prompt = WaitForDialogTitled(pid, title);
    ASSERT_NE(prompt, nullptr) << "no prompt";
    SetForegroundWindow(prompt);
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == prompt; }));
    if (!name.empty()) TypeText(name);
    PressKey(VK_RETURN);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(prompt) || !IsWindowVisible(prompt); }));
  }
};

TEST_F(Favourites, AFolderAddedIsStoredByNameAndOpensInTheActiveTabOrWithCtrlInANewOne) {
  std::optional<RunningProgram> program;
  HWND main = StartOn(program, Folder(L"Data"), L"Data", L"/force");
  Choose(main, program->id(), 1);
  // The prompt offers the folder's name: Enter takes it.
  Name(program->id(), L"Add Favorite", L"");
  ASSERT_TRUE(WaitUntil([&] { return FavouriteValue(L"Data") == RegistryValue::String(ToU16(Folder(L"Data"))); }));

  PressKey('T', true);
  ASSERT_TRUE(WaitForTabTexts(main, {L"Data", L"FavRoot"}));
  ASSERT_TRUE(WaitForTitle(main, Title(L"FavRoot")));
  Choose(main, program->id(), 4);
  EXPECT_TRUE(WaitForTabTexts(main, {L"Data", L"Data"}));
  EXPECT_TRUE(WaitForTitle(main, Title(L"Data")));
  ChooseLastWithCtrl(main, program->id());
  EXPECT_TRUE(WaitForTabTexts(main, {L"Data", L"Data", L"Data"}));
  // A middle click on the favourite opens it in a new tab too.
  ChooseLastWithCtrl(main, program->id(), /*middleButton=*/true);
  EXPECT_TRUE(WaitForTabTexts(main, {L"Data", L"Data", L"Data", L"Data"}));

  // The same name in other letters is refused and asked for again.
  Choose(main, program->id(), 1);
  Name(program->id(), L"Add Favorite", L"dATA");
  HWND warning = WaitForDialogTitled(program->id(), L"Name in Use");
  ASSERT_NE(warning, nullptr);
  EXPECT_TRUE(Contains(ChildTexts(warning),
                      L"The name \"dATA\" already appears on the Favorites menu.\r\n\r\n"
                      L"Please choose a different name for this item."));
  SendMessageW(warning, TDM_CLICK_BUTTON, IDOK, 0);
  HWND again = WaitForDialogTitled(program->id(), L"Add Favorite");
  ASSERT_NE(again, nullptr);
  PostMessageW(again, WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(again); }));
  Win32Registry registry;
  EXPECT_EQ(ListFavourites(registry), (std::vector<FavouriteEntry>{{u"Data", FavouriteKind::Folder}}));
}

TEST_F(Favourites, AGroupKeepsTheTabsTheirViewModesAndTheSelectionAndOpensInPlaceOrAppended) {
  WriteBytes(root_.path() + L"\\three.xtabs", TabsetOf({Folder(L"Alpha"), Folder(L"Bravo"), Folder(L"Charlie")}, 2));
  std::optional<RunningProgram> first;
  first.emplace(Quoted(root_.path() + L"\\three.xtabs") + L" /force");
  HWND main = first->WaitForMainWindow();
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(WaitForTabTexts(main, {L"Alpha", L"Bravo", L"Charlie"}));
  ASSERT_TRUE(WaitForTitle(main, Title(L"Charlie")));
  Foreground(main);
  PressKey('3', true);
  ASSERT_TRUE(WaitUntil([&] { return ViewStyle(VisibleFolderView(main)) == LVS_REPORT; }));
  PressKey(VK_TAB, true, true);
  ASSERT_TRUE(WaitForTitle(main, Title(L"Bravo")));

  Choose(main, first->id(), 2);
  Name(first->id(), L"Add Favorite", L"Work");
  ASSERT_TRUE(WaitUntil([&] { return FavouriteValue(L"Work").has_value(); }));
  std::optional<RegistryValue> value = FavouriteValue(L"Work");
  ASSERT_EQ(value->kind, ValueKind::Binary);
  ASSERT_GE(value->bytes.size(), 8u);
  EXPECT_EQ(value->bytes[0], 3);  // count
  EXPECT_EQ(value->bytes[4], 1);  // selected
  FolderGroup group = DecodeFolderGroup(value->bytes);
  EXPECT_FALSE(group.truncated);
  ASSERT_EQ(group.records.size(), 3u);
  TabsetContents asTabset;
  asTabset.entries = group.records;
  EXPECT_EQ(FoldersIn(asTabset), (std::vector<std::wstring>{Folder(L"Alpha"), Folder(L"Bravo"), Folder(L"Charlie")}));
  EXPECT_EQ(group.records[2].viewMode, 4);
  first.reset();
  EndEveryProgram();

  // In place of a window's one tab: the three, the second selected, the third in Details.
  std::optional<RunningProgram> second;
  HWND other = StartOn(second, Folder(L"Echo"), L"Echo", L"/force");
  Choose(other, second->id(), 4);
  EXPECT_TRUE(WaitForTabTexts(other, {L"Alpha", L"Bravo", L"Charlie"}));
  EXPECT_TRUE(WaitForTitle(other, Title(L"Bravo")));
  Foreground(other);
  PressKey(VK_TAB, true);
  ASSERT_TRUE(WaitForTitle(other, Title(L"Charlie")));
  EXPECT_TRUE(WaitUntil([&] {
    HWND list = VisibleFolderView(other);
    return list && ViewStyle(list) == LVS_REPORT;
  }));
  second.reset();
  EndEveryProgram();

  // With Ctrl they follow the open tab, the stored selection counted from the first of them.
  std::optional<RunningProgram> third;
  HWND another = StartOn(third, Folder(L"Echo"), L"Echo", L"/force");
  ChooseLastWithCtrl(another, third->id());
  EXPECT_TRUE(WaitForTabTexts(another, {L"Echo", L"Alpha", L"Bravo", L"Charlie"}));
  EXPECT_TRUE(WaitForTitle(another, Title(L"Bravo")));
}

// A group cut inside a record opens the records before the cut; a member on a drive
// that is not there stays as a tab waiting for its drive.
TEST_F(Favourites, ADamagedGroupOpensWhatItHoldsWholeAndKeepsAMemberOnAnAbsentDrive) {
  unique_pidl absent(SHSimpleIDListFromPath(L"Q:\\qel-absent-drive"));
  ASSERT_TRUE(absent);
  std::string absentBytes = PidlBytes(absent.get());
  std::vector<TabEntry> records = {{0, ListBytesOf(Folder(L"Alpha"))},
                                   {0, std::vector<uint8_t>(absentBytes.begin(), absentBytes.end())},
                                   {0, ListBytesOf(Folder(L"Bravo"))},
                                   {0, ListBytesOf(Folder(L"Charlie"))}};
  std::vector<uint8_t> cut = EncodeFolderGroup(records, 0);
  cut.resize(cut.size() - 5);
  SetFavourite(L"Cut", RegistryValue::Binary(cut));
  std::optional<RunningProgram> program;
  HWND main = StartOn(program, Folder(L"Echo"), L"Echo", L"/force");
  Choose(main, program->id(), 4);
  EXPECT_TRUE(WaitForTabTexts(main, {L"Alpha", L"qel-absent-drive", L"Bravo"}));
  EXPECT_TRUE(WaitForTitle(main, Title(L"Alpha")));
  // The value itself is left as it was.
  EXPECT_EQ(FavouriteValue(L"Cut"), RegistryValue::Binary(cut));
}

// A group cut inside its first record, chosen in place of the window's tabs: a message,
// and the tabs stay; the window closing with SaveSession on then adds them to the exit
// session and leaves the one pending whole.
TEST_F(Favourites, AGroupThatOpensNothingSaysSoAndTheTabsStay) {
  std::vector<uint8_t> cut = GroupOf({Folder(L"Alpha"), Folder(L"Bravo")}, 0);
  cut.resize(kGroupHeaderSize + 4 + 3);
  SetFavourite(L"Cut", RegistryValue::Binary(cut));
  SetProgramDword(L"SaveSession", 1);
  std::optional<RunningProgram> earlier;
  HWND first = StartOn(earlier, Folder(L"Charlie"), L"Charlie", L"/force");
  PostMessageW(first, WM_CLOSE, 0, 0);
  ASSERT_EQ(earlier->WaitForExit(), 0u);
  const std::u16string charlie = ToU16(PathOrParsingName(PidlFromPath(Folder(L"Charlie")).get()));

  std::optional<RunningProgram> program;
  HWND main = StartOn(program, Folder(L"Echo"), L"Echo", L"/force");
  Choose(main, program->id(), 4);
  HWND warning = WaitForDialogTitled(program->id(), L"Invalid Folder Group");
  ASSERT_NE(warning, nullptr);
  EXPECT_TRUE(Contains(ChildTexts(warning), L"The folder group \"Cut\" holds no folder that can be opened."));
  SendMessageW(warning, TDM_CLICK_BUTTON, IDOK, 0);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(warning); }));
  EXPECT_TRUE(Answers(main));
  EXPECT_EQ(TabTexts(main), std::vector<std::wstring>{L"Echo"});
  EXPECT_TRUE(WaitForTitle(main, Title(L"Echo")));

  PostMessageW(main, WM_CLOSE, 0, 0);
  ASSERT_EQ(program->WaitForExit(), 0u);
  Win32Registry registry;
  auto session = ReadSession(registry, kExitSessionKey, WithBounds::kNo);
  ASSERT_TRUE(session);
  EXPECT_EQ(session->folders, std::vector<std::u16string>{charlie});
  EXPECT_EQ(FavouriteValue(L"Cut"), RegistryValue::Binary(cut));
}

TEST_F(Favourites, EditFavoritesRenamesKeepingTheDataAndDeletes) {
  const std::vector<uint8_t> work = GroupOf({Folder(L"Alpha"), Folder(L"Bravo")}, 1);
  SetFavourite(L"Data", RegistryValue::String(ToU16(Folder(L"Data"))));
  SetFavourite(L"Work", RegistryValue::Binary(work));
  std::optional<RunningProgram> program;
  HWND main = StartOn(program, Folder(L"Echo"), L"Echo", L"/force");
  Choose(main, program->id(), 3);
  HWND dialog = WaitForDialogTitled(program->id(), L"Edit Favorites");
  ASSERT_NE(dialog, nullptr);
  std::vector<HWND> lists = DescendantsOfClass(dialog, L"ListBox");
  ASSERT_EQ(lists.size(), 1u);
  HWND box = lists[0];
  EXPECT_EQ(SendMessageW(box, LB_GETCOUNT, 0, 0), 2);
  EXPECT_EQ(SendMessageW(box, LB_GETCURSEL, 0, 0), 0);  // Data, the first by name
  HWND rename = DescendantWithText(dialog, L"Button", L"Re&name...");
  HWND edit = DescendantWithText(dialog, L"Button", L"&Edit...");
  HWND remove = DescendantWithText(dialog, L"Button", L"&Delete");
  ASSERT_TRUE(rename && edit && remove);
  EXPECT_FALSE(IsWindowEnabled(edit));  // a folder favourite has no folders to edit
  std::vector<HWND> labels = DescendantsOfClass(dialog, L"TFileLabel");
  ASSERT_EQ(labels.size(), 1u);
  // The label shows the folder's path, shortened to its width when need be.
  EXPECT_TRUE(WaitUntil([&] {
    std::wstring shown = WindowText(labels[0]);
    return shown == Folder(L"Data") || (shown.ends_with(L"\\Data") && shown.find(L"...") != std::wstring::npos);
  }, 5000)) << Narrow(WindowText(labels[0]));

  ClickWindow(rename);
  Name(program->id(), L"Rename Favorite", L"Folder");
  EXPECT_TRUE(WaitUntil([&] { return !FavouriteValue(L"Data").has_value(); }));
  EXPECT_EQ(FavouriteValue(L"Folder"), RegistryValue::String(ToU16(Folder(L"Data"))));

  // The second entry, the group: its bytes move unchanged.
  ClickWindow(box, 40, 18 + 9);
  ASSERT_TRUE(WaitUntil([&] { return SendMessageW(box, LB_GETCURSEL, 0, 0) == 1; }));
  EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(edit) != FALSE; }));
  EXPECT_EQ(WindowText(labels[0]), L"Click Edit to view folders");
  ClickWindow(rename);
  Name(program->id(), L"Rename Favorite", L"Jobs");
  EXPECT_TRUE(WaitUntil([&] { return !FavouriteValue(L"Work").has_value(); }));
  EXPECT_EQ(FavouriteValue(L"Jobs"), RegistryValue::Binary(work));

  ClickWindow(remove);
  EXPECT_TRUE(WaitUntil([&] { return !FavouriteValue(L"Jobs").has_value(); }));
  EXPECT_EQ(SendMessageW(box, LB_GETCOUNT, 0, 0), 1);
  EXPECT_EQ(SendMessageW(box, LB_GETCURSEL, 0, 0), 0);
  ClickWindow(remove);
  EXPECT_TRUE(WaitUntil([&] { return SendMessageW(box, LB_GETCOUNT, 0, 0) == 0; }));
  EXPECT_FALSE(IsWindowEnabled(rename));
  EXPECT_FALSE(IsWindowEnabled(remove));
  Win32Registry registry;
  EXPECT_TRUE(ListFavourites(registry).empty());
}

// Removing members until one is left turns the group into a folder favourite; a member
// whose folder is gone is not shown and is dropped when the editor saves.
TEST_F(Favourites, EditFolderGroupDropsGoneMembersAndALastMemberBecomesAFolder) {
  std::wstring gone = root_.Make(L"Gone");
  SetFavourite(L"Work", RegistryValue::Binary(GroupOf({Folder(L"Alpha"), gone, Folder(L"Bravo")}, 2)));
  RemoveDirectoryW(gone.c_str());
  std::optional<RunningProgram> program;
  HWND main = StartOn(program, Folder(L"Echo"), L"Echo", L"/force");
  Choose(main, program->id(), 3);
  HWND dialog = WaitForDialogTitled(program->id(), L"Edit Favorites");
  ASSERT_NE(dialog, nullptr);
  HWND edit = DescendantWithText(dialog, L"Button", L"&Edit...");
  ASSERT_NE(edit, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(edit) != FALSE; }));

  // OK with both left: the gone one is dropped.
  ClickWindow(edit);
  HWND group = WaitForDialogTitled(program->id(), L"Edit Folder Group");
  ASSERT_NE(group, nullptr);
  std::vector<HWND> lists = DescendantsOfClass(group, L"ListBox");
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(SendMessageW(lists[0], LB_GETCOUNT, 0, 0), 2);
  ClickWindow(DescendantWithText(group, L"Button", L"OK"));
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(group); }));
  std::optional<RegistryValue> saved = FavouriteValue(L"Work");
  ASSERT_TRUE(saved && saved->kind == ValueKind::Binary);
  FolderGroup kept = DecodeFolderGroup(saved->bytes);
  TabsetContents asTabset;
  asTabset.entries = kept.records;
  EXPECT_EQ(FoldersIn(asTabset), (std::vector<std::wstring>{Folder(L"Alpha"), Folder(L"Bravo")}));

  ClickWindow(edit);
  group = WaitForDialogTitled(program->id(), L"Edit Folder Group");
  ASSERT_NE(group, nullptr);
  HWND removeButton = DescendantWithText(group, L"Button", L"&Remove");
  ASSERT_NE(removeButton, nullptr);
  ClickWindow(removeButton);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindowEnabled(removeButton); }));  // one left
  ClickWindow(DescendantWithText(group, L"Button", L"OK"));
  EXPECT_TRUE(WaitUntil([&] { return FavouriteValue(L"Work") == RegistryValue::String(ToU16(Folder(L"Bravo"))); }));
  EXPECT_TRUE(WaitUntil([&] { return !IsWindowEnabled(edit); }));
}

// A group of five with the second selected: removing the first member keeps the second
// selected, and the group opens on it.
TEST_F(Favourites, EditFolderGroupKeepsTheSelectedMemberSelected) {
  SetFavourite(L"Five", RegistryValue::Binary(GroupOf(
                            {Folder(L"Data"), Folder(L"Alpha"), Folder(L"Bravo"), Folder(L"Charlie"), Folder(L"Echo")}, 1)));
  std::optional<RunningProgram> program;
  HWND main = StartOn(program, Folder(L"Echo"), L"Echo", L"/force");
  Choose(main, program->id(), 3);
  HWND dialog = WaitForDialogTitled(program->id(), L"Edit Favorites");
  ASSERT_NE(dialog, nullptr);
  HWND edit = DescendantWithText(dialog, L"Button", L"&Edit...");
  ASSERT_NE(edit, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(edit) != FALSE; }));
  ClickWindow(edit);
  HWND group = WaitForDialogTitled(program->id(), L"Edit Folder Group");
  ASSERT_NE(group, nullptr);
  std::vector<HWND> lists = DescendantsOfClass(group, L"ListBox");
  ASSERT_EQ(lists.size(), 1u);
  ASSERT_EQ(SendMessageW(lists[0], LB_GETCURSEL, 0, 0), 0);
  ClickWindow(DescendantWithText(group, L"Button", L"&Remove"));
  ASSERT_TRUE(WaitUntil([&] { return SendMessageW(lists[0], LB_GETCOUNT, 0, 0) == 4; }));
  ClickWindow(DescendantWithText(group, L"Button", L"OK"));
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(group); }));
  std::optional<RegistryValue> saved = FavouriteValue(L"Five");
  ASSERT_TRUE(saved && saved->kind == ValueKind::Binary);
  EXPECT_EQ(DecodeFolderGroup(saved->bytes).selectedIndex, 0);
  ClickWindow(DescendantWithText(dialog, L"Button", L"&Close"));
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }));

  Choose(main, program->id(), 4);
  EXPECT_TRUE(WaitForTabTexts(main, {L"Alpha", L"Bravo", L"Charlie", L"Echo"}));
  EXPECT_TRUE(WaitForTitle(main, Title(L"Alpha")));
}

std::string ShownTips(DWORD processId) {
  std::string texts;
  for (HWND tip : TopLevelWindowsOf(processId, L"tooltips_class32"))
    if (IsWindowVisible(tip)) texts += "[" + Narrow(TooltipText(tip)) + "]";
  return texts;
}

// Resting on a favourite shows its hint: a folder's path, a group's folders line by line
// (a shell folder by its name, a gone one by its path). A name with "&" opens.
TEST_F(Favourites, ItemsShowTheirHintsAndANameWithAnAmpersandOpens) {
  const std::wstring controlPanel = L"::{21EC2020-3AEA-1069-A2DD-08002B30309D}";
  std::wstring panelName = DisplayNameOf(PidlFromPath(controlPanel).get());
  ASSERT_FALSE(panelName.empty());
  std::wstring gone = root_.Make(L"Gone");
  SetFavourite(L"Apps", RegistryValue::Binary(GroupOf({Folder(L"Alpha"), controlPanel, gone}, 0)));
  RemoveDirectoryW(gone.c_str());
  SetFavourite(L"Data", RegistryValue::String(ToU16(Folder(L"Data"))));
  SetFavourite(L"R&D", RegistryValue::String(ToU16(Folder(L"Bravo"))));
  std::optional<RunningProgram> program;
  HWND main = StartOn(program, Folder(L"Echo"), L"Echo", L"/force");
  // The pointer away from the window: a control under it would have hints of its own.
  SetCursorPos(5, GetSystemMetrics(SM_CYSCREEN) - 5);
  HWND button = WaitForBarButton(main, L"F&avorites");
  ASSERT_NE(button, nullptr);
  Foreground(main);
  ClickWindow(button, 5, 5);
  ASSERT_TRUE(WaitUntil([&] { return ShownMenuWindow(program->id()) != nullptr; }));
  for (int i = 0; i < 4; ++i) PressKey(VK_DOWN);
  const std::wstring groupHint = L"Folder Group:\r\n     " + Folder(L"Alpha") + L"\r\n     " + panelName +
                                 L"\r\n     " + gone;
  EXPECT_TRUE(WaitUntil([&] { return TooltipShows(program->id(), groupHint); })) << ShownTips(program->id());
  PressKey(VK_DOWN);
  EXPECT_TRUE(WaitUntil([&] { return TooltipShows(program->id(), Folder(L"Data")); }))
      << ShownTips(program->id());
  PressKey(VK_ESCAPE);
  EXPECT_TRUE(WaitUntil([&] { return !TooltipShows(program->id(), Folder(L"Data")); }));
  PressKey(VK_ESCAPE);

  Choose(main, program->id(), 6);
  EXPECT_TRUE(WaitForTitle(main, Title(L"Bravo")));
}

// Five thousand favourites: the menu shows with the window answering, an item's hint and
// icon are looked up as it is reached, and the last one opens.
TEST_F(Favourites, AMenuOfFiveThousandFavouritesOpensAndItsLastItemOpens) {
  {
    Win32Registry registry;
    auto key = registry.CreateKey(kFavouritesKey);
    ASSERT_TRUE(key);
    for (int i = 0; i < 4999; ++i) {
      std::u16string name = u"Fav " + ToU16(std::to_wstring(10000 + i));
      ASSERT_TRUE(key->Write(name, i % 50 ? RegistryValue::String(ToU16(Folder(L"Alpha")))
                                          : RegistryValue::Binary(GroupOf({Folder(L"Alpha"), Folder(L"Bravo")}, 0))));
    }
    ASSERT_TRUE(key->Write(u"Last", RegistryValue::String(ToU16(Folder(L"Charlie")))));
  }
  std::optional<RunningProgram> program;
  HWND main = StartOn(program, Folder(L"Echo"), L"Echo", L"/force");
  SetCursorPos(5, GetSystemMetrics(SM_CYSCREEN) - 5);
  HWND button = WaitForBarButton(main, L"F&avorites");
  ASSERT_NE(button, nullptr);
  Foreground(main);
  ClickWindow(button, 5, 5);
  ASSERT_TRUE(WaitUntil([&] { return ShownMenuWindow(program->id()) != nullptr; }));
  DWORD_PTR answer = 0;
  EXPECT_TRUE(SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_NORMAL, kWaitTimeoutMs, &answer));
  for (int i = 0; i < 4; ++i) PressKey(VK_DOWN);
  const std::wstring groupHint = L"Folder Group:\r\n     " + Folder(L"Alpha") + L"\r\n     " + Folder(L"Bravo");
  EXPECT_TRUE(WaitUntil([&] { return TooltipShows(program->id(), groupHint); })) << ShownTips(program->id());
  PressKey(VK_DOWN);
  EXPECT_TRUE(WaitUntil([&] { return TooltipShows(program->id(), Folder(L"Alpha")); })) << ShownTips(program->id());
  // End goes to the last item, "Last" (the names sort "Fav ..." before it).
  PressKey(VK_END);
  EXPECT_TRUE(WaitUntil([&] { return TooltipShows(program->id(), Folder(L"Charlie")); })) << ShownTips(program->id());
  PressKey(VK_RETURN);
  ASSERT_TRUE(WaitUntil([&] { return ShownMenuWindow(program->id()) == nullptr; }));
  EXPECT_TRUE(WaitForTitle(main, Title(L"Charlie")));
}

}  // namespace
}  // namespace qel::test

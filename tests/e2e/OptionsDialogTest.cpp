// The options dialog driven as a user drives it: opened from the Tabs menu's command, its
// pages switched by their tabs and its controls clicked; what OK changes shows in the
// window and reaches the registry at once, and no other window undoes it.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../support/TestEnvironment.h"
#include "AppDriver.h"
#include "ProgramTest.h"
#include "app/Commands.h"
#include "settings/OptionsDialog.h"
#include "settings/Win32Registry.h"
#include "shell/ChildWindows.h"
#include "shell/Files.h"
#include "win/Text.h"

namespace qel::test {
namespace {

using Dlg = TOptionsDlg;
enum Page { kGeneral, kTabs, kView, kContextMenus, kAdvanced };

constexpr const wchar_t* kVerbKeys[] = {L"Folder\\shell\\qelexplorer", L"Directory\\Background\\shell\\qelexplorer"};


// The text of another process's control: WM_GETTEXT itself, which the system carries
// across.
std::wstring ControlText(HWND control) {
  wchar_t text[512] = {};
  SendMessageW(control, WM_GETTEXT, 511, reinterpret_cast<LPARAM>(text));
  return text;
}

bool Checked(HWND dialog, int id) { return SendMessageW(FindDescendant(dialog, id), BM_GETCHECK, 0, 0) == BST_CHECKED; }

// The page of a control is visible once its tab is chosen.
bool PageShown(HWND dialog, int id) { return IsWindowVisible(GetParent(FindDescendant(dialog, id))) != FALSE; }

void ChoosePage(HWND dialog, Page page, int controlOnPage) {
  SendMessageW(FindDescendant(dialog, Dlg::kPC), TCM_SETCURFOCUS, page, 0);
  ASSERT_TRUE(WaitUntil([&] { return PageShown(dialog, controlOnPage); })) << "page " << page;
}

// Posted: a click that opens a modal window must not hold the test up.
void Click(HWND dialog, int id) {
  HWND control = FindDescendant(dialog, id);
  ASSERT_NE(control, nullptr) << id;
  PostMessageW(control, BM_CLICK, 0, 0);
  SendMessageTimeoutW(control, WM_NULL, 0, 0, SMTO_NORMAL, 5000, nullptr);
}

void CloseDialog(HWND dialog, int button) {
  Click(dialog, button);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }));
}

int WidthOf(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  return r.right - r.left;
}

// The shown buttons of the button bar by their texts; the History button's text is its hint.
bool ButtonShown(HWND main, const std::wstring& text) { return ShownBarButton(main, text) != nullptr; }

bool VerbKeysExist() {
  for (const wchar_t* path : kVerbKeys) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, (std::wstring(path) + L"\\command").c_str(), 0, KEY_READ, &key) != 0)
      return false;
    RegCloseKey(key);
  }
  return true;
}

bool VerbKeysGone() {
  for (const wchar_t* path : kVerbKeys) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path, 0, KEY_READ, &key) == 0) {
      RegCloseKey(key);
      return false;
    }
  }
  return true;
}

void RemoveVerbKeys() {
  for (const wchar_t* path : kVerbKeys) RegDeleteTreeW(HKEY_CLASSES_ROOT, path);
}

std::wstring CommandOfVerb(const wchar_t* path) {
  wchar_t value[1024] = {};
  DWORD size = sizeof(value) - sizeof(wchar_t);
  RegGetValueW(HKEY_CLASSES_ROOT, (std::wstring(path) + L"\\command").c_str(), nullptr, RRF_RT_REG_SZ, nullptr, value,
               &size);
  return value;
}

class OptionsDialog : public ProgramTest {
 protected:
  OptionsDialog() : ProgramTest(StartFolder::kProgramDefault) {}

  // On the folder the settings name, whatever it is.
  HWND StartOnItsFolder(const std::wstring& program = ProgramPath()) { return StartShowing({}, L"", program); }

  // "Optio&ns" of the Tabs menu; the dialog is modal, so the command is posted.
  HWND OpenOptions(HWND main) {
    PostMessageW(main, WM_COMMAND, kCmdOptions, 0);
    return WaitForDialogTitled(program_->id(), L"Options");
  }

  void CloseAndWait(HWND main) {
    PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(program_->WaitForExit(), 0u);
  }

  // A copy of the program alone in a folder of its own; declared before the program,
  // which ends first.
  std::wstring CopyProgramAlone(const std::wstring& name) {
    scratch_.emplace(name);
    std::wstring copy = scratch_->path() + L"\\QelExplorer.exe";
    return CopyFileW(ProgramPath().c_str(), copy.c_str(), FALSE) ? copy : std::wstring();
  }

  Win32Registry registry_;
  std::optional<ScratchFolder> scratch_;
};

TEST_F(OptionsDialog, OkChangesTheWindowAndTheRegistryAtOnce) {
  const ScratchFolder& scratch = scratch_.emplace(L"options-ok");
  const std::wstring root = scratch.Make(L"OptsRoot");
  const std::wstring chosen = scratch.Make(L"OptsRoot\\Chosen");
  // Ten visits of other folders in the history; the start adds its own on top.
  auto history = registry_.CreateKey(u"Software\\Qel\\Vantrel\\QelExplorer\\History");
  for (int i = 0; i < 10; ++i)
    history->WriteString(ToU16(std::to_wstring(i)), ToU16(scratch.Make(L"Visit" + std::to_wstring(i))));
  SetProgramString(L"SetRoot", root);

  HWND main = StartOnItsFolder();
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(WaitForTabTexts(main, {L"OptsRoot"}));
  ASSERT_TRUE(WaitUntil([&] { return history->Read(u"10").has_value(); })) << "the start's visit was not recorded";
  const int iconWidth = WidthOf(TabWindows(main)[0]);
  ASSERT_NE(WaitForBarButton(main, L"History"), nullptr);

  HWND dialog = OpenOptions(main);
  ASSERT_NE(dialog, nullptr);
  // A fresh process starts on the first page.
  EXPECT_TRUE(PageShown(dialog, Dlg::kEdTabFolder));
  EXPECT_EQ(ControlText(FindDescendant(dialog, Dlg::kEdTabFolder)), root);

  // Browse: the start folder is preselected; its only subfolder is chosen by keyboard.
  Click(dialog, Dlg::kButBrowse);
  HWND browser = WaitForDialogTitled(program_->id(), L"Select Folder");
  ASSERT_NE(browser, nullptr);
  Foreground(browser);
  PressKey(VK_RIGHT);
  PressKey(VK_DOWN);
  PressKey(VK_RETURN);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(browser); }));
  EXPECT_TRUE(WaitUntil([&] { return ControlText(FindDescendant(dialog, Dlg::kEdTabFolder)) == chosen; }))
      << Narrow(ControlText(FindDescendant(dialog, Dlg::kEdTabFolder)));

  SendMessageW(FindDescendant(dialog, Dlg::kEdHistory), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"5"));
  ChoosePage(dialog, kView, Dlg::kTabIcons);
  ASSERT_TRUE(Checked(dialog, Dlg::kTabIcons));
  Click(dialog, Dlg::kTabIcons);
  // A click on the History picture toggles the box beside it.
  ClickWindow(FindDescendant(dialog, Dlg::kIHistory), 8, 8);
  EXPECT_FALSE(Checked(dialog, Dlg::kHistory));
  // Without desktop composition (Wine) the glass box is disabled and unchecked.
  EXPECT_FALSE(IsWindowEnabled(FindDescendant(dialog, Dlg::kUseGlass)));
  EXPECT_FALSE(Checked(dialog, Dlg::kUseGlass));
  // "Show" the program's icon "in title bar and taskbar".
  SendMessageW(FindDescendant(dialog, Dlg::kIconCombo), CB_SETCURSEL, 1, 0);
  ChoosePage(dialog, kContextMenus, Dlg::kCMFav);
  Click(dialog, Dlg::kCMFav);
  CloseDialog(dialog, IDOK);

  // At once: the tab lost its icon's room, the History button went, the stored history
  // kept five visits, and new tabs open on the chosen folder.
  EXPECT_TRUE(WaitUntil([&] { return WidthOf(TabWindows(main)[0]) == iconWidth - 20; }))
      << WidthOf(TabWindows(main)[0]) << " was " << iconWidth;
  EXPECT_TRUE(WaitUntil([&] { return !ButtonShown(main, L"History"); }));
  EXPECT_TRUE(history->Read(u"4").has_value());
  EXPECT_FALSE(history->Read(u"5").has_value());
  EXPECT_FALSE(history->Read(u"10").has_value());
  PostMessageW(main, WM_COMMAND, kCmdNewTab, 0);
  EXPECT_TRUE(WaitForTabTexts(main, {L"OptsRoot", L"Chosen"}));
  // The settings reach the registry at once, as they stay when the window closes.
  auto settings = registry_.OpenKey(kProgramKeyPath);
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->ReadDword(u"TabIcons"), 0u);
  EXPECT_EQ(settings->ReadDword(u"MaxHistory"), 5u);

  CloseAndWait(main);
  EXPECT_EQ(settings->ReadDword(u"TabIcons"), 0u);
  EXPECT_EQ(settings->ReadDword(u"MaxHistory"), 5u);
  EXPECT_EQ(settings->ReadBinary(u"ToolbarState"), (std::vector<uint8_t>{1, 1, 1, 0}));
  EXPECT_EQ(ToWide(settings->Read(u"SetRoot")->text), chosen);
  EXPECT_EQ(settings->ReadBinary(u"CMState"), (std::vector<uint8_t>{1, 1, 1, 0}));
  EXPECT_EQ(settings->ReadDword(u"UseQelEIcon"), 1u);
  // The glass wish stays as it was where the box could not be used.
  EXPECT_EQ(settings->ReadDword(u"Glass"), 1u);
}

// Window B runs while A's options set a history size of 7: A's choice survives A being
// ended from outside, B's dialog shows it, and B's closing leaves it.
TEST_F(OptionsDialog, ASettingChangedInOneWindowIsNotUndoneByAnother) {
  std::optional<RunningProgram> other;
  HWND b = StartShowing(other, {});
  ASSERT_NE(b, nullptr);
  HWND a = StartOnItsFolder();
  ASSERT_NE(a, nullptr);
  HWND dialog = OpenOptions(a);
  ASSERT_NE(dialog, nullptr);
  SendMessageW(FindDescendant(dialog, Dlg::kEdHistory), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"7"));
  CloseDialog(dialog, IDOK);
  auto settings = registry_.OpenKey(kProgramKeyPath);
  ASSERT_NE(settings, nullptr);
  EXPECT_TRUE(WaitUntil([&] { return settings->ReadDword(u"MaxHistory") == 7u; }));
  KillProcess(program_->id());
  EXPECT_EQ(program_->WaitForExit(), 3u);

  PostMessageW(b, WM_COMMAND, kCmdOptions, 0);
  dialog = WaitForDialogTitled(other->id(), L"Options");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(ControlText(FindDescendant(dialog, Dlg::kEdHistory)), L"7");
  CloseDialog(dialog, IDCANCEL);
  PostMessageW(b, WM_CLOSE, 0, 0);
  EXPECT_EQ(other->WaitForExit(), 0u);
  EXPECT_EQ(settings->ReadDword(u"MaxHistory"), 7u);
  // Every value is stored, B's place among them.
  EXPECT_EQ(settings->ValueNames().size(), 21u);
}

TEST_F(OptionsDialog, CancelChangesNothingAndTheNextOpeningShowsTheLastPage) {
  HWND main = StartOnItsFolder();
  ASSERT_NE(main, nullptr);
  const int width = WidthOf(TabWindows(main)[0]);
  HWND dialog = OpenOptions(main);
  ASSERT_NE(dialog, nullptr);
  SendMessageW(FindDescendant(dialog, Dlg::kEdHistory), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"3"));
  ChoosePage(dialog, kView, Dlg::kTabIcons);
  Click(dialog, Dlg::kTabIcons);
  Click(dialog, Dlg::kBack);
  ChoosePage(dialog, kContextMenus, Dlg::kCMTab);
  Click(dialog, Dlg::kCMFav);
  CloseDialog(dialog, IDCANCEL);

  // A round trip through the window's queue: anything applied would have shown by now.
  SendMessageW(main, WM_NULL, 0, 0);
  EXPECT_EQ(WidthOf(TabWindows(main)[0]), width);
  EXPECT_TRUE(ButtonShown(main, L"Back"));
  dialog = OpenOptions(main);
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(PageShown(dialog, Dlg::kCMTab)) << "the page shown when the dialog closed comes first";
  EXPECT_FALSE(PageShown(dialog, Dlg::kEdTabFolder));
  EXPECT_TRUE(Checked(dialog, Dlg::kCMFav));
  EXPECT_TRUE(Checked(dialog, Dlg::kTabIcons));
  EXPECT_EQ(ControlText(FindDescendant(dialog, Dlg::kEdHistory)), L"18");
  CloseDialog(dialog, IDCANCEL);

  CloseAndWait(main);
  auto settings = registry_.OpenKey(kProgramKeyPath);
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->ReadDword(u"TabIcons"), 1u);
  EXPECT_EQ(settings->ReadDword(u"MaxHistory"), 18u);
  EXPECT_EQ(settings->ReadBinary(u"CMState"), (std::vector<uint8_t>{1, 1, 1, 1}));
  EXPECT_EQ(settings->ReadBinary(u"ToolbarState"), (std::vector<uint8_t>{1, 1, 1, 1}));
}

// A start folder that is away (a drive not connected) shows as it is stored, and OK
// keeps it as long as no other folder is chosen.
TEST_F(OptionsDialog, StartFolderThatDoesNotParseKeepsItsStoredText) {
  const std::wstring away = L"Q:\\Away\\Projects";
  SetProgramString(L"SetRoot", away);
  HWND main = StartOnItsFolder();
  ASSERT_NE(main, nullptr);
  HWND dialog = OpenOptions(main);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(ControlText(FindDescendant(dialog, Dlg::kEdTabFolder)), away);
  CloseDialog(dialog, IDOK);
  CloseAndWait(main);
  EXPECT_EQ(registry_.OpenKey(kProgramKeyPath)->ReadString(u"SetRoot"), ToU16(away));
}

// A copy of the program alone in a folder: no verb installer beside it.
TEST_F(OptionsDialog, MissingVerbInstallerIsReportedAndTheOtherChoicesStillApply) {
  RemoveVerbKeys();
  const std::wstring copy = CopyProgramAlone(L"options-alone");
  ASSERT_FALSE(copy.empty());
  HWND main = StartOnItsFolder(copy);
  ASSERT_NE(main, nullptr);
  const int width = WidthOf(TabWindows(main)[0]);
  HWND dialog = OpenOptions(main);
  ASSERT_NE(dialog, nullptr);
  ChoosePage(dialog, kAdvanced, Dlg::kAdvFolderContext);
  EXPECT_FALSE(Checked(dialog, Dlg::kAdvFolderContext));
  Click(dialog, Dlg::kAdvFolderContext);
  ChoosePage(dialog, kView, Dlg::kTabIcons);
  Click(dialog, Dlg::kTabIcons);
  CloseDialog(dialog, IDOK);

  HWND box = WaitForDialogTitled(program_->id(), L"File Not Found");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(ControlText(FindDescendant(box, 0xFFFF)), L"A required file, Quandri.exe, was not found.      ");
  bool hasIcon = false;
  EnumChildWindows(
      box,
      [](HWND child, LPARAM lp) -> BOOL {
        if ((GetWindowLongPtrW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON && ClassOf(child) == L"Static")
          *reinterpret_cast<bool*>(lp) = true;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&hasIcon));
  EXPECT_TRUE(hasIcon);
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
  EXPECT_TRUE(WaitUntil([&] { return WidthOf(TabWindows(main)[0]) == width - 20; }));
}

// The help topic is asked of a stand-in HTML Help library beside a copy of the program.
TEST_F(OptionsDialog, HelpButtonAndF1AskForTheOptionsTopic) {
  const std::wstring copy = CopyProgramAlone(L"options-help");
  ASSERT_FALSE(copy.empty());
  const std::wstring folder = scratch_->path();
  const std::wstring standIns = StandInProgramPath().substr(0, StandInProgramPath().rfind(L'\\') + 1);
  ASSERT_TRUE(CopyFileW((standIns + L"QelHhctrlStub.dll").c_str(), (folder + L"\\hhctrl.ocx").c_str(), FALSE));
  const std::wstring out = folder + L"\\asked.txt";
  // Under Wine the program's own folder comes first for this library only when it is
  // told so; Windows looks there first anyway.
  NativeHtmlHelpForTheProgram nativeHelp;
  SetEnvironmentVariableW(L"QEL_HHCTRL_OUT", out.c_str());
  HWND main = StartOnItsFolder(copy);
  SetEnvironmentVariableW(L"QEL_HHCTRL_OUT", nullptr);
  ASSERT_NE(main, nullptr);

  auto asked = [&] {
    HANDLE file = CreateFileW(out.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::wstring();
    wchar_t buffer[1024] = {};
    DWORD read = 0;
    ReadFile(file, buffer, sizeof(buffer) - sizeof(wchar_t), &read, nullptr);
    CloseHandle(file);
    return std::wstring(buffer, read / sizeof(wchar_t));
  };
  const std::wstring topic = folder + L"\\Vantrel.chm::/ExplorerOptDlg.htm";
  HWND dialog = OpenOptions(main);
  ASSERT_NE(dialog, nullptr);
  Click(dialog, Dlg::kHelp);
  EXPECT_TRUE(WaitUntil([&] { return asked() == topic; })) << Narrow(asked());
  DeleteFileW(out.c_str());
  Foreground(dialog);
  PressKey(VK_F1);
  EXPECT_TRUE(WaitUntil([&] { return asked() == topic; })) << Narrow(asked());
  CloseDialog(dialog, IDCANCEL);
}

// The verb installer beside the program creates the shell verb keys and removes them.
TEST_F(OptionsDialog, AdvancedOptionInstallsAndRemovesTheShellVerb) {
  ASSERT_TRUE(FileExists(ExecutableFolder() + L"Quandri.exe")) << "the verb installer is built beside the program";
  RemoveVerbKeys();
  HWND main = StartOnItsFolder();
  ASSERT_NE(main, nullptr);
  HWND dialog = OpenOptions(main);
  ASSERT_NE(dialog, nullptr);
  ChoosePage(dialog, kAdvanced, Dlg::kAdvFolderContext);
  Click(dialog, Dlg::kAdvFolderContext);
  CloseDialog(dialog, IDOK);
  ASSERT_TRUE(WaitUntil(VerbKeysExist, 15000));
  for (const wchar_t* path : kVerbKeys)
    EXPECT_NE(CommandOfVerb(path).find(L"QelExplorer.exe"), std::wstring::npos) << Narrow(CommandOfVerb(path));

  dialog = OpenOptions(main);
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(Checked(dialog, Dlg::kAdvFolderContext));
  Click(dialog, Dlg::kAdvFolderContext);
  CloseDialog(dialog, IDOK);
  EXPECT_TRUE(WaitUntil(VerbKeysGone, 15000));
}

// The per-user installer's verb, below the user's classes, shows as installed as well; the
// machine-wide one is absent.
TEST_F(OptionsDialog, TheUsersOwnVerbShowsAsInstalled) {
  RemoveVerbKeys();
  const std::wstring userClasses = L"Software\\Classes\\";
  // The keys on the way to the verbs that the test makes go again with them, deepest first.
  struct UserVerbs {
    std::wstring classes;
    std::vector<std::wstring> made;
    ~UserVerbs() {
      for (const wchar_t* path : kVerbKeys) RegDeleteTreeW(HKEY_CURRENT_USER, (classes + path).c_str());
      for (const std::wstring& path : made) RegDeleteKeyW(HKEY_CURRENT_USER, path.c_str());
    }
  } userVerbs{userClasses};
  for (const wchar_t* path : {L"Folder\\shell", L"Folder", L"Directory\\Background\\shell", L"Directory\\Background",
                              L"Directory", L""}) {
    std::wstring key = userClasses + path;
    if (key.back() == L'\\') key.pop_back();
    HKEY open = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &open) == ERROR_SUCCESS)
      RegCloseKey(open);
    else
      userVerbs.made.push_back(key);
  }
  for (const wchar_t* path : kVerbKeys) {
    const std::wstring command = L"\"" + ProgramPath() + L"\" \"%1\"";
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, (userClasses + path + L"\\command").c_str(), nullptr, REG_SZ,
                              command.c_str(), static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
  }
  HWND main = StartOnItsFolder();
  ASSERT_NE(main, nullptr);
  HWND dialog = OpenOptions(main);
  ASSERT_NE(dialog, nullptr);
  ChoosePage(dialog, kAdvanced, Dlg::kAdvFolderContext);
  EXPECT_TRUE(Checked(dialog, Dlg::kAdvFolderContext));
  CloseDialog(dialog, IDCANCEL);

  // Without the user's background verb the verb is not whole: not installed.
  ASSERT_EQ(RegDeleteTreeW(HKEY_CURRENT_USER, (userClasses + kVerbKeys[1]).c_str()), ERROR_SUCCESS);
  dialog = OpenOptions(main);
  ASSERT_NE(dialog, nullptr);
  ChoosePage(dialog, kAdvanced, Dlg::kAdvFolderContext);
  EXPECT_FALSE(Checked(dialog, Dlg::kAdvFolderContext));
  CloseDialog(dialog, IDCANCEL);
  CloseAndWait(main);
}

// The answer "&Don't ask again" kept can be given up on the General page: the question
// comes again. Without one kept the box says the question comes, and cannot be changed.
TEST_F(OptionsDialog, AskAgainForgetsTheKeptAnswerToUseExistingWindow) {
  HWND main = StartOnItsFolder();
  ASSERT_NE(main, nullptr);
  HWND dialog = OpenOptions(main);
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(Checked(dialog, Dlg::kAskReuse));
  EXPECT_FALSE(IsWindowEnabled(FindDescendant(dialog, Dlg::kAskReuse)));
  CloseDialog(dialog, IDCANCEL);

  SetProgramDword(L"UseExistingWindow", 1);
  dialog = OpenOptions(main);
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(Checked(dialog, Dlg::kAskReuse));
  EXPECT_TRUE(IsWindowEnabled(FindDescendant(dialog, Dlg::kAskReuse)));
  Click(dialog, Dlg::kAskReuse);
  ASSERT_TRUE(WaitUntil([&] { return Checked(dialog, Dlg::kAskReuse); }));
  CloseDialog(dialog, IDOK);
  EXPECT_FALSE(registry_.OpenKey(kProgramKeyPath)->Read(u"UseExistingWindow").has_value());

  // A second start now asks again.
  RunningProgram second(L"C:\\windows");
  HWND question = WaitForDialogTitled(second.id(), L"Use Existing Window?");
  ASSERT_NE(question, nullptr);
  SendMessageW(question, TDM_CLICK_BUTTON, 102, 0);
  EXPECT_EQ(second.WaitForExit(), 0u);
}

// The keyboard alone: Ctrl+Tab and Ctrl+Shift+Tab change the page (round the end), Tab
// goes from the page control into the page, every control's access key reaches it, and Esc
// is Cancel.
TEST_F(OptionsDialog, KeysChangePagesReachControlsByTheirAccessKeysAndEscCancels) {
  HWND main = StartOnItsFolder();
  ASSERT_NE(main, nullptr);
  HWND dialog = OpenOptions(main);
  ASSERT_NE(dialog, nullptr);
  ChoosePage(dialog, kGeneral, Dlg::kEdTabFolder);
  HWND pages = FindDescendant(dialog, Dlg::kPC);
  ASSERT_TRUE(Foreground(dialog));
  SetFocus(pages);
  auto focused = [&] {
    GUITHREADINFO info{sizeof(info)};
    GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &info);
    return info.hwndFocus;
  };
  auto page = [&] { return static_cast<int>(SendMessageW(pages, TCM_GETCURSEL, 0, 0)); };
  ASSERT_TRUE(WaitUntil([&] { return focused() == pages; }));
  // Each key goes to the dialog in front with the keyboard inside it: under Wine the
  // focus comes through the X server a moment late, and a key sent meanwhile loses its
  // modifiers.
  auto press = [&](WORD key, bool ctrl = false, bool shift = false, bool alt = false) {
    ASSERT_TRUE(Foreground(dialog));
    ASSERT_TRUE(WaitUntil([&] { return focused() && IsChild(dialog, focused()); }));
    PressKey(key, ctrl, shift, alt);
  };

  press(VK_TAB, /*ctrl=*/true);
  EXPECT_TRUE(WaitUntil([&] { return page() == kTabs && PageShown(dialog, Dlg::kRbTabDupe); })) << page();
  press(VK_TAB, true, /*shift=*/true);
  EXPECT_TRUE(WaitUntil([&] { return page() == kGeneral; })) << page();
  press(VK_TAB, true, true);
  EXPECT_TRUE(WaitUntil([&] { return page() == kAdvanced; })) << "round the front: " << page();
  press(VK_TAB, true);
  EXPECT_TRUE(WaitUntil([&] { return page() == kGeneral && PageShown(dialog, Dlg::kEdTabFolder); })) << page();

  // Tab from the page control lands on the page's first control, as the pages are seen.
  press(VK_TAB);
  EXPECT_TRUE(WaitUntil([&] { return focused() == FindDescendant(dialog, Dlg::kButBrowse); }));

  // Alt and a marked letter reach the control: a check box toggles.
  const bool before = Checked(dialog, Dlg::kAlwaysClearHistory);
  press('C', false, false, /*alt=*/true);
  EXPECT_TRUE(WaitUntil([&] { return Checked(dialog, Dlg::kAlwaysClearHistory) != before; }));
  press(VK_TAB, true);
  ASSERT_TRUE(WaitUntil([&] { return PageShown(dialog, Dlg::kRbTabDupe); }));
  press('U', false, false, true);
  EXPECT_TRUE(WaitUntil([&] { return Checked(dialog, Dlg::kRbTabDupe); }));

  // Esc is Cancel: the next opening shows the box as it was.
  PressKey(VK_ESCAPE);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }));
  dialog = OpenOptions(main);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(Checked(dialog, Dlg::kAlwaysClearHistory), before);
  CloseDialog(dialog, IDCANCEL);
  CloseAndWait(main);
}

}  // namespace
}  // namespace qel::test

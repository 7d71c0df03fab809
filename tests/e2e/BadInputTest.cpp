// Damaged and hostile input from outside the running program: settings values of the
// wrong type or size, tabset files cut short, favourites cut short, copy-data, atoms,
// addresses and DDE lines that make no sense, and command lines near the platform's
// limit. After each one the window still answers, shows what it shows for that input
// (a message where there is one, nothing where there is none) and leaves the stored
// files and values as they were.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "../support/TestEnvironment.h"
#include "AppDriver.h"
#include "DdeClient.h"
#include "ProgramTest.h"
#include "SessionDriver.h"
#include "favourites/FavouriteStore.h"

namespace qel::test {
namespace {

constexpr DWORD kFilteredOpen = 5342;

std::string TabList(HWND main) {
  std::string list;
  for (const auto& text : TabTexts(main)) list += (list.empty() ? "" : ", ") + Narrow(text);
  return "tabs: " + list + "; title: " + Narrow(WindowText(main));
}

// Closes the window as a user does. A window ended from outside would come back at the
// next start with its tabs, as after a crash.
void CloseNormally(RunningProgram& program, HWND main) {
  PostMessageW(main, WM_CLOSE, 0, 0);
  EXPECT_EQ(program.WaitForExit(), 0u) << "the window did not close";
}

bool ShowsADialog(DWORD processId) {
  for (HWND w : TopLevelWindowsOf(processId, L"#32770"))
    if (IsWindowVisible(w)) return true;
  return false;
}

// Sends WM_COPYDATA as a second process does; true when the window answered.
bool SendCopyData(HWND main, DWORD kind, const void* data, size_t size, DWORD_PTR* result = nullptr) {
  COPYDATASTRUCT copy{kind, static_cast<DWORD>(size), const_cast<void*>(data)};
  DWORD_PTR answer = 0;
  bool answered =
      SendMessageTimeoutW(main, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy), SMTO_ABORTIFHUNG, 20000, &answer) != 0;
  if (result) *result = answer;
  return answered;
}

// ---- Registry values as stored, type and bytes ----

struct RawValue {
  DWORD type = REG_NONE;
  std::vector<uint8_t> bytes;
  friend bool operator==(const RawValue&, const RawValue&) = default;
};

// For messages: the type and the bytes in hexadecimal, the first 64 of them.
void PrintTo(const RawValue& value, std::ostream* out) {
  *out << "type " << value.type << ", " << value.bytes.size() << " bytes:";
  for (size_t i = 0; i < value.bytes.size() && i < 64; ++i) {
    static const char digits[] = "0123456789ABCDEF";
    *out << ' ' << digits[value.bytes[i] >> 4] << digits[value.bytes[i] & 15];
  }
}

RawValue Raw(DWORD type, std::vector<uint8_t> bytes) { return {type, std::move(bytes)}; }
RawValue RawString(const std::wstring& text, size_t cutBytes = 0, size_t extraZeroBytes = 2) {
  std::vector<uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()),
                             reinterpret_cast<const uint8_t*>(text.data() + text.size()));
  bytes.resize(bytes.size() - cutBytes);
  bytes.insert(bytes.end(), extraZeroBytes, 0);
  return {REG_SZ, bytes};
}

void WriteRaw(const std::wstring& keyPath, const std::wstring& name, const RawValue& value) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, keyPath.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(RegSetValueExW(key, name.c_str(), 0, value.type, value.bytes.empty() ? nullptr : value.bytes.data(),
                           static_cast<DWORD>(value.bytes.size())),
            ERROR_SUCCESS)
      << Narrow(name);
  RegCloseKey(key);
}

std::optional<RawValue> ReadRaw(const std::wstring& keyPath, const std::wstring& name) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, keyPath.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return std::nullopt;
  RawValue value;
  DWORD size = 0;
  std::optional<RawValue> result;
  if (RegQueryValueExW(key, name.c_str(), nullptr, &value.type, nullptr, &size) == ERROR_SUCCESS) {
    value.bytes.resize(size);
    if (RegQueryValueExW(key, name.c_str(), nullptr, &value.type, size ? value.bytes.data() : nullptr, &size) ==
        ERROR_SUCCESS) {
      value.bytes.resize(size);
      result = value;
    }
  }
  RegCloseKey(key);
  return result;
}

std::vector<std::wstring> ValueNamesOf(const std::wstring& keyPath) {
  std::vector<std::wstring> names;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, keyPath.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return names;
  for (DWORD i = 0;; ++i) {
    wchar_t name[16384];
    DWORD length = 16384;
    if (RegEnumValueW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    names.emplace_back(name, length);
  }
  RegCloseKey(key);
  return names;
}

const std::wstring kProgramKey = L"Software\\Qel\\Vantrel\\QelExplorer";
const std::wstring kFavouritesKeyPath = L"Software\\Qel\\Vantrel\\QelExplorer\\Favorites";

RawValue DwordValue(DWORD value) {
  return Raw(REG_DWORD, {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16),
                         static_cast<uint8_t>(value >> 24)});
}

// ---- Settings of the wrong type and size ----

// The integer and boolean settings with the value a first start writes.
const std::vector<std::pair<const wchar_t*, DWORD>> kNumberSettings = {
    {L"Max", 0},           {L"DragHover", 800},       {L"BreadcrumbIcons", 0}, {L"TabIcons", 1},
    {L"Glass", 1},         {L"MaxHistory", 18},       {L"HistoryPaths", 0},    {L"ViewMode", 0xFFFFFFFF},
    {L"LogonRestore", 1},  {L"HostBGSel", 1},         {L"TabDblClk", 0},       {L"SaveSession", 0},
    {L"UseQelEIcon", 0},   {L"MouseAppCommand", 1},   {L"TabCloseButtons", 1}, {L"ClearHistoryOnExit", 0},
    {L"Theme", 0},
};

// One start per row: every setting is stored in the row's unfit form at once.
struct SettingsCase {
  const char* name;
  RawValue number;  // each integer and boolean setting
  RawValue field;   // "CMState" and "ToolbarState"
  RawValue bounds;  // "ViewRect"
  RawValue start;   // "SetRoot"
  // What closing writes for "CMState" and "ToolbarState": a shorter binary value stands
  // for its leading bytes, anything else leaves the default.
  std::vector<uint8_t> fieldAfter;
};

std::vector<uint8_t> Filled(size_t size, uint8_t byte) { return std::vector<uint8_t>(size, byte); }

const size_t kHuge = 256 * 1024;

const SettingsCase kSettingsCases[] = {
    {"TextWhereOthersAreExpected", RawString(L"1"), RawString(L"1"), RawString(L"10"), DwordValue(1), {1, 1, 1, 1}},
    {"OneByteBinary", Raw(REG_BINARY, {1}), Raw(REG_BINARY, {0}), Raw(REG_BINARY, {0x10}), Raw(REG_BINARY, {'C'}),
     {0, 1, 1, 1}},
    {"ThreeByteBinary", Raw(REG_BINARY, {1, 1, 1}), Raw(REG_BINARY, {0, 0, 0}), Raw(REG_BINARY, {0x20, 0, 0}),
     Raw(REG_BINARY, {'C', ':', 0}), {0, 0, 0, 1}},
    {"HugeBinary", Raw(REG_BINARY, Filled(kHuge, 1)), Raw(REG_BINARY, Filled(kHuge, 0)),
     Raw(REG_BINARY, Filled(kHuge, 0x10)), Raw(REG_BINARY, Filled(kHuge, 'C')), {1, 1, 1, 1}},
    {"Empty", Raw(REG_DWORD, {}), Raw(REG_BINARY, {}), Raw(REG_BINARY, {}), Raw(REG_SZ, {}), {1, 1, 1, 1}},
    {"TwoByteDword", Raw(REG_DWORD, {1, 1}), Raw(REG_DWORD, {0, 0}), Raw(REG_DWORD, {0x10, 0}), Raw(REG_DWORD, {1, 0}),
     {1, 1, 1, 1}},
    {"Qword", Raw(REG_QWORD, {1, 1, 1, 1, 1, 1, 1, 1}), Raw(REG_QWORD, Filled(8, 0)), Raw(REG_QWORD, Filled(8, 0x10)),
     Raw(REG_QWORD, Filled(8, 1)), {1, 1, 1, 1}},
};

class UnfitSettings : public ProgramTest, public testing::WithParamInterface<SettingsCase> {
 protected:
  UnfitSettings() : ProgramTest(StartFolder::kProgramDefault) {}
};

TEST_P(UnfitSettings, TheWindowStartsWithTheDefaultsAndWritesSaneValuesBack) {
  const SettingsCase& c = GetParam();
  for (const auto& [name, unused] : kNumberSettings) WriteRaw(kProgramKey, name, c.number);
  WriteRaw(kProgramKey, L"CMState", c.field);
  WriteRaw(kProgramKey, L"ToolbarState", c.field);
  WriteRaw(kProgramKey, L"ViewRect", c.bounds);
  WriteRaw(kProgramKey, L"SetRoot", c.start);

  // The bounds the window takes: the centred design size, of which a shorter binary
  // "ViewRect" replaces the leading bytes it holds.
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
  std::vector<uint8_t> bounds = BoundsBytes((screenWidth - 832) / 2, (screenHeight - 582) / 2, 832, 582);
  if (c.bounds.type == REG_BINARY && c.bounds.bytes.size() <= bounds.size())
    std::copy(c.bounds.bytes.begin(), c.bounds.bytes.end(), bounds.begin());

  const std::wstring computer = DisplayNameOf(PidlFromPath(L"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}").get());
  ASSERT_FALSE(computer.empty());
  std::vector<uint8_t> shownBounds;
  {
    RunningProgram program;
    HWND main = program.WaitForMainWindow();
    ASSERT_NE(main, nullptr) << "the window did not show";
    EXPECT_TRUE(Answers(main));
    // No start folder of its own: new tabs show Computer.
    EXPECT_TRUE(WaitForTabTexts(main, {computer})) << TabList(main);
    EXPECT_FALSE(IsZoomed(main));
    shownBounds = BoundsBytes(WindowRectOf(main));
    EXPECT_EQ(shownBounds, bounds);
    PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.WaitForExit(), 0u);
  }

  // Every value is written back in its own type, with the default where the stored one
  // was unfit.
  std::vector<std::pair<std::wstring, RawValue>> expected;
  for (const auto& [name, value] : kNumberSettings) expected.emplace_back(name, DwordValue(value));
  expected.emplace_back(L"CMState", Raw(REG_BINARY, c.fieldAfter));
  expected.emplace_back(L"ToolbarState", Raw(REG_BINARY, c.fieldAfter));
  expected.emplace_back(L"ViewRect", Raw(REG_BINARY, shownBounds));
  std::wstring computerName = PathOrParsingName(PidlFromPath(L"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}").get());
  expected.emplace_back(L"SetRoot", RawString(computerName));
  for (const auto& [name, value] : expected) {
    std::optional<RawValue> stored = ReadRaw(kProgramKey, name);
    ASSERT_TRUE(stored.has_value()) << Narrow(name);
    EXPECT_EQ(stored->type, value.type) << Narrow(name);
    if (name == L"SetRoot")
      EXPECT_EQ(_wcsicmp(reinterpret_cast<const wchar_t*>(stored->bytes.data()), computerName.c_str()), 0);
    else
      EXPECT_EQ(stored->bytes, value.bytes) << Narrow(name);
  }
  EXPECT_EQ(ValueNamesOf(kProgramKey).size(), 21u);
}

INSTANTIATE_TEST_SUITE_P(Cases, UnfitSettings, testing::ValuesIn(kSettingsCases),
                         [](const testing::TestParamInfo<SettingsCase>& info) { return std::string(info.param.name); });

// ---- Scratch folders shared by the cases below ----

class BadInput : public ProgramTest {
 protected:
  BadInput() : ProgramTest(L"BadRoot", {L"Alpha", L"Bravo", L"Charlie", L"Delta", L"Echo"}) {}
  void SetUp() override {
    ProgramTest::SetUp();
    if (IsSkipped()) return;
    for (const wchar_t* file : {L"notes.txt", L"a.dat", L"b.dat"}) MakeFile(std::wstring(L"Alpha\\") + file, "");
  }

  std::string AnsiFolder(const wchar_t* name) const { return Narrow(Folder(name)); }

  // A window on the start folder with a second tab on Delta: requests that open nothing
  // are followed by one that brings the other of the two forward, and since requests
  // open in the order they come, the earlier one has had its turn once it has.
  HWND StartWithTwoTabs(std::optional<RunningProgram>& program) { return StartWithTabs(program, {L"Delta"}); }

  // Brings the start folder's or Delta's tab forward through the request queue.
  void Barrier(HWND main) {
    bool onDelta = WindowText(main) == Title(L"Delta");
    std::string target = onDelta ? Narrow(root_.path()) : AnsiFolder(L"Delta");
    ASSERT_TRUE(SendCopyData(main, 0, target.data(), target.size()));
    ASSERT_TRUE(WaitForTitle(main, Title(onDelta ? L"BadRoot" : L"Delta"))) << TabList(main);
  }
};

// ---- Tabset files cut short ----

// The shell's "open" verb on a tabset file cut at every record boundary and inside the
// records: the tabs before the cut open, the file stays as it was.
TEST_F(BadInput, TabsetFilesCutShortOpenTheTabsBeforeTheCut) {
  const std::vector<std::wstring> names = {L"Alpha", L"Bravo", L"Charlie"};
  std::vector<std::wstring> folders;
  for (const auto& n : names) folders.push_back(Folder(n.c_str()));
  const std::vector<uint8_t> whole = TabsetOf(folders, 1);
  // Where each entry starts and how long its list is.
  std::vector<size_t> starts, lists;
  for (size_t at = 12; at < whole.size();) {
    size_t n = whole[at + 4] | (whole[at + 5] << 8);
    starts.push_back(at);
    lists.push_back(n);
    at += 8 + n;
  }
  ASSERT_EQ(starts.size(), 3u);

  struct Cut {
    size_t length;
    size_t wholeEntries;
    // A 32-bit field overwritten, or none, and the tab then selected.
    size_t patchAt = 0;
    int32_t patch = 0;
    size_t selected = 1;
  };
  std::vector<Cut> cuts = {{0, 0}, {2, 0}, {4, 0}, {8, 0}, {11, 0}, {12, 0}};
  // Inside the first entry, field by field, and one byte short of its end.
  for (size_t offset : {size_t{2}, size_t{4}, size_t{6}, size_t{8}, 8 + lists[0] / 2, 8 + lists[0] - 1})
    cuts.push_back({starts[0] + offset, 0});
  cuts.push_back({starts[1], 1});
  cuts.push_back({starts[1] + 8 + lists[1] / 2, 1});
  cuts.push_back({starts[2], 2});
  cuts.push_back({starts[2] + 8 + lists[2] / 2, 2});
  cuts.push_back({whole.size(), 3});
  // Whole files with a damaged field: a list size past the end or below zero ends the
  // reading there; a selected index below zero selects nothing, the last tab stays.
  cuts.push_back({whole.size(), 1, starts[1] + 4, 0x7FFFFFFF});
  cuts.push_back({whole.size(), 1, starts[1] + 4, -1});
  cuts.push_back({whole.size(), 3, 8, -7, 2});

  const std::wstring file = root_.path() + L"\\cut.xtabs";
  for (const Cut& cut : cuts) {
    SCOPED_TRACE("cut after " + std::to_string(cut.length) + " of " + std::to_string(whole.size()) + " bytes" +
                 (cut.patchAt ? ", " + std::to_string(cut.patch) + " at " + std::to_string(cut.patchAt) : ""));
    std::vector<uint8_t> bytes(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(cut.length));
    for (size_t k = 0; cut.patchAt && k < 4; ++k)
      bytes[cut.patchAt + k] = static_cast<uint8_t>(static_cast<uint32_t>(cut.patch) >> (8 * k));
    WriteBytes(file, bytes);
    {
      RunningProgram program(Quoted(file));
      if (cut.length < 4) {
        // Too short to hold the magic: not a tabset file.
        HWND warning = WaitForDialogTitled(program.id(), L"Invalid File");
        ASSERT_NE(warning, nullptr);
        EXPECT_TRUE(Contains(ChildTexts(warning), L"This is not a valid tabset file."));
        SendMessageW(warning, TDM_CLICK_BUTTON, IDOK, 0);
      }
      HWND main = program.WaitForMainWindow();
      ASSERT_NE(main, nullptr);
      std::vector<std::wstring> expected(names.begin(), names.begin() + static_cast<ptrdiff_t>(cut.wholeEntries));
      // Nothing opened: the window opens its start folder as without a tabset.
      if (expected.empty()) expected = {L"BadRoot"};
      EXPECT_TRUE(WaitForTabTexts(main, expected)) << TabList(main);
      // The stored selection is the second tab; with fewer tabs the last one opened stays.
      EXPECT_TRUE(WaitForTitle(main, Title(expected[std::min(cut.selected, expected.size() - 1)]))) << TabList(main);
      EXPECT_TRUE(Answers(main));
      EXPECT_FALSE(ShowsADialog(program.id())) << "a message for a file cut short";
      CloseNormally(program, main);
    }
    EXPECT_EQ(ReadBytes(file), bytes) << "the file changed";
  }
}

// ---- Favourites cut short ----

TEST_F(BadInput, FavouritesCutShortListAndOpenWhatTheyHoldWhole) {
  std::vector<TabEntry> two = {{0, ListBytesOf(Folder(L"Alpha"))}, {0, ListBytesOf(Folder(L"Bravo"))}};
  const std::vector<uint8_t> group = EncodeFolderGroup(two, 0);
  auto head = [&](size_t n) { return std::vector<uint8_t>(group.begin(), group.begin() + static_cast<ptrdiff_t>(n)); };
  const size_t bravoStart = 8 + 8 + two[0].folder.size();
  const std::wstring charlie = Folder(L"Charlie");
  std::vector<uint8_t> multi = {'a', 0, 0, 0, 0, 0};

  enum class Outcome { Nothing, Opens, PathNotFound };
  struct Case {
    const wchar_t* name;
    RawValue value;
    Outcome outcome;
    std::vector<std::wstring> opened;  // tabs appended
    std::wstring missingPath;          // for PathNotFound
  };
  const std::vector<Case> cases = {
      {L"F01 empty group", Raw(REG_BINARY, {}), Outcome::Nothing, {}, {}},
      {L"F02 group cut in its selection", Raw(REG_BINARY, head(6)), Outcome::Nothing, {}, {}},
      {L"F03 group of its header alone", Raw(REG_BINARY, head(8)), Outcome::Nothing, {}, {}},
      {L"F04 group cut in a list size", Raw(REG_BINARY, head(14)), Outcome::Nothing, {}, {}},
      {L"F05 group cut in a list", Raw(REG_BINARY, head(bravoStart + 8 + 4)), Outcome::Opens, {L"Alpha"}, {}},
      {L"F06 group a byte short", Raw(REG_BINARY, head(group.size() - 1)), Outcome::Opens, {L"Alpha"}, {}},
      {L"F07 folder without its zero", RawString(Folder(L"Bravo"), 0, 0), Outcome::Opens, {L"Bravo"}, {}},
      {L"F08 folder with half a zero", RawString(charlie, 0, 1), Outcome::Opens, {L"Charlie"}, {}},
      {L"F09 folder cut in a character", RawString(charlie, 1, 0), Outcome::PathNotFound, {},
       charlie.substr(0, charlie.size() - 1)},
      {L"F10 empty folder", Raw(REG_SZ, {}), Outcome::Nothing, {}, {}},
      {L"F11 number", DwordValue(7), Outcome::Nothing, {}, {}},
      {L"F12 text list", Raw(REG_MULTI_SZ, multi), Outcome::Nothing, {}, {}},
      {L"F13 one byte", Raw(REG_BINARY, {1}), Outcome::Nothing, {}, {}},
  };
  // As the registry gives them back (it may add a zero to a string written without one).
  std::vector<std::optional<RawValue>> stored;
  for (const Case& c : cases) {
    WriteRaw(kFavouritesKeyPath, c.name, c.value);
    stored.push_back(ReadRaw(kFavouritesKeyPath, c.name));
  }

  std::optional<RunningProgram> program;
  HWND main = StartWithTwoTabs(program);
  ASSERT_NE(main, nullptr);
  HWND button = WaitForBarButton(main, L"F&avorites");
  ASSERT_NE(button, nullptr);
  auto shownMenu = [&] {
    for (HWND w : TopLevelWindowsOf(program->id(), L"#32768"))
      if (IsWindowVisible(w)) return w;
    return HWND{};
  };

  // Every value is listed, in name order, after the four fixed items: the n-th item is
  // reached with 4 + n presses of Down. Chosen with Ctrl, groups add their tabs.
  std::vector<std::wstring> tabs = TabTexts(main);
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(Narrow(c.name));
    Foreground(main);
    ClickWindow(button, 5, 5);
    ASSERT_TRUE(WaitUntil([&] { return shownMenu() != nullptr; })) << "the menu did not open";
    for (size_t k = 0; k < 4 + i; ++k) PressKey(VK_DOWN);
    // Space chooses as Enter does; with Ctrl held Enter types another character.
    PressKey(VK_SPACE, true);
    ASSERT_TRUE(WaitUntil([&] { return shownMenu() == nullptr; }));
    if (c.outcome == Outcome::PathNotFound) {
      HWND warning = WaitForDialogTitled(program->id(), L"Path Not Found");
      ASSERT_NE(warning, nullptr);
      EXPECT_TRUE(Contains(ChildTexts(warning), L"The path \"" + c.missingPath + L"\" could not be found."));
      SendMessageW(warning, TDM_CLICK_BUTTON, IDOK, 0);
      ASSERT_TRUE(WaitUntil([&] { return !ShowsADialog(program->id()); }));
    }
    ASSERT_TRUE(Answers(main));
    if (!c.opened.empty()) {
      // Opening ends with the title of the tab opened first; a barrier before that could
      // be handled while the tabs open.
      tabs.insert(tabs.end(), c.opened.begin(), c.opened.end());
      EXPECT_TRUE(WaitForTabTexts(main, tabs)) << TabList(main);
      EXPECT_TRUE(WaitForTitle(main, Title(c.opened.front()))) << TabList(main);
    }
    Barrier(main);
    EXPECT_EQ(TabTexts(main), tabs) << TabList(main);
    EXPECT_FALSE(ShowsADialog(program->id()));
  }

  // Edit Favorites lists every value by name; Edit opens the group editor only for a
  // group whose data holds its records whole, here the one of its header alone, and
  // Cancel there writes nothing.
  Foreground(main);
  ClickWindow(button, 5, 5);
  ASSERT_TRUE(WaitUntil([&] { return shownMenu() != nullptr; })) << "the menu did not open";
  for (int k = 0; k < 3; ++k) PressKey(VK_DOWN);
  PressKey(VK_SPACE);
  HWND editor = WaitForDialogTitled(program->id(), L"Edit Favorites");
  ASSERT_NE(editor, nullptr);
  HWND list = FindWindowExW(editor, nullptr, L"ListBox", nullptr);
  HWND edit = nullptr;
  for (HWND w = FindWindowExW(editor, nullptr, L"Button", nullptr); w; w = FindWindowExW(editor, w, L"Button", nullptr))
    if (WindowText(w) == L"&Edit...") edit = w;
  ASSERT_TRUE(list && edit);
  ASSERT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), static_cast<LRESULT>(cases.size()));
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(Narrow(cases[i].name));
    wchar_t text[256] = {};
    if (SendMessageW(list, LB_GETTEXTLEN, i, 0) < 256) SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
    EXPECT_EQ(std::wstring(text), cases[i].name);
    if (cases[i].value.type == REG_SZ) continue;
    SendMessageW(list, LB_SETCURSEL, i, 0);
    SendMessageW(editor, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    EXPECT_TRUE(IsWindowEnabled(edit));
    const bool opens = std::wstring(cases[i].name).starts_with(L"F03");
    if (opens) {
      PostMessageW(edit, BM_CLICK, 0, 0);
      HWND group = WaitForDialogTitled(program->id(), L"Edit Folder Group");
      ASSERT_NE(group, nullptr);
      SendMessageW(group, WM_COMMAND, IDCANCEL, 0);
      ASSERT_TRUE(WaitUntil([&] { return !IsWindow(group) || !IsWindowVisible(group); }));
    } else {
      // Answered at once: no editor holds the click.
      DWORD_PTR answer = 0;
      EXPECT_TRUE(SendMessageTimeoutW(edit, BM_CLICK, 0, 0, SMTO_NORMAL, 5000, &answer));
      EXPECT_EQ(WaitForDialogTitled(program->id(), L"Edit Folder Group", 0), nullptr);
    }
  }
  SendMessageW(editor, WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(editor) || !IsWindowVisible(editor); }));
  ASSERT_TRUE(Answers(main));

  for (size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(ReadRaw(kFavouritesKeyPath, cases[i].name), stored[i]) << Narrow(cases[i].name);
  EXPECT_EQ(ValueNamesOf(kFavouritesKeyPath).size(), cases.size());
}

// ---- Copy-data ----

TEST_F(BadInput, CopyDataOfAnySizeAndShapeIsAnsweredAndOpensWhatItsTextNames) {
  std::optional<RunningProgram> program;
  HWND main = StartWithTwoTabs(program);
  ASSERT_NE(main, nullptr);

  const std::string megabyte(1 << 20, 'A');
  std::string bravoThenGarbage = AnsiFolder(L"Bravo") + '\0';
  bravoThenGarbage.resize(1 << 20, '\x9C');
  const std::string charlie = AnsiFolder(L"Charlie");  // sent without its zero
  const std::string deltaEcho = AnsiFolder(L"Echo") + '\0' + AnsiFolder(L"Bravo");
  const std::string notes = AnsiFolder(L"Alpha") + "\\notes.txt";
  const std::string datOnly = AnsiFolder(L"Alpha") + "|*.dat" + '\0' + "|*.txt";
  const std::string zeroBeforeBar = AnsiFolder(L"Alpha") + '\0' + "|*.txt";
  std::string garbage;
  for (int i = 1; i < 256; ++i) garbage += static_cast<char>(i);
  const std::string bars(1 << 20, '|');

  struct Case {
    const char* name;
    DWORD kind;
    const void* data;
    size_t size;
    std::vector<std::wstring> tabs;  // afterwards; empty for unchanged
    std::wstring title;              // afterwards; empty when a barrier follows
    int shownItems;                  // in the active view afterwards, or -1
  };
  const std::vector<Case> cases = {
      {"NothingAtAll", 0, nullptr, 0, {}, L"", -1},
      {"NoBytesOfAText", 0, charlie.data(), 0, {}, L"", -1},
      {"NoBytesFiltered", kFilteredOpen, charlie.data(), 0, {}, L"", -1},
      {"MegabyteWithoutZero", 0, megabyte.data(), megabyte.size(), {}, L"", -1},
      {"MegabyteWithoutZeroFiltered", kFilteredOpen, megabyte.data(), megabyte.size(), {}, L"", -1},
      {"MegabyteOfBars", kFilteredOpen, bars.data(), bars.size(), {}, L"", -1},
      {"EveryByteValue", 0, garbage.data(), garbage.size(), {}, L"", -1},
      {"FolderThenZeroThenAMegabyte", 0, bravoThenGarbage.data(), bravoThenGarbage.size(),
       {L"BadRoot", L"Delta", L"Bravo"}, L"Bravo", -1},
      {"FolderWithoutZero", 0, charlie.data(), charlie.size(), {L"BadRoot", L"Delta", L"Bravo", L"Charlie"}, L"Charlie",
       -1},
      {"ZeroBetweenTwoFolders", 0, deltaEcho.data(), deltaEcho.size(),
       {L"BadRoot", L"Delta", L"Bravo", L"Charlie", L"Echo"}, L"Echo", -1},
      {"FileWithoutZeroFiltered", kFilteredOpen, notes.data(), notes.size(),
       {L"BadRoot", L"Delta", L"Bravo", L"Charlie", L"Echo", L"Alpha"}, L"Alpha (Filtered)", 1},
      {"PatternEndsAtTheZero", kFilteredOpen, datOnly.data(), datOnly.size(),
       {L"BadRoot", L"Delta", L"Bravo", L"Charlie", L"Echo", L"Alpha"}, L"Alpha (Filtered)", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DWORD_PTR result = 0;
    ASSERT_TRUE(SendCopyData(main, c.kind, c.data, c.size, &result)) << "not answered";
    EXPECT_EQ(result, 1u);
    ASSERT_TRUE(Answers(main));
    if (c.tabs.empty()) {
      std::vector<std::wstring> before = TabTexts(main);
      Barrier(main);
      EXPECT_EQ(TabTexts(main), before) << TabList(main);
    } else {
      EXPECT_TRUE(WaitForTabTexts(main, c.tabs)) << TabList(main);
      EXPECT_TRUE(WaitForTitle(main, Title(c.title))) << TabList(main);
    }
    if (c.shownItems >= 0) {
      EXPECT_TRUE(WaitUntil([&] { return ShownItemCount(main) == c.shownItems; }))
          << ShownItemCount(main) << " items shown";
    }
  }
  // A location cut at the zero before its bar has no pattern but the extension's ("*"):
  // the tab that shows Alpha comes forward and shows everything again.
  Barrier(main);
  ASSERT_TRUE(SendCopyData(main, kFilteredOpen, zeroBeforeBar.data(), zeroBeforeBar.size()));
  EXPECT_TRUE(WaitUntil([&] { return WindowText(main).starts_with(L"Alpha "); })) << TabList(main);
  EXPECT_TRUE(WaitUntil([&] { return ShownItemCount(main) == 3; })) << ShownItemCount(main) << " items shown";
  EXPECT_TRUE(program->Running());
}

// ---- Request messages and atoms ----

// An atom number that names nothing now.
ATOM UnusedAtom() {
  wchar_t name[256];
  for (ATOM atom = 0xFFFF; atom > 0xC000; --atom)
    if (GlobalGetAtomNameW(atom, name, 256) == 0) return atom;
  return 0;
}

TEST_F(BadInput, RequestMessagesWithAtomsAndAddressesThatNameNothingChangeNothing) {
  std::optional<RunningProgram> program;
  HWND main = StartWithTwoTabs(program);
  ASSERT_NE(main, nullptr);
  const std::vector<std::wstring> tabs = TabTexts(main);

  // Atoms: none, one that was never made, one deleted before it arrives, a number atom,
  // and atoms naming garbage, a missing path of the longest atom name, and a blank.
  ATOM deleted = GlobalAddAtomW(L"qel bad input deleted atom");
  GlobalDeleteAtom(deleted);
  const std::wstring longest = L"C:\\" + std::wstring(252, L'q');
  struct AtomCase {
    const char* name;
    std::optional<std::wstring> text;  // a string atom made for the case
    ATOM fixed;                        // else this number
  };
  const std::vector<AtomCase> atoms = {
      {"None", std::nullopt, 0},
      {"NeverMade", std::nullopt, UnusedAtom()},
      {"Deleted", std::nullopt, deleted},
      {"Number", std::nullopt, 1234},
      {"Garbage", std::wstring(L"\x01\x7F::{not a class}\x02 |<>\"*?"), 0},
      {"LongestMissingPath", longest, 0},
      {"Blanks", std::wstring(L" \t\r\n "), 0},
  };
  for (UINT message : {QM_NAVIGATEATOM, QM_OPENTABATOM}) {
    for (const AtomCase& c : atoms) {
      SCOPED_TRACE(std::string(c.name) + (message == QM_NAVIGATEATOM ? " navigate" : " open tab"));
      ATOM atom = c.text ? GlobalAddAtomW(c.text->c_str()) : c.fixed;
      if (c.text) {
        ASSERT_NE(atom, 0);
      }
      DWORD_PTR result = 0;
      ASSERT_TRUE(SendMessageTimeoutW(main, message, atom, 0, SMTO_ABORTIFHUNG, 10000, &result));
      // Atoms the window was handed are deleted, whatever they named.
      if (c.text) {
        EXPECT_EQ(GlobalFindAtomW(c.text->c_str()), 0);
      }
      Barrier(main);
      EXPECT_EQ(TabTexts(main), tabs) << TabList(main);
    }
  }

  // Addresses in the window's process that lead to no text it may read: none, low
  // pages, all bits set, a kernel address, a page without access, a page that guards a
  // stack, text that runs into a page without access, text longer than any location,
  // and bytes of every value.
  HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE | PROCESS_QUERY_INFORMATION, FALSE, program->id());
  ASSERT_NE(process, nullptr);
  auto allocate = [&](size_t size, DWORD protect) {
    return static_cast<char*>(VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE, protect));
  };
  char* noAccess = allocate(4096, PAGE_NOACCESS);
  char* guarded = allocate(4096, PAGE_READWRITE | PAGE_GUARD);
  // Two pages, the second without access: the text fills the first one to its end.
  char* runsOut = allocate(8192, PAGE_READWRITE);
  const std::string filler(4096, 'C');
  WriteProcessMemory(process, runsOut, filler.data(), filler.size(), nullptr);
  DWORD old = 0;
  VirtualProtectEx(process, runsOut + 4096, 4096, PAGE_NOACCESS, &old);
  const std::string tooLong = "C:\\" + std::string(70000, 'L');
  char* longText = allocate(tooLong.size() + 1, PAGE_READWRITE);
  WriteProcessMemory(process, longText, tooLong.c_str(), tooLong.size() + 1, nullptr);
  std::string everyByte;
  for (int i = 255; i > 0; --i) everyByte += static_cast<char>(i);
  char* bytes = allocate(4096, PAGE_READWRITE);
  WriteProcessMemory(process, bytes, everyByte.c_str(), everyByte.size() + 1, nullptr);
  const std::pair<const char*, LPARAM> addresses[] = {
      {"Null", 0},
      {"One", 1},
      {"LowPage", 0xFFF},
      {"AllBits", static_cast<LPARAM>(-1)},
      {"Kernel", static_cast<LPARAM>(0xFFFF800000000000ULL)},
      {"NoAccess", reinterpret_cast<LPARAM>(noAccess)},
      {"Guard", reinterpret_cast<LPARAM>(guarded)},
      {"RunsIntoNoAccess", reinterpret_cast<LPARAM>(runsOut)},
      {"LastByteBeforeNoAccess", reinterpret_cast<LPARAM>(runsOut + 4095)},
      {"LongerThanAnyLocation", reinterpret_cast<LPARAM>(longText)},
      {"EveryByteValue", reinterpret_cast<LPARAM>(bytes)},
  };
  const std::wstring title = WindowText(main);
  for (const auto& [name, address] : addresses) {
    SCOPED_TRACE(name);
    DWORD_PTR result = 0;
    ASSERT_TRUE(SendMessageTimeoutW(main, QM_NAVIGATEPTR, 0, address, SMTO_ABORTIFHUNG, 10000, &result));
    ASSERT_TRUE(Answers(main));
    EXPECT_EQ(TabTexts(main), tabs) << TabList(main);
    EXPECT_EQ(WindowText(main), title);
  }
  // The guard is still armed: the window never touched the page.
  MEMORY_BASIC_INFORMATION region{};
  VirtualQueryEx(process, guarded, &region, sizeof(region));
  EXPECT_NE(region.Protect & PAGE_GUARD, 0u);
  CloseHandle(process);

  // Answers with parameters the requests do not use: the path atom names the active
  // folder; other numbers nearby are no requests.
  const std::wstring active = WindowText(main) == Title(L"Delta") ? Folder(L"Delta") : root_.path();
  for (WPARAM w : {WPARAM{0}, ~WPARAM{0}}) {
    DWORD_PTR answer = 0;
    ASSERT_TRUE(SendMessageTimeoutW(main, QM_GETFOLDERPATHATOM, w, static_cast<LPARAM>(w), SMTO_ABORTIFHUNG, 10000,
                                    &answer));
    wchar_t path[256] = {};
    ASSERT_NE(GlobalGetAtomNameW(static_cast<ATOM>(answer), path, 256), 0u);
    GlobalDeleteAtom(static_cast<ATOM>(answer));
    EXPECT_EQ(_wcsicmp(path, active.c_str()), 0) << Narrow(path);
    ASSERT_TRUE(SendMessageTimeoutW(main, QM_GETSHELLVIEW, w, static_cast<LPARAM>(w), SMTO_ABORTIFHUNG, 10000, &answer));
    EXPECT_NE(answer, 0u);
    for (UINT other : {0x0421u, 0x0424u, 0x09DCu, 0x09E1u})
      EXPECT_TRUE(SendMessageTimeoutW(main, other, w, static_cast<LPARAM>(w), SMTO_ABORTIFHUNG, 10000, &answer));
  }
  ASSERT_TRUE(Answers(main));
  EXPECT_EQ(TabTexts(main), tabs) << TabList(main);
  // Up still goes up, whatever its parameters hold.
  if (WindowText(main) != Title(L"Delta")) Barrier(main);
  ASSERT_EQ(WindowText(main), Title(L"Delta"));
  PostMessageW(main, QM_GOUP, ~WPARAM{0}, -1);
  EXPECT_TRUE(WaitForTitle(main, Title(L"BadRoot"))) << TabList(main);
}

// ---- DDE ----

TEST_F(BadInput, DdeLinesWithoutQuotesOrOfAHundredThousandCharacters) {
  std::optional<RunningProgram> program;
  HWND main = StartWithTwoTabs(program);
  ASSERT_NE(main, nullptr);
  DdeClient shell;
  ASSERT_TRUE(shell.connected());

  const std::wstring blanks(100000, L' ');
  auto view = [&](const wchar_t* name) { return L"[ViewFolder(\"" + Folder(name) + L"\", " + Folder(name) + L", 1)]"; };
  auto padded = [&](std::wstring head, const std::wstring& tail) {
    head.resize(100000 - tail.size(), L' ');
    return head + tail;
  };
  struct Case {
    const char* name;
    std::wstring text;
    const wchar_t* opens;  // the folder whose tab is added, or none
  };
  const std::vector<Case> cases = {
      {"Empty", L"", nullptr},
      {"NoQuotes", L"[ViewFolder(" + Folder(L"Bravo") + L", 1)]", nullptr},
      {"OneQuote", L"[ViewFolder(\"" + Folder(L"Bravo") + L", 1)]", nullptr},
      {"HundredThousandWithoutQuotes", std::wstring(100000, L'x'), nullptr},
      {"HundredThousandQuotes", std::wstring(100000, L'"'), nullptr},
      {"HundredThousandBlanks", blanks, nullptr},
      {"QuotedLocationOnTheSecondLine", L"[Open]\r\n" + view(L"Bravo"), nullptr},
      {"QuotedLocationAfterAnEmptyLine", L"\r\n" + view(L"Bravo"), nullptr},
      {"HundredThousandEndingInALocation", padded(L"", view(L"Bravo")), L"Bravo"},
      {"HundredThousandBeginningWithALocation", padded(view(L"Charlie"), L""), L"Charlie"},
      {"LocationThenZeroThenAnother", view(L"Echo") + L'\0' + view(L"Alpha"), L"Echo"},
  };
  std::vector<std::wstring> tabs = TabTexts(main);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A hundred thousand characters take the window longer to read than a line the shell sends.
    EXPECT_TRUE(shell.Execute(c.text, 20000)) << "not acknowledged";
    ASSERT_TRUE(Answers(main));
    if (c.opens) {
      tabs.push_back(c.opens);
      EXPECT_TRUE(WaitForTabTexts(main, tabs)) << TabList(main);
      EXPECT_TRUE(WaitForTitle(main, Title(c.opens))) << TabList(main);
    } else {
      Barrier(main);
      EXPECT_EQ(TabTexts(main), tabs) << TabList(main);
    }
  }
}

// ---- Command lines near the platform's limit ----

// An argument that fills the command line to 32 000 characters with the program's path.
std::wstring FillingArgument(const std::wstring& head, const std::wstring& tail, wchar_t fill) {
  size_t total = 32000 - (ProgramPath().size() + 3);
  std::wstring argument = head;
  argument.resize(total - tail.size() - 2, fill);
  return argument + tail;
}

TEST_F(BadInput, CommandLinesOf32000CharactersStartAWindowOrAreHandedOver) {
  const std::wstring missing = FillingArgument(L"C:\\", L"", L'm');
  {
    SCOPED_TRACE("a missing location as the first window");
    RunningProgram program(Quoted(missing));
    HWND warning = WaitForDialogTitled(program.id(), L"Path Not Found");
    ASSERT_NE(warning, nullptr);
    SendMessageW(warning, TDM_CLICK_BUTTON, IDOK, 0);
    HWND main = program.WaitForMainWindow();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(WaitForTabTexts(main, {L"BadRoot"})) << TabList(main);
    EXPECT_TRUE(Answers(main));
    CloseNormally(program, main);
  }
  {
    SCOPED_TRACE("a filter of thousands of masks");
    std::wstring masks = FillingArgument(L"", L"*.txt", L';');
    for (size_t i = 0; i + 6 < masks.size(); i += 6) masks.replace(i, 6, L"*.txt;");
    // Room for the folder, cut after a whole mask: a mask cut short ("*" or "*.") would
    // rightly show every file, and where the cut falls depends on the program's path.
    masks.resize(masks.rfind(L";*.txt;", masks.size() - 40) + 6);
    RunningProgram program(L"/filters " + Quoted(Folder(L"Alpha")) + L" " + Quoted(masks));
    HWND main = program.WaitForMainWindow();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(WaitForTabTexts(main, {L"Alpha"})) << TabList(main);
    EXPECT_TRUE(WaitUntil([&] { return ShownItemCount(main) == 1; })) << ShownItemCount(main) << " items shown";
    EXPECT_TRUE(Answers(main));
    CloseNormally(program, main);
  }
  {
    SCOPED_TRACE("a missing tabset file");
    RunningProgram program(Quoted(FillingArgument(L"C:\\", L".xtabs", L't')));
    HWND warning = WaitForDialogTitled(program.id(), L"File Doesn't Exist!");
    ASSERT_NE(warning, nullptr);
    SendMessageW(warning, TDM_CLICK_BUTTON, IDOK, 0);
    HWND main = program.WaitForMainWindow();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(WaitForTabTexts(main, {L"BadRoot"})) << TabList(main);
    CloseNormally(program, main);
  }

  // Handed over to a running window: the question first, then nothing opens there.
  std::optional<RunningProgram> running;
  HWND main = StartWithTwoTabs(running);
  ASSERT_NE(main, nullptr);
  const std::vector<std::wstring> tabs = TabTexts(main);
  {
    SCOPED_TRACE("a missing location handed over");
    RunningProgram second(Quoted(missing));
    HWND dialog = second.WaitForDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(WindowText(dialog), L"Use Existing Window?");
    SendMessageW(dialog, TDM_CLICK_BUTTON, 100, 0);
    EXPECT_EQ(second.WaitForExit(), 0u);
    ASSERT_TRUE(Answers(main));
    Barrier(main);
    EXPECT_EQ(TabTexts(main), tabs) << TabList(main);
  }
  {
    // No drive path: never handed over, the second window opens its start folder.
    SCOPED_TRACE("words as a second window");
    RunningProgram second(FillingArgument(L"", L"", L'w'));
    HWND other = second.WaitForMainWindow();
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, main);
    EXPECT_TRUE(WaitForTabTexts(other, {L"BadRoot"})) << TabList(other);
    EXPECT_TRUE(Answers(main));
    EXPECT_EQ(TabTexts(main), tabs) << TabList(main);
    CloseNormally(second, other);
  }
}

}  // namespace
}  // namespace qel::test

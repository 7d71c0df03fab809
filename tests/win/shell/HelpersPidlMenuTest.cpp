// Item ID lists in shell memory, menus by caption, the keyboard state and the
// navigation sound.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include "../../support/TestEnvironment.h"
#include "ShellTestFolder.h"
#include "shell/Helpers.h"

namespace qel {
namespace {

using test::ShellTestFolder;

// Feeds hand-made item ID lists to the helpers and compares sizes and bytes, then checks menu
// lookup by caption, key release, the navigation sound and the loading of HTML Help. In a list,
// each item starts with a two-byte size, low byte first, that counts itself, and a zero size ends
// the list. So 4, 0, 'a', 'b', 3, 0, 'c', 0, 0 is an item of four bytes, one of three and the
// terminator, nine bytes in all. The sound tests change the user's registry through a guard object
// that restores it when it goes out of scope.
std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (int v : values) bytes.push_back(static_cast<char>(v));
  return bytes;
}

// Each row breaks the chain of sizes in another way. With 9, 0 as the second size, that item
// starts at offset 4 and would end at 13, beyond the nine bytes given. In the last row the second
// item ends exactly at 8, the end of the buffer, so no terminator can follow.
TEST(BytesToPidl, RejectsMalformedBytes) {
  struct Row {
    const char* what;
    std::string bytes;
  } rows[] = {
      {"empty", ""},
      {"half a terminator", Bytes({0})},
      {"size 1 in the middle", Bytes({4, 0, 'a', 'b', 1, 0, 0, 0})},
      {"item overruns the buffer", Bytes({4, 0, 'a', 'b', 9, 0, 'c', 0, 0})},
      {"no terminator", Bytes({4, 0, 'a', 'b'})},
      {"last item fills the buffer", Bytes({4, 0, 'a', 'b', 4, 0, 'c', 'd'})},
  };
  for (const Row& row : rows) EXPECT_FALSE(BytesToPidl(row.bytes)) << row.what;
}

// Bytes after the terminator are dropped, not rejected: the list with "trailing" has 17 bytes and
// gives a list of 9.
TEST(BytesToPidl, CopiesTheListUpToItsTerminator) {
  const std::string list = Bytes({4, 0, 'a', 'b', 3, 0, 'c', 0, 0});
  struct Row {
    std::string bytes;
    std::string expected;
  } rows[] = {
      {Bytes({0, 0}), Bytes({0, 0})},
      {list, list},
      {list + "trailing", list},
      {Bytes({4, 0, 'a', 'b', 0, 0, 1, 0}), Bytes({4, 0, 'a', 'b', 0, 0})},  // a zero size ends the list
  };
  for (const Row& row : rows) {
    unique_pidl pidl = BytesToPidl(row.bytes);
    ASSERT_TRUE(pidl);
    EXPECT_EQ(PidlSize(pidl.get()), row.expected.size());
    EXPECT_EQ(PidlToBytes(pidl.get()), row.expected);
  }
}

TEST(PidlMemory, SizesAndItemWalk) {
  unique_pidl desktop;
  ASSERT_TRUE(SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, desktop.put())));
  // The desktop is the empty list, a bare two-byte terminator. Null is no list at all and has size
  // 0, so the two can be told apart.
  EXPECT_EQ(PidlSize(desktop.get()), 2u);
  EXPECT_EQ(PidlSize(nullptr), 0u);
  EXPECT_EQ(PidlToBytes(nullptr), "");

  unique_pidl two = BytesToPidl(Bytes({4, 0, 'a', 'b', 3, 0, 'c', 0, 0}));
  ASSERT_TRUE(two);
  LPCITEMIDLIST second = NextItemId(two.get());
  // The step equals the first item's size, so the second item starts at offset 4.
  EXPECT_EQ(reinterpret_cast<const char*>(second) - reinterpret_cast<const char*>(two.get()), 4);
  EXPECT_EQ(second->mkid.cb, 3);
  // Stepping over the last item lands on the terminator at offset 7, whose size of 0 is how a walk
  // knows to stop.
  EXPECT_EQ(NextItemId(second)->mkid.cb, 0);
}

// The caller's own list is shortened and the same pointer comes back, so whoever still needs the
// full list must clone it first. The size goes from 9 to 6 to 2 and stays there.
TEST(PidlMemory, ParentPidlCutsTheLastItemInPlace) {
  unique_pidl two = BytesToPidl(Bytes({4, 0, 'a', 'b', 3, 0, 'c', 0, 0}));
  ASSERT_TRUE(two);
  EXPECT_EQ(ParentPidl(two.get()), two.get());
  EXPECT_EQ(PidlToBytes(two.get()), Bytes({4, 0, 'a', 'b', 0, 0}));
  ParentPidl(two.get());
  EXPECT_EQ(PidlSize(two.get()), 2u);  // a one-item list's parent is the desktop
  ParentPidl(two.get());
  EXPECT_EQ(PidlSize(two.get()), 2u);  // and the desktop stays the desktop
  EXPECT_EQ(ParentPidl(nullptr), nullptr);
}

TEST(PidlMemory, CloneFreeAndPortableConversions) {
  unique_pidl original = BytesToPidl(Bytes({4, 0, 'a', 'b', 0, 0}));
  ASSERT_TRUE(original);

  // The smart pointer gives up ownership because FreePidl takes a plain pointer variable, frees
  // the list and sets the variable to null.
  LPITEMIDLIST copy = ClonePidl(original.get()).release();
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, original.get());
  EXPECT_EQ(PidlToBytes(copy), PidlToBytes(original.get()));
  EXPECT_TRUE(FreePidl(copy));
  EXPECT_EQ(copy, nullptr);
  EXPECT_TRUE(FreePidl(copy));  // none
  EXPECT_FALSE(ClonePidl(nullptr));

  // A list the shell allocator did not hand out is left alone.
  alignas(8) unsigned char onStack[6] = {4, 0, 'a', 'b', 0, 0};
  LPITEMIDLIST notOurs = reinterpret_cast<LPITEMIDLIST>(onStack);
  EXPECT_FALSE(FreePidl(notOurs));
  // The pointer is cleared only when the list was really freed; after a refusal the caller still
  // has it.
  EXPECT_EQ(notOurs, reinterpret_cast<LPITEMIDLIST>(onStack));

  ItemIdList portable = ToItemIdList(original.get());
  EXPECT_EQ(portable.size(), 6u);
  EXPECT_EQ(portable.ItemCount(), 1u);
  // Appending drops the first list's terminator and keeps one at the end: 6 + 6 - 2 = 10 bytes.
  unique_pidl back = ToShellPidl(portable.Append(portable));
  EXPECT_EQ(PidlToBytes(back.get()), Bytes({4, 0, 'a', 'b', 4, 0, 'a', 'b', 0, 0}));
  EXPECT_TRUE(ToItemIdList(nullptr).IsDesktop());
}

using ShellPidls = ShellTestFolder;

TEST_F(ShellPidls, ParentOfARealFileIsItsFolderAndOfComputerTheDesktop) {
  unique_pidl file = PidlFromPath(MakeFile(L"x.txt", "x"));
  unique_pidl folder = PidlFromPath(Root());
  ASSERT_TRUE(file && folder);
  // This cuts the list held by file, which from here on names the folder.
  EXPECT_TRUE(ILIsEqual(ParentPidl(file.get()), folder.get()));

  unique_pidl computer = PidlFromPath(L"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}");
  ASSERT_TRUE(computer);
  // Computer lies directly below the desktop, so cutting its only item leaves the terminator.
  EXPECT_EQ(PidlSize(ParentPidl(computer.get())), 2u);
}

// A menu whose captions overlap, so that exact and prefix lookups give different answers. The
// separator takes position 1, so positions run from 0 to 4 and do not match the command ids 1 to
// 4.
class MenuByCaption : public ::testing::Test {
 protected:
  void SetUp() override {
    menu_.reset(CreatePopupMenu());
    ASSERT_TRUE(menu_);
    AppendMenuW(menu_.get(), MF_STRING, 1, L"&Undo");
    AppendMenuW(menu_.get(), MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu_.get(), MF_STRING | MF_GRAYED, 2, L"&Undo Rename\tCtrl+Z");
    AppendMenuW(menu_.get(), MF_STRING, 3, L"&Copy\tCtrl+C");
    AppendMenuW(menu_.get(), MF_STRING, 4, L"&Copy");
  }
  HMENU menu() const { return menu_.get(); }

 private:
  unique_hmenu menu_;
};

// An exact match covers the whole text, with the tab and the shortcut: "&Copy" passes over
// "&Copy\tCtrl+C" at 3 and finds 4, while as a prefix it stops at 3. A prefix longer than the
// item's text does not match, which is why "&Undo " with its space skips position 0.
TEST_F(MenuByCaption, PositionsExactAndByPrefix) {
  struct Row {
    const wchar_t* caption;
    bool prefix;
    int position;
  } rows[] = {
      {L"&Undo", false, 0},
      {L"&Undo ", true, 2},  // the action's item, not the bare "&Undo"
      {L"&Undo", true, 0},
      {L"&Copy", false, 4},
      {L"&Copy", true, 3},
      {L"&undo", false, -1},  // case counts
      {L"Undo", true, -1},    // and so does the ampersand
      {L"&Undo Rename\tCtrl+Z and more", true, -1},
      {L"", false, -1},  // the separator's empty text is never matched
  };
  for (const Row& row : rows) {
    EXPECT_EQ(MenuItemPosition(menu(), row.caption, row.prefix), row.position) << row.caption << " " << row.prefix;
    EXPECT_EQ(MenuHasItem(menu(), row.caption, row.prefix), row.position >= 0) << row.caption;
  }
  EXPECT_EQ(MenuItemPosition(nullptr, L"&Undo", false), -1);
}

TEST_F(MenuByCaption, EnabledIsDecidedByTheFirstMatch) {
  std::wstring text = L"untouched";
  EXPECT_FALSE(MenuItemEnabled(menu(), L"&Undo ", true, &text));
  // The text is reported although the item is greyed, and ends before the tab, without the
  // shortcut.
  EXPECT_EQ(text, L"&Undo Rename");

  text = L"untouched";
  EXPECT_TRUE(MenuItemEnabled(menu(), L"&Copy", true, &text));
  EXPECT_EQ(text, L"&Copy");

  text = L"untouched";
  EXPECT_TRUE(MenuItemEnabled(menu(), L"&Undo", false, &text));
  EXPECT_EQ(text, L"untouched");  // only a prefix lookup reports the text
  // No match counts as not enabled, and the text pointer may be null.
  EXPECT_FALSE(MenuItemEnabled(menu(), L"&Paste", false, nullptr));
}

TEST(KeyboardState, ReleaseShiftCtrlClearsOnlyShiftAndCtrl) {
  // The high bit of an entry means the key is down. The table belongs to the calling thread, so no
  // real key press is involved.
  BYTE state[256] = {};
  state[VK_SHIFT] = 0x80;
  state[VK_CONTROL] = 0x80;
  state[VK_MENU] = 0x80;
  ASSERT_TRUE(SetKeyboardState(state));
  ReleaseShiftCtrl();
  BYTE after[256] = {};
  ASSERT_TRUE(GetKeyboardState(after));
  EXPECT_EQ(after[VK_SHIFT] & 0x80, 0);
  EXPECT_EQ(after[VK_CONTROL] & 0x80, 0);
  EXPECT_EQ(after[VK_MENU] & 0x80, 0x80);
  // Alt is let go again, or later tests on this thread would find it held down.
  after[VK_MENU] = 0;
  SetKeyboardState(after);
}

// Sets the scheme's navigation sound for one test and puts the old value back.
class NavigationSoundKey {
 public:
  // A null value name stands for the key's default value. The first query asks only for the size,
  // the second fills the buffer. If there is no value, savedType_ stays 0, and the destructor then
  // deletes what the test wrote instead of restoring.
  NavigationSoundKey() {
    RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, key_.put(), nullptr);
    DWORD type = 0, bytes = 0;
    if (key_ && RegQueryValueExW(key_.get(), nullptr, nullptr, &type, nullptr, &bytes) == ERROR_SUCCESS) {
      saved_.resize(bytes);
      RegQueryValueExW(key_.get(), nullptr, nullptr, &type, saved_.data(), &bytes);
      savedType_ = type;
    }
  }
  ~NavigationSoundKey() {
    if (!key_) return;
    if (savedType_)
      RegSetValueExW(key_.get(), nullptr, 0, savedType_, saved_.data(), static_cast<DWORD>(saved_.size()));
    else
      RegDeleteValueW(key_.get(), nullptr);
  }
  // The size is in bytes and includes the closing null, so an empty string is stored as 2 bytes.
  bool Set(const std::wstring& value, DWORD type) {
    return key_ && RegSetValueExW(key_.get(), nullptr, 0, type, reinterpret_cast<const BYTE*>(value.c_str()),
                                  static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
  }

 private:
  static constexpr wchar_t kKey[] = L"AppEvents\\Schemes\\Apps\\Explorer\\Navigating\\.Current";
  unique_hkey key_;
  std::vector<BYTE> saved_;
  DWORD savedType_ = 0;
};

using NavigationSoundSetting = ShellTestFolder;

TEST_F(NavigationSoundSetting, KeptOnlyWhenTheFileExists) {
  QEL_REQUIRE_PRIVATE_PREFIX();
  std::wstring wav = MakeFile(L"nav.wav", "RIFF");
  SetEnvironmentVariableW(L"QEL_SOUND_TEST", Root().c_str());
  // Its destructor also runs when an ASSERT leaves the test early, so the old sound comes back in
  // that case too.
  NavigationSoundKey key;
  struct Row {
    std::wstring value;
    DWORD type;
    std::wstring expected;
  } rows[] = {
      {wav, REG_SZ, wav},
      {L"%QEL_SOUND_TEST%\\nav.wav", REG_EXPAND_SZ, wav},
      {PathOf(L"missing.wav"), REG_SZ, L""},
      {L"", REG_SZ, L""},
  };
  for (const Row& row : rows) {
    ASSERT_TRUE(key.Set(row.value, row.type));
    std::wstring sound = LoadNavigationSound();
    EXPECT_EQ(sound, row.expected) << row.value;
    PlayNavigationSound(sound);  // asynchronous; must return at once with or without a sound
  }
  SetEnvironmentVariableW(L"QEL_SOUND_TEST", nullptr);
}

TEST(HelpTopic, HtmlHelpIsLoadedOnlyWhenHelpIsAsked) {
  // The test executable's folder has no help file: HTML Help reports failure and shows
  // nothing, but the library must have been found at run time.
  ASSERT_EQ(GetFileAttributesW((ExecutableFolder() + L"Vantrel.chm").c_str()), INVALID_FILE_ATTRIBUTES);
  // GetModuleHandleW only looks a module up and never loads it, so null here shows that nothing in
  // this process has brought the library in before the call below.
  EXPECT_EQ(GetModuleHandleW(L"hhctrl.ocx"), nullptr);
  ShowHelpTopic(L"no-such-topic");
  EXPECT_NE(GetModuleHandleW(L"hhctrl.ocx"), nullptr);
}

}  // namespace
}  // namespace qel

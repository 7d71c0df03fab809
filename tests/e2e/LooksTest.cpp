// The window's look as a user of Windows' app mode, the Theme setting and high contrast
// sees it: the colours the screen shows of the navigation panel, the tab strip and the
// button bar, with the look changing while the program runs, the tabs and their folder
// views staying as they are.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/TestEnvironment.h"
#include "AppDriver.h"
#include "ProgramTest.h"
#include "app/Commands.h"
#include "settings/OptionsDialog.h"
#include "settings/Win32Registry.h"
#include "shell/ChildWindows.h"
#include "win/Looks.h"

namespace qel::test {
namespace {

constexpr wchar_t kPersonalizeKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
constexpr wchar_t kHighContrastKey[] = L"Control Panel\\Accessibility\\HighContrast";

uint32_t Rgb(uint32_t argb) { return argb & 0xFFFFFF; }

// What the screen shows of the parts whose colours the look decides.
struct Sample {
  uint32_t panel;          // the navigation panel above the bars
  uint32_t strip;          // the strip right of the last tab
  uint32_t stripLine;      // the strip's bottom line right of the last tab
  uint32_t selectedTab;    // the selected tab's body
  uint32_t buttonBar;      // a menu button of the button bar at rest
  uint32_t crumb;          // the crumb of the start folder at rest
  friend bool operator==(const Sample&, const Sample&) = default;
};

std::string Describe(const Sample& s) {
  char text[160];
  snprintf(text, sizeof(text), "panel %06X strip %06X line %06X tab %06X bar %06X crumb %06X", s.panel, s.strip,
           s.stripLine, s.selectedTab, s.buttonBar, s.crumb);
  return text;
}

Sample Expected(const Palette& p) {
  // Windows 7 and later (Wine says Windows 10) have the strip's lines of that look.
  return {Rgb(p.panel), Rgb(p.stripClear), Rgb(p.tabBorderWin7), Rgb(p.tabBodySelected), Rgb(p.buttonRest),
          Rgb(p.buttonRest)};
}

class Looks : public ProgramTest {
 protected:
  Looks() : ProgramTest(L"Root", {L"Alpha", L"Bravo"}) {}
  void SetUp() override {
    ProgramTest::SetUp();
    SetAppsUseLightTheme(1);
  }
  void TearDown() override {
    ProgramTest::TearDown();
    RegDeleteKeyValueW(HKEY_CURRENT_USER, kPersonalizeKey, L"AppsUseLightTheme");
    SetHighContrastFlags(L"126");
  }

  static void SetAppsUseLightTheme(DWORD value) {
    RegSetKeyValueW(HKEY_CURRENT_USER, kPersonalizeKey, L"AppsUseLightTheme", REG_DWORD, &value, sizeof(value));
  }
  // Windows keeps the user's high-contrast switch here (bit 1 of the number).
  static void SetHighContrastFlags(const wchar_t* flags) {
    RegSetKeyValueW(HKEY_CURRENT_USER, kHighContrastKey, L"Flags", REG_SZ, flags,
                    static_cast<DWORD>((wcslen(flags) + 1) * sizeof(wchar_t)));
  }
  // What Windows sends every window when the app mode or the accent colour changes.
  static void AnnounceColourSet(HWND main) {
    SendMessageTimeoutW(main, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"ImmersiveColorSet"), SMTO_ABORTIFHUNG,
                        5000, nullptr);
  }

  static Sample Read(HWND main) {
    Sample s{};
    HWND panel = FindDescendantOfClass(main, L"TQelNavigationPanel");
    HWND strip = FindDescendantOfClass(main, L"TQelAeroTabHost");
    const std::vector<HWND> tabs = TabWindows(main);
    HWND tabsButton = ShownBarButton(main, L"&Tabs");
    if (!panel || !strip || tabs.empty() || !tabsButton) return s;
    const RECT panelRect = WindowRectOf(panel);
    const RECT stripRect = WindowRectOf(strip);
    s.panel = ScreenColourAt(panel, (panelRect.right - panelRect.left) / 2, 1);
    const int stripRight = stripRect.right - stripRect.left - 3;
    s.strip = ScreenColourAt(strip, stripRight, 3);
    s.stripLine = ScreenColourAt(strip, stripRight, stripRect.bottom - stripRect.top - 1);
    // The tests' selected tab is the last one opened, the rightmost.
    HWND selected = nullptr;
    for (HWND tab : tabs)
      if (IsWindowVisible(tab) && (!selected || WindowRectOf(tab).left > WindowRectOf(selected).left)) selected = tab;
    if (!selected) return s;
    const RECT tabRect = WindowRectOf(selected);
    s.selectedTab = ScreenColourAt(selected, 2, tabRect.bottom - tabRect.top - 2);
    s.buttonBar = ScreenColourAt(tabsButton, 2, 2);
    if (HWND crumb = ShownBarButton(main, L"Root")) s.crumb = ScreenColourAt(crumb, 2, 2);
    return s;
  }

  // Until the screen shows the palette's colours (a look change repaints at once, but
  // the screen is read from another process).
  static bool Shows(HWND main, const Palette& palette, Sample* last = nullptr) {
    Sample seen{};
    const bool shown = WaitUntil([&] { return (seen = Read(main)) == Expected(palette); });
    if (!shown) ADD_FAILURE() << "expected " << Describe(Expected(palette));
    if (last) *last = seen;
    return shown;
  }

  static HWND FindDescendantOfClass(HWND main, const wchar_t* cls) {
    const std::vector<HWND> found = DescendantsOfClass(main, cls);
    return found.empty() ? nullptr : found.front();
  }
};

TEST_F(Looks, DarkAppModeIsFollowedLiveWithoutRebuildingTheViews) {
  SetAppsUseLightTheme(0);
  HWND main = StartWithTabs({L"Alpha", L"Bravo"});
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(WaitForTabTexts(main, {RootName(), L"Alpha", L"Bravo"}));
  ASSERT_NE(WaitForBarButton(main, L"&Tabs"), nullptr);
  Sample seen{};
  EXPECT_TRUE(Shows(main, DarkPalette(), &seen)) << Describe(seen);
  HWND view = VisibleFolderView(main);
  ASSERT_NE(view, nullptr);

  // Windows goes light, and back.
  SetAppsUseLightTheme(1);
  AnnounceColourSet(main);
  EXPECT_TRUE(Shows(main, LightPalette(ReadSystemColours()), &seen)) << Describe(seen);
  SetAppsUseLightTheme(0);
  AnnounceColourSet(main);
  EXPECT_TRUE(Shows(main, DarkPalette(), &seen)) << Describe(seen);

  // The tabs and their folders are as they were, and the view was not made again.
  EXPECT_TRUE(WaitForTabTexts(main, {RootName(), L"Alpha", L"Bravo"}));
  EXPECT_EQ(WindowText(main), Title(L"Bravo"));
  EXPECT_EQ(VisibleFolderView(main), view);
}

TEST_F(Looks, ThemeChoiceWinsOverTheAppMode) {
  struct Case {
    DWORD theme;
    DWORD appsUseLight;
    bool dark;
  } cases[] = {{1, 0, false}, {2, 1, true}, {0, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "Theme " << c.theme << ", AppsUseLightTheme " << c.appsUseLight);
    SetProgramDword(L"Theme", c.theme);
    SetAppsUseLightTheme(c.appsUseLight);
    HWND main = Start();
    ASSERT_NE(main, nullptr);
    ASSERT_NE(WaitForBarButton(main, L"&Tabs"), nullptr);
    Sample seen{};
    EXPECT_TRUE(Shows(main, c.dark ? DarkPalette() : LightPalette(ReadSystemColours()), &seen)) << Describe(seen);
    // A change of the app mode leaves a chosen look alone.
    if (c.theme != 0) {
      SetAppsUseLightTheme(c.appsUseLight ? 0 : 1);
      AnnounceColourSet(main);
      ASSERT_TRUE(Answers(main));
      EXPECT_EQ(Read(main), Expected(c.dark ? DarkPalette() : LightPalette(ReadSystemColours())));
    }
    PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(program_->WaitForExit(), 0u);
    program_.reset();
  }
}

TEST_F(Looks, OptionsDialogChoosesTheThemeForThisAndTheNextStart) {
  HWND main = Start();
  ASSERT_NE(main, nullptr);
  ASSERT_NE(WaitForBarButton(main, L"&Tabs"), nullptr);
  ASSERT_TRUE(Shows(main, LightPalette(ReadSystemColours())));

  PostMessageW(main, WM_COMMAND, kCmdOptions, 0);
  HWND dialog = WaitForDialogTitled(program_->id(), L"Options");
  ASSERT_NE(dialog, nullptr);
  SendMessageW(FindDescendant(dialog, TOptionsDlg::kPC), TCM_SETCURFOCUS, 2, 0);
  HWND theme = FindDescendant(dialog, TOptionsDlg::kThemeCombo);
  ASSERT_NE(theme, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(theme) != FALSE; }));
  // The three choices, as the user reads them; the Windows setting is chosen.
  std::vector<std::wstring> items;
  for (int i = 0; i < static_cast<int>(SendMessageW(theme, CB_GETCOUNT, 0, 0)); ++i) {
    wchar_t item[64] = {};
    SendMessageW(theme, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item));
    items.emplace_back(item);
  }
  EXPECT_EQ(items, (std::vector<std::wstring>{L"Use Windows setting", L"Light", L"Dark"}));
  EXPECT_EQ(SendMessageW(theme, CB_GETCURSEL, 0, 0), 0);
  SendMessageW(theme, CB_SETCURSEL, 2, 0);
  PostMessageW(FindDescendant(dialog, IDOK), BM_CLICK, 0, 0);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }));

  Sample seen{};
  EXPECT_TRUE(Shows(main, DarkPalette(), &seen)) << Describe(seen);
  PostMessageW(main, WM_CLOSE, 0, 0);
  EXPECT_EQ(program_->WaitForExit(), 0u);
  program_.reset();
  Win32Registry registry;
  EXPECT_EQ(registry.OpenKey(kProgramKeyPath)->ReadDword(u"Theme"), 2u);

  main = Start();
  ASSERT_NE(main, nullptr);
  ASSERT_NE(WaitForBarButton(main, L"&Tabs"), nullptr);
  EXPECT_TRUE(Shows(main, DarkPalette(), &seen)) << Describe(seen);
}

// High contrast wins over a dark choice, takes only the scheme's colours, and goes again
// when the user switches it off.
TEST_F(Looks, HighContrastUsesTheSchemeAndGoesWhenSwitchedOff) {
  SetProgramDword(L"Theme", 2);
  SetHighContrastFlags(L"127");
  HWND main = StartWithTabs({L"Alpha"});
  ASSERT_NE(main, nullptr);
  ASSERT_NE(WaitForBarButton(main, L"&Tabs"), nullptr);
  const SystemColours scheme = ReadSystemColours();
  Sample seen{};
  EXPECT_TRUE(Shows(main, HighContrastPalette(scheme), &seen)) << Describe(seen);
  for (uint32_t colour : {seen.panel, seen.strip, seen.stripLine, seen.selectedTab, seen.buttonBar, seen.crumb})
    EXPECT_TRUE(colour == scheme.window || colour == scheme.windowText || colour == scheme.highlight ||
                colour == scheme.buttonFace || colour == scheme.highlightText || colour == scheme.buttonText)
        << std::hex << colour;

  SetHighContrastFlags(L"126");
  SendMessageTimeoutW(main, WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 0, SMTO_ABORTIFHUNG, 5000, nullptr);
  EXPECT_TRUE(Shows(main, DarkPalette(), &seen)) << Describe(seen);
  EXPECT_TRUE(WaitForTabTexts(main, {RootName(), L"Alpha"}));
}

}  // namespace
}  // namespace qel::test

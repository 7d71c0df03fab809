/*
 * Keeps one palette for the whole process and carries its look into windows. RefreshLook gathers
 * the user's choice, the app mode, high contrast and the system colours, and replaces the palette
 * when the result differs. The Apply functions do not read that state: they work from the palette
 * they are given, so a look change means refreshing first and then applying the new palette to the
 * windows. Theme and DWM functions come as pointers from ThemeLibraries and are tested before use,
 * so a missing one skips its step.
 */
#include "win/Looks.h"

#include <commctrl.h>

#include <cstdlib>
#include <cwchar>

#include "win/ThemeApi.h"

namespace qel {
namespace {

// Built on first use, so there is a palette to paint from before any RefreshLook. RefreshLook
// assigns into this same object, so a reference obtained from CurrentPalette shows the new colours
// afterwards.
Palette& Current() {
  static Palette palette = LightPalette(ReadSystemColours());
  return palette;
}

// DWMWA_USE_IMMERSIVE_DARK_MODE; builds before 18985 took the same switch as 19.
constexpr DWORD kDarkModeAttribute = 20;
constexpr DWORD kDarkModeAttributeBefore20H1 = 19;
// SetPreferredAppMode's modes.
constexpr int kAppModeDefault = 0;
constexpr int kAppModeAllowDark = 1;

// The shell's dark classes exist where a theme opens for them.
bool ThemeClassExists(const wchar_t* classList) {
  ThemeLibraries::Functions f = ThemeLibraries::Instance().Loaded();
  // Both functions are required before opening, since a theme that opened has to be closed again.
  if (!f.OpenThemeData || !f.CloseThemeData) return false;
  HTHEME theme = f.OpenThemeData(nullptr, classList);
  if (!theme) return false;
  f.CloseThemeData(theme);
  return true;
}

struct ViewClass {
  const wchar_t* windowClass;
  const wchar_t* darkName;   // the sub-application name of the dark look
  const wchar_t* darkProbe;  // a class list that opens only where that look exists
  const wchar_t* lightName;  // the name the shell gives the window itself
};

// Class names here are compared with case, and the first match ends the search. The probe is
// narrower than the applied name: it names the part of the dark look that this kind of control
// needs.
constexpr ViewClass kViewClasses[] = {
    {L"DirectUIHWND", L"DarkMode_ItemsView", L"DarkMode_ItemsView::ListView", L"ItemsView"},
    {L"SysListView32", L"DarkMode_ItemsView", L"DarkMode_ItemsView::ListView", L"ItemsView"},
    {L"SysHeader32", L"DarkMode_ItemsView", L"DarkMode_ItemsView::Header", L"ItemsView"},
    {L"SysTreeView32", L"DarkMode_Explorer", L"DarkMode_Explorer::TreeView", L"Explorer"},
    {L"ScrollBar", L"DarkMode_Explorer", L"DarkMode_Explorer::ScrollBar", L"Explorer"},
};

struct ViewLookPass {
  bool dark;
  ThemeLibraries::SetWindowThemeFn setWindowTheme;
  ThemeLibraries::AllowDarkModeForWindowFn allowDark;
};

// EnumChildWindows also visits the children of children, so this sees the whole tree below the
// root. It returns TRUE even for windows it leaves alone, because FALSE would end the enumeration.
BOOL CALLBACK ApplyToChild(HWND child, LPARAM lp) {
  const auto& pass = *reinterpret_cast<const ViewLookPass*>(lp);
  wchar_t name[64] = {};
  GetClassNameW(child, name, static_cast<int>(std::size(name)));
  for (const ViewClass& view : kViewClasses) {
    if (std::wcscmp(name, view.windowClass) != 0) continue;
    // Without the dark class the control is left entirely as it was, not half switched.
    if (pass.dark && !ThemeClassExists(view.darkProbe)) return TRUE;
    if (pass.allowDark) pass.allowDark(child, pass.dark);
    pass.setWindowTheme(child, pass.dark ? view.darkName : view.lightName, nullptr);
    SendMessageW(child, WM_THEMECHANGED, 0, 0);
    return TRUE;
  }
  return TRUE;
}

}  // namespace

const Palette& CurrentPalette() { return Current(); }

bool RefreshLook(ThemeChoice choice) {
  const Look look = ChooseLook(choice, WindowsAppsUseLightTheme(), HighContrastOn());
  Palette next = PaletteFor(look, ReadSystemColours());
  // The look is itself a field of the palette, so two looks with equal colours still count as a
  // change. With a fixed dark choice, a switch of Windows' app mode yields an equal palette and
  // returns false.
  if (next == Current()) return false;
  Current() = next;
  return true;
}

bool WindowsAppsUseLightTheme() {
  DWORD value = 1;
  DWORD size = sizeof(value);
  const LSTATUS status =
      RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                   L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &value, &size);
  return status != ERROR_SUCCESS || value != 0;
}

bool HighContrastOn() {
  HIGHCONTRASTW contrast{};
  contrast.cbSize = sizeof(contrast);
  if (SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(contrast), &contrast, 0) &&
      (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0)
    return true;
  // Wine answers the query with "off" always; there the user's switch is read where
  // Windows keeps it.
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  // Only Wine's ntdll exports this name, so on Windows the answer ends here.
  if (!ntdll || !GetProcAddress(ntdll, "wine_get_version")) return false;
  wchar_t flags[16] = {};
  // The size is in bytes: 32 less 2 gives 30, which leaves the last of the zeroed characters as a
  // terminator.
  DWORD size = sizeof(flags) - sizeof(wchar_t);
  if (RegGetValueW(HKEY_CURRENT_USER, L"Control Panel\\Accessibility\\HighContrast", L"Flags", RRF_RT_REG_SZ, nullptr,
                   flags, &size) != ERROR_SUCCESS)
    return false;
  // The flags are stored as decimal text and the "on" flag is bit 0, so "127" means on and "126"
  // means off.
  return (std::wcstoul(flags, nullptr, 10) & HCF_HIGHCONTRASTON) != 0;
}

SystemColours ReadSystemColours() {
  // A COLORREF keeps red in its lowest byte, the palette keeps blue there. 0x00D77800 from the
  // system becomes 0x0078D7; ColorRefOf turns it back.
  auto rgb = [](int index) {
    const COLORREF c = GetSysColor(index);
    return (uint32_t{GetRValue(c)} << 16) | (uint32_t{GetGValue(c)} << 8) | GetBValue(c);
  };
  SystemColours s;
  s.window = rgb(COLOR_WINDOW);
  s.windowText = rgb(COLOR_WINDOWTEXT);
  s.buttonFace = rgb(COLOR_BTNFACE);
  s.buttonText = rgb(COLOR_BTNTEXT);
  s.buttonShadow = rgb(COLOR_BTNSHADOW);
  s.grayText = rgb(COLOR_GRAYTEXT);
  s.highlight = rgb(COLOR_HIGHLIGHT);
  s.highlightText = rgb(COLOR_HIGHLIGHTTEXT);
  return s;
}

bool MayChangeLook(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_SYSCOLORCHANGE:
    case WM_THEMECHANGED:
      return true;
    case WM_SETTINGCHANGE:
      // WM_SETTINGCHANGE is sent for many unrelated settings, so just these two kinds pass.
      return wp == SPI_SETHIGHCONTRAST || IsColourSetChange(lp);
    default:
      return false;
  }
}

// Valid for the lParam of WM_SETTINGCHANGE alone, where it is a string pointer that may be null.
bool IsColourSetChange(LPARAM settingArea) {
  const auto* area = reinterpret_cast<const wchar_t*>(settingArea);
  return area && std::wcscmp(area, L"ImmersiveColorSet") == 0;
}

void ApplyFrameLook(HWND window, const Palette& palette) {
  ThemeLibraries::Functions f = ThemeLibraries::Instance().Loaded();
  const BOOL dark = palette.darkFrame ? TRUE : FALSE;
  // This mode holds for the whole process, while the next call concerns one window. The menu
  // themes are flushed last, so that menus are drawn under the new mode.
  if (f.SetPreferredAppMode) f.SetPreferredAppMode(dark ? kAppModeAllowDark : kAppModeDefault);
  if (f.AllowDarkModeForWindow) f.AllowDarkModeForWindow(window, dark != FALSE);
  if (f.FlushMenuThemes) f.FlushMenuThemes();
  // A build that does not know attribute 20 reports failure, and the older number is tried only
  // then.
  if (f.DwmSetWindowAttribute &&
      FAILED(f.DwmSetWindowAttribute(window, kDarkModeAttribute, &dark, sizeof(dark))))
    f.DwmSetWindowAttribute(window, kDarkModeAttributeBefore20H1, &dark, sizeof(dark));
}

void ApplyViewLook(HWND root, const Palette& palette, bool wasDark) {
  if (!root || (!palette.darkFrame && !wasDark)) return;
  ThemeLibraries::Functions f = ThemeLibraries::Instance().Loaded();
  if (!f.SetWindowTheme) return;
  ViewLookPass pass{palette.darkFrame, f.SetWindowTheme, f.AllowDarkModeForWindow};
  // The pass may live on the stack, since the enumeration finishes before this call returns.
  EnumChildWindows(root, ApplyToChild, reinterpret_cast<LPARAM>(&pass));
}

void ApplyTooltipLook(HWND tooltip, const Palette& palette) {
  // Of the three palettes only the dark one sets hint colours, so the light and high-contrast ones
  // stop here.
  if (!tooltip || palette.hintBackground == 0) return;
  ThemeLibraries::Functions f = ThemeLibraries::Instance().Loaded();
  if (f.SetWindowTheme) {
    if (palette.darkFrame && ThemeClassExists(L"DarkMode_Explorer::Tooltip")) {
      f.SetWindowTheme(tooltip, L"DarkMode_Explorer", nullptr);
      return;
    }
    // A themed tooltip ignores the colours below.
    f.SetWindowTheme(tooltip, L"", L"");
  }
  SendMessageW(tooltip, TTM_SETTIPBKCOLOR, ColorRefOf(palette.hintBackground), 0);
  SendMessageW(tooltip, TTM_SETTIPTEXTCOLOR, ColorRefOf(palette.hintText), 0);
}

void ApplyDialogLook(HWND dialog, const Palette& palette) {
  if (!dialog || !palette.darkFrame) return;
  ApplyFrameLook(dialog, palette);
  ThemeLibraries::Functions f = ThemeLibraries::Instance().Loaded();
  if (!f.SetWindowTheme) return;
  struct Pass {
    ThemeLibraries::SetWindowThemeFn setWindowTheme;
    ThemeLibraries::AllowDarkModeForWindowFn allowDark;
  } pass{f.SetWindowTheme, f.AllowDarkModeForWindow};
  EnumChildWindows(
      dialog,
      [](HWND child, LPARAM lp) -> BOOL {
        // The callback captures nothing, as a plain function pointer requires, so its state
        // arrives through the LPARAM.
        const auto& p = *reinterpret_cast<const Pass*>(lp);
        wchar_t name[64] = {};
        GetClassNameW(child, name, static_cast<int>(std::size(name)));
        auto is = [&](const wchar_t* windowClass) { return _wcsicmp(name, windowClass) == 0; };
        if (p.allowDark) p.allowDark(child, true);
        if (is(L"Button")) {
          // The button kind is a number in the low four bits, not a set of flags. Style 0x50010003
          // masks to 3, an automatic check box, which gets the empty theme names; a group box (7)
          // keeps its theme.
          const LONG_PTR type = GetWindowLongPtrW(child, GWL_STYLE) & BS_TYPEMASK;
          const bool push = type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
          if (push && ThemeClassExists(L"DarkMode_Explorer::Button"))
            p.setWindowTheme(child, L"DarkMode_Explorer", nullptr);
          else if (!push && type != BS_GROUPBOX)
            p.setWindowTheme(child, L"", L"");
        } else if (is(L"ComboBox") || is(L"Edit")) {
          if (ThemeClassExists(L"DarkMode_CFD::Combobox")) p.setWindowTheme(child, L"DarkMode_CFD", nullptr);
        } else if (is(L"ListBox") || is(L"ScrollBar") || is(WC_LISTVIEWW)) {
          if (ThemeClassExists(L"DarkMode_Explorer::ScrollBar")) p.setWindowTheme(child, L"DarkMode_Explorer", nullptr);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&pass));
}

HBRUSH ColourBrush::Answer(HDC dc, uint32_t background, uint32_t text, bool transparent) {
  // The null test matters because the stored colour starts at 0: a first request for background 0
  // would otherwise match and return no brush. The object owns the brush, and a call with another
  // background deletes it, so callers must neither free it nor keep it across such a call.
  if (!brush_ || colour_ != background) {
    if (brush_) DeleteObject(brush_);
    brush_ = CreateSolidBrush(ColorRefOf(background));
    colour_ = background;
  }
  SetBkMode(dc, transparent ? TRANSPARENT : OPAQUE);
  SetBkColor(dc, ColorRefOf(background));
  SetTextColor(dc, ColorRefOf(text));
  return brush_;
}

ColourBrush::~ColourBrush() {
  if (brush_) DeleteObject(brush_);
}

}  // namespace qel

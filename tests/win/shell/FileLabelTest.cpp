// The file label on a real window: what it shows for its width and font, and its menu.
#include <windows.h>

#include <gtest/gtest.h>

#include "shell/FileLabel.h"
#include "ShellTestFolder.h"

namespace qel {
namespace {

using FileLabelWindow = test::ShellTestFolder;

// Puts a label under a parent window that is never shown, gives it a path and checks the text at
// several widths, then the menu as the path and the caller's menu change. The width test gives the
// label the same stock font that is measured with here, so its pixel limits and the label's come
// from the same letter widths. Resizing alone must bring a new text: the path is set once, and
// each later SetWindowPos is followed directly by a check.
int TextWidth(HWND hwnd, const std::wstring& text) {
  HDC dc = GetDC(hwnd);
  HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  return size.cx;
}

std::wstring WindowTextOf(HWND hwnd) {
  wchar_t text[512] = {};
  GetWindowTextW(hwnd, text, 511);
  return text;
}

TEST_F(FileLabelWindow, ALongPathBelowADriveShowsTheDriveEllipsisAndTheTrailingFolders) {
  HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW, 0, 0, 600, 200, nullptr, nullptr, nullptr,
                                nullptr);
  TFileLabel label;
  ASSERT_TRUE(label.Create(parent, RECT{0, 0, 100, 16}, static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT))));
  const std::wstring path = L"C:\\Program Files\\Common Files\\Vendor\\Shared\\Deep\\a.dll";
  label.SetFileName(path);
  std::wstring shown = label.ShownText();
  EXPECT_TRUE(label.IsShortened());
  EXPECT_EQ(shown.rfind(L"C:\\...\\", 0), 0u) << shown;
  EXPECT_TRUE(shown.ends_with(L"\\a.dll")) << shown;
  // The limit is the width of the rectangle given to Create, 0 to 100.
  EXPECT_LE(TextWidth(label.hwnd(), shown), 100);
  EXPECT_EQ(WindowTextOf(label.hwnd()), shown);

  // Wide enough: the whole path.
  SetWindowPos(label.hwnd(), nullptr, 0, 0, 590, 16, SWP_NOZORDER | SWP_NOMOVE);
  EXPECT_EQ(label.ShownText(), path);
  EXPECT_FALSE(label.IsShortened());

  // Too narrow for the drive: "...\" and the last part, then the last part alone.
  int ellipsisAndLast = TextWidth(label.hwnd(), L"...\\a.dll");
  // The exact measured width must still count as fitting; one pixel less, in the next step, must
  // drop the ellipsis.
  SetWindowPos(label.hwnd(), nullptr, 0, 0, ellipsisAndLast, 16, SWP_NOZORDER | SWP_NOMOVE);
  EXPECT_EQ(label.ShownText(), L"...\\a.dll");
  SetWindowPos(label.hwnd(), nullptr, 0, 0, ellipsisAndLast - 1, 16, SWP_NOZORDER | SWP_NOMOVE);
  EXPECT_EQ(label.ShownText(), L"a.dll");
  DestroyWindow(parent);
}

TEST_F(FileLabelWindow, ItsMenuCopiesAnExistingPathAndIsNotOfferedForAMissingOne) {
  HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW, 0, 0, 600, 200, nullptr, nullptr, nullptr,
                                nullptr);
  TFileLabel label;
  ASSERT_TRUE(label.Create(parent, RECT{0, 0, 300, 16}, nullptr));
  std::wstring file = MakeFile(L"label.txt", "x");
  label.SetFileName(file);
  unique_hmenu menu = label.ContextMenu();
  ASSERT_TRUE(menu);
  wchar_t caption[64] = {};
  GetMenuStringW(menu.get(), 0, caption, 64, MF_BYPOSITION);
  EXPECT_STREQ(caption, L"Copy");
  GetMenuStringW(menu.get(), 1, caption, 64, MF_BYPOSITION);
  EXPECT_STREQ(caption, L"Open Location");

  label.RunCommand(TFileLabel::kCmdCopy);
  ASSERT_TRUE(OpenClipboard(nullptr));
  // The clipboard keeps ownership of this memory, so it is copied into a string and unlocked
  // before CloseClipboard, and never freed here.
  auto* text = static_cast<const wchar_t*>(GlobalLock(GetClipboardData(CF_UNICODETEXT)));
  std::wstring copied = text ? text : L"";
  if (text) GlobalUnlock(GetClipboardData(CF_UNICODETEXT));
  CloseClipboard();
  EXPECT_EQ(copied, file);

  // The path is tested for existence, not just for being set: the same label that offered a menu a
  // moment ago offers none now.
  label.SetFileName(PathOf(L"missing.txt"));
  EXPECT_FALSE(label.ContextMenu());
  // A menu of the caller's replaces the label's own.
  label.SetFileName(file);
  unique_hmenu own(CreatePopupMenu());
  label.SetPopupMenu(own.get());
  EXPECT_FALSE(label.ContextMenu());
  DestroyWindow(parent);
}

}  // namespace
}  // namespace qel

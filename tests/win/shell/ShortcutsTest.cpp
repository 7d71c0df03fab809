// Shortcut targets, read through the shell's shortcut object.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include "ShellTestFolder.h"
#include "shell/Pidls.h"
#include "shell/Shortcuts.h"

namespace qel {
namespace {

using Microsoft::WRL::ComPtr;
using test::ShellTestFolder;

using Shortcuts = ShellTestFolder;

// Writes a real link file and checks that both readers, by path and by item list, lead back to its
// target. MakeShortcut sets the target on a shell link object and saves it through the same
// object's IPersistFile, returning the first failure. COM must be initialised before it runs,
// which the fixture's SetUp does.
HRESULT MakeShortcut(const std::wstring& target, const std::wstring& linkFile) {
  ComPtr<IShellLinkW> link;
  HRESULT hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&link));
  if (FAILED(hr)) return hr;
  if (FAILED(hr = link->SetPath(target.c_str()))) return hr;
  ComPtr<IPersistFile> persist;
  if (FAILED(hr = link.As(&persist))) return hr;
  return persist->Save(linkFile.c_str(), TRUE);
}

TEST_F(Shortcuts, TargetsOfALinkAndNoneOfWhatIsNoLink) {
  std::wstring target = MakeFile(L"target.txt", "x");
  std::wstring link = PathOf(L"target.lnk");
  ASSERT_TRUE(SUCCEEDED(MakeShortcut(target, link)));

  EXPECT_EQ(ShortcutTargetPath(link), target);
  unique_pidl pidl;
  ASSERT_TRUE(ShortcutTargetPidl(link, pidl));
  EXPECT_EQ(PathFromPidl(pidl.get()), target);

  // The .lnk extension is not enough: a file with other content gives no target, just like a
  // missing one.
  std::wstring notALink = MakeFile(L"bogus.lnk", "not a shortcut");
  for (const std::wstring& bad : {notALink, PathOf(L"missing.lnk")}) {
    EXPECT_EQ(ShortcutTargetPath(bad), L"") << bad;
    unique_pidl none;
    EXPECT_FALSE(ShortcutTargetPidl(bad, none)) << bad;
    EXPECT_FALSE(none);
  }
}

}  // namespace
}  // namespace qel

// The navigation sound of the user's scheme and the help file.
#include <windows.h>

#include <gtest/gtest.h>

#include "../../support/TestEnvironment.h"
#include "ShellTestFolder.h"
#include "shell/Files.h"
#include "shell/SoundAndHelp.h"
#include "win/Handles.h"

namespace qel {
namespace {

using test::ShellTestFolder;

// Sets the scheme's navigation sound for one test and puts the old value back.
class NavigationSoundKey {
 public:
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
  EXPECT_EQ(GetModuleHandleW(L"hhctrl.ocx"), nullptr);
  ShowHelpTopic(L"no-such-topic");
  EXPECT_NE(GetModuleHandleW(L"hhctrl.ocx"), nullptr);
}

}  // namespace
}  // namespace qel

// The sound of the user's scheme plays when a tab navigates. Another process cannot hear
// it, but it can see the file system: the program reads the sound file when it plays it,
// and the file's last access shows that read.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../support/TestEnvironment.h"
#include "AppDriver.h"
#include "ProgramTest.h"
#include "win/Handles.h"

namespace qel::test {
namespace {

constexpr wchar_t kSchemeKey[] = L"AppEvents\\Schemes\\Apps\\Explorer\\Navigating\\.Current";

// A short silent wave file: 8 kHz, 8-bit mono, a tenth of a second.
void WriteWave(const std::wstring& path) {
  const uint32_t samples = 800;
  auto u32 = [](std::string& s, uint32_t v) {
    for (int k = 0; k < 4; ++k) s.push_back(static_cast<char>(v >> (8 * k)));
  };
  auto u16 = [](std::string& s, uint16_t v) {
    s.push_back(static_cast<char>(v));
    s.push_back(static_cast<char>(v >> 8));
  };
  std::string wave = "RIFF";
  u32(wave, 36 + samples);
  wave += "WAVEfmt ";
  u32(wave, 16);
  u16(wave, 1);     // PCM
  u16(wave, 1);     // mono
  u32(wave, 8000);  // samples per second
  u32(wave, 8000);  // bytes per second
  u16(wave, 1);     // block align
  u16(wave, 8);     // bits per sample
  wave += "data";
  u32(wave, samples);
  wave.append(samples, static_cast<char>(0x80));
  unique_file file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  DWORD written = 0;
  ASSERT_TRUE(file && WriteFile(file.get(), wave.data(), static_cast<DWORD>(wave.size()), &written, nullptr));
}

// Sets the scheme's navigation sound for one test and puts the old value back.
class SchemeSound {
 public:
  SchemeSound() {
    RegCreateKeyExW(HKEY_CURRENT_USER, kSchemeKey, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, key_.put(), nullptr);
    DWORD bytes = 0;
    if (key_ && RegQueryValueExW(key_.get(), nullptr, nullptr, &savedType_, nullptr, &bytes) == ERROR_SUCCESS) {
      saved_.resize(bytes);
      RegQueryValueExW(key_.get(), nullptr, nullptr, &savedType_, saved_.data(), &bytes);
    } else {
      savedType_ = 0;
    }
  }
  ~SchemeSound() {
    if (!key_) return;
    if (savedType_)
      RegSetValueExW(key_.get(), nullptr, 0, savedType_, saved_.data(), static_cast<DWORD>(saved_.size()));
    else
      RegDeleteValueW(key_.get(), nullptr);
  }
  bool Set(const std::wstring& file) {
    return key_ && RegSetValueExW(key_.get(), nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(file.c_str()),
                                  static_cast<DWORD>((file.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
  }

 private:
  unique_hkey key_;
  std::vector<BYTE> saved_;
  DWORD savedType_ = 0;
};

// Whether a file has been read since it was marked: marking sets its last access far
// back, before its last write, and a read then moves the last access to the present
// (file systems that record reads lazily still record the first one after a write).
constexpr FILETIME kLongAgo{0x69050000, 0x01D5C036};  // 1 January 2020

bool MarkUnread(const std::wstring& path) {
  unique_file file(CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, 0, nullptr));
  return file && SetFileTime(file.get(), nullptr, &kLongAgo, nullptr);
}

bool ReadSinceMarked(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return false;
  return CompareFileTime(&data.ftLastAccessTime, &kLongAgo) > 0;
}

// Whether the file system here records reads at all: some are mounted not to.
bool ReadsAreRecorded(const std::wstring& folder) {
  std::wstring probe = folder + L"\\probe.bin";
  {
    unique_file file(CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    DWORD written = 0;
    if (!file || !WriteFile(file.get(), "probe", 5, &written, nullptr)) return false;
  }
  if (!MarkUnread(probe) || ReadSinceMarked(probe)) return false;
  {
    unique_file file(CreateFileW(probe.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    char text[8];
    DWORD read = 0;
    if (!file || !ReadFile(file.get(), text, sizeof(text), &read, nullptr)) return false;
  }
  bool recorded = ReadSinceMarked(probe);
  DeleteFileW(probe.c_str());
  return recorded;
}

// The scratch root holds the start folder "Root" and the sounds' folder "Media".
class NavigationSound : public ProgramTest {
 protected:
  NavigationSound() : ProgramTest(L"Sound", {L"Root\\Alpha", L"Media"}, StartFolder::kProgramDefault) {}
  void SetUp() override {
    ProgramTest::SetUp();
    if (IsSkipped()) return;
    media_ = Folder(L"Media");
    SetProgramString(L"SetRoot", Folder(L"Root"));
  }

  std::wstring media_;
  SchemeSound scheme_;
};

// The sound is the one the scheme named when the window started: a file named later is
// not taken up by that window.
TEST_F(NavigationSound, ANavigationPlaysTheFileTheSchemeNamedAtStart) {
  if (!ReadsAreRecorded(media_)) GTEST_SKIP() << "the file system here does not record reads";
  const std::wstring atStart = media_ + L"\\start.wav";
  const std::wstring later = media_ + L"\\later.wav";
  WriteWave(atStart);
  WriteWave(later);
  ASSERT_TRUE(scheme_.Set(atStart));
  ASSERT_TRUE(MarkUnread(atStart));

  HWND main = Start(L"Root");
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(WaitForTabTexts(main, {L"Root"}));
  // The window has been painted by the time it answers: from then on navigations sound.
  ASSERT_NE(SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_BLOCK, 5000, nullptr), 0);
  EXPECT_FALSE(ReadSinceMarked(atStart)) << "the first tab opened with a sound";
  ASSERT_TRUE(scheme_.Set(later));
  ASSERT_TRUE(MarkUnread(atStart));
  ASSERT_TRUE(MarkUnread(later));

  OpenItemInView(main, L"A");
  ASSERT_TRUE(WaitForTitle(main, L"Alpha - Qel Explorer"));
  EXPECT_TRUE(WaitUntil([&] { return ReadSinceMarked(atStart); }));
  EXPECT_FALSE(ReadSinceMarked(later));
  PostMessageW(main, WM_CLOSE, 0, 0);
  EXPECT_EQ(program_->WaitForExit(), 0u);
}

}  // namespace
}  // namespace qel::test

#include "shell/SoundAndHelp.h"

#include <windows.h>
#include <htmlhelp.h>
#include <mmsystem.h>

#include "shell/Files.h"

#ifndef SND_SYSTEM
#define SND_SYSTEM 0x00200000  // missing from mingw's mmsystem.h
#endif

namespace qel {

namespace {

// The default value of a current-user key as text, expanded; empty when it is missing.
std::wstring ReadDefaultText(const wchar_t* subKey) {
  // RRF_RT_REG_SZ without RRF_NOEXPAND also accepts REG_EXPAND_SZ and expands it (asking
  // for RRF_RT_REG_EXPAND_SZ as well makes the call fail). The expanded text can be
  // longer than the size first reported, hence the retry.
  std::wstring text(MAX_PATH, L'\0');
  for (int attempt = 0; attempt < 4; ++attempt) {
    DWORD bytes = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    LSTATUS status = RegGetValueW(HKEY_CURRENT_USER, subKey, nullptr, RRF_RT_REG_SZ, nullptr, text.data(), &bytes);
    if (status == ERROR_SUCCESS) {
      text.resize(wcsnlen(text.c_str(), text.size()));
      return text;
    }
    if (status != ERROR_MORE_DATA) return {};
    text.resize(bytes / sizeof(wchar_t) + MAX_PATH);
  }
  return {};
}

}  // namespace

std::wstring LoadNavigationSound() {
  // The scheme usually stores the file as REG_EXPAND_SZ ("%SystemRoot%\media\...").
  std::wstring file = ReadDefaultText(L"AppEvents\\Schemes\\Apps\\Explorer\\Navigating\\.Current");
  return !file.empty() && FileExists(file) ? file : std::wstring();
}

void PlayNavigationSound(const std::wstring& file) {
  if (file.empty()) return;
  // The sound library (and the audio libraries it brings) is loaded by the first sound,
  // not at start-up: the first navigation is quiet, and without a scheme sound nothing
  // ever plays. It stays loaded, as an asynchronous sound plays on after the call.
  using PlaySoundFunction = BOOL(WINAPI*)(LPCWSTR, HMODULE, DWORD);
  static const auto playSound = [] {
    HMODULE library = LoadLibraryW(L"winmm.dll");
    return library ? reinterpret_cast<PlaySoundFunction>(reinterpret_cast<void*>(GetProcAddress(library, "PlaySoundW")))
                   : nullptr;
  }();
  if (playSound) playSound(file.c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT | SND_NOSTOP | SND_SYSTEM);
}

void ShowHelpTopic(const std::wstring& topic) {
  // HTML Help is loaded only when help is asked for, so the program starts (and only
  // help fails) where hhctrl.ocx is missing. The library stays loaded: its window lives
  // on after the call.
  using HtmlHelpFn = HWND(WINAPI*)(HWND, LPCWSTR, UINT, DWORD_PTR);
  static HtmlHelpFn htmlHelp = [] {
    HMODULE library = LoadLibraryW(L"hhctrl.ocx");
    return library ? reinterpret_cast<HtmlHelpFn>(reinterpret_cast<void*>(GetProcAddress(library, "HtmlHelpW")))
                   : nullptr;
  }();
  if (!htmlHelp) return;
  std::wstring target = ExecutableFolder() + L"Vantrel.chm::/" + topic + L".htm";
  htmlHelp(GetDesktopWindow(), target.c_str(), HH_DISPLAY_TOPIC, 0);
}

}  // namespace qel

#include "win/Text.h"

#include "win/CodePageRules.h"

namespace qel {

std::u16string SystemLower(std::u16string text) {
  if (!text.empty()) CharLowerBuffW(reinterpret_cast<wchar_t*>(text.data()), static_cast<DWORD>(text.size()));
  return text;
}

std::wstring SystemLower(std::wstring text) {
  if (!text.empty()) CharLowerBuffW(text.data(), static_cast<DWORD>(text.size()));
  return text;
}

std::wstring SystemErrorText(DWORD error) {
  wchar_t* buffer = nullptr;
  DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text(buffer ? buffer : L"", buffer ? length : 0);
  if (buffer) LocalFree(buffer);
  for (wchar_t& c : text)
    if (c == L'\r' || c == L'\n') c = L' ';
  while (!text.empty() && text.back() == L' ') text.pop_back();
  return text.empty() ? L"Error " + Decimal(error) + L"." : text;
}

namespace {

// The rules go by real page numbers. Left as CP_ACP, a system whose ANSI page is 65001 would get
// the default rule's flags instead of those for UTF-8.
UINT ResolvedCodePage(UINT codePage) {
  switch (codePage) {
    case CP_ACP: return GetACP();
    case CP_OEMCP: return GetOEMCP();
    default: return codePage;
  }
}

}  // namespace

bool WideToAnsi(std::wstring_view text, std::string& ansi, UINT codePage) {
  ansi.clear();
  if (text.empty()) return true;
  const UINT page = ResolvedCodePage(codePage);
  const AnsiConversionRule rule = AnsiConversionRuleFor(page);
  DWORD flags = 0;
  if (rule.noBestFit) flags |= WC_NO_BEST_FIT_CHARS;
  if (rule.failsOnInvalidChars) flags |= WC_ERR_INVALID_CHARS;
  BOOL usedDefault = FALSE;
  BOOL* reportDefault = rule.reportsDefaultChar ? &usedDefault : nullptr;
  const int length = static_cast<int>(text.size());
  int n = WideCharToMultiByte(page, flags, text.data(), length, nullptr, 0, nullptr, reportDefault);
  if (n <= 0) return false;
  ansi.resize(static_cast<size_t>(n));
  if (WideCharToMultiByte(page, flags, text.data(), length, ansi.data(), n, nullptr, reportDefault) != n) {
    ansi.clear();
    return false;
  }
  // When a default character was put in, the result is false but ansi keeps the converted text;
  // after a failed call it is empty.
  return !usedDefault;
}

std::wstring AnsiToWide(std::string_view ansi, UINT codePage) {
  if (ansi.empty()) return {};
  const UINT page = ResolvedCodePage(codePage);
  int n = MultiByteToWideChar(page, 0, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0) MultiByteToWideChar(page, 0, ansi.data(), static_cast<int>(ansi.size()), wide.data(), n);
  return wide;
}

}  // namespace qel

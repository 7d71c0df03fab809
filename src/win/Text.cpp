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

namespace {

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

#pragma once
// Text at the platform boundary. Portable code holds UTF-16 as std::u16string; on
// Windows wchar_t is the same 16-bit unit, so the views convert without copying.
#include <windows.h>

#include <string>
#include <string_view>

namespace qel {

inline const wchar_t* W(const std::u16string& s) { return reinterpret_cast<const wchar_t*>(s.c_str()); }
inline std::wstring ToWide(std::u16string_view s) { return std::wstring(reinterpret_cast<const wchar_t*>(s.data()), s.size()); }
inline std::u16string ToU16(std::wstring_view s) { return std::u16string(reinterpret_cast<const char16_t*>(s.data()), s.size()); }
inline std::u16string ToU16(const wchar_t* s) { return s ? ToU16(std::wstring_view(s)) : std::u16string(); }

// A number's decimal digits. std::to_wstring goes through the C library's wide printf,
// which brings some 25 KB of formatting code into the program for this alone.
inline std::wstring Decimal(long long number) {
  const std::string digits = std::to_string(number);
  return std::wstring(digits.begin(), digits.end());
}

// Lower case as the system writes it, letters beyond ASCII too ("ÄB" gives "äb"); for text
// the user typed or sees, where the ASCII fold of shell/CaseFolding.h would fall short.
std::u16string SystemLower(std::u16string text);
std::wstring SystemLower(std::wstring text);

// The system's text for an error code, on one line ("Access denied."); the code's number
// when the system has no text for it.
std::wstring SystemErrorText(DWORD error);

// The ANSI code page is only spoken on the wires the program's peers use (the copy-data
// text, DDE, the CF_TEXT tab drag text). Returns false when a character has no form in
// the code page (CP_ACP: the system's, which may be UTF-8, 65001).
bool WideToAnsi(std::wstring_view text, std::string& ansi, UINT codePage = CP_ACP);
std::wstring AnsiToWide(std::string_view ansi, UINT codePage = CP_ACP);

}  // namespace qel

/*
 * Holds the process's one context, built on first use, and supplies interface fonts from it. A DPI
 * other than the first window's gets its font once, on first request, and the cache keeps it so
 * that borrowed handles stay valid.
 */
#include "app/AppContext.h"

#include <string>

namespace qel {

AppContext& App() {
  static AppContext context;
  return context;
}

unique_hfont CreateInterfaceFont(int dpi) {
  LOGFONTW iconFont{};
  SystemParametersInfoW(SPI_GETICONTITLELOGFONT, sizeof(iconFont), &iconFont, 0);
  LOGFONTW font{};
  wcsncpy(font.lfFaceName, iconFont.lfFaceName, LF_FACESIZE - 1);
  int points = std::wstring(iconFont.lfFaceName) == L"Segoe UI" ? 9 : 8;
  // A negative height asks for character height without internal leading: 9 points at 96 DPI give
  // -12, at 144 DPI -18.
  font.lfHeight = -MulDiv(points, dpi > 0 ? dpi : 96, 72);
  font.lfWeight = FW_NORMAL;
  font.lfCharSet = DEFAULT_CHARSET;
  font.lfQuality = DEFAULT_QUALITY;
  return unique_hfont(CreateFontIndirectW(&font));
}

HFONT InterfaceFontFor(int dpi) {
  AppContext& app = App();
  if (dpi == app.interfaceFontDpi) return app.interfaceFont.get();
  for (const auto& [fontDpi, font] : app.scaledInterfaceFonts)
    if (fontDpi == dpi) return font.get();
  app.scaledInterfaceFonts.emplace_back(dpi, CreateInterfaceFont(dpi));
  return app.scaledInterfaceFonts.back().second.get();
}

bool SystemLanguageIsEnglish() {
  wchar_t name[51] = {};
  VerLanguageNameW(GetSystemDefaultLangID(), name, 50);
  return std::wstring(name).rfind(L"English", 0) == 0;
}

}  // namespace qel

#include "app/AppContext.h"

#include <string>

namespace qel {

AppContext& App() {
  static AppContext context;
  return context;
}

unique_hfont CreateInterfaceFont() {
  LOGFONTW iconFont{};
  SystemParametersInfoW(SPI_GETICONTITLELOGFONT, sizeof(iconFont), &iconFont, 0);
  LOGFONTW font{};
  wcsncpy(font.lfFaceName, iconFont.lfFaceName, LF_FACESIZE - 1);
  int points = std::wstring(iconFont.lfFaceName) == L"Segoe UI" ? 9 : 8;
  // Pixel sizes are those of 96 dots per inch: the program does no scaling of its own.
  font.lfHeight = -MulDiv(points, 96, 72);
  font.lfWeight = FW_NORMAL;
  font.lfCharSet = DEFAULT_CHARSET;
  font.lfQuality = DEFAULT_QUALITY;
  return unique_hfont(CreateFontIndirectW(&font));
}

bool SystemLanguageIsEnglish() {
  wchar_t name[51] = {};
  VerLanguageNameW(GetSystemDefaultLangID(), name, 50);
  return std::wstring(name).rfind(L"English", 0) == 0;
}

}  // namespace qel

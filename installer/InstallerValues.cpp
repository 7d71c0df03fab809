// Prints the WiX include the per-user installer is built with: the values it shares with
// the program and its verb installer, taken from their own code so that the installer
// writes the verb's caption and command lines exactly as the machine-wide verb installer
// does, and the shortcut carries the program's own task bar ID.
// Usage: qel_installer_values > InstallerValues.wxi
#include <cstdio>
#include <iterator>
#include <string>
#include <string_view>

#include "app/AppIdentity.h"
#include "app/VerbInstallerRules.h"
#include "host/ContextMenuRules.h"

namespace {

// Where the installed program lies, as the installer's formatted strings name it.
constexpr std::u16string_view kInstalledProgram = u"[INSTALLDIR]QelExplorer.exe";

// The values are ASCII; anything else would need an encoding the include does not declare.
bool Define(const char* name, std::u16string_view value) {
  std::string text;
  for (char16_t c : value) {
    if (c < 0x20 || c > 0x7E) {
      std::fprintf(stderr, "qel_installer_values: %s is not plain ASCII\n", name);
      return false;
    }
    text += static_cast<char>(c);
  }
  // wixl takes a definition's text as it stands, up to the closing quote and "?>".
  if (text.find("?>") != std::string::npos) return false;
  std::printf("  <?define %s = \"%s\" ?>\n", name, text.c_str());
  return true;
}

}  // namespace

int main() {
  std::printf("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Include>\n");
  bool done = Define("AppUserModelId", qel::kAppUserModelId) && Define("VerbCaption", qel::kOwnShellVerbCaption);
  const char* names[][2] = {{"FolderVerbKey", "FolderVerbCommand"}, {"BackgroundVerbKey", "BackgroundVerbCommand"}};
  static_assert(std::size(qel::kShellVerbPlaces) == std::size(names));
  for (size_t i = 0; i < std::size(names) && done; ++i) {
    const qel::ShellVerbPlace& place = qel::kShellVerbPlaces[i];
    // The per-user classes are the machine's classes below HKCU\Software\Classes.
    done = Define(names[i][0], u"Software\\Classes\\" + std::u16string(place.key)) &&
           Define(names[i][1], qel::ShellVerbCommand(kInstalledProgram, place.placeholder));
  }
  // A tabset opens as a folder does through the verb: the program's quoted path and the file's.
  done = done && Define("TabsetOpenCommand", qel::ShellVerbCommand(kInstalledProgram, u"%1"));
  std::printf("</Include>\n");
  return done ? 0 : 1;
}

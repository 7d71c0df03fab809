#pragma once
// The shell verb "Open in Qel Explorer" on folders and on a folder's background, as the
// verb installer writes it below HKEY_CLASSES_ROOT and takes it away again. Installing
// twice leaves the same keys; removing takes only what installing wrote: a value someone
// else added to one of the verb's keys (an icon, a second command) keeps that key, and the
// shell's own "shell" keys above the verb are never removed.
#include <string>
#include <string_view>

#include "settings/Registry.h"

namespace qel {

enum class VerbInstallerAction { Register, Unregister, Invalid };

// The installer's one switch, "/qelereg" or "/qeleunreg" (without regard to case).
VerbInstallerAction ParseVerbInstallerSwitch(std::u16string_view argument);

struct ShellVerbPlace {
  std::u16string_view key;          // the verb's key below HKEY_CLASSES_ROOT
  std::u16string_view placeholder;  // what the shell replaces with the folder's path
};
// A folder (or drive) passes its path as %1; the background of an open folder as %V.
inline constexpr ShellVerbPlace kShellVerbPlaces[] = {
    {u"Folder\\shell\\qelexplorer", u"%1"},
    {u"Directory\\Background\\shell\\qelexplorer", u"%V"},
};

// The command line of a verb: the program's full path and the placeholder, both quoted.
std::u16string ShellVerbCommand(std::u16string_view programPath, std::u16string_view placeholder);
// True for a command this installer writes, from any folder: the quoted path of a
// QelExplorer.exe followed by one of the quoted placeholders.
bool IsShellVerbCommand(std::u16string_view command);

// `classes` is HKEY_CLASSES_ROOT. False when a key or value could not be written or deleted.
bool RegisterShellVerbs(Registry& classes, std::u16string_view programPath);
bool UnregisterShellVerbs(Registry& classes);

}  // namespace qel

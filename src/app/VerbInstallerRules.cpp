#include "app/VerbInstallerRules.h"

#include <memory>

#include "host/ContextMenuRules.h"
#include "shell/CaseFolding.h"

namespace qel {
namespace {

bool EndsWithNoCase(std::u16string_view text, std::u16string_view tail) {
  return text.size() >= tail.size() && EqualsIgnoringAsciiCase(text.substr(text.size() - tail.size()), tail);
}

std::u16string CommandKey(std::u16string_view verbKey) { return std::u16string(verbKey) + u"\\command"; }

// Deletes the key's default value when `ours` says it is the one we wrote, then the key
// itself when nothing else is left in it. True when what is ours is gone.
template <typename IsOurs>
bool RemoveOwnKey(Registry& classes, const std::u16string& path, IsOurs ours) {
  std::unique_ptr<RegistryKey> key = classes.OpenKey(path, KeyAccess::ReadWrite);
  if (!key) return !classes.OpenKey(path);  // absent is done; present but locked is not
  std::optional<std::u16string> value = key->ReadString(u"");
  if (value && ours(*value) && !key->DeleteValue(u"")) return false;
  bool empty = key->ValueNames().empty() && key->SubkeyNames().empty();
  // Our own handle is closed before the key is deleted by its path.
  key.reset();
  return !empty || classes.DeleteTree(path);
}

}  // namespace

VerbInstallerAction ParseVerbInstallerSwitch(std::u16string_view argument) {
  if (EqualsIgnoringAsciiCase(argument, u"/qelereg")) return VerbInstallerAction::Register;
  if (EqualsIgnoringAsciiCase(argument, u"/qeleunreg")) return VerbInstallerAction::Unregister;
  return VerbInstallerAction::Invalid;
}

std::u16string ShellVerbCommand(std::u16string_view programPath, std::u16string_view placeholder) {
  std::u16string command = u"\"";
  command += programPath;
  command += u"\" \"";
  command += placeholder;
  command += u"\"";
  return command;
}

// Compares the end of the command, so the folder does not matter: "C:\Tools\QelExplorer.exe" "%1"
// ends in \QelExplorer.exe" "%1" and matches. The backslash in the tail keeps out names such as
// MyQelExplorer.exe.
bool IsShellVerbCommand(std::u16string_view command) {
  if (command.empty() || command.front() != u'"') return false;
  for (const ShellVerbPlace& place : kShellVerbPlaces) {
    std::u16string tail = u"\\QelExplorer.exe\" \"";
    tail += place.placeholder;
    tail += u"\"";
    if (EndsWithNoCase(command, tail)) return true;
  }
  return false;
}

// A failure returns at once and leaves the keys written so far in place.
bool RegisterShellVerbs(Registry& classes, std::u16string_view programPath) {
  for (const ShellVerbPlace& place : kShellVerbPlaces) {
    std::unique_ptr<RegistryKey> verb = classes.CreateKey(place.key);
    if (!verb || !verb->WriteString(u"", kOwnShellVerbCaption)) return false;
    std::unique_ptr<RegistryKey> command = classes.CreateKey(CommandKey(place.key));
    if (!command || !command->WriteString(u"", ShellVerbCommand(programPath, place.placeholder))) return false;
  }
  return true;
}

bool UnregisterShellVerbs(Registry& classes) {
  // The removals below stand left of && so that they run even after an earlier one failed; one
  // failure is enough to make the result false.
  bool done = true;
  for (const ShellVerbPlace& place : kShellVerbPlaces) {
    // The command first: the verb's key is empty only once its command key is gone.
    done = RemoveOwnKey(classes, CommandKey(place.key), IsShellVerbCommand) && done;
    done = RemoveOwnKey(classes, std::u16string(place.key),
                        [](std::u16string_view caption) { return caption == kOwnShellVerbCaption; }) &&
           done;
  }
  return done;
}

}  // namespace qel

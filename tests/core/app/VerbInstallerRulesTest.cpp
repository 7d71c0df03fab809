/*
 * Registers and unregisters the shell verbs in a registry held in memory and compares the whole
 * tree as text. State writes the Folder and Directory branches with their values, so a key too
 * many or too few shows up as well as a wrong value. Unregistering must take back only what
 * registering wrote: values of others stay, and so do the keys that hold them.
 */
#include "../../support/Text.h"
#include "app/VerbInstallerRules.h"

#include <gtest/gtest.h>

#include <string>

#include "settings/MemoryRegistry.h"

namespace qel {
namespace {

using test::Narrow;

// Every key below `path` with its values, one line each: "Folder\shell\x [=caption]".
void Dump(Registry& registry, const std::u16string& path, std::string& out) {
  // A missing key adds no line, while a key without values still adds its path, so the text tells
  // the two apart.
  std::unique_ptr<RegistryKey> key = registry.OpenKey(path);
  if (!key) return;
  out += Narrow(path);
  // A key's default value has an empty name and therefore prints as [=text]. A value that cannot
  // be read as a string prints as ?, so it is not passed over.
  for (const std::u16string& name : key->ValueNames())
    out += " [" + Narrow(name) + "=" + Narrow(key->ReadString(name).value_or(u"?")) + "]";
  out += "\n";
  // Subkeys follow their parent in the order SubkeyNames gives, and the expected texts below rely
  // on that order.
  for (const std::u16string& sub : key->SubkeyNames()) Dump(registry, path + u"\\" + sub, out);
}

std::string State(Registry& registry) {
  std::string out;
  Dump(registry, u"Folder", out);
  Dump(registry, u"Directory", out);
  return out;
}

// The path has blanks in it, so a command written without quotes would show in the comparison.
constexpr char16_t kProgram[] = u"C:\\Program Files\\Qel Explorer\\QelExplorer.exe";

// What the shell's own keys look like before the installer runs.
void SystemKeys(MemoryRegistry& registry) {
  // The empty name sets the key's default value. The keys above it come into being on the way and
  // print without values.
  registry.SetValue(u"Folder\\shell\\explore\\command", u"", RegistryValue::String(u"explorer.exe /e,%1"));
  registry.SetValue(u"Directory\\Background\\shell", u"", RegistryValue::String(u"none"));
}

TEST(VerbInstallerRules, ReadsItsTwoSwitchesInAnyCase) {
  EXPECT_EQ(ParseVerbInstallerSwitch(u"/qelereg"), VerbInstallerAction::Register);
  EXPECT_EQ(ParseVerbInstallerSwitch(u"/QELEREG"), VerbInstallerAction::Register);
  EXPECT_EQ(ParseVerbInstallerSwitch(u"/qeleunreg"), VerbInstallerAction::Unregister);
  // Apart from case the match is exact: a missing slash, a trailing blank or another prefix makes
  // the switch invalid.
  for (std::u16string_view wrong : {u"", u"qelereg", u"/qelereg ", u"/reg", u"-qeleunreg"})
    EXPECT_EQ(ParseVerbInstallerSwitch(wrong), VerbInstallerAction::Invalid) << Narrow(wrong);
}

TEST(VerbInstallerRules, RegisteringWritesBothVerbsWithQuotedCommandsAndTwiceChangesNothing) {
  MemoryRegistry registry;
  SystemKeys(registry);
  ASSERT_TRUE(RegisterShellVerbs(registry, kProgram));
  // The two commands differ in their placeholder: the folder verb gets the clicked item through
  // %1, the background verb the folder being shown through %V. The shell's own explore command and
  // the value "none" must come through untouched.
  const std::string expected =
      "Folder\n"
      "Folder\\shell\n"
      "Folder\\shell\\explore\n"
      "Folder\\shell\\explore\\command [=explorer.exe /e,%1]\n"
      "Folder\\shell\\qelexplorer [=Open in Qel E&xplorer]\n"
      "Folder\\shell\\qelexplorer\\command [=\"C:\\Program Files\\Qel Explorer\\QelExplorer.exe\" \"%1\"]\n"
      "Directory\n"
      "Directory\\Background\n"
      "Directory\\Background\\shell [=none]\n"
      "Directory\\Background\\shell\\qelexplorer [=Open in Qel E&xplorer]\n"
      "Directory\\Background\\shell\\qelexplorer\\command [=\"C:\\Program Files\\Qel "
      "Explorer\\QelExplorer.exe\" \"%V\"]\n";
  EXPECT_EQ(State(registry), expected);
  // A second run must succeed over its own keys and leave the same tree, with nothing doubled.
  ASSERT_TRUE(RegisterShellVerbs(registry, kProgram));
  EXPECT_EQ(State(registry), expected);
}

TEST(VerbInstallerRules, UnregisteringRestoresTheShellsKeysAndSucceedsWhenNothingIsThere) {
  MemoryRegistry registry;
  SystemKeys(registry);
  // Taken after the shell's keys are in place, so the comparison also proves that they survive.
  const std::string before = State(registry);
  ASSERT_TRUE(RegisterShellVerbs(registry, kProgram));
  ASSERT_TRUE(UnregisterShellVerbs(registry));
  EXPECT_EQ(State(registry), before);
  // With no verb left to remove, unregistering still reports success and changes nothing.
  EXPECT_TRUE(UnregisterShellVerbs(registry));
  EXPECT_EQ(State(registry), before);
}

TEST(VerbInstallerRules, UnregisteringLeavesWhatSomeoneElseAddedToTheVerbsKeys) {
  MemoryRegistry registry;
  ASSERT_TRUE(RegisterShellVerbs(registry, kProgram));
  // Someone gave the folder verb an icon and the background command a value of theirs.
  registry.SetValue(u"Folder\\shell\\qelexplorer", u"Icon", RegistryValue::String(u"qel.ico"));
  // This value sits one level deeper than the icon, so both the command key and the verb key above
  // it have to stay.
  registry.SetValue(u"Directory\\Background\\shell\\qelexplorer\\command", u"DelegateExecute",
                    RegistryValue::String(u"{x}"));
  ASSERT_TRUE(UnregisterShellVerbs(registry));
  // The folder verb loses its caption and its whole command key but stays for the icon. The
  // background verb loses caption and command text, yet both of its keys remain because the lower
  // one still holds DelegateExecute.
  EXPECT_EQ(State(registry),
            "Folder\n"
            "Folder\\shell\n"
            "Folder\\shell\\qelexplorer [Icon=qel.ico]\n"
            "Directory\n"
            "Directory\\Background\n"
            "Directory\\Background\\shell\n"
            "Directory\\Background\\shell\\qelexplorer\n"
            "Directory\\Background\\shell\\qelexplorer\\command [DelegateExecute={x}]\n");
}

// The key has the verb's name, but its caption and command are not those registering writes. A
// name alone is no reason to delete, and leaving the key alone still counts as success.
TEST(VerbInstallerRules, AVerbKeyThatIsNotOursKeepsItsCaptionAndCommand) {
  MemoryRegistry registry;
  registry.SetValue(u"Folder\\shell\\qelexplorer", u"", RegistryValue::String(u"Another caption"));
  registry.SetValue(u"Folder\\shell\\qelexplorer\\command", u"", RegistryValue::String(u"other.exe \"%1\""));
  const std::string before = State(registry);
  ASSERT_TRUE(UnregisterShellVerbs(registry));
  EXPECT_EQ(State(registry), before);
}

TEST(VerbInstallerRules, KnowsItsOwnCommandsFromAnyFolder) {
  // A command is ours when a quoted path ends in the file name QelExplorer.exe, in any case and
  // any folder, followed by one quoted %1 or %V and nothing more. The name must match in full, so
  // NotQelExplorer.exe fails, and so does an added /force. This lets a copy in one folder
  // recognise the verbs written by a copy in another.
  struct Case {
    std::u16string_view command;
    bool ours;
  } cases[] = {
      {u"\"C:\\Program Files\\Qel Explorer\\QelExplorer.exe\" \"%1\"", true},
      {u"\"D:\\x\\qelexplorer.EXE\" \"%V\"", true},
      {u"\"D:\\x\\QelExplorer.exe\" \"%v\"", true},
      {u"D:\\x\\QelExplorer.exe \"%1\"", false},
      {u"\"D:\\x\\QelExplorer.exe\" \"%1\" /force", false},
      {u"\"D:\\x\\NotQelExplorer.exe\" \"%1\"", false},
      {u"\"D:\\x\\QelExplorer.exe\" %1", false},
      {u"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsShellVerbCommand(c.command), c.ours) << Narrow(c.command);
}

}  // namespace
}  // namespace qel

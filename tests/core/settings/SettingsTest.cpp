/*
 * Tests how settings travel between the registry and memory, using an in-memory registry filled by
 * Store() and read back raw by ValuesOf(). Loading starts from defaults and replaces what the
 * stored values can supply, while a full save writes the values back, except the bounds of a
 * maximised window. The later tests cover several windows sharing one key: SaveChangedSettings
 * writes the changes of one window over what another stored, and KeepingOwnChanges merges the two
 * in memory. Defaults() and CustomisedReference() are the two fixed points that most expectations
 * are built from.
 */
#include "settings/Settings.h"

#include <gtest/gtest.h>

#include <utility>

#include "settings/MemoryRegistry.h"

namespace qel {
namespace {

// The default bounds are centred on this screen, so the literal 224, 109, 832, 582 in the tests
// below follow from these two numbers.
constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 800;

using ValueList = std::vector<std::pair<std::u16string, RegistryValue>>;

RegistryValue Bytes(std::vector<uint8_t> bytes) { return RegistryValue::Binary(std::move(bytes)); }
RegistryValue Dword(uint32_t value) { return RegistryValue::Dword(value); }
RegistryValue Text(std::u16string text) { return RegistryValue::String(std::move(text)); }
// A REG_QWORD, which no setting uses.
RegistryValue Qword() { return RegistryValue{ValueKind::Other, 0, u"", {1, 0, 0, 0, 0, 0, 0, 0}}; }

// Gives the values in the order in which the key lists them, and an empty list when there is no
// key. Comparing two lists therefore checks names, types, data and order together.
ValueList ValuesOf(Registry& registry) {
  ValueList values;
  auto key = registry.OpenKey(kProgramKey);
  if (!key) return values;
  // Read() is dereferenced without a test, as the name was just listed by the same key.
  for (const auto& name : key->ValueNames()) values.emplace_back(name, *key->Read(name));
  return values;
}

void Store(MemoryRegistry& registry, const ValueList& values) {
  for (const auto& [name, value] : values) registry.SetValue(kProgramKey, name, value);
}

// setRoot stays without a value here, which is what a load gives when no start folder is stored.
LoadedSettings Defaults() {
  LoadedSettings loaded;
  loaded.bounds = DefaultBounds(kScreenWidth, kScreenHeight);
  return loaded;
}

// Every value away from its default, as a user's registry could hold them.
ValueList CustomisedFixture() {
  return {
      {u"ViewRect", Bytes({0xF8, 0xFF, 0xFF, 0xFF, 40, 0, 0, 0, 0xE8, 3, 0, 0, 0xBC, 2, 0, 0})},
      {u"Max", Dword(1)},
      {u"CMState", Bytes({1, 0, 1, 0})},
      {u"DragHover", Dword(1200)},
      {u"BreadcrumbIcons", Dword(1)},
      {u"TabIcons", Dword(0)},
      {u"Glass", Dword(0)},
      {u"MaxHistory", Dword(50)},
      {u"HistoryPaths", Dword(1)},
      {u"ViewMode", Dword(4)},
      {u"LogonRestore", Dword(0)},
      {u"HostBGSel", Dword(0)},
      {u"TabDblClk", Dword(1)},
      {u"ToolbarState", Bytes({0, 1, 0, 1})},
      {u"SetRoot", Text(u"C:\\Work")},
      {u"SaveSession", Dword(1)},
      {u"UseQelEIcon", Dword(1)},
      {u"MouseAppCommand", Dword(0)},
      {u"TabCloseButtons", Dword(0)},
      {u"ClearHistoryOnExit", Dword(1)},
      {u"Theme", Dword(2)},
  };
}

// What the fixture must load as.
LoadedSettings CustomisedReference() {
  LoadedSettings loaded;
  // The stored ViewRect is four little-endian 32-bit numbers: F8 FF FF FF is -8, and E8 03 00 00
  // is 0x3E8 = 1000. They are left, top, width and height, not right and bottom.
  loaded.bounds = {-8, 40, 1000, 700};
  loaded.maximised = true;
  loaded.setRoot = u"C:\\Work";
  Settings& s = loaded.settings;
  s.cmState = {1, 0, 1, 0};
  s.dragHover = 1200;
  s.breadcrumbIcons = true;
  s.tabIcons = false;
  s.glass = false;
  s.maxHistory = 50;
  s.historyPaths = true;
  s.viewMode = 4;
  s.logonRestore = false;
  s.hostBGSel = false;
  s.tabDblClk = 1;
  s.toolbarState = {0, 1, 0, 1};
  s.saveSession = true;
  s.useQelEIcon = true;
  s.mouseAppCommand = false;
  s.tabCloseButtons = false;
  s.clearHistoryOnExit = true;
  s.theme = 2;
  return loaded;
}

LoadedSettings LoadFrom(Registry& registry) { return LoadSettings(registry, kScreenWidth, kScreenHeight); }

// A missing start folder is saved as the Computer folder, so saving Defaults() and loading again
// gives a setRoot with a value. ASSERT_TRUE leaves only this helper on failure; the calling test
// goes on.
void SaveAs(Registry& registry, const LoadedSettings& loaded) {
  ASSERT_TRUE(SaveSettings(registry, loaded.settings, loaded.bounds, loaded.maximised,
                           loaded.setRoot.value_or(std::u16string(kComputerParsingName))));
}

TEST(DefaultBounds, CentresTheDesignSizeDroppingFractionsTowardsZero) {
  struct Row {
    int screenWidth, screenHeight;
    WindowBounds expected;
  } rows[] = {
      {1280, 800, {224, 109, 832, 582}},
      {1281, 801, {224, 109, 832, 582}},
      // A screen smaller than the window: -33 div 2 is -16.
      {799, 600, {-16, 9, 832, 582}},
  };
  // For 1281 x 801 the free space is 449 and 219, and halving gives 224 and 109, the same place as
  // on a screen one pixel smaller each way.
  for (const Row& r : rows) EXPECT_EQ(DefaultBounds(r.screenWidth, r.screenHeight), r.expected) << r.screenWidth;
}

// The design size is one of 96 DPI; stored bounds are screen pixels and stay as stored.
TEST(DefaultBounds, ScaleTheDesignSizeToTheDpiButStoredBoundsStayAsTheyAre) {
  // At 144 DPI the size grows by 144 / 96: 832 becomes 1248 and 582 becomes 873. The top is then
  // (1080 - 873) / 2 = 103, with the half dropped.
  EXPECT_EQ(DefaultBounds(1920, 1080, 144), (WindowBounds{336, 103, 1248, 873}));
  EXPECT_EQ(DefaultBounds(3840, 2160, 192), (WindowBounds{1088, 498, 1664, 1164}));
  MemoryRegistry registry;
  EXPECT_EQ(LoadSettings(registry, 1920, 1080, 144).bounds, DefaultBounds(1920, 1080, 144));
  auto key = registry.CreateKey(kProgramKey);
  const auto stored = EncodeBounds(WindowBounds{10, 20, 700, 500});
  key->WriteBinary(u"ViewRect", stored);
  // The 700 x 500 stored above is not multiplied by 1.5, although the same DPI is passed.
  EXPECT_EQ(LoadSettings(registry, 1920, 1080, 144).bounds, (WindowBounds{10, 20, 700, 500}));
}

TEST(LoadSettings, MissingKeyGivesAllDefaults) {
  MemoryRegistry registry;
  EXPECT_EQ(LoadFrom(registry), Defaults());
  // An empty key as well.
  registry.CreateKey(kProgramKey);
  EXPECT_EQ(LoadFrom(registry), Defaults());
}

TEST(LoadSettings, ReadsEveryValueOfTheFixture) {
  MemoryRegistry registry;
  Store(registry, CustomisedFixture());
  EXPECT_EQ(LoadFrom(registry), CustomisedReference());
}

TEST(SaveSettings, WritesExactlyTheTwentyValuesInOrderWithTheirTypes) {
  MemoryRegistry registry;
  SaveAs(registry, Defaults());
  // The comparison covers order as well, so a setting added to the save needs its entry here at
  // the right place. ViewMode -1 appears as 0xFFFFFFFF because a DWORD is unsigned, and the width
  // 832 is 0x340, stored as 40 03 00 00.
  const ValueList expected = {
      {u"ViewRect", Bytes({224, 0, 0, 0, 109, 0, 0, 0, 0x40, 3, 0, 0, 0x46, 2, 0, 0})},
      {u"Max", Dword(0)},
      {u"CMState", Bytes({1, 1, 1, 1})},
      {u"DragHover", Dword(800)},
      {u"BreadcrumbIcons", Dword(0)},
      {u"TabIcons", Dword(1)},
      {u"Glass", Dword(1)},
      {u"MaxHistory", Dword(18)},
      {u"HistoryPaths", Dword(0)},
      {u"ViewMode", Dword(0xFFFFFFFF)},
      {u"LogonRestore", Dword(1)},
      {u"HostBGSel", Dword(1)},
      {u"TabDblClk", Dword(0)},
      {u"ToolbarState", Bytes({1, 1, 1, 1})},
      {u"SetRoot", Text(u"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}")},
      {u"SaveSession", Dword(0)},
      {u"UseQelEIcon", Dword(0)},
      {u"MouseAppCommand", Dword(1)},
      {u"TabCloseButtons", Dword(1)},
      {u"ClearHistoryOnExit", Dword(0)},
      {u"Theme", Dword(0)},
  };
  EXPECT_EQ(ValuesOf(registry), expected);
}

TEST(SaveSettings, RoundTripsEveryValue) {
  MemoryRegistry fixture;
  Store(fixture, CustomisedFixture());
  LoadedSettings loaded = LoadFrom(fixture);
  // A maximised window's save skips ViewRect, and the second registry starts empty, so the load
  // would fall back to the default bounds and the comparison would fail.
  loaded.maximised = false;  // so that the bounds are written too

  MemoryRegistry saved;
  SaveAs(saved, loaded);
  EXPECT_EQ(LoadFrom(saved), loaded);
  EXPECT_EQ(ValuesOf(saved).size(), 21u);
}

// Another window stored every setting away from its defaults; this one read the
// defaults before and changed one setting: its save writes that one alone, as the
// fixture has it, and leaves the others as the other window stored them.
TEST(SaveChangedSettings, WritesOnlyTheSettingsTheWindowChanged) {
  const Settings before = Defaults().settings;
  // Each entry differs from the fixture's value of the same name, so a change that is not written
  // shows up. ViewRect and Max are absent on purpose: the loop passes no place, and they must not
  // appear.
  const ValueList others = {{u"CMState", Bytes({0, 0, 0, 0})}, {u"DragHover", Dword(400)}, {u"BreadcrumbIcons", Dword(0)},
                            {u"TabIcons", Dword(1)}, {u"Glass", Dword(1)}, {u"MaxHistory", Dword(7)},
                            {u"HistoryPaths", Dword(0)}, {u"ViewMode", Dword(3)}, {u"LogonRestore", Dword(1)},
                            {u"HostBGSel", Dword(1)}, {u"TabDblClk", Dword(2)}, {u"ToolbarState", Bytes({1, 0, 0, 0})},
                            {u"SetRoot", Text(u"C:\\Other")}, {u"SaveSession", Dword(0)}, {u"UseQelEIcon", Dword(0)},
                            {u"MouseAppCommand", Dword(1)}, {u"TabCloseButtons", Dword(1)},
                            {u"ClearHistoryOnExit", Dword(0)}, {u"Theme", Dword(1)}};
  for (const auto& [name, value] : CustomisedFixture()) {
    // These three are not members of Settings; they reach the save through separate arguments and
    // are checked after the loop.
    if (name == u"ViewRect" || name == u"Max" || name == u"SetRoot") continue;
    SCOPED_TRACE(std::string(name.begin(), name.end()));
    MemoryRegistry one;
    Store(one, {{name, value}});
    // The fixture's value of this setting alone, as a load of it gives.
    const Settings settings = LoadFrom(one).settings;
    MemoryRegistry registry;
    Store(registry, others);
    // The window's folder differs from the stored C:\Other, but the false says that the window did
    // not choose it, so the stored one must remain.
    ASSERT_TRUE(SaveChangedSettings(registry, settings, before, u"C:\\Mine", false, std::nullopt));
    ValueList expected = others;
    for (auto& [otherName, otherValue] : expected)
      if (otherName == name) otherValue = value;
    EXPECT_EQ(ValuesOf(registry), expected);
  }
  // The place, and the start folder when the window chose one.
  MemoryRegistry registry;
  Store(registry, others);
  // The settings equal those read before, so none of them is written; only the folder, now marked
  // as chosen, and the place are.
  ASSERT_TRUE(SaveChangedSettings(registry, before, before, u"C:\\Mine", true, StoredPlace{{1, 2, 300, 400}, false}));
  LoadedSettings loaded = LoadFrom(registry);
  EXPECT_EQ(loaded.bounds, (WindowBounds{1, 2, 300, 400}));
  EXPECT_FALSE(loaded.maximised);
  EXPECT_EQ(loaded.setRoot, u"C:\\Mine");
  // The window itself holds the default of 18, so 7 shows that the other window's value survived.
  EXPECT_EQ(loaded.settings.maxHistory, 7);
  // A maximised place updates Max alone. The 9, 9, 900, 900 must not replace the bounds stored by
  // the call before.
  ASSERT_TRUE(SaveChangedSettings(registry, before, before, u"C:\\Mine", false, StoredPlace{{9, 9, 900, 900}, true}));
  EXPECT_EQ(LoadFrom(registry).bounds, (WindowBounds{1, 2, 300, 400}));
  EXPECT_TRUE(LoadFrom(registry).maximised);
}

// Values a load cannot take whole are written with the window's own, so that a first
// close, or one after a damaged value, leaves every value stored.
TEST(SaveChangedSettings, WritesWhatIsMissingOrUnfit) {
  const Settings settings = CustomisedReference().settings;
  MemoryRegistry empty;
  // Both settings arguments are the same, so a comparison alone would write nothing. What gets
  // written here is due to the values being absent, and that includes SetRoot in spite of the
  // false.
  ASSERT_TRUE(SaveChangedSettings(empty, settings, settings, u"C:\\Work", false, StoredPlace{{-8, 40, 1000, 700}, false}));
  LoadedSettings expected = CustomisedReference();
  expected.maximised = false;
  EXPECT_EQ(LoadFrom(empty), expected);
  EXPECT_EQ(ValuesOf(empty).size(), 21u);

  MemoryRegistry unfit;
  // The two-byte CMState counts as unfit for this save, although a load would take its two bytes
  // and keep defaults for the rest. The settings not listed here are missing and must be filled in
  // as well.
  Store(unfit, {{u"TabIcons", Text(u"1")}, {u"CMState", Bytes({0, 0})}, {u"ToolbarState", Bytes({0, 0, 0, 0, 0})},
                {u"SetRoot", Dword(1)}, {u"MaxHistory", Qword()}});
  ASSERT_TRUE(SaveChangedSettings(unfit, settings, settings, u"C:\\Work", false, std::nullopt));
  LoadedSettings read = LoadFrom(unfit);
  EXPECT_EQ(read.settings, settings);
  EXPECT_EQ(read.setRoot, u"C:\\Work");
}

// Window A stored a history size of 7 while B ran: B's options dialog shows 7, and B's
// own change (the hover delay) is kept over what is stored.
TEST(KeepingOwnChanges, TakesTheStoredValuesExceptTheWindowsOwnChanges) {
  const Settings read = Defaults().settings;
  Settings stored = read;
  stored.maxHistory = 7;
  stored.tabIcons = false;
  Settings own = read;
  own.dragHover = 1400;
  own.tabIcons = true;  // unchanged by this window: the stored value wins
  Settings expected = stored;
  expected.dragHover = 1400;
  // The hover delay differs from what was read (1400 against 800), so it is the window's own
  // change. Its tabIcons equals what was read, so the stored false is taken.
  EXPECT_EQ(KeepingOwnChanges(own, read, stored), expected);
  EXPECT_EQ(KeepingOwnChanges(read, read, stored), stored);
  // Each setting of the reference differs from its default, so all count as own changes and
  // nothing stored is left.
  EXPECT_EQ(KeepingOwnChanges(CustomisedReference().settings, read, stored), CustomisedReference().settings);
}

TEST(SaveSettings, MaximisedWindowLeavesViewRectAsItWas) {
  MemoryRegistry registry;
  Store(registry, CustomisedFixture());
  const auto before = registry.OpenKey(kProgramKey)->ReadBinary(u"ViewRect");

  LoadedSettings loaded = Defaults();
  loaded.maximised = true;
  // These differ from the fixture's bounds, so writing them by mistake would be noticed.
  loaded.bounds = {0, 0, 1280, 800};
  SaveAs(registry, loaded);

  auto key = registry.OpenKey(kProgramKey);
  EXPECT_EQ(key->ReadBinary(u"ViewRect"), before);
  EXPECT_EQ(key->ReadDword(u"Max"), 1u);
  // The fixture held 1200, so 800 proves that the other settings were still saved.
  EXPECT_EQ(key->ReadDword(u"DragHover"), 800u);
}

TEST(SaveSettings, OverwritesValuesOfAnotherType) {
  MemoryRegistry registry;
  Store(registry, {{u"Max", Text(u"yes")}, {u"CMState", Dword(1)}, {u"SetRoot", Qword()}});
  SaveAs(registry, Defaults());
  LoadedSettings expected = Defaults();
  // Defaults() has no start folder, but SaveAs() stored the Computer folder in its place.
  expected.setRoot = std::u16string(kComputerParsingName);
  EXPECT_EQ(LoadFrom(registry), expected);
}

// Each row is stored alone; the load must change exactly what the row says.
struct PartialRow {
  const char* label;
  ValueList stored;
  // A function rather than a value, so that Defaults() runs when the test does and not while the
  // static table is being built. The lambdas convert to this pointer because they capture nothing.
  LoadedSettings (*expected)();
};

const PartialRow kPartialRows[] = {
    {"8-byte ViewRect replaces left and top only",
     {{u"ViewRect", Bytes({100, 0, 0, 0, 50, 0, 0, 0})}},
     [] {
       LoadedSettings d = Defaults();
       d.bounds = {100, 50, 832, 582};
       return d;
     }},
    {"6-byte ViewRect replaces left and the low half of top",
     {{u"ViewRect", Bytes({16, 0, 0, 0, 0x34, 0x12})}},
     [] {
       LoadedSettings d = Defaults();
       d.bounds.left = 16;
       // The default top, 109, has zeros in its upper two bytes. The stored 34 12 replaces the
       // lower two, which gives 0x1234.
       d.bounds.top = 0x1234;
       return d;
     }},
    {"2-byte CMState replaces the first two items",
     {{u"CMState", Bytes({0, 0})}},
     [] {
       LoadedSettings d = Defaults();
       d.settings.cmState = {0, 0, 1, 1};
       return d;
     }},
    {"TabDblClk 258 keeps its low byte",
     {{u"TabDblClk", Dword(258)}},
     [] {
       LoadedSettings d = Defaults();
       // 258 is 0x102, and its low byte is 2.
       d.settings.tabDblClk = 2;
       return d;
     }},
    {"booleans are true when not 0",
     {{u"Max", Dword(7)}, {u"SaveSession", Dword(0x100)}},
     [] {
       LoadedSettings d = Defaults();
       d.maximised = true;
       // 0x100 has a low byte of 0, so this row fails if only that byte is tested, the way
       // TabDblClk is read.
       d.settings.saveSession = true;
       return d;
     }},
    {"integers are signed",
     {{u"ViewMode", Dword(0xFFFFFFFF)}, {u"DragHover", Dword(200)}},
     [] {
       LoadedSettings d = Defaults();
       d.settings.viewMode = -1;
       d.settings.dragHover = 200;
       return d;
     }},
    {"an empty SetRoot is still read",
     {{u"SetRoot", Text(u"")}},
     [] {
       LoadedSettings d = Defaults();
       d.setRoot = u"";
       return d;
     }},
};

TEST(LoadSettings, PartialAndUnusualValues) {
  for (const PartialRow& row : kPartialRows) {
    MemoryRegistry registry;
    Store(registry, row.stored);
    EXPECT_EQ(LoadFrom(registry), row.expected()) << row.label;
  }
}

TEST(LoadSettings, ValuesOfAnotherTypeOrTooLongKeepTheirDefaults) {
  // Names repeat in this list, so each entry goes alone into a fresh registry below. The binary
  // cases too long by one byte are 17 for ViewRect, which holds 16, and 5 for the four-byte
  // states. Such a value is ignored whole, not cut to fit, whereas a shorter one is used as far as
  // it goes.
  const ValueList unfit = {
      {u"ViewRect", Dword(5)},
      {u"ViewRect", Bytes(std::vector<uint8_t>(17, 1))},
      {u"ViewRect", Text(u"0,0,100,100")},
      {u"Max", Text(u"1")},
      {u"Max", Bytes({1, 0, 0, 0})},
      {u"CMState", Dword(0)},
      {u"CMState", Bytes({0, 0, 0, 0, 0})},
      {u"DragHover", Text(u"400")},
      {u"DragHover", Qword()},
      {u"TabIcons", Qword()},
      {u"TabDblClk", Bytes({2, 0, 0, 0})},
      {u"ToolbarState", Bytes({0, 0, 0, 0, 0})},
      {u"ToolbarState", Text(u"0000")},
      {u"SetRoot", Dword(1)},
      {u"SetRoot", Bytes({'C', 0, ':', 0, 0, 0})},
      {u"ClearHistoryOnExit", Text(u"1")},
  };
  for (const auto& value : unfit) {
    MemoryRegistry registry;
    Store(registry, {value});
    EXPECT_EQ(LoadFrom(registry), Defaults()) << std::string(value.first.begin(), value.first.end());
  }
}

}  // namespace
}  // namespace qel

#include "tabsets/ExitSession.h"

#include <gtest/gtest.h>

#include "../../support/InterruptedRegistry.h"
#include "settings/MemoryRegistry.h"

namespace qel {
namespace {

using test::InterruptedRegistry;

SessionRecord Record(std::vector<std::u16string> folders, uint32_t index, std::optional<WindowBounds> bounds = {}) {
  SessionRecord r;
  r.folders = std::move(folders);
  r.index = index;
  r.bounds = bounds;
  r.maximised = !bounds;
  return r;
}

// The windows as one string: each window's name and tabs, the selected one marked.
std::string Shown(const std::optional<std::vector<ExitSessionWindow>>& windows) {
  if (!windows) return "none";
  std::string text;
  for (const ExitSessionWindow& window : *windows) {
    if (!text.empty()) text += " | ";
    text.append(window.name.begin(), window.name.end());
    text += ':';
    for (size_t i = 0; i < window.record.folders.size(); ++i) {
      const std::u16string& folder = window.record.folders[i];
      text += ' ';
      text.append(folder.begin(), folder.end());
      if (window.record.index == i) text += "s";
    }
  }
  return text;
}

// What a reader that knows only the values of one window finds.
std::string ShownByValues(MemoryRegistry& registry) {
  auto read = ReadSession(registry, kExitSessionKey, WithBounds::kNo);
  if (!read) return "none";
  return Shown(std::vector<ExitSessionWindow>{{u"", *read, false}});
}

TEST(ExitSession, KeepsEveryWindowThatClosedInTheOrderTheyFirstClosed) {
  MemoryRegistry registry;
  const WindowBounds place{40, 50, 700, 500};
  ASSERT_TRUE(SaveToExitSession(registry, u"A", Record({u"a1", u"a2", u"a3"}, 1, place), u"{G1}"));
  ASSERT_TRUE(SaveToExitSession(registry, u"B", Record({u"b1"}, 0), u"{G2}"));
  EXPECT_EQ(Shown(ReadExitSession(registry)), "A: a1 a2s a3 | B: b1s");
  // A window that saves again keeps its place in the order.
  ASSERT_TRUE(SaveToExitSession(registry, u"A", Record({u"a4"}, 0, place), u"{G3}"));
  auto windows = ReadExitSession(registry);
  EXPECT_EQ(Shown(windows), "A: a4s | B: b1s");
  EXPECT_EQ((*windows)[0].record.bounds, place);
  EXPECT_FALSE((*windows)[0].record.maximised);
  EXPECT_TRUE((*windows)[1].record.maximised);
  EXPECT_TRUE((*windows)[1].withPlace);
  // The first window's tabs stay where a reader of one window looks, and only the
  // current session is kept.
  EXPECT_EQ(ShownByValues(registry), ": a4s");
  auto key = registry.OpenKey(kExitSessionKey);
  EXPECT_TRUE(key->SubkeyNames().empty());
  EXPECT_EQ(key->ReadString(u"Windows"), u"{G3}");
  EXPECT_EQ(registry.OpenKey(kExitSessionWindowsKey)->SubkeyNames(), std::vector<std::u16string>{u"{G3}"});

  ClearExitSession(registry);
  EXPECT_EQ(Shown(ReadExitSession(registry)), "none");
  EXPECT_FALSE(registry.OpenKey(kExitSessionWindowsKey));
}

TEST(ExitSession, ASessionOfOneWindowAsWrittenBeforeIsReadAndKept) {
  MemoryRegistry registry;
  registry.SetValue(kExitSessionKey, u"0", RegistryValue::String(u"a1"));
  registry.SetValue(kExitSessionKey, u"1", RegistryValue::String(u"a2"));
  registry.SetValue(kExitSessionKey, u"Index", RegistryValue::Dword(1));
  auto windows = ReadExitSession(registry);
  EXPECT_EQ(Shown(windows), ": a1 a2s");
  EXPECT_FALSE((*windows)[0].withPlace);
  ASSERT_TRUE(SaveToExitSession(registry, u"B", Record({u"b1"}, 0), u"{G1}"));
  EXPECT_EQ(Shown(ReadExitSession(registry)), ": a1 a2s | B: b1s");
  EXPECT_EQ(ShownByValues(registry), ": a1 a2s");

  // "Windows" naming a subkey that is not there, as a damaged key may: the values.
  registry.DeleteTree(std::u16string(kExitSessionWindowsKey) + u"\\{G1}");
  EXPECT_EQ(Shown(ReadExitSession(registry)), ": a1 a2s");

  // A program that knows one window deletes the Session key and writes it anew: its
  // session is read, not the windows left beside it.
  ASSERT_TRUE(SaveToExitSession(registry, u"B", Record({u"b1"}, 0), u"{G2}"));
  registry.DeleteTree(kExitSessionKey);
  registry.SetValue(kExitSessionKey, u"0", RegistryValue::String(u"c1"));
  EXPECT_EQ(Shown(ReadExitSession(registry)), ": c1");
}

TEST(ExitSession, NothingEmptyIsSavedAndNothingUsableReadsAsNoWindow) {
  MemoryRegistry registry;
  EXPECT_FALSE(SaveToExitSession(registry, u"A", Record({}, 0), u"{G1}"));
  EXPECT_FALSE(registry.OpenKey(kExitSessionKey));
  ASSERT_TRUE(SaveToExitSession(registry, u"A", Record({u"a1"}, 0), u"{G1}"));
  EXPECT_FALSE(SaveToExitSession(registry, u"A", Record({}, 0), u"{G2}"));
  EXPECT_EQ(Shown(ReadExitSession(registry)), "A: a1s");
  // A name that would leave the key is refused.
  EXPECT_FALSE(SaveToExitSession(registry, u"A", Record({u"x"}, 0), u"..\\History"));
  EXPECT_EQ(Shown(ReadExitSession(registry)), "A: a1s");

  MemoryRegistry damaged;
  damaged.SetValue(kExitSessionKey, u"Windows", RegistryValue::String(u"{G}"));
  damaged.SetValue(std::u16string(kExitSessionWindowsKey) + u"\\{G}\\0", u"0", RegistryValue::Dword(3));
  damaged.SetValue(std::u16string(kExitSessionWindowsKey) + u"\\{G}\\1", u"0", RegistryValue::String(u"b1"));
  EXPECT_EQ(Shown(ReadExitSession(damaged)), ":  | : b1");
  damaged.SetValue(std::u16string(kExitSessionWindowsKey) + u"\\{G}\\0", u"Window", RegistryValue::Dword(1));
  EXPECT_EQ(ReadExitSession(damaged)->size(), 2u);
}

// Stopped after any number of registry changes, a save leaves the earlier session or
// the new one, each whole, to this reader; a reader of the values finds the earlier
// first window, none, or the new first window, never tabs of both.
TEST(ExitSession, AnInterruptedSaveNeverMixesTwoSessions) {
  struct Row {
    const char* what;
    std::vector<std::u16string> before;  // the first window, saved by "A"
    const char* saver;
    std::vector<std::u16string> saved;
    const char* after;
    const char* afterValues;
  };
  const Row rows[] = {
      // A window that saves again, with fewer tabs than it had: the fault's case.
      {"replace", {u"a1", u"a2", u"a3", u"a4", u"a5"}, "A", {u"b1", u"b2", u"b3", u"b4"}, "A: b1s b2 b3 b4", ": b1s b2 b3 b4"},
      // A further window: the first one's values never change.
      {"add", {u"a1", u"a2", u"a3", u"a4", u"a5"}, "B", {u"b1", u"b2", u"b3", u"b4"},
       "A: a1s a2 a3 a4 a5 | B: b1s b2 b3 b4", ": a1s a2 a3 a4 a5"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::string beforeShown = Shown(std::vector<ExitSessionWindow>{{u"A", Record(row.before, 0), false}});
    bool finished = false;
    for (int allowed = 0; !finished; ++allowed) {
      SCOPED_TRACE(allowed);
      ASSERT_LT(allowed, 100);
      MemoryRegistry memory;
      ASSERT_TRUE(SaveToExitSession(memory, u"A", Record(row.before, 0), u"{G1}"));
      InterruptedRegistry interrupted(memory, allowed);
      std::u16string saver(row.saver, row.saver + 1);
      bool switched = SaveToExitSession(interrupted, saver, Record(row.saved, 0), u"{G2}");
      std::string read = Shown(ReadExitSession(memory));
      EXPECT_EQ(read, switched ? row.after : beforeShown);
      std::string values = ShownByValues(memory);
      EXPECT_TRUE(values == beforeShown.substr(1) || values == row.afterValues || values == ":") << values;
      finished = values == row.afterValues && memory.OpenKey(kExitSessionWindowsKey)->SubkeyNames().size() == 1;
      // A later save tidies what this one left.
      if (!switched) {
        ASSERT_TRUE(SaveToExitSession(memory, saver, Record(row.saved, 0), u"{G2}"));
        EXPECT_EQ(Shown(ReadExitSession(memory)), row.after);
        EXPECT_EQ(ShownByValues(memory), row.afterValues);
        EXPECT_EQ(memory.OpenKey(kExitSessionWindowsKey)->SubkeyNames(), std::vector<std::u16string>{u"{G2}"});
      }
    }
  }
}

}  // namespace
}  // namespace qel

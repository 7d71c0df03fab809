// The exit session as read from the registry, where a torn save, an older program or any
// other program may have left anything: reading never fails, every window read has a
// tab, and a window saved into it reads back with the earlier windows around it.
//
// Input: one value a line. The first byte picks the key (the session, its current
// subkey, a window below it, a window of another subkey), the second the value's name,
// the third its type ('d', 's', anything else binary); the rest is the value.
#include <algorithm>

#include "FuzzInput.h"
#include "settings/MemoryRegistry.h"
#include "tabsets/ExitSession.h"

using namespace qel;

namespace {

const std::u16string kSession(kExitSessionKey);
const std::u16string kWindows(kExitSessionWindowsKey);
const std::u16string kKeys[] = {kSession, kWindows + u"\\{C}", kWindows + u"\\{C}\\0", kWindows + u"\\{C}\\1",
                                kWindows + u"\\{C}\\2", kWindows + u"\\{D}\\0"};
const char16_t* const kNames[] = {u"0", u"1", u"2", u"Index", u"Windows", u"Window", u"ViewRect", u"Max", u"3"};

void Store(MemoryRegistry& registry, std::string_view line) {
  if (line.size() < 3) return;
  const std::u16string& key = kKeys[static_cast<uint8_t>(line[0]) % std::size(kKeys)];
  const char16_t* name = kNames[static_cast<uint8_t>(line[1]) % std::size(kNames)];
  std::string_view content = line.substr(3);
  RegistryValue value;
  if (line[2] == 'd') {
    uint32_t number = 0;
    for (char c : content) number = number * 31 + static_cast<uint8_t>(c);
    value = RegistryValue::Dword(number);
  } else if (line[2] == 's') {
    value = RegistryValue::String(fuzz::Text(content));
  } else {
    value = RegistryValue::Binary(std::vector<uint8_t>(content.begin(), content.end()));
  }
  registry.SetValue(key, name, value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input = fuzz::Bytes(data, size);
  MemoryRegistry registry;
  for (size_t start = 0; start <= input.size();) {
    size_t end = input.find('\n', start);
    if (end == std::string_view::npos) end = input.size();
    Store(registry, input.substr(start, end - start));
    start = end + 1;
  }
  std::optional<std::vector<ExitSessionWindow>> before = ReadExitSession(registry);
  if (!before) return 0;
  for (const ExitSessionWindow& window : *before) FUZZ_CHECK(!window.record.folders.empty());

  SessionRecord saved;
  saved.folders = {u"C:\\Saved"};
  saved.index = 0;
  std::u16string savedName = before->empty() ? u"W" : before->back().name;
  std::vector<ExitSessionWindow> expected = *before;
  auto earlier = std::find_if(expected.begin(), expected.end(),
                              [&](const ExitSessionWindow& w) { return !savedName.empty() && w.name == savedName; });
  if (earlier != expected.end())
    earlier->record = saved;
  else
    expected.push_back({savedName, saved, true});
  if (!SaveToExitSession(registry, savedName, saved, u"{NEW}")) return 0;
  std::optional<std::vector<ExitSessionWindow>> after = ReadExitSession(registry);
  FUZZ_CHECK(after && after->size() == expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    FUZZ_CHECK((*after)[i].name == expected[i].name);
    FUZZ_CHECK((*after)[i].record.folders == expected[i].record.folders);
    FUZZ_CHECK((*after)[i].record.index == expected[i].record.index);
  }
  std::optional<SessionRecord> values = ReadSession(registry, kExitSessionKey, WithBounds::kNo);
  FUZZ_CHECK(values && values->folders == expected.front().record.folders);
  return 0;
}

// A session key as the program reads it from the registry (the layout every session key
// shares; here the values of the exit session's first window, as a reader that knows one
// window finds them), where any program may have left any values: the tabs are the
// values "0", "1", ... up to the first missing number
// (one of another type is an empty folder that the restore passes over), "Index" counts
// only as a REG_DWORD, and a session written back reads the same. Input: the key's values
// (RegistryInput.h).
#include "RegistryInput.h"
#include "tabsets/SessionStore.h"

using namespace qel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input = fuzz::Bytes(data, size);
  MemoryRegistry registry;
  registry.CreateKey(kExitSessionKey);
  fuzz::FillKey(registry, kExitSessionKey, input);

  std::optional<SessionRecord> record = ReadSession(registry, kExitSessionKey, WithBounds::kNo);
  FUZZ_CHECK(record.has_value());
  FUZZ_CHECK(!record->bounds && !record->maximised);
  auto key = registry.OpenKey(kExitSessionKey);
  FUZZ_CHECK(key != nullptr);
  for (size_t i = 0; i <= record->folders.size(); ++i) {
    std::u16string name;
    for (char c : std::to_string(i)) name += static_cast<char16_t>(c);
    std::optional<RegistryValue> value = key->Read(name);
    if (i == record->folders.size()) {
      FUZZ_CHECK(!value.has_value());
      break;
    }
    FUZZ_CHECK(value.has_value());
    FUZZ_CHECK(record->folders[i] == (value->kind == ValueKind::String ? value->text : std::u16string()));
  }
  FUZZ_CHECK(record->index == key->ReadDword(u"Index"));

  // Written back whole over what was there, it reads the same.
  FUZZ_CHECK(WriteSession(registry, kExitSessionKey, *record, WithBounds::kNo));
  std::optional<SessionRecord> again = ReadSession(registry, kExitSessionKey, WithBounds::kNo);
  FUZZ_CHECK(again.has_value() && *again == *record);
  return 0;
}

// The live records of windows that ended without closing, as a start reads them to bring
// the windows back: any names below the records' key, any values in them. Each record is
// read with its place ("ViewRect" only as 16 bytes of REG_BINARY, "Max" only as a
// REG_DWORD), its place fitted to a screen stays on it, and a record handed on as a logon
// session (as every window after the first is) reads the same there. Input: a byte
// choosing the record's name, then the record's values (RegistryInput.h).
#include "RegistryInput.h"
#include "settings/WindowGeometry.h"
#include "tabsets/SessionStore.h"

using namespace qel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input = fuzz::Bytes(data, size);
  static constexpr std::u16string_view kRecordNames[] = {
      u"{8F5A6B1C-2D3E-4F50-9A8B-7C6D5E4F3A2B}", u"{}", u"x", u"{8f5a6b1c-2d3e-4f50-9a8b-7c6d5e4f3a2b}"};
  std::u16string_view name = kRecordNames[fuzz::TakeByte(input) % std::size(kRecordNames)];
  MemoryRegistry registry;
  std::u16string path = LiveRecordPath(name);
  registry.CreateKey(path);
  fuzz::FillKey(registry, path, input);

  std::vector<std::u16string> names = LiveRecordNames(registry);
  FUZZ_CHECK(names.size() == 1 && names[0] == name);
  std::optional<SessionRecord> record = ReadSession(registry, LiveRecordPath(names[0]), WithBounds::kYes);
  FUZZ_CHECK(record.has_value());
  auto key = registry.OpenKey(path);
  std::optional<std::vector<uint8_t>> rect = key->ReadBinary(u"ViewRect");
  FUZZ_CHECK(record->bounds.has_value() == (rect && rect->size() == kBoundsSize));
  FUZZ_CHECK(record->maximised == (key->ReadDword(u"Max").value_or(0) != 0));
  if (record->bounds) {
    const ScreenRect workArea{0, 0, 1280, 760};
    WindowBounds fitted = FitBoundsToWorkArea(*record->bounds, workArea);
    ScreenRect edges = EdgesOf(fitted);
    FUZZ_CHECK(edges.left >= workArea.left && edges.top >= workArea.top);
    FUZZ_CHECK(edges.right <= workArea.right && edges.bottom <= workArea.bottom);
    FUZZ_CHECK(fitted.width >= kMinimumWindowWidth && fitted.height >= kMinimumWindowHeight);
  }

  std::u16string session = LogonSessionPath(u"{00000000-0000-0000-0000-000000000001}");
  FUZZ_CHECK(WriteSession(registry, session, *record, WithBounds::kYes));
  std::optional<SessionRecord> handedOn = ReadSession(registry, session, WithBounds::kYes);
  FUZZ_CHECK(handedOn.has_value());
  FUZZ_CHECK(handedOn->folders == record->folders && handedOn->index == record->index);
  FUZZ_CHECK(handedOn->maximised == record->maximised);
  FUZZ_CHECK(handedOn->bounds == record->bounds);
  FUZZ_CHECK(LogonSessionNames(registry).size() == 1);
  return 0;
}

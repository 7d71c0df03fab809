#include "settings/Settings.h"

#include <algorithm>
#include <utility>

#include "chrome/DpiScale.h"
#include "win/ByteOrder.h"

namespace qel {

std::array<uint8_t, kBoundsSize> EncodeBounds(const WindowBounds& b) {
  std::array<uint8_t, kBoundsSize> bytes{};
  StoreLittleEndian<int32_t>(bytes.data(), b.left);
  StoreLittleEndian<int32_t>(bytes.data() + 4, b.top);
  StoreLittleEndian<int32_t>(bytes.data() + 8, b.width);
  StoreLittleEndian<int32_t>(bytes.data() + 12, b.height);
  return bytes;
}

WindowBounds DecodeBounds(std::span<const uint8_t, kBoundsSize> bytes) {
  return {LoadLittleEndian<int32_t>(bytes.data()), LoadLittleEndian<int32_t>(bytes.data() + 4),
          LoadLittleEndian<int32_t>(bytes.data() + 8), LoadLittleEndian<int32_t>(bytes.data() + 12)};
}

namespace {

// Each reader leaves its variable alone when the value is missing or unfit.
class SettingsReader {
 public:
  // Only a reference is kept, so the key must stay open for as long as the reader is used.
  explicit SettingsReader(const RegistryKey& key) : key_(key) {}

  void Bool(std::u16string_view name, bool& variable) const {
    if (auto value = key_.ReadDword(name)) variable = *value != 0;
  }
  void Int(std::u16string_view name, int32_t& variable) const {
    // The stored number is unsigned; the cast brings 0xFFFFFFFF back as -1, the default of
    // viewMode.
    if (auto value = key_.ReadDword(name)) variable = static_cast<int32_t>(*value);
  }
  void LowByte(std::u16string_view name, uint8_t& variable) const {
    // Higher bytes are ignored: a stored 0x102 reads as 2.
    if (auto value = key_.ReadDword(name)) variable = static_cast<uint8_t>(*value & 0xFF);
  }
  // A shorter value replaces only the leading bytes it holds.
  template <size_t N>
  void Bytes(std::u16string_view name, std::array<uint8_t, N>& field) const {
    auto value = key_.ReadBinary(name);
    // A value that is too long is refused whole rather than cut, which also keeps the copy below
    // inside the field.
    if (!value || value->size() > N) return;
    std::copy(value->begin(), value->end(), field.begin());
  }
  void Text(std::u16string_view name, std::optional<std::u16string>& variable) const {
    if (auto value = key_.ReadString(name)) variable = std::move(*value);
  }

 private:
  const RegistryKey& key_;
};

// Every setting of the Settings variables with its value's name, in the order of a save.
template <typename Visit>
void ForEachSetting(Visit&& visit) {
  visit(u"CMState", &Settings::cmState);
  visit(u"DragHover", &Settings::dragHover);
  visit(u"BreadcrumbIcons", &Settings::breadcrumbIcons);
  visit(u"TabIcons", &Settings::tabIcons);
  visit(u"Glass", &Settings::glass);
  visit(u"MaxHistory", &Settings::maxHistory);
  visit(u"HistoryPaths", &Settings::historyPaths);
  visit(u"ViewMode", &Settings::viewMode);
  visit(u"LogonRestore", &Settings::logonRestore);
  visit(u"HostBGSel", &Settings::hostBGSel);
  visit(u"TabDblClk", &Settings::tabDblClk);
  visit(u"ToolbarState", &Settings::toolbarState);
  visit(u"SaveSession", &Settings::saveSession);
  visit(u"UseQelEIcon", &Settings::useQelEIcon);
  visit(u"MouseAppCommand", &Settings::mouseAppCommand);
  visit(u"TabCloseButtons", &Settings::tabCloseButtons);
  visit(u"ClearHistoryOnExit", &Settings::clearHistoryOnExit);
  visit(u"Theme", &Settings::theme);
}

void WriteSetting(RegistryKey& key, std::u16string_view name, bool value) { key.WriteDword(name, value ? 1u : 0u); }
void WriteSetting(RegistryKey& key, std::u16string_view name, int32_t value) {
  key.WriteDword(name, static_cast<uint32_t>(value));
}
void WriteSetting(RegistryKey& key, std::u16string_view name, uint8_t value) { key.WriteDword(name, value); }
void WriteSetting(RegistryKey& key, std::u16string_view name, const std::array<uint8_t, 4>& value) {
  key.WriteBinary(name, value);
}

// Whether a load takes the stored value whole.
template <typename T>
bool StoredWhole(const RegistryKey& key, std::u16string_view name, const T&) {
  return key.ReadDword(name).has_value();
}
template <size_t N>
bool StoredWhole(const RegistryKey& key, std::u16string_view name, const std::array<uint8_t, N>&) {
  auto value = key.ReadBinary(name);
  return value && value->size() == N;
}

}  // namespace

WindowBounds DefaultBounds(int screenWidth, int screenHeight, int dpi) {
  const DpiScale scale(dpi);
  const int32_t width = scale.Size(kDesignWidth);
  const int32_t height = scale.Size(kDesignHeight);
  return {(screenWidth - width) / 2, (screenHeight - height) / 2, width, height};
}

Settings& AppSettings() {
  // Built with the defaults on the first call and kept until the process ends, so references to it
  // stay valid while the program runs.
  static Settings settings;
  return settings;
}

LoadedSettings LoadSettings(Registry& registry, int screenWidth, int screenHeight, int dpi) {
  LoadedSettings loaded;
  loaded.bounds = DefaultBounds(screenWidth, screenHeight, dpi);
  auto key = registry.OpenKey(kProgramKey);
  if (!key) return loaded;

  SettingsReader read(*key);
  Settings& s = loaded.settings;
  auto viewRect = EncodeBounds(loaded.bounds);
  read.Bytes(u"ViewRect", viewRect);
  loaded.bounds = DecodeBounds(viewRect);
  read.Bool(u"Max", loaded.maximised);
  read.Bytes(u"CMState", s.cmState);
  read.Int(u"DragHover", s.dragHover);
  read.Bool(u"BreadcrumbIcons", s.breadcrumbIcons);
  read.Bool(u"TabIcons", s.tabIcons);
  read.Bool(u"Glass", s.glass);
  read.Int(u"MaxHistory", s.maxHistory);
  read.Bool(u"HistoryPaths", s.historyPaths);
  read.Int(u"ViewMode", s.viewMode);
  read.Bool(u"LogonRestore", s.logonRestore);
  read.Bool(u"HostBGSel", s.hostBGSel);
  read.LowByte(u"TabDblClk", s.tabDblClk);
  read.Bytes(u"ToolbarState", s.toolbarState);
  read.Text(u"SetRoot", loaded.setRoot);
  read.Bool(u"SaveSession", s.saveSession);
  read.Bool(u"UseQelEIcon", s.useQelEIcon);
  read.Bool(u"MouseAppCommand", s.mouseAppCommand);
  read.Bool(u"TabCloseButtons", s.tabCloseButtons);
  read.Bool(u"ClearHistoryOnExit", s.clearHistoryOnExit);
  read.Int(u"Theme", s.theme);
  return loaded;
}

bool SaveSettings(Registry& registry, const Settings& s, const WindowBounds& bounds, bool maximised,
                  std::u16string_view setRoot) {
  auto key = registry.CreateKey(kProgramKey);
  if (!key) return false;
  auto flag = [](bool value) { return value ? 1u : 0u; };
  auto number = [](int32_t value) { return static_cast<uint32_t>(value); };
  if (!maximised) key->WriteBinary(u"ViewRect", EncodeBounds(bounds));
  key->WriteDword(u"Max", flag(maximised));
  key->WriteBinary(u"CMState", s.cmState);
  key->WriteDword(u"DragHover", number(s.dragHover));
  key->WriteDword(u"BreadcrumbIcons", flag(s.breadcrumbIcons));
  key->WriteDword(u"TabIcons", flag(s.tabIcons));
  key->WriteDword(u"Glass", flag(s.glass));
  key->WriteDword(u"MaxHistory", number(s.maxHistory));
  key->WriteDword(u"HistoryPaths", flag(s.historyPaths));
  key->WriteDword(u"ViewMode", number(s.viewMode));
  key->WriteDword(u"LogonRestore", flag(s.logonRestore));
  key->WriteDword(u"HostBGSel", flag(s.hostBGSel));
  key->WriteDword(u"TabDblClk", s.tabDblClk);
  key->WriteBinary(u"ToolbarState", s.toolbarState);
  key->WriteString(u"SetRoot", setRoot);
  key->WriteDword(u"SaveSession", flag(s.saveSession));
  key->WriteDword(u"UseQelEIcon", flag(s.useQelEIcon));
  key->WriteDword(u"MouseAppCommand", flag(s.mouseAppCommand));
  key->WriteDword(u"TabCloseButtons", flag(s.tabCloseButtons));
  key->WriteDword(u"ClearHistoryOnExit", flag(s.clearHistoryOnExit));
  key->WriteDword(u"Theme", number(s.theme));
  return true;
}

bool SaveChangedSettings(Registry& registry, const Settings& settings, const Settings& before,
                         std::u16string_view setRoot, bool setRootChanged, const std::optional<StoredPlace>& place) {
  auto key = registry.CreateKey(kProgramKey);
  if (!key) return false;
  if (place) {
    if (!place->maximised) key->WriteBinary(u"ViewRect", EncodeBounds(place->bounds));
    key->WriteDword(u"Max", place->maximised ? 1u : 0u);
  }
  ForEachSetting([&](std::u16string_view name, auto field) {
    if (settings.*field != before.*field || !StoredWhole(*key, name, settings.*field))
      WriteSetting(*key, name, settings.*field);
  });
  // An empty text names no folder: it is as good as missing.
  std::optional<std::u16string> storedRoot = key->ReadString(u"SetRoot");
  if (setRootChanged || !storedRoot || storedRoot->empty()) key->WriteString(u"SetRoot", setRoot);
  return true;
}

Settings KeepingOwnChanges(const Settings& settings, const Settings& before, const Settings& stored) {
  Settings merged = stored;
  ForEachSetting([&](std::u16string_view, auto field) {
    if (settings.*field != before.*field) merged.*field = settings.*field;
  });
  return merged;
}

}  // namespace qel

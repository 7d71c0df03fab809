/*
 * Builds the bytes of a shortcut by appending each field in the order the format fixes. Two
 * choices made early, whether there is an item ID list and whether there is a link-info block, set
 * both the header flags and the parts written after the header, so the two agree. The link-info
 * block holds offsets to its own parts, which is why those parts are built and measured before it
 * is written.
 */
#include "navigation/ShortcutFile.h"

#include "win/ByteOrder.h"

namespace qel {
namespace {

// Shorthands for the many fields of the layout below.
void Put16(std::string& out, uint16_t value) { AppendLittleEndian<uint16_t>(out, value); }
void Put32(std::string& out, uint32_t value) { AppendLittleEndian<uint32_t>(out, value); }
void Put64(std::string& out, uint64_t value) { AppendLittleEndian<uint64_t>(out, value); }
void PutUtf16(std::string& out, std::u16string_view text) {
  for (char16_t c : text) Put16(out, c);
  Put16(out, 0);
}

constexpr uint32_t kHeaderSize = 0x4C;
// {00021401-0000-0000-C000-000000000046}, as stored.
constexpr unsigned char kLinkClsid[16] = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                          0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
constexpr uint32_t kHasIdList = 0x01;
constexpr uint32_t kHasLinkInfo = 0x02;
constexpr uint32_t kIsUnicode = 0x80;
constexpr uint32_t kVolumeIdAndLocalBasePath = 0x01;
constexpr uint32_t kLinkInfoHeaderSize = 0x24;
constexpr uint32_t kDriveFixed = 3;
constexpr uint32_t kShowNormal = 1;

}  // namespace

std::string ShortcutFileBytes(const ShortcutTarget& target) {
  std::string out;
  Put32(out, kHeaderSize);
  out.append(reinterpret_cast<const char*>(kLinkClsid), sizeof(kLinkClsid));
  const bool withInfo = !target.ansiPath.empty();
  // The list's size is stored in 16 bits, so a longer list is left out, and its flag with it.
  const bool withList = !target.idList.empty() && target.idList.size() <= 0xFFFF;
  Put32(out, (withList ? kHasIdList : 0) | (withInfo ? kHasLinkInfo : 0) | kIsUnicode);
  Put32(out, target.attributes);
  Put64(out, target.creationTime);
  Put64(out, target.accessTime);
  Put64(out, target.writeTime);
  Put32(out, target.fileSize);
  Put32(out, 0);  // icon index
  Put32(out, kShowNormal);
  Put16(out, 0);  // hot key
  // The last ten bytes are reserved and bring the header to its stated 76: 4 + 16 + 4 + 4 + 24 +
  // 12 + 2 + 10.
  Put16(out, 0);
  Put32(out, 0);
  Put32(out, 0);
  if (withList) {
    Put16(out, static_cast<uint16_t>(target.idList.size()));
    out += target.idList;
  }
  if (!withInfo) {
    Put32(out, 0);  // terminal block
    return out;
  }

  // The link-info block: header, volume, ANSI path and suffix, then the UTF-16 ones.
  std::string volume;
  // 17 bytes: four fields of four and the one zero byte of the empty label.
  Put32(volume, 0x11);
  Put32(volume, kDriveFixed);
  Put32(volume, 0);     // serial number
  Put32(volume, 0x10);  // label offset: an empty label right after
  volume.push_back('\0');
  std::string ansi = target.ansiPath;
  ansi.push_back('\0');
  // Offsets count from the start of the block. For "C:\a" in both forms: volume at 36, path at 36
  // + 17 = 53, suffix at 58, UTF-16 path at 59, its suffix at 69, and 71 bytes in all.
  const uint32_t volumeOffset = kLinkInfoHeaderSize;
  const uint32_t pathOffset = volumeOffset + static_cast<uint32_t>(volume.size());
  const uint32_t suffixOffset = pathOffset + static_cast<uint32_t>(ansi.size());
  const uint32_t unicodePathOffset = suffixOffset + 1;
  std::string unicodePath;
  PutUtf16(unicodePath, target.path);
  const uint32_t unicodeSuffixOffset = unicodePathOffset + static_cast<uint32_t>(unicodePath.size());
  const uint32_t infoSize = unicodeSuffixOffset + 2;
  Put32(out, infoSize);
  Put32(out, kLinkInfoHeaderSize);
  Put32(out, kVolumeIdAndLocalBasePath);
  Put32(out, volumeOffset);
  Put32(out, pathOffset);
  Put32(out, 0);  // no network location
  Put32(out, suffixOffset);
  Put32(out, unicodePathOffset);
  Put32(out, unicodeSuffixOffset);
  out += volume;
  out += ansi;
  out.push_back('\0');  // empty suffix
  out += unicodePath;
  Put16(out, 0);  // empty suffix
  Put32(out, 0);  // terminal block
  return out;
}

}  // namespace qel

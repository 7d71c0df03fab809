// The program starts where the window manager and theme libraries are missing: it loads
// them at run time and names neither in its import tables (plain or delay-loaded).
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "AppDriver.h"
#include "win/Handles.h"

namespace qel::test {
namespace {

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// A PE image read from its file: headers found by their offsets, addresses of the loaded
// image (RVAs) turned into file offsets through the section table.
class PeFile {
 public:
  explicit PeFile(const std::wstring& path) {
    unique_file file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    LARGE_INTEGER size{};
    if (!file || !GetFileSizeEx(file.get(), &size)) return;
    bytes_.resize(static_cast<size_t>(size.QuadPart));
    DWORD read = 0;
    if (!ReadFile(file.get(), bytes_.data(), static_cast<DWORD>(bytes_.size()), &read, nullptr) || read != bytes_.size())
      return;
    const auto* dos = At<IMAGE_DOS_HEADER>(0);
    if (!dos || dos->e_magic != IMAGE_DOS_SIGNATURE) return;
    const auto* nt = At<IMAGE_NT_HEADERS64>(static_cast<size_t>(dos->e_lfanew));
    if (nt && nt->Signature == IMAGE_NT_SIGNATURE && nt->OptionalHeader.Magic == IMAGE_NT_OPTIONAL_HDR64_MAGIC) nt_ = nt;
  }

  // The DLL names of the import directory and the delay-load directory; none when the
  // file is no 64-bit PE image.
  std::optional<std::vector<std::string>> ImportedDlls() const {
    if (!nt_) return std::nullopt;
    std::vector<std::string> names;
    const IMAGE_DATA_DIRECTORY& imports = nt_->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (DWORD rva = imports.VirtualAddress; imports.Size && rva; rva += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
      const auto* entry = AtRva<IMAGE_IMPORT_DESCRIPTOR>(rva);
      if (!entry || entry->Name == 0) break;
      names.push_back(NameAt(entry->Name));
    }
    const IMAGE_DATA_DIRECTORY& delayed = nt_->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT];
    for (DWORD rva = delayed.VirtualAddress; delayed.Size && rva; rva += sizeof(IMAGE_DELAYLOAD_DESCRIPTOR)) {
      const auto* entry = AtRva<IMAGE_DELAYLOAD_DESCRIPTOR>(rva);
      if (!entry || entry->DllNameRVA == 0) break;
      names.push_back(NameAt(entry->DllNameRVA));
    }
    return names;
  }

 private:
  template <typename T>
  const T* At(size_t offset) const {
    if (offset > bytes_.size() || bytes_.size() - offset < sizeof(T)) return nullptr;
    return reinterpret_cast<const T*>(bytes_.data() + offset);
  }

  std::optional<size_t> OffsetOf(DWORD rva) const {
    const auto* section = IMAGE_FIRST_SECTION(nt_);
    for (WORD i = 0; i < nt_->FileHeader.NumberOfSections; ++i, ++section) {
      if (!At<IMAGE_SECTION_HEADER>(static_cast<size_t>(reinterpret_cast<const char*>(section) - bytes_.data())))
        return std::nullopt;
      const DWORD start = section->VirtualAddress;
      const DWORD size = std::max(section->Misc.VirtualSize, section->SizeOfRawData);
      if (rva >= start && rva < start + size) return size_t{section->PointerToRawData} + (rva - start);
    }
    return std::nullopt;
  }

  template <typename T>
  const T* AtRva(DWORD rva) const {
    std::optional<size_t> offset = OffsetOf(rva);
    return offset ? At<T>(*offset) : nullptr;
  }

  std::string NameAt(DWORD rva) const {
    std::optional<size_t> offset = OffsetOf(rva);
    if (!offset || *offset >= bytes_.size()) return {};
    const char* start = bytes_.data() + *offset;
    return std::string(start, strnlen(start, bytes_.size() - *offset));
  }

  std::vector<char> bytes_;
  const IMAGE_NT_HEADERS64* nt_ = nullptr;
};

TEST(ProgramImports, NeitherTheWindowManagerNorTheThemeLibraryIsImported) {
  std::optional<std::vector<std::string>> dlls = PeFile(ProgramPath()).ImportedDlls();
  ASSERT_TRUE(dlls) << "QelExplorer.exe is a 64-bit PE image";
  std::vector<std::string> lower;
  std::string listed;
  for (const std::string& name : *dlls) {
    lower.push_back(Lower(name));
    listed += name + " ";
  }
  auto imported = [&](const char* library) { return std::find(lower.begin(), lower.end(), library) != lower.end(); };
  // The reading itself works: the system's own libraries are there.
  EXPECT_TRUE(imported("kernel32.dll")) << listed;
  EXPECT_TRUE(imported("user32.dll")) << listed;
  EXPECT_FALSE(imported("uxtheme.dll")) << listed;
  EXPECT_FALSE(imported("dwmapi.dll")) << listed;
}

}  // namespace
}  // namespace qel::test

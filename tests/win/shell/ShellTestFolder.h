#pragma once
// A fixture for tests against the real shell: COM initialised as the program's GUI thread
// has it, and a fresh folder under the temporary folder that is removed afterwards.
#include <windows.h>
#include <ole2.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <gtest/gtest.h>

#include "shell/Files.h"

namespace qel::test {

class ShellTestFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    oleInitialized_ = true;
    std::wstring temp = TempFolder();
    ASSERT_FALSE(temp.empty());
    root_ = temp + L"qel-helpers-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(GetTickCount64());
    ASSERT_TRUE(CreateDirectoryW(root_.c_str(), nullptr));
  }

  void TearDown() override {
    if (!root_.empty()) {
      std::error_code ignored;
      std::filesystem::remove_all(std::filesystem::path(root_), ignored);
    }
    if (oleInitialized_) OleUninitialize();
  }

  // The folder's path, without a trailing backslash.
  const std::wstring& Root() const { return root_; }
  std::wstring PathOf(const std::wstring& name) const { return root_ + L"\\" + name; }

  std::wstring MakeFile(const std::wstring& name, const std::string& bytes) const {
    std::wstring path = PathOf(name);
    std::ofstream(std::filesystem::path(path), std::ios::binary) << bytes;
    return path;
  }

  std::wstring MakeFolder(const std::wstring& name) const {
    std::wstring path = PathOf(name);
    CreateDirectoryW(path.c_str(), nullptr);
    return path;
  }

 private:
  bool oleInitialized_ = false;
  std::wstring root_;
};

}  // namespace qel::test

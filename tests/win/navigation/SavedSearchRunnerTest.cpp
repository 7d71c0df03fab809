// The search the window runs itself, against Wine's file system: what it finds at every
// depth, the shortcuts it makes (which the shell's link object reads back), the folders
// it stays out of, cancellation, and its one worker thread that ends when idle.
#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <wrl/client.h>

#include "../../support/Wait.h"
#include "../../support/Threads.h"
#include "navigation/SavedSearchRunner.h"
#include "navigation/SavedSearches.h"
#include "navigation/SearchBuilder.h"
#include "shell/Files.h"
#include "win/Handles.h"

namespace qel {
namespace {

using test::WaitUntil;

SearchCondition ConditionOf(const char16_t* query) {
  std::string file = SavedSearchFileText(BuildQueryLines(query, u"Scope", u"C:\\Scope"));
  return ParseSavedSearch(FromUtf8(file))->condition;
}

class SavedSearchRunnerTest : public ::testing::Test {
 protected:
  static constexpr UINT kMessage = WM_APP + 9;

  void SetUp() override {
    window_ = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_TRUE(window_);
    root_ = TempFolder() + L"qel-runner-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
            std::to_wstring(GetTickCount64());
    scope_ = root_ + L"\\Documents";
    results_ = root_ + L"\\Results";
    for (const wchar_t* folder : {L"", L"\\Archive", L"\\Archive\\2008", L"\\Skip"})
      SHCreateDirectoryExW(nullptr, (scope_ + folder).c_str(), nullptr);
    for (const wchar_t* file : {L"\\Invoice 2009.pdf", L"\\Archive\\old invoice.txt", L"\\Archive\\2008\\report.doc",
                                L"\\Archive\\2008\\Invoice 2009.pdf", L"\\Skip\\invoice skipped.txt"})
      Touch(scope_ + file);
    ASSERT_TRUE(MakeEmptyFolder(results_));
    runner_ = std::make_unique<SavedSearchRunner>(window_, kMessage);
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  }
  void TearDown() override {
    runner_.reset();
    DestroyWindow(window_);
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(root_), ignored);
    CoUninitialize();
  }

  static void Touch(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    CloseHandle(file);
  }

  // Runs until the search ends; the shortcuts it reported, by name.
  std::set<std::wstring> RunToEnd(const char16_t* query) {
    unsigned job = runner_->Queue(7, ConditionOf(query), scope_, results_, scope_ + L"\\Skip");
    std::set<std::wstring> names;
    bool finished = false;
    WaitUntil(
        [&] {
          for (const auto& progress : runner_->TakeProgress()) {
            EXPECT_EQ(progress.job, job);
            EXPECT_EQ(progress.tabId, 7);
            for (const std::wstring& path : progress.added) names.insert(path.substr(path.rfind(L'\\') + 1));
            finished = finished || progress.finished;
          }
          return finished;
        },
        10000);
    EXPECT_TRUE(finished);
    return names;
  }

  HWND window_ = nullptr;
  std::wstring root_, scope_, results_;
  std::unique_ptr<SavedSearchRunner> runner_;
};

TEST_F(SavedSearchRunnerTest, FindsMatchesAtEveryDepthButNotInTheSkippedFolder) {
  std::set<std::wstring> found = RunToEnd(u"invoice");
  EXPECT_EQ(found, (std::set<std::wstring>{L"Invoice 2009.pdf.lnk", L"Invoice 2009.pdf (2).lnk",
                                           L"old invoice.txt.lnk"}));
  // What was reported is what the folder holds.
  std::set<std::wstring> onDisk;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(results_)))
    onDisk.insert(entry.path().filename().wstring());
  EXPECT_EQ(onDisk, found);
  EXPECT_EQ(RunToEnd(u"\"old invoice\" OR 2008"),
            (std::set<std::wstring>{L"2008.lnk", L"old invoice.txt.lnk"}));
}

TEST_F(SavedSearchRunnerTest, TheShellReadsTheShortcutsTargets) {
  ASSERT_EQ(RunToEnd(u"report"), (std::set<std::wstring>{L"report.doc.lnk"}));
  Microsoft::WRL::ComPtr<IShellLinkW> link;
  ASSERT_HRESULT_SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&link)));
  Microsoft::WRL::ComPtr<IPersistFile> file;
  ASSERT_HRESULT_SUCCEEDED(link.As(&file));
  ASSERT_HRESULT_SUCCEEDED(file->Load((results_ + L"\\report.doc.lnk").c_str(), STGM_READ));
  wchar_t target[MAX_PATH] = {};
  ASSERT_HRESULT_SUCCEEDED(link->GetPath(target, MAX_PATH, nullptr, 0));
  EXPECT_EQ(_wcsicmp(target, (scope_ + L"\\Archive\\2008\\report.doc").c_str()), 0) << target;
}

// What the shell reads back as the target of a shortcut.
std::wstring LinkTarget(const std::wstring& link) {
  Microsoft::WRL::ComPtr<IShellLinkW> shellLink;
  Microsoft::WRL::ComPtr<IPersistFile> file;
  wchar_t target[MAX_PATH] = {};
  if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&shellLink))) &&
      SUCCEEDED(shellLink.As(&file)) && SUCCEEDED(file->Load(link.c_str(), STGM_READ)))
    shellLink->GetPath(target, MAX_PATH, nullptr, 0);
  return target;
}

// A name the ANSI code page cannot hold: the shell reads the target of the search's
// shortcut as it reads that of a shortcut its own link object made.
TEST_F(SavedSearchRunnerTest, ATargetOutsideTheAnsiCodePageReadsBackAsTheShellsOwn) {
  const std::wstring target = scope_ + L"\\\u0416\u0443\u043a report.txt";
  Touch(target);
  ASSERT_EQ(RunToEnd(u"\u0436\u0443\u043a"), (std::set<std::wstring>{L"\u0416\u0443\u043a report.txt.lnk"}));
  Microsoft::WRL::ComPtr<IShellLinkW> own;
  Microsoft::WRL::ComPtr<IPersistFile> ownFile;
  ASSERT_HRESULT_SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&own)));
  ASSERT_HRESULT_SUCCEEDED(own.As(&ownFile));
  ASSERT_HRESULT_SUCCEEDED(own->SetPath(target.c_str()));
  ASSERT_HRESULT_SUCCEEDED(ownFile->Save((root_ + L"\\own.lnk").c_str(), TRUE));
  std::wstring expected = LinkTarget(root_ + L"\\own.lnk");
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(LinkTarget(results_ + L"\\\u0416\u0443\u043a report.txt.lnk"), expected);
}

TEST_F(SavedSearchRunnerTest, ALinkedFolderIsAnItemButTheWalkStaysOutOfIt) {
  std::wstring outside = root_ + L"\\Outside";
  CreateDirectoryW(outside.c_str(), nullptr);
  Touch(outside + L"\\invoice outside.txt");
  if (!CreateSymbolicLinkW((scope_ + L"\\invoice link").c_str(), outside.c_str(), SYMBOLIC_LINK_FLAG_DIRECTORY) ||
      !(GetFileAttributesW((scope_ + L"\\invoice link").c_str()) & FILE_ATTRIBUTE_REPARSE_POINT))
    GTEST_SKIP() << "no directory links on this file system";
  std::set<std::wstring> found = RunToEnd(u"invoice");
  EXPECT_EQ(found.count(L"invoice outside.txt.lnk"), 0u);
  // Wine keeps some links out of folder listings; where the link is listed, it is found.
  WIN32_FIND_DATAW data{};
  if (unique_find listed{FindFirstFileW((scope_ + L"\\invoice link").c_str(), &data)}) {
    bool inListing = false;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(scope_)))
      inListing = inListing || entry.path().filename() == L"invoice link";
    if (inListing) {
      EXPECT_EQ(found.count(L"invoice link.lnk"), 1u);
    }
  }
}

TEST_F(SavedSearchRunnerTest, CancellingStopsTheWalkAndTheWorkerEndsWhenIdle) {
  // A tree big enough that the walk is still going when it is cancelled.
  for (int a = 0; a < 20; ++a) {
    std::wstring folder = scope_ + L"\\Bulk\\f" + std::to_wstring(a);
    SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
    for (int i = 0; i < 200; ++i) Touch(folder + L"\\invoice " + std::to_wstring(i) + L".txt");
  }
  const int idleThreads = test::ThreadCountOf(GetCurrentProcessId());
  runner_->Queue(7, ConditionOf(u"invoice"), scope_, results_, L"");
  size_t made = 0;
  bool finished = false;
  // Cancelled as soon as the first matches are reported.
  WaitUntil([&] {
    for (const auto& progress : runner_->TakeProgress()) {
      made += progress.added.size();
      finished = finished || progress.finished;
    }
    return made > 0 || finished;
  });
  runner_->Cancel(7);
  WaitUntil([&] {
    for (const auto& progress : runner_->TakeProgress()) {
      made += progress.added.size();
      finished = finished || progress.finished;
    }
    return finished;
  });
  EXPECT_TRUE(finished);
  EXPECT_LT(made, 4000u);
  EXPECT_TRUE(WaitUntil([&] { return !runner_->Busy(); }));
  // The worker's thread is gone once nothing is queued.
  EXPECT_TRUE(WaitUntil([&] { return test::ThreadCountOf(GetCurrentProcessId()) <= idleThreads; }));
  // A new search starts a worker again.
  EXPECT_TRUE(MakeEmptyFolder(results_));
  EXPECT_EQ(RunToEnd(u"report"), (std::set<std::wstring>{L"report.doc.lnk"}));
}

}  // namespace
}  // namespace qel

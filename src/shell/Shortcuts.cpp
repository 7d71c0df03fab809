#include "shell/Shortcuts.h"

#include <shlobj.h>

#include <wrl/client.h>

namespace qel {

using Microsoft::WRL::ComPtr;

namespace {

ComPtr<IShellLinkW> LoadShortcut(const std::wstring& file) {
  ComPtr<IShellLinkW> link;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&link)))) return nullptr;
  ComPtr<IPersistFile> persist;
  if (FAILED(link.As(&persist)) || FAILED(persist->Load(file.c_str(), STGM_READ))) return nullptr;
  return link;
}

}  // namespace

std::wstring ShortcutTargetPath(const std::wstring& file) {
  ComPtr<IShellLinkW> link = LoadShortcut(file);
  if (!link) return {};
  wchar_t path[MAX_PATH] = {};
  if (link->GetPath(path, MAX_PATH, nullptr, 0) != S_OK) return {};
  return path;
}

bool ShortcutTargetPidl(const std::wstring& file, unique_pidl& target) {
  ComPtr<IShellLinkW> link = LoadShortcut(file);
  if (!link) return false;
  unique_pidl pidl;
  if (FAILED(link->GetIDList(pidl.put())) || !pidl) return false;
  target = std::move(pidl);
  return true;
}

}  // namespace qel

#include "win/TaskDialog.h"

#include <commctrl.h>

namespace qel {
namespace {

PCWSTR IconResource(DialogIcon icon) {
  switch (icon) {
    case DialogIcon::Warning: return TD_WARNING_ICON;
    case DialogIcon::Information: return TD_INFORMATION_ICON;
    case DialogIcon::Error: return TD_ERROR_ICON;
    case DialogIcon::Question:  // no task dialog icon of its own: see ApplyIcon
    case DialogIcon::None: break;
  }
  return nullptr;
}

// hMainIcon and pszMainIcon share storage, and the flag tells the dialog which one is set. The
// question icon is a shared system icon, so it is not destroyed.
void ApplyIcon(TASKDIALOGCONFIG& config, DialogIcon icon) {
  if (icon == DialogIcon::Question) {
    config.dwFlags |= TDF_USE_HICON_MAIN;
    config.hMainIcon = LoadIconW(nullptr, IDI_QUESTION);
  } else {
    config.pszMainIcon = IconResource(icon);
  }
}

}  // namespace

int AskWithCommandLinks(HWND owner, const std::wstring& title, const std::wstring& content, DialogIcon icon,
                        const std::vector<CommandLink>& links, int defaultId) {
  return AskWithCommandLinks(owner, title, content, icon, links, defaultId, QuestionExtras{}).id;
}

QuestionAnswer AskWithCommandLinks(HWND owner, const std::wstring& title, const std::wstring& content, DialogIcon icon,
                                   const std::vector<CommandLink>& links, int defaultId, const QuestionExtras& extras) {
  std::vector<TASKDIALOG_BUTTON> buttons;
  buttons.reserve(links.size());
  for (const auto& link : links) buttons.push_back({link.id, link.caption.c_str()});

  TASKDIALOGCONFIG config{};
  config.cbSize = sizeof(config);
  config.hwndParent = owner;
  config.hInstance = nullptr;
  config.dwFlags = TDF_USE_COMMAND_LINKS | TDF_POSITION_RELATIVE_TO_WINDOW;
  config.pszWindowTitle = title.c_str();
  ApplyIcon(config, icon);
  config.pszContent = content.c_str();
  config.cButtons = static_cast<UINT>(buttons.size());
  config.pButtons = buttons.data();
  config.nDefaultButton = defaultId;
  if (!extras.verification.empty()) config.pszVerificationText = extras.verification.c_str();
  if (extras.stillMeant) {
    config.dwFlags |= TDF_CALLBACK_TIMER;
    config.lpCallbackData = reinterpret_cast<LONG_PTR>(&extras);
    config.pfCallback = [](HWND dialog, UINT notification, WPARAM, LPARAM, LONG_PTR data) -> HRESULT {
      const auto* extras = reinterpret_cast<const QuestionExtras*>(data);
      if (notification == TDN_TIMER && !extras->stillMeant())
        PostMessageW(dialog, TDM_CLICK_BUTTON, static_cast<WPARAM>(extras->closedId), 0);
      return S_OK;
    };
  }

  QuestionAnswer answer;
  BOOL verified = FALSE;
  if (FAILED(TaskDialogIndirect(&config, &answer.id, nullptr, &verified))) return {};
  answer.verified = verified != FALSE;
  return answer;
}

void ShowWarningDialog(HWND owner, const std::wstring& title, const std::wstring& content) {
  TASKDIALOGCONFIG config{};
  config.cbSize = sizeof(config);
  config.hwndParent = owner;
  config.dwFlags = TDF_POSITION_RELATIVE_TO_WINDOW;
  config.dwCommonButtons = TDCBF_OK_BUTTON;
  config.pszWindowTitle = title.c_str();
  ApplyIcon(config, DialogIcon::Warning);
  config.pszContent = content.c_str();
  config.nDefaultButton = IDOK;
  TaskDialogIndirect(&config, nullptr, nullptr, nullptr);
}

}  // namespace qel

#pragma once
// Questions and warnings through the platform's task dialog. Questions show custom
// buttons as command links and no common buttons.
#include <windows.h>

#include <string>
#include <vector>

namespace qel {

struct CommandLink {
  int id;
  std::wstring caption;
};

enum class DialogIcon { None, Warning, Question, Information, Error };

// Returns the id of the button chosen, or 0 when the dialog could not be shown.
int AskWithCommandLinks(HWND owner, const std::wstring& title, const std::wstring& content, DialogIcon icon,
                        const std::vector<CommandLink>& links, int defaultId);

// A warning with one OK button, which is the default.
void ShowWarningDialog(HWND owner, const std::wstring& title, const std::wstring& content);

}  // namespace qel

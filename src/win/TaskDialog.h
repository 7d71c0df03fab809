#pragma once
// Questions and warnings through the platform's task dialog. Questions show custom
// buttons as command links and no common buttons.
#include <windows.h>

#include <functional>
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

// What a question may add: a check box below the links ("&Don't ask again", say), and a
// test asked about four times a second while the question shows, which closes it as if
// `closedId` was chosen once it says the question no longer means anything.
struct QuestionExtras {
  std::wstring verification;
  std::function<bool()> stillMeant;
  int closedId = 0;
};
struct QuestionAnswer {
  int id = 0;  // 0 when the dialog could not be shown
  bool verified = false;
};
QuestionAnswer AskWithCommandLinks(HWND owner, const std::wstring& title, const std::wstring& content, DialogIcon icon,
                                   const std::vector<CommandLink>& links, int defaultId, const QuestionExtras& extras);

// A warning with one OK button, which is the default.
void ShowWarningDialog(HWND owner, const std::wstring& title, const std::wstring& content);

}  // namespace qel

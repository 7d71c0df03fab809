#pragma once
// When a new process hands its argument to a running window instead of opening its own.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qel {

// Only a single argument longer than two characters whose second character is ":" (a
// drive path such as C:\Data, or a "::" parsing name) is offered to a running window.
bool QualifiesForReuse(const std::vector<std::u16string>& argumentsAfterProgram);

// Reuse is on when the "Disabled" key is absent, or when it holds "QeleReuse" reading
// true. A present key without the value (or with it reading false) turns reuse off.
struct ReuseSwitch {
  bool keyExists = false;
  std::optional<uint32_t> qeleReuse;  // the DWORD, when the value exists
};
bool ReuseEnabled(const ReuseSwitch& s);

// The answer of the "Use Existing Window?" question.
enum class ReuseChoice { HandOver, OpenNewWindow, Cancel };
inline constexpr int kReuseYesButton = 100;
inline constexpr int kReuseNoButton = 101;
inline constexpr int kReuseCancelButton = 102;
// Any result other than 101 and 102 counts as 100.
ReuseChoice ReuseChoiceFromButton(int button);

// "&Don't ask again" keeps the answer in the program's own key (kStoredReuseValue, a DWORD:
// 1 hands over, 0 opens a new window); without the value, or with any other, the question
// is asked. A cancelled question keeps nothing.
inline constexpr char16_t kStoredReuseValue[] = u"UseExistingWindow";
std::optional<ReuseChoice> StoredReuseChoice(std::optional<uint32_t> value);
std::optional<uint32_t> ReuseValueToStore(ReuseChoice choice, bool dontAskAgain);

}  // namespace qel

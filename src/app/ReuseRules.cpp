/*
 * Decides from plain values whether a new process offers its argument to a running window: the
 * argument must qualify and the switch be on, then a stored answer or the pressed button settles
 * it.
 */
#include "app/ReuseRules.h"

namespace qel {

bool QualifiesForReuse(const std::vector<std::u16string>& args) {
  // A path beside "/force" makes two arguments, so that switch rules out a hand-over here.
  return args.size() == 1 && args[0].size() > 2 && args[0][1] == u':';
}

bool ReuseEnabled(const ReuseSwitch& s) {
  if (!s.keyExists) return true;
  return s.qeleReuse.has_value() && *s.qeleReuse != 0;
}

ReuseChoice ReuseChoiceFromButton(int button) {
  switch (button) {
    case kReuseNoButton: return ReuseChoice::OpenNewWindow;
    case kReuseCancelButton: return ReuseChoice::Cancel;
    default: return ReuseChoice::HandOver;
  }
}

std::optional<ReuseChoice> StoredReuseChoice(std::optional<uint32_t> value) {
  // An empty optional equals neither number, so a missing value leads to the question.
  if (value == 1u) return ReuseChoice::HandOver;
  if (value == 0u) return ReuseChoice::OpenNewWindow;
  return std::nullopt;
}

std::optional<uint32_t> ReuseValueToStore(ReuseChoice choice, bool dontAskAgain) {
  if (!dontAskAgain) return std::nullopt;
  switch (choice) {
    case ReuseChoice::HandOver: return 1u;
    case ReuseChoice::OpenNewWindow: return 0u;
    case ReuseChoice::Cancel: break;
  }
  return std::nullopt;
}

}  // namespace qel

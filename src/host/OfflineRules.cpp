#include "host/OfflineRules.h"

namespace qel {
namespace {

bool IsSlash(char16_t c) { return c == u'\\' || c == u'/'; }

bool IsLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

}  // namespace

bool IsNetworkPath(std::u16string_view path) {
  return path.size() > 2 && IsSlash(path[0]) && IsSlash(path[1]) && !IsSlash(path[2]) && path[2] != u'?' &&
         path[2] != u'.';
}

std::u16string PathRoot(std::u16string_view path) {
  if (path.size() >= 2 && IsLetter(path[0]) && path[1] == u':' && (path.size() == 2 || IsSlash(path[2])))
    return std::u16string(path.substr(0, 2)) + u"\\";
  if (!IsNetworkPath(path)) return {};
  size_t server = path.find_first_of(u"\\/", 2);
  if (server == std::u16string_view::npos) return {};
  size_t share = path.find_first_of(u"\\/", server + 1);
  size_t shareLength = (share == std::u16string_view::npos ? path.size() : share) - server - 1;
  if (shareLength == 0) return {};
  std::u16string root(path.substr(0, server + 1 + shareLength));
  for (char16_t& c : root)
    if (c == u'/') c = u'\\';
  return root + u"\\";
}

uint32_t NextRetryMs(uint32_t previousMs) {
  if (previousMs < kFirstRetryMs) return kFirstRetryMs;
  return previousMs >= kLongestRetryMs / 2 ? kLongestRetryMs : previousMs * 2;
}

}  // namespace qel

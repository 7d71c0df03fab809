// What the address box tries for a typed text. Input: the typed text, the tab's folder,
// then "NAME=value" lines for the environment. Nothing fails; a joined path keeps the
// folder's root and holds no "." or ".." step; an unknown variable stays as typed; the
// fallbacks come once each and never repeat the typed text.
#include "FuzzInput.h"
#include "navigation/LocationRules.h"

#include <map>

using namespace qel;

namespace {

bool HasDotStep(std::u16string_view path) {
  size_t start = 0;
  for (;;) {
    size_t slash = path.find(u'\\', start);
    std::u16string_view step = path.substr(start, slash == std::u16string_view::npos ? slash : slash - start);
    if (step == u"." || step == u"..") return true;
    if (slash == std::u16string_view::npos) return false;
    start = slash + 1;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::u16string> lines = fuzz::Lines(fuzz::Bytes(data, size));
  const std::u16string& typed = lines[0];
  std::u16string folder = lines.size() > 1 ? lines[1] : u"C:\\Users\\Ann";
  std::map<std::u16string, std::u16string> environment;
  for (size_t i = 2; i < lines.size(); ++i) {
    size_t equals = lines[i].find(u'=');
    if (equals != std::u16string::npos) environment[lines[i].substr(0, equals)] = lines[i].substr(equals + 1);
  }
  auto value = [&](std::u16string_view name) -> std::optional<std::u16string> {
    auto found = environment.find(std::u16string(name));
    if (found == environment.end()) return std::nullopt;
    return found->second;
  };

  std::u16string expanded = ExpandTypedVariables(typed, value);
  FUZZ_CHECK(ExpandTypedVariables(typed, [](std::u16string_view) { return std::optional<std::u16string>(); }) == typed);
  if (typed.find(u'%') == std::u16string::npos) FUZZ_CHECK(expanded == typed);

  std::u16string slashed = typed;
  for (char16_t& c : slashed)
    if (c == u'/') c = u'\\';
  if (auto joined = JoinTypedPath(folder, slashed)) {
    FUZZ_CHECK(!HasDotStep(*joined));
    FUZZ_CHECK(folder.size() >= 2 && joined->substr(0, 2) == folder.substr(0, 2));
    FUZZ_CHECK(slashed.find(u':') == std::u16string::npos && !slashed.starts_with(u'\\'));
    // Joining again what is left below the root changes nothing.
    FUZZ_CHECK(JoinTypedPath(*joined, u".") == joined);
  }
  if (IsRelativeForm(typed)) FUZZ_CHECK(typed.starts_with(u'.'));

  std::vector<std::u16string> tries = TypedLocationFallbacks(typed, expanded, folder);
  FUZZ_CHECK(tries.size() <= 3);
  for (size_t i = 0; i < tries.size(); ++i) {
    FUZZ_CHECK(!tries[i].empty() && tries[i] != typed);
    for (size_t j = 0; j < i; ++j) FUZZ_CHECK(tries[i] != tries[j]);
  }
  return 0;
}

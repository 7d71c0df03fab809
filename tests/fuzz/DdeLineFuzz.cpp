// Requests that arrive as text: the location of a DDE execute line (between its first
// two double quotes) and a location read from an atom (trimmed at both ends), then made
// comparable as the search for a tab showing it does.
#include "FuzzInput.h"
#include "app/RequestRules.h"
#include "shell/PathText.h"

using namespace qel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u16string line = fuzz::Text(fuzz::Bytes(data, size));
  std::u16string location = DdeExecuteLocation(line);
  size_t open = line.find(u'"');
  size_t close = open == std::u16string::npos ? open : line.find(u'"', open + 1);
  if (close == std::u16string::npos) {
    FUZZ_CHECK(location.empty());
  } else {
    FUZZ_CHECK(location == line.substr(open + 1, close - open - 1));
    FUZZ_CHECK(location.find(u'"') == std::u16string::npos);
  }

  std::u16string trimmed = TrimmedLocation(line);
  FUZZ_CHECK(line.find(trimmed) != std::u16string::npos);
  FUZZ_CHECK(trimmed.empty() || (trimmed.front() > u' ' && trimmed.back() > u' '));
  FUZZ_CHECK(TrimmedLocation(trimmed) == trimmed);

  std::u16string comparable = ComparableFolderName(location);
  FUZZ_CHECK(comparable.size() + 1 >= location.size() && comparable.size() <= location.size());
  NormaliseLocation(TrimmedLocation(location));
  return 0;
}

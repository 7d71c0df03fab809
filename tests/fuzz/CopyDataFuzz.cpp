// Copy-data requests from other programs: the text is read from exactly the bytes sent
// (up to the first zero byte), and a filtered open (kind 5342) splits into a location and
// a pattern taken from the text.
//
// Input: one byte choosing the kind (odd: a filtered open), then the data sent.
#include <memory>

#include "FuzzInput.h"
#include "app/RequestRules.h"

using namespace qel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input = fuzz::Bytes(data, size);
  uint8_t choice = fuzz::TakeByte(input);
  uint32_t kind = (choice & 1) ? kFilteredOpenKind : choice;
  // A buffer of exactly the size sent, so that a read past it is reported.
  auto sent = std::make_unique<char[]>(input.size() + 1);
  std::copy(input.begin(), input.end(), sent.get());
  std::string text = CopyDataText(input.empty() ? nullptr : sent.get(), static_cast<uint32_t>(input.size()));
  FUZZ_CHECK(text == input.substr(0, input.find('\0')));
  FUZZ_CHECK(CopyDataText(nullptr, 10).empty());

  // The program widens the text by the system's code page; each byte as one character
  // keeps every text reachable here.
  std::u16string wide(text.begin(), text.end());
  for (size_t i = 0; i < text.size(); ++i) wide[i] = static_cast<unsigned char>(text[i]);
  CopyDataRequest request = SplitCopyData(kind, wide);
  if (kind != kFilteredOpenKind) {
    FUZZ_CHECK(request.location == wide && !request.pattern);
    return 0;
  }
  FUZZ_CHECK(request.pattern.has_value());
  size_t bar = wide.find(u'|');
  if (bar == std::u16string::npos) {
    FUZZ_CHECK(request.location == wide && *request.pattern == ExtensionPattern(wide));
    FUZZ_CHECK(request.pattern->front() == u'*');
  } else {
    FUZZ_CHECK(request.location == wide.substr(0, bar));
    FUZZ_CHECK(request.pattern->find(u'|') == std::u16string::npos);
    FUZZ_CHECK(wide.compare(bar + 1, request.pattern->size(), *request.pattern) == 0);
  }
  return 0;
}

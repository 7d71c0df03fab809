// The command line as the program reads it, one argument per input line: the repair of
// the shell's quoted paths, the choice of rule, what each rule takes from its arguments,
// the reuse decision, the command-line client's reading, and the quoting the client uses
// to pass an argument on.
#include "FuzzInput.h"
#include "app/QelCtlRules.h"
#include "app/RequestRules.h"
#include "app/ReuseRules.h"
#include "host/FileMask.h"
#include "shell/PathText.h"

using namespace qel;

namespace {

// The platform's reading of one argument of a command line, from its first character to
// the blank that ends it: inside or outside quotes, 2n backslashes before a quote give n
// backslashes and the quote opens or closes, 2n+1 give n and a literal quote; other
// backslashes stand as they are.
std::u16string ReadArgument(std::u16string_view line) {
  std::u16string out;
  bool quoted = false;
  size_t i = 0;
  while (i < line.size()) {
    size_t backslashes = 0;
    while (i < line.size() && line[i] == u'\\') ++backslashes, ++i;
    if (i < line.size() && line[i] == u'"') {
      out.append(backslashes / 2, u'\\');
      if (backslashes % 2) {
        out += u'"';
      } else {
        quoted = !quoted;
      }
      ++i;
      continue;
    }
    out.append(backslashes, u'\\');
    if (i == line.size()) break;
    if (!quoted && (line[i] == u' ' || line[i] == u'\t')) break;
    out += line[i++];
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::u16string> given = fuzz::Lines(fuzz::Bytes(data, size));
  if (given.size() == 1 && given[0].empty()) given.clear();

  std::vector<std::u16string> args = RepairQuotedPathArguments(given);
  FUZZ_CHECK(args.size() == given.size());
  for (size_t i = 0; i < args.size(); ++i) {
    const std::u16string& before = given[i];
    // Unchanged, or the closing quote turned back into the trailing backslash.
    FUZZ_CHECK(args[i] == before ||
               (before.back() == u'"' && args[i] == before.substr(0, before.size() - 1) + u'\\'));
  }
  std::u16string first = args.empty() ? std::u16string() : args[0];
  CommandLineRule rule = ClassifyCommandLine(args, first);
  FUZZ_CHECK(!args.empty() || rule == CommandLineRule::None);
  switch (rule) {
    case CommandLineRule::FilteredFile: {
      FUZZ_CHECK(args.size() == 2);
      std::u16string folder = FilteredFileFolder(args[1]);
      FUZZ_CHECK(args[1].compare(0, folder.size(), folder) == 0);
      FUZZ_CHECK(ExtensionPattern(args[1]).front() == u'*');
      break;
    }
    case CommandLineRule::FilteredFolder:
      FUZZ_CHECK(args.size() == 3);
      FileMaskList(args[2]).Matches(args[1]);
      break;
    case CommandLineRule::RestoreSession: FUZZ_CHECK(args.size() == 2 && args[1][0] == u'{'); break;
    case CommandLineRule::Location: {
      FUZZ_CHECK(first.size() >= 2 && first[1] == u':');
      std::u16string normalised = NormaliseLocation(first);
      if (IsFileSystemPathText(first)) FUZZ_CHECK(NormaliseLocation(normalised) == normalised);
      break;
    }
    default: break;
  }
  QualifiesForReuse(args);
  ParseCtlArguments(args);
  // "/force" anywhere leaves the other arguments in their order, and none of it.
  std::vector<std::u16string> unforced = WithoutForceSwitch(args);
  FUZZ_CHECK(!HasForceSwitch(unforced));
  FUZZ_CHECK(HasForceSwitch(args) == (unforced.size() < args.size()));
  if (!unforced.empty()) ClassifyCommandLine(unforced, unforced[0], true);
  AsksForCommandLineHelp(args);

  // Every argument quoted by QuotedArgument reads back as it was.
  for (const std::u16string& arg : given) {
    std::u16string quoted = QuotedArgument(arg);
    FUZZ_CHECK(ReadArgument(quoted) == arg);
    FUZZ_CHECK(ReadArgument(quoted + u" next") == arg);
  }
  return 0;
}

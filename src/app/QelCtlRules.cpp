/*
 * Turns the client's arguments into one command by looking up the first of them in a table that
 * holds each verb's operand count and usage line. Help words are tested before the table. Whatever
 * does not fit comes back as a command whose verb is kInvalid and whose error is ready to print.
 * Paths and masks are passed on as typed, with no window or file consulted.
 */
#include "app/QelCtlRules.h"

namespace qel {
namespace {

struct VerbShape {
  const char16_t* name;
  CtlVerb verb;
  size_t operands;
  const char16_t* usage;
};

constexpr VerbShape kVerbs[] = {
    {u"open", CtlVerb::kOpen, 1, u"qelctl open PATH"},
    {u"tab", CtlVerb::kTab, 1, u"qelctl tab PATH"},
    {u"filter", CtlVerb::kFilter, 2, u"qelctl filter FOLDER MASKS"},
    {u"up", CtlVerb::kUp, 0, u"qelctl up"},
    {u"path", CtlVerb::kPath, 0, u"qelctl path"},
};

// Sets only the error, relying on kInvalid being the default verb of a CtlCommand.
CtlCommand Invalid(std::u16string error) {
  CtlCommand command;
  command.error = std::move(error);
  return command;
}

}  // namespace

CtlCommand ParseCtlArguments(const std::vector<std::u16string>& args) {
  if (args.empty()) return Invalid(u"no command given; try qelctl --help");
  const std::u16string& verb = args[0];
  // Help ignores further arguments, so "help open" also prints the usage text.
  if (verb == u"--help" || verb == u"-h" || verb == u"/?" || verb == u"help") {
    CtlCommand help;
    help.verb = CtlVerb::kHelp;
    return help;
  }
  for (const VerbShape& shape : kVerbs) {
    if (verb != shape.name) continue;
    // The verb itself is not an operand: "filter C:\Data" has two arguments but one operand where
    // two are needed, so it gets the usage line. Extra operands are refused in the same way.
    if (args.size() - 1 != shape.operands) return Invalid(std::u16string(u"usage: ") + shape.usage);
    CtlCommand command;
    command.verb = shape.verb;
    if (shape.operands >= 1) command.path = args[1];
    if (shape.operands >= 2) command.masks = args[2];
    // An empty path, as in open "", is treated like a missing one; empty masks are let through.
    if (shape.operands >= 1 && command.path.empty()) return Invalid(std::u16string(u"usage: ") + shape.usage);
    return command;
  }
  return Invalid(u"unknown command \"" + verb + u"\"; try qelctl --help");
}

std::u16string CtlUsage() {
  return u"qelctl: asks the running Qel Explorer window to act.\n"
         u"\n"
         u"  qelctl open PATH            open PATH as a second start would (the tab showing it comes\n"
         u"                              forward, or a new tab opens it; a file is selected in its folder)\n"
         u"  qelctl tab PATH             open PATH in a new tab\n"
         u"  qelctl filter FOLDER MASKS  show FOLDER filtered by MASKS, e.g. \"*.jpg;*.png\"\n"
         u"  qelctl up                   the active tab goes up one level\n"
         u"  qelctl path                 print the active tab's folder\n"
         u"  qelctl --help               this text\n"
         u"\n"
         u"open, tab and filter start Qel Explorer when no window runs. Relative paths are\n"
         u"taken from the current folder. The exit code is 0 on success, 1 when the request\n"
         u"failed and 2 for a wrong command line.\n";
}

}  // namespace qel

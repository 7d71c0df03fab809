#pragma once
// What the command-line client is asked to do: its arguments read into one command.
#include <string>
#include <vector>

namespace qel {

enum class CtlVerb { kHelp, kOpen, kTab, kFilter, kUp, kPath, kInvalid };

struct CtlCommand {
  CtlVerb verb = CtlVerb::kInvalid;
  std::u16string path;   // open, tab, filter: the location or folder
  std::u16string masks;  // filter: the masks, ";"-separated
  std::u16string error;  // invalid: a one-line reason
};

// `args` excludes the client's own name.
CtlCommand ParseCtlArguments(const std::vector<std::u16string>& args);

// The text --help prints.
std::u16string CtlUsage();

}  // namespace qel

#pragma once
// What a saved-search file tells the tab that shows it. The program writes its own record
// of the search as comment lines 2 to 4 of the file (query, scope path, scope name), so
// that a tab arriving at the file can put the query back into the search box. Hyphens the
// writer marked so that a comment could hold them are read back as typed.
#include <string>
#include <string_view>

namespace qel {

struct SearchInfo {
  enum class Outcome {
    // Four lines or fewer: the search box and the tab's search fields stay as they were.
    Unchanged,
    // One of lines 2 to 4 is not a comment: the search box is emptied, the fields stay.
    ClearSearchBox,
    // query goes to the search box, scopePath and scopeName to the tab's search fields.
    Loaded,
  };
  Outcome outcome = Outcome::Unchanged;
  std::string query;
  std::string scopePath;
  std::string scopeName;
};

// `fileText` is the whole file as UTF-8; lines end with CR LF, LF or CR. The results keep
// UTF-8.
SearchInfo ReadSearchInfo(std::string_view fileText);

}  // namespace qel

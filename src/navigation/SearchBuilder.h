#pragma once
// The search box's query language and the saved-search file it becomes. The text typed
// is split into terms (words and quoted phrases, joined by AND unless marked OR, or
// negated by NOT or a leading "-"), the terms are grouped into the file's conditions,
// and the whole file is written as UTF-8 lines ending in CR LF.
//
// Whatever the user typed, the file stays well-formed XML: values in attributes have
// &, <, > and " written as references, and the program's own record of the search
// (comment lines 2 to 4) has its hyphens marked where a comment could not hold them
// (see EncodeCommentText). Reading the record back gives exactly the text written.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

enum class TermMark : uint8_t {
  kPlain,
  kOr,   // joined to what precedes it by OR
  kNot,  // negated
};

struct QueryTerm {
  std::u16string text;
  TermMark mark = TermMark::kPlain;
  bool operator==(const QueryTerm&) const = default;
};

// Examples: "a OR b" gives a, b(OR); "a -b", "a - b" and "a NOT b" give a, b(NOT);
// "\"x y\" z" gives "x y", z; "OR", "AND NOT" and spaces give nothing; "or" is a word.
std::vector<QueryTerm> SplitQuery(std::u16string_view query);

// The condition lines of the file, one per item: a leaf, a negated leaf, or a group's
// opening or closing line. "a b OR c" gives (a AND b) OR c, "a OR b c" (a OR b) AND c.
std::vector<std::u16string> ConditionLines(const std::vector<QueryTerm>& terms);

// Every line of the saved-search file, or none when the query holds no term. The file
// cannot hold control characters (the record of the query is one line, and XML takes no
// other control character in any form) nor the non-characters U+FFFE and U+FFFF: in the
// query, control characters count as blanks and the non-characters and lone surrogates
// become U+FFFD, before it is split and recorded. The scope's name and path are a folder's and hold neither.
std::vector<std::u16string> BuildQueryLines(std::u16string_view query, std::u16string_view scopeName,
                                            std::u16string_view scopePath);

// The file's bytes: each line as UTF-8 (no byte-order mark) followed by CR LF.
std::string SavedSearchFileText(const std::vector<std::u16string>& lines);

// "&", "<", ">" and '"' as references, for a value between double quotes.
std::u16string EscapeXmlAttribute(std::u16string_view text);

// A comment may not hold "--" nor end with "-". Each hyphen followed by another hyphen,
// by a tilde or by the end of the text gets a tilde after it; every other text stays as
// it is. DecodeCommentText takes the tilde after each hyphen away again, so that
// "a--b" -> "a-~-b" -> "a--b" and "x-" -> "x-~" -> "x-".
std::u16string EncodeCommentText(std::u16string_view text);
std::string DecodeCommentText(std::string_view utf8);

// The name a saved search of `scopeName` gets in `searchesFolder` (which ends with a
// backslash): "Search Results in N.search-ms", or, while that is taken,
// "Search Results (2) in N.search-ms", "(3)" and so on.
std::u16string SavedSearchFileName(std::u16string_view searchesFolder, std::u16string_view scopeName,
                                   const std::function<bool(const std::u16string&)>& exists);

// Where the program shows the results of a saved search itself: the folder beside it
// with the same name and no extension.
std::u16string ResultsFolderOf(std::u16string_view savedSearchPath);
// A folder straight inside `searchesFolder` (letter case ignored) is the results folder
// of the saved search with its name plus ".search-ms"; empty for any other path.
std::u16string SavedSearchOfResultsFolder(std::u16string_view folderPath, std::u16string_view searchesFolder);
// A saved-search file: the extension, lower-cased, is ".search-ms".
bool IsSavedSearchPath(std::u16string_view path);

// UTF-16 to UTF-8 and back; a lone surrogate becomes U+FFFD, and so does a malformed
// UTF-8 sequence.
std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view text);

}  // namespace qel

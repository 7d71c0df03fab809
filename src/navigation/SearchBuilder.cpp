#include "navigation/SearchBuilder.h"

#include "shell/CaseFolding.h"
#include "shell/PathText.h"

namespace qel {
namespace {

constexpr std::u16string_view kLeafTemplate =
    u"<condition type=\"leafCondition\" property=\"System.Generic.String\" propertyType=\"string\" "
    u"operator=\"%op%\" value=\"%query%\" valuetype=\"System.StructuredQueryType.String\"><attributes/></condition>";
constexpr std::u16string_view kNotOpen = u"<condition type=\"notCondition\"><attributes/>";
constexpr std::u16string_view kAndOpen = u"<condition type=\"andCondition\"><attributes/>";
constexpr std::u16string_view kOrOpen = u"<condition type=\"orCondition\"><attributes/>";
constexpr std::u16string_view kClose = u"</condition>";

// The search goes on behind the inserted text, so a replacement that contains `what` is not
// replaced again and the loop ends. `what` must not be empty.
void ReplaceAll(std::u16string& text, std::u16string_view what, std::u16string_view with) {
  for (size_t at = text.find(what); at != std::u16string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}

std::u16string Leaf(const QueryTerm& term) {
  // The value goes in first and the operator after it, as the file has always been
  // written: a term holding "%op%" has it replaced too.
  std::u16string_view op = term.text.find(u' ') != std::u16string::npos ? u"word eq" : u"wordmatch";
  std::u16string value = EscapeXmlAttribute(term.text);
  ReplaceAll(value, u"%op%", op);
  size_t opAt = kLeafTemplate.find(u"%op%"), valueAt = kLeafTemplate.find(u"%query%");
  std::u16string line;
  line.reserve(kLeafTemplate.size() + value.size());
  line.append(kLeafTemplate.substr(0, opAt)).append(op);
  line.append(kLeafTemplate.substr(opAt + 4, valueAt - opAt - 4)).append(value);
  line.append(kLeafTemplate.substr(valueAt + 7));
  return line;
}

std::u16string NegatedLeaf(const QueryTerm& term) {
  return std::u16string(kNotOpen) + Leaf(term) + std::u16string(kClose);
}

// A leaf, negated when the term is marked NOT (a term marked OR is never negated).
std::u16string LeafOf(const QueryTerm& term) { return term.mark == TermMark::kNot ? NegatedLeaf(term) : Leaf(term); }

// The query as the file can hold it (see BuildQueryLines).
std::u16string WritableQuery(std::u16string_view query) {
  std::u16string out(query);
  for (size_t i = 0; i < out.size(); ++i) {
    char16_t& c = out[i];
    bool high = c >= 0xD800 && c <= 0xDBFF, low = c >= 0xDC00 && c <= 0xDFFF;
    if (c < u' ') {
      c = u' ';
    } else if (c == 0xFFFE || c == 0xFFFF) {
      c = 0xFFFD;
    } else if (high && i + 1 < out.size() && out[i + 1] >= 0xDC00 && out[i + 1] <= 0xDFFF) {
      ++i;
    } else if (high || low) {
      // Made U+FFFD before the split, which drops quotes and could otherwise join a lone
      // surrogate to another into a character the record of the query does not hold.
      c = 0xFFFD;
    }
  }
  return out;
}

// Upper case only: "or" is an ordinary search term.
bool IsKeyword(std::u16string_view word) { return word == u"AND" || word == u"OR" || word == u"NOT"; }

}  // namespace

std::vector<QueryTerm> SplitQuery(std::u16string_view query) {
  std::vector<QueryTerm> terms;
  std::u16string word;
  bool inQuotes = false, orFlag = false, notFlag = false, lastWasHyphen = false;
  auto emit = [&] {
    if (word.empty() || IsKeyword(word)) return;
    terms.push_back({word, orFlag ? TermMark::kOr : notFlag ? TermMark::kNot : TermMark::kPlain});
  };
  for (char16_t c : query) {
    if (c == u'"') {
      inQuotes = !inQuotes;
    } else if (c == u' ' && !inQuotes) {
      emit();
      orFlag = word == u"OR";
      notFlag = word == u"NOT" || lastWasHyphen;
      word.clear();
    } else if (c == u'-' && !inQuotes && word.empty()) {
      // Only a leading hyphen excludes: "e-mail" is a word.
      notFlag = true;
      lastWasHyphen = true;
      continue;
    } else {
      word.push_back(c);
    }
    if (c != u'-') lastWasHyphen = false;
  }
  emit();
  return terms;
}

std::vector<std::u16string> ConditionLines(const std::vector<QueryTerm>& terms) {
  std::vector<std::u16string> lines;
  if (terms.empty()) return lines;
  if (terms.size() == 1) return {LeafOf(terms[0])};
  bool allOr = true, anyOr = false;
  for (size_t i = 1; i < terms.size(); ++i) {
    allOr = allOr && terms[i].mark == TermMark::kOr;
    anyOr = anyOr || terms[i].mark == TermMark::kOr;
  }
  if (allOr || !anyOr) {
    lines.emplace_back(allOr ? kOrOpen : kAndOpen);
    for (const QueryTerm& term : terms) lines.push_back(LeafOf(term));
    lines.emplace_back(kClose);
    return lines;
  }
  // Left to right without precedence: a change of connective closes the group so far
  // and makes it the first item of a new group. The groups' opening lines all come first,
  // the innermost last.
  auto isOr = [&](size_t i) { return terms[i].mark == TermMark::kOr; };
  std::vector<std::u16string> body{LeafOf(terms[0])};
  std::vector<std::u16string_view> openings;
  for (size_t i = 1; i < terms.size(); ++i) {
    if (i < 2 || isOr(i) != isOr(i - 1)) {
      if (!openings.empty()) body.emplace_back(kClose);
      openings.push_back(isOr(i) ? kOrOpen : kAndOpen);
    }
    body.push_back(LeafOf(terms[i]));
  }
  body.emplace_back(kClose);
  lines.reserve(openings.size() + body.size());
  for (auto opening = openings.rbegin(); opening != openings.rend(); ++opening) lines.emplace_back(*opening);
  for (std::u16string& line : body) lines.push_back(std::move(line));
  return lines;
}

std::vector<std::u16string> BuildQueryLines(std::u16string_view typed, std::u16string_view scopeName,
                                            std::u16string_view scopePath) {
  const std::u16string query = WritableQuery(typed);
  std::vector<QueryTerm> terms = SplitQuery(query);
  // A query without terms, such as only spaces or keywords, gives no lines at all; the caller has
  // to check for that.
  if (terms.empty()) return {};
  auto concat = [](std::initializer_list<std::u16string_view> parts) {
    std::u16string line;
    for (std::u16string_view part : parts) line += part;
    return line;
  };
  std::u16string path = EscapeXmlAttribute(scopePath);
  std::vector<std::u16string> lines = {
      u"<?xml version=\"1.0\"?><persistedQuery version=\"1.0\">",
      concat({u"<!--", EncodeCommentText(query), u"-->"}),
      concat({u"<!--", EncodeCommentText(scopePath), u"-->"}),
      concat({u"<!--", EncodeCommentText(scopeName), u"-->"}),
      concat({u"<viewInfo viewMode=\"icons\" iconSize=\"32\" stackIconSize=\"0\" displayName=\"Search Results in ",
              EscapeXmlAttribute(scopeName), u"\" autoListFlags=\"0\">"}),
      u"<visibleColumns><column viewField=\"System.ItemNameDisplay\"/><column viewField=\"System.DateModified\"/>"
      u"<column viewField=\"System.ItemTypeText\"/><column viewField=\"System.Size\"/>",
      u"<column viewField=\"System.ItemFolderPathDisplayNarrow\"/></visibleColumns><sortList>"
      u"<sort viewField=\"System.ItemNameDisplay\" direction=\"descending\"/>",
      u"<sort viewField=\"System.DateModified\" direction=\"descending\"/>"
      u"<sort viewField=\"System.Search.Rank\" direction=\"descending\"/></sortList></viewInfo><query><conditions>",
  };
  for (std::u16string& line : ConditionLines(terms)) lines.push_back(std::move(line));
  lines.push_back(concat({u"</conditions><kindList><kind name=\"item\"/></kindList><providers>"
                          u"<provider clsid=\"{88CF4A86-5D7A-48EB-B53E-EA388A390096}\"/></providers>"
                          u"<scope><include path=\"",
                          path, u"\"/></scope></query></persistedQuery>"}));
  return lines;
}

// Each line ends in CR LF, the last one too. The XML declaration names no encoding, which by the
// standard means UTF-8 here.
std::string SavedSearchFileText(const std::vector<std::u16string>& lines) {
  std::string text;
  for (const std::u16string& line : lines) {
    text += ToUtf8(line);
    text += "\r\n";
  }
  return text;
}

// Works character by character, so the "&" of an inserted entity is not escaped again. Single
// quotes may stay, because the values stand in double quotes.
std::u16string EscapeXmlAttribute(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (char16_t c : text) {
    switch (c) {
      case u'&': out += u"&amp;"; break;
      case u'<': out += u"&lt;"; break;
      case u'>': out += u"&gt;"; break;
      case u'"': out += u"&quot;"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

// XML forbids "--" inside a comment and a hyphen right before its end, so a "~" is put after such
// hyphens: "a--b" becomes "a-~-b" and "a-" becomes "a-~". A hyphen already followed by "~" gets
// one too, so "-~" becomes "-~~" and can be told apart when decoding.
std::u16string EncodeCommentText(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    out.push_back(text[i]);
    if (text[i] == u'-' && (i + 1 == text.size() || text[i + 1] == u'-' || text[i + 1] == u'~')) out.push_back(u'~');
  }
  return out;
}

// Drops one "~" after each hyphen: "-~~" gives "-~" again. It can work on bytes because neither
// character occurs inside a longer UTF-8 sequence.
std::string DecodeCommentText(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size(); ++i) {
    out.push_back(utf8[i]);
    if (utf8[i] == '-' && i + 1 < utf8.size() && utf8[i + 1] == '~') ++i;
  }
  return out;
}

// For a scope named Docs the first choice is "Search Results in Docs.search-ms", then "Search
// Results (2) in Docs.search-ms" and so on. `searchesFolder` must end in a backslash, and the loop
// runs until `exists` returns false.
std::u16string SavedSearchFileName(std::u16string_view searchesFolder, std::u16string_view scopeName,
                                   const std::function<bool(const std::u16string&)>& exists) {
  std::u16string folder(searchesFolder), name(scopeName);
  std::u16string path = folder + u"Search Results in " + name + u".search-ms";
  for (int number = 2; exists(path); ++number) {
    std::string digits = std::to_string(number);
    path = folder + u"Search Results (" + std::u16string(digits.begin(), digits.end()) + u") in " + name +
           u".search-ms";
  }
  return path;
}

// Cuts off the extension: "Search Results in Docs.search-ms" keeps its results in the folder
// "Search Results in Docs" beside it.
std::u16string ResultsFolderOf(std::u16string_view savedSearchPath) {
  std::u16string ext = ExtractFileExt(savedSearchPath);
  return std::u16string(savedSearchPath.substr(0, savedSearchPath.size() - ext.size()));
}

// The reverse of ResultsFolderOf, judged by text alone; whether the file exists is for the caller
// to check. Empty unless the path is a direct child of the Searches folder: a further backslash,
// even at the end, rules it out, and so does a path that is itself a saved search.
std::u16string SavedSearchOfResultsFolder(std::u16string_view folderPath, std::u16string_view searchesFolder) {
  if (searchesFolder.empty() || folderPath.size() <= searchesFolder.size()) return {};
  if (!EqualsIgnoringAsciiCase(folderPath.substr(0, searchesFolder.size()), searchesFolder)) return {};
  std::u16string_view name = folderPath.substr(searchesFolder.size());
  if (name.find(u'\\') != std::u16string_view::npos || IsSavedSearchPath(name)) return {};
  return std::u16string(folderPath) + u".search-ms";
}

bool IsSavedSearchPath(std::u16string_view path) { return AsciiLower(ExtractFileExt(path)) == u".search-ms"; }

std::string ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      // Each surrogate carries 10 bits: D83D DE00 gives 10000 + F400 + 200 = 1F600 in hexadecimal.
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      // Half a pair has no UTF-8 form and becomes the replacement character.
      c = 0xFFFD;
    }
    // The first byte's high bits tell the length and each following byte carries 6 bits: U+00E9
    // becomes C3 A9, and U+1F600 becomes F0 9F 98 80.
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

std::u16string FromUtf8(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    auto byte = static_cast<unsigned char>(text[i]);
    // The number of bytes that follow, read from the high bits of the first byte; -1 for a byte
    // that cannot start a character.
    int extra = byte < 0x80 ? 0 : (byte >> 5) == 6 ? 1 : (byte >> 4) == 14 ? 2 : (byte >> 3) == 30 ? 3 : -1;
    char32_t c = extra == 0 ? byte : extra == 1 ? (byte & 0x1F) : extra == 2 ? (byte & 0x0F) : (byte & 0x07);
    // Checked before the loop, so that a sequence cut off at the end of the text is not read past
    // it.
    bool ok = extra >= 0 && i + extra < text.size();
    for (int k = 1; ok && k <= extra; ++k) {
      auto next = static_cast<unsigned char>(text[i + k]);
      ok = (next & 0xC0) == 0x80;
      c = (c << 6) | (next & 0x3F);
    }
    // Only one byte is skipped, so reading picks up again at the next one: C3 41 gives a
    // replacement character and then "A".
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    i += extra + 1;
    if (c >= 0x10000) {
      // The reverse of the step in ToUtf8: 1F600 less 10000 is F600, whose upper bits give D83D
      // and lower ten bits DE00.
      c -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
  }
  return out;
}

}  // namespace qel

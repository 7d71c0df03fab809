#include "navigation/SearchMatcher.h"

#include <map>

#include "shell/CaseFolding.h"

namespace qel {
namespace {

// Lower case for the scripts names are mostly written in: Latin, Greek and Cyrillic.
char16_t Fold(char16_t c) {
  if (c < 0x80) return FoldAscii(c);
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<char16_t>(c + 32);
  if (c >= 0x100 && c <= 0x137 && c != 0x130) return static_cast<char16_t>(c | 1);
  if (c >= 0x139 && c <= 0x148) return (c & 1) ? static_cast<char16_t>(c + 1) : c;
  if (c >= 0x14A && c <= 0x177) return static_cast<char16_t>(c | 1);
  if (c == 0x178) return 0xFF;
  if (c >= 0x179 && c <= 0x17E) return (c & 1) ? static_cast<char16_t>(c + 1) : c;
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return static_cast<char16_t>(c + 32);
  if (c >= 0x410 && c <= 0x42F) return static_cast<char16_t>(c + 32);
  if (c >= 0x400 && c <= 0x40F) return static_cast<char16_t>(c + 80);
  return c;
}

bool IsWordChar(char16_t c) {
  if (c < 0x80) return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
  if (c <= 0xBF || c == 0xD7 || c == 0xF7) return false;
  if (c >= 0x2000 && c <= 0x206F) return false;  // general punctuation and spaces
  if (c >= 0x3000 && c <= 0x3003) return false;
  if (c == 0xFEFF || c == 0xFFFD) return false;
  return true;
}

std::u16string FoldAll(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out) c = Fold(c);
  return out;
}

// --- Reading the conditions back ---

struct Reader {
  std::u16string_view text;
  size_t pos = 0;

  void SkipSpace() {
    while (pos < text.size() && (text[pos] == u' ' || text[pos] == u'\r' || text[pos] == u'\n' || text[pos] == u'\t'))
      ++pos;
  }
  bool Take(std::u16string_view token) {
    SkipSpace();
    if (text.substr(pos, token.size()) != token) return false;
    pos += token.size();
    return true;
  }
  bool Peek(std::u16string_view token) {
    SkipSpace();
    return text.substr(pos, token.size()) == token;
  }
};

std::u16string Unescape(std::u16string_view text) {
  static const std::map<std::u16string_view, char16_t> kNamed = {
      {u"amp", u'&'}, {u"lt", u'<'}, {u"gt", u'>'}, {u"quot", u'"'}, {u"apos", u'\''}};
  std::u16string out;
  for (size_t i = 0; i < text.size(); ++i) {
    size_t end = text[i] == u'&' ? text.find(u';', i) : std::u16string_view::npos;
    if (end == std::u16string_view::npos) {
      out.push_back(text[i]);
      continue;
    }
    std::u16string_view name = text.substr(i + 1, end - i - 1);
    if (auto named = kNamed.find(name); named != kNamed.end()) {
      out.push_back(named->second);
    } else if (name.size() > 1 && name[0] == u'#') {
      bool hex = name[1] == u'x';
      unsigned long value = 0;
      for (char16_t d : name.substr(hex ? 2 : 1)) {
        int digit = (d >= u'0' && d <= u'9') ? d - u'0' : (hex && d >= u'a' && d <= u'f') ? d - u'a' + 10
                    : (hex && d >= u'A' && d <= u'F') ? d - u'A' + 10 : -1;
        if (digit < 0) break;
        value = value * (hex ? 16 : 10) + static_cast<unsigned long>(digit);
        if (value > 0x10FFFF) break;
      }
      if (value >= 0x10000 && value <= 0x10FFFF) {
        value -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (value >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (value & 0x3FF)));
      } else {
        out.push_back(static_cast<char16_t>(value <= 0xFFFF ? value : 0xFFFD));
      }
    } else {
      out.append(text.substr(i, end - i + 1));
    }
    i = end;
  }
  return out;
}

// The attributes of a start tag up to its ">" or "/>"; false when the tag is broken.
bool ReadAttributes(Reader& in, std::map<std::u16string, std::u16string>& attributes, bool& selfClosing) {
  for (;;) {
    in.SkipSpace();
    if (in.Take(u"/>")) {
      selfClosing = true;
      return true;
    }
    if (in.Take(u">")) {
      selfClosing = false;
      return true;
    }
    size_t eq = in.text.find(u'=', in.pos);
    if (eq == std::u16string_view::npos || eq + 1 >= in.text.size() || in.text[eq + 1] != u'"') return false;
    size_t close = in.text.find(u'"', eq + 2);
    if (close == std::u16string_view::npos) return false;
    std::u16string name(in.text.substr(in.pos, eq - in.pos));
    while (!name.empty() && name.back() == u' ') name.pop_back();
    attributes[name] = Unescape(in.text.substr(eq + 2, close - eq - 2));
    in.pos = close + 1;
  }
}

std::optional<SearchCondition> ReadCondition(Reader& in, int depth) {
  if (depth > 200 || !in.Take(u"<condition")) return std::nullopt;
  std::map<std::u16string, std::u16string> attributes;
  bool selfClosing = false;
  if (!ReadAttributes(in, attributes, selfClosing)) return std::nullopt;
  SearchCondition condition;
  const std::u16string& type = attributes[u"type"];
  if (type == u"leafCondition") {
    condition.kind = SearchCondition::Kind::kLeaf;
    condition.op = attributes[u"operator"];
    condition.value = attributes[u"value"];
  } else if (type == u"notCondition" || type == u"andCondition" || type == u"orCondition") {
    condition.kind = type == u"notCondition"   ? SearchCondition::Kind::kNot
                     : type == u"andCondition" ? SearchCondition::Kind::kAnd
                                               : SearchCondition::Kind::kOr;
  } else {
    return std::nullopt;
  }
  if (selfClosing) return condition.kind == SearchCondition::Kind::kLeaf ? std::optional(condition) : std::nullopt;
  for (;;) {
    if (in.Take(u"<attributes/>")) continue;
    if (in.Take(u"</condition>")) break;
    if (!in.Peek(u"<condition")) return std::nullopt;
    std::optional<SearchCondition> child = ReadCondition(in, depth + 1);
    if (!child) return std::nullopt;
    condition.children.push_back(std::move(*child));
  }
  if (condition.kind == SearchCondition::Kind::kLeaf) return condition.children.empty() ? std::optional(condition) : std::nullopt;
  if (condition.kind == SearchCondition::Kind::kNot && condition.children.size() != 1) return std::nullopt;
  if (condition.children.empty()) return std::nullopt;
  return condition;
}

}  // namespace

std::optional<ParsedSavedSearch> ParseSavedSearch(std::u16string_view fileText) {
  size_t start = fileText.find(u"<conditions>");
  if (start == std::u16string_view::npos) return std::nullopt;
  Reader in{fileText, start + 12};
  SearchCondition all;
  all.kind = SearchCondition::Kind::kAnd;
  while (!in.Take(u"</conditions>")) {
    std::optional<SearchCondition> condition = ReadCondition(in, 0);
    if (!condition) return std::nullopt;
    all.children.push_back(std::move(*condition));
  }
  if (all.children.empty()) return std::nullopt;
  ParsedSavedSearch parsed;
  parsed.condition = all.children.size() == 1 ? std::move(all.children[0]) : std::move(all);
  constexpr std::u16string_view kInclude = u"<include path=\"";
  if (size_t include = fileText.find(kInclude, in.pos); include != std::u16string_view::npos) {
    size_t from = include + kInclude.size();
    size_t close = fileText.find(u'"', from);
    if (close != std::u16string_view::npos) parsed.scopePath = Unescape(fileText.substr(from, close - from));
  }
  return parsed;
}

std::vector<std::u16string> NameWords(std::u16string_view text) {
  std::vector<std::u16string> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && !IsWordChar(text[i])) ++i;
    size_t start = i;
    while (i < text.size() && IsWordChar(text[i])) ++i;
    if (i > start) words.push_back(FoldAll(text.substr(start, i - start)));
  }
  return words;
}

struct NameMatcher::Node {
  SearchCondition::Kind kind = SearchCondition::Kind::kLeaf;
  bool wholeWords = false;
  std::vector<std::u16string> words;
  std::u16string folded;  // a term without words: matched as it stands
  std::vector<Node> children;

  bool Matches(std::u16string_view foldedName, const std::vector<std::u16string>& nameWords) const {
    switch (kind) {
      case SearchCondition::Kind::kNot: return !children[0].Matches(foldedName, nameWords);
      case SearchCondition::Kind::kAnd:
        for (const Node& child : children)
          if (!child.Matches(foldedName, nameWords)) return false;
        return true;
      case SearchCondition::Kind::kOr:
        for (const Node& child : children)
          if (child.Matches(foldedName, nameWords)) return true;
        return false;
      case SearchCondition::Kind::kLeaf: break;
    }
    if (words.empty()) return !folded.empty() && foldedName.find(folded) != std::u16string_view::npos;
    if (nameWords.size() < words.size()) return false;
    for (size_t at = 0; at + words.size() <= nameWords.size(); ++at) {
      size_t k = 0;
      for (; k < words.size(); ++k) {
        const std::u16string& have = nameWords[at + k];
        bool last = k + 1 == words.size();
        bool ok = (last && !wholeWords) ? have.compare(0, words[k].size(), words[k]) == 0 : have == words[k];
        if (!ok) break;
      }
      if (k == words.size()) return true;
    }
    return false;
  }

  static Node From(const SearchCondition& condition) {
    Node node;
    node.kind = condition.kind;
    node.wholeWords = condition.op == u"word eq";
    if (condition.kind == SearchCondition::Kind::kLeaf) {
      node.words = NameWords(condition.value);
      node.folded = FoldAll(condition.value);
    }
    for (const SearchCondition& child : condition.children) node.children.push_back(From(child));
    return node;
  }
};

NameMatcher::NameMatcher(const SearchCondition& condition) : root_(std::make_unique<Node>(Node::From(condition))) {}
NameMatcher::~NameMatcher() = default;
NameMatcher::NameMatcher(NameMatcher&&) noexcept = default;
NameMatcher& NameMatcher::operator=(NameMatcher&&) noexcept = default;

bool NameMatcher::Matches(std::u16string_view name) const {
  return root_->Matches(FoldAll(name), NameWords(name));
}

}  // namespace qel

/*
 * Turns the text of a saved search into a tree of conditions and tests item names against it.
 * ParseSavedSearch moves one Reader through the text, has ReadCondition build each tree from the
 * start and end tags, and then looks for the scope path. NameMatcher flattens the tree into a list
 * of nodes with each leaf's words already folded and split. A name goes through the same FoldAll
 * and NameWords as the leaf values, so a change to folding or splitting reaches both sides at
 * once.
 */
#include "navigation/SearchMatcher.h"

#include <map>
#include <utility>

#include "shell/CaseFolding.h"

namespace qel {
namespace {

// Lower case for the scripts names are mostly written in: Latin, Greek and Cyrillic.
char16_t Fold(char16_t c) {
  if (c < 0x80) return FoldAscii(c);
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<char16_t>(c + 32);
  // Capitals are even here and the small letter follows, so U+0100 gives U+0101. U+0130, the
  // dotted capital I, is left out because setting the low bit would give the dotless small i,
  // U+0131.
  if (c >= 0x100 && c <= 0x137 && c != 0x130) return static_cast<char16_t>(c | 1);
  // From U+0139 the pairs start on an odd number, so the capital needs plus one: U+0141 gives
  // U+0142.
  if (c >= 0x139 && c <= 0x148) return (c & 1) ? static_cast<char16_t>(c + 1) : c;
  if (c >= 0x14A && c <= 0x177) return static_cast<char16_t>(c | 1);
  if (c == 0x178) return 0xFF;
  if (c >= 0x179 && c <= 0x17E) return (c & 1) ? static_cast<char16_t>(c + 1) : c;
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return static_cast<char16_t>(c + 32);
  if (c >= 0x410 && c <= 0x42F) return static_cast<char16_t>(c + 32);
  if (c >= 0x400 && c <= 0x40F) return static_cast<char16_t>(c + 80);
  return c;
}

// Past ASCII this rules characters out instead of listing letters. Surrogates fall through to
// true, so a character outside the basic plane is never cut in two.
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
  // pos may equal text.size() but must not pass it, since substr throws beyond the end. Take moves
  // it over a token only when the token matched; skipped white space stays skipped either way.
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
        // Stopping here keeps a long row of digits from overflowing; a value this large ends as
        // U+FFFD below.
        if (value > 0x10FFFF) break;
      }
      // U+1F600 leaves 0xF600 after the subtraction, which splits into 0xD83D (0x3D on top) and
      // 0xDE00 (0x200 below).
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

// The attributes the matcher reads, as they stand between their quotes; when one is
// given twice the last counts.
struct ConditionAttributes {
  std::u16string_view type, op, value;
};

// The attributes of a start tag up to its ">" or "/>"; false when the tag is broken.
bool ReadAttributes(Reader& in, ConditionAttributes& attributes, bool& selfClosing) {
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
    // The closing quote is looked for from the start of the value, so a ">" or "=" inside it ends
    // neither the tag nor the attribute.
    size_t close = in.text.find(u'"', eq + 2);
    if (close == std::u16string_view::npos) return false;
    std::u16string_view name = in.text.substr(in.pos, eq - in.pos);
    while (!name.empty() && name.back() == u' ') name.remove_suffix(1);
    std::u16string_view value = in.text.substr(eq + 2, close - eq - 2);
    if (name == u"type") attributes.type = value;
    else if (name == u"operator") attributes.op = value;
    else if (name == u"value") attributes.value = value;
    in.pos = close + 1;
  }
}

// A condition's start tag; false when it is broken or of a kind the matcher does not know.
bool ReadStartTag(Reader& in, SearchCondition& condition, bool& selfClosing) {
  if (!in.Take(u"<condition")) return false;
  ConditionAttributes attributes;
  if (!ReadAttributes(in, attributes, selfClosing)) return false;
  const std::u16string type = Unescape(attributes.type);
  if (type == u"leafCondition") {
    condition.kind = SearchCondition::Kind::kLeaf;
    condition.op = Unescape(attributes.op);
    condition.value = Unescape(attributes.value);
  } else if (type == u"notCondition" || type == u"andCondition" || type == u"orCondition") {
    condition.kind = type == u"notCondition"   ? SearchCondition::Kind::kNot
                     : type == u"andCondition" ? SearchCondition::Kind::kAnd
                                               : SearchCondition::Kind::kOr;
  } else {
    return false;
  }
  // A group written as an empty tag would have nothing to combine, so only a leaf may close
  // itself.
  return !selfClosing || condition.kind == SearchCondition::Kind::kLeaf;
}

// Checked when an end tag arrives, so that a condition joins its parent only with the children its
// kind needs: none for a leaf, exactly one for NOT, at least one for AND and OR.
bool IsWhole(const SearchCondition& condition) {
  switch (condition.kind) {
    case SearchCondition::Kind::kLeaf: return condition.children.empty();
    case SearchCondition::Kind::kNot: return condition.children.size() == 1;
    default: return !condition.children.empty();
  }
}

// One condition with everything inside it. The groups whose end tag is still to come
// are kept in a list of their own, so that a deep file costs memory, not stack.
std::optional<SearchCondition> ReadCondition(Reader& in) {
  // Each round reads one start tag, then the inner loop hands finished conditions to their
  // parents. For an AND of two self-closing leaves, the AND goes onto open, each leaf is added to
  // it, and the end tag takes it off as done; open is then empty, so it is returned.
  std::vector<SearchCondition> open;
  for (;;) {
    SearchCondition condition;
    bool selfClosing = false;
    if (!ReadStartTag(in, condition, selfClosing)) return std::nullopt;
    std::optional<SearchCondition> done;
    if (selfClosing) {
      done = std::move(condition);
    } else {
      if (open.size() >= kMaxConditionNesting) return std::nullopt;
      open.push_back(std::move(condition));
    }
    for (;;) {
      if (done) {
        if (open.empty()) return done;
        open.back().children.push_back(std::move(*done));
        done.reset();
      }
      while (in.Take(u"<attributes/>")) {
      }
      if (!in.Take(u"</condition>")) break;
      if (!IsWhole(open.back())) return std::nullopt;
      done = std::move(open.back());
      open.pop_back();
    }
    if (!in.Peek(u"<condition")) return std::nullopt;
  }
}

}  // namespace

// Works through pairs of source and target; the root's own fields are set in the initializer list.
// Copying the children vector directly would call this constructor again for each level.
SearchCondition::SearchCondition(const SearchCondition& other) : kind(other.kind), op(other.op), value(other.value) {
  std::vector<std::pair<const SearchCondition*, SearchCondition*>> pending{{&other, this}};
  while (!pending.empty()) {
    auto [from, to] = pending.back();
    pending.pop_back();
    // Each list of children is sized once, before its elements are handed out.
    to->children.resize(from->children.size());
    for (size_t i = 0; i < from->children.size(); ++i) {
      const SearchCondition& source = from->children[i];
      SearchCondition& copy = to->children[i];
      copy.kind = source.kind;
      copy.op = source.op;
      copy.value = source.value;
      pending.emplace_back(&source, &copy);
    }
  }
}

SearchCondition& SearchCondition::operator=(const SearchCondition& other) {
  // The copy is complete before anything here changes, so other may even be one of this
  // condition's own descendants.
  if (this != &other) *this = SearchCondition(other);
  return *this;
}

SearchCondition::~SearchCondition() {
  // Each condition taken apart here has no children left when it goes.
  std::vector<SearchCondition> pending = std::move(children);
  while (!pending.empty()) {
    SearchCondition last = std::move(pending.back());
    pending.pop_back();
    // A growing vector moves its elements only because the move constructor is noexcept; otherwise
    // it would copy them, with everything below them.
    for (SearchCondition& child : last.children) pending.push_back(std::move(child));
    last.children.clear();
  }
}

std::optional<ParsedSavedSearch> ParseSavedSearch(std::u16string_view fileText) {
  size_t start = fileText.find(u"<conditions>");
  if (start == std::u16string_view::npos) return std::nullopt;
  Reader in{fileText, start + 12};
  SearchCondition all;
  // Conditions standing side by side must all match, so they are gathered under an AND; a single
  // one is used without that wrapper.
  all.kind = SearchCondition::Kind::kAnd;
  while (!in.Take(u"</conditions>")) {
    std::optional<SearchCondition> condition = ReadCondition(in);
    if (!condition) return std::nullopt;
    all.children.push_back(std::move(*condition));
  }
  if (all.children.empty()) return std::nullopt;
  ParsedSavedSearch parsed;
  parsed.condition = all.children.size() == 1 ? std::move(all.children[0]) : std::move(all);
  constexpr std::u16string_view kInclude = u"<include path=\"";
  // The search starts after the conditions, so nothing inside them is taken for the scope. Without
  // an include path the scope stays empty and the parse still succeeds.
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
  std::vector<size_t> children;  // places in the tree's list

  bool LeafMatches(std::u16string_view foldedName, const std::vector<std::u16string>& nameWords) const {
    if (words.empty()) return !folded.empty() && foldedName.find(folded) != std::u16string_view::npos;
    if (nameWords.size() < words.size()) return false;
    // Tries the words at each starting place. With "2009", "p" against "invoice", "2009", "pdf",
    // place 0 fails at once; at place 1 "2009" is equal and "pdf" begins with "p", so the leaf
    // matches unless wholeWords is set.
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
};

// The nodes in one list, the root first, each group naming its children by place: made
// and walked with lists of their own instead of recursion, however deep the groups nest.
struct NameMatcher::Tree {
  std::vector<Node> nodes;

  explicit Tree(const SearchCondition& root) {
    std::vector<std::pair<const SearchCondition*, size_t>> pending{{&root, 0}};
    nodes.push_back(NodeOf(root));
    while (!pending.empty()) {
      auto [condition, place] = pending.back();
      pending.pop_back();
      for (const SearchCondition& child : condition->children) {
        // The place is noted before the child is added, while nodes.size() is still the place it
        // will get. The parent is reached by index each time because adding a node may move the
        // whole list.
        nodes[place].children.push_back(nodes.size());
        pending.emplace_back(&child, nodes.size());
        nodes.push_back(NodeOf(child));
      }
    }
  }

  static Node NodeOf(const SearchCondition& condition) {
    Node node;
    node.kind = condition.kind;
    node.wholeWords = condition.op == u"word eq";
    if (condition.kind == SearchCondition::Kind::kLeaf) {
      node.words = NameWords(condition.value);
      node.folded = FoldAll(condition.value);
    }
    return node;
  }

  // A group stops at the first child that decides it, as AND and OR do.
  bool Matches(std::u16string_view foldedName, const std::vector<std::u16string>& nameWords) const {
    struct Step {
      size_t place;
      size_t next = 0;  // the child to look at next
    };
    std::vector<Step> steps{{0}};
    // answered means that result holds the verdict of the child that has just left the stack. For
    // (a AND b) OR c and a name matching only c: a is false, which decides the AND as false; that
    // leaves the OR open, so c is looked at and its true decides.
    bool result = false, answered = false;
    while (!steps.empty()) {
      Step& step = steps.back();
      const Node& node = nodes[step.place];
      if (node.kind == SearchCondition::Kind::kLeaf) {
        result = node.LeafMatches(foldedName, nameWords);
        answered = true;
        steps.pop_back();
        continue;
      }
      if (answered) {
        answered = false;
        bool decided = node.kind == SearchCondition::Kind::kNot || (node.kind == SearchCondition::Kind::kAnd && !result) ||
                       (node.kind == SearchCondition::Kind::kOr && result);
        if (node.kind == SearchCondition::Kind::kNot) result = !result;
        if (decided) {
          answered = true;
          steps.pop_back();
          continue;
        }
      }
      if (step.next < node.children.size()) {
        // next is advanced before the push, which may move the steps and leave the step reference
        // dangling.
        size_t child = node.children[step.next++];
        steps.push_back({child});
        continue;
      }
      // No child decided the group: an AND has then seen no false one, an OR no true one.
      result = node.kind == SearchCondition::Kind::kAnd;
      answered = true;
      steps.pop_back();
    }
    return result;
  }
};

NameMatcher::NameMatcher(const SearchCondition& condition) : tree_(std::make_unique<Tree>(condition)) {}
// Defined here, where Tree is complete, because unique_ptr needs the full type to delete it.
NameMatcher::~NameMatcher() = default;
// The matcher moved from has no tree left, so Matches must not be called on it.
NameMatcher::NameMatcher(NameMatcher&&) noexcept = default;
NameMatcher& NameMatcher::operator=(NameMatcher&&) noexcept = default;

bool NameMatcher::Matches(std::u16string_view name) const {
  return tree_->Matches(FoldAll(name), NameWords(name));
}

}  // namespace qel

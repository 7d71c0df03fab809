/*
 * Reads the text in two passes: the first checks the bytes, the second is a recursive descent that
 * moves one shared cursor, p_, through the prologue, the root element and whatever follows it. A
 * parsing step that meets a fault leaves its description in error_ and returns false, and its
 * callers hand that false straight up, so the first fault is the one reported. The cursor is not
 * rewound, so a checker serves one call of Problem(), and the text must outlive the checker, which
 * holds only a view of it.
 */
#pragma once
// A small strict well-formedness check for the tests: characters (UTF-8, XML 1.0
// characters only), the declaration, one root element with nested matching tags, quoted
// attributes without "<" and without duplicates, references only to the five predefined
// entities or to character numbers, comments without "--", and no "]]>" in text. Returns
// what is wrong and where, or an empty text when the document is well-formed.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace qel::test {

class XmlChecker {
 public:
  explicit XmlChecker(std::string_view text) : s_(text) {}

  std::string Problem() {
    // Comes first because the parser below works on single bytes and takes those from 0x80 up as
    // parts of characters already decoded here.
    if (std::string bad = CheckCharacters(); !bad.empty()) return bad;
    if (s_.substr(0, 5) == "<?xml") {
      size_t end = s_.find("?>");
      if (end == std::string_view::npos) return "declaration not closed";
      p_ = end + 2;
    }
    if (!Misc()) return error_;
    // A DOCTYPE passes this test, since it begins with "<", and then fails in Element(), because
    // "!" cannot start a name.
    if (!At("<") || At("</")) return Fail("no root element");
    if (!Element()) return error_;
    if (!Misc()) return error_;
    if (p_ != s_.size()) return Fail("text after the root element");
    return {};
  }

 private:
  std::string CheckCharacters() const {
    for (size_t i = 0; i < s_.size();) {
      auto b = static_cast<unsigned char>(s_[i]);
      // n is the number of continuation bytes, taken from the top bits of the lead byte: 0xC3 >> 5
      // is 6, so one follows, and 0xE2 >> 4 is 14, so two follow. A stray continuation byte such
      // as 0x80 matches no case and gives -1.
      int n = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
      if (n < 0 || i + n >= s_.size() + (n == 0 ? 1 : 0)) return "bad UTF-8 at " + std::to_string(i);
      unsigned long c = n == 0 ? b : n == 1 ? (b & 0x1F) : n == 2 ? (b & 0x0F) : (b & 0x07);
      for (int k = 1; k <= n; ++k) {
        auto next = static_cast<unsigned char>(s_[i + k]);
        if ((next & 0xC0) != 0x80) return "bad UTF-8 at " + std::to_string(i);
        // Each continuation byte adds six bits: for C3 A9, c starts as 3 and becomes 3 << 6 | 0x29
        // = 0xE9.
        c = (c << 6) | (next & 0x3F);
      }
      bool ok = c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
                (c >= 0x10000 && c <= 0x10FFFF);
      if (!ok) return "character not allowed at " + std::to_string(i);
      i += n + 1;
    }
    return {};
  }

  // Near the end substr() returns a shorter piece, so the comparison is just false. With p_ beyond
  // the size it would throw, so each step must leave p_ at or before the end.
  bool At(std::string_view token) const { return s_.substr(p_, token.size()) == token; }
  std::string Fail(const std::string& what) {
    error_ = what + " at " + std::to_string(p_) + ": " + std::string(s_.substr(p_, 40));
    return error_;
  }
  bool Failed(const std::string& what) {
    Fail(what);
    return false;
  }
  void Space() {
    while (p_ < s_.size() && (s_[p_] == ' ' || s_[p_] == '\t' || s_[p_] == '\r' || s_[p_] == '\n')) ++p_;
  }
  // Bytes from 0x80 up count as name characters, so names with letters beyond ASCII pass byte by
  // byte.
  static bool NameStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || (c & 0x80);
  }
  static bool NameChar(char c) { return NameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }
  std::string_view Name() {
    size_t start = p_;
    if (p_ >= s_.size() || !NameStart(s_[p_])) return {};
    while (p_ < s_.size() && NameChar(s_[p_])) ++p_;
    return s_.substr(start, p_ - start);
  }
  bool Comment() {
    p_ += 4;
    size_t end = s_.find("--", p_);
    // The first "--" has to be the closing one: "<!--a--->" fails, as the three characters found
    // are "---". A comment that never closes gets the same message.
    if (end == std::string_view::npos || s_.substr(end, 3) != "-->") return Failed("\"--\" inside a comment");
    p_ = end + 3;
    return true;
  }
  bool Pi() {
    size_t end = s_.find("?>", p_);
    if (end == std::string_view::npos) return Failed("processing instruction not closed");
    p_ = end + 2;
    return true;
  }
  bool Misc() {
    for (;;) {
      Space();
      if (At("<!--")) {
        if (!Comment()) return false;
      } else if (At("<?")) {
        if (!Pi()) return false;
      } else {
        return true;
      }
    }
  }
  bool Reference() {
    // After a bare "&" this may find a semicolon far beyond the value or text. The name then holds
    // other characters and is refused below, with p_ still on the "&" for the message.
    size_t end = s_.find(';', p_);
    if (end == std::string_view::npos) return Failed("\"&\" without a reference");
    std::string_view name = s_.substr(p_ + 1, end - p_ - 1);
    bool ok = name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos";
    if (!ok && name.size() > 1 && name[0] == '#') {
      bool hex = name[1] == 'x';
      std::string_view digits = name.substr(hex ? 2 : 1);
      ok = !digits.empty();
      for (char d : digits)
        ok = ok && ((d >= '0' && d <= '9') || (hex && ((d >= 'a' && d <= 'f') || (d >= 'A' && d <= 'F'))));
    }
    if (!ok) return Failed("unknown reference");
    p_ = end + 1;
    return true;
  }
  // Expects p_ on the "<" and, on success, leaves it just past the element's final ">". Child
  // elements are read by recursion, so call depth equals nesting depth.
  bool Element() {
    ++p_;
    std::string_view name = Name();
    if (name.empty()) return Failed("element without a name");
    std::vector<std::string_view> seen;
    for (;;) {
      size_t before = p_;
      Space();
      if (At("/>")) {
        p_ += 2;
        return true;
      }
      if (At(">")) {
        ++p_;
        break;
      }
      // Space is optional before ">" and "/>" but required before a name: when b follows a="1"
      // directly, p_ has not moved since the closing quote.
      if (p_ == before) return Failed("no space before an attribute");
      std::string_view attribute = Name();
      if (attribute.empty()) return Failed("bad attribute name");
      if (std::find(seen.begin(), seen.end(), attribute) != seen.end()) return Failed("attribute given twice");
      seen.push_back(attribute);
      Space();
      if (!At("=")) return Failed("attribute without \"=\"");
      ++p_;
      Space();
      if (p_ >= s_.size() || (s_[p_] != '"' && s_[p_] != '\'')) return Failed("attribute value without quotes");
      char quote = s_[p_++];
      for (;;) {
        if (p_ >= s_.size()) return Failed("attribute value not closed");
        char c = s_[p_];
        if (c == quote) break;
        if (c == '<') return Failed("\"<\" inside an attribute value");
        if (c == '&') {
          if (!Reference()) return false;
        } else {
          ++p_;
        }
      }
      ++p_;
    }
    for (;;) {
      if (p_ >= s_.size()) return Failed("element " + std::string(name) + " not closed");
      // The longer tokens starting with "<" are tried before the plain "<", which is taken as the
      // start of a child element.
      if (At("</")) {
        p_ += 2;
        if (Name() != name) return Failed("end tag does not match " + std::string(name));
        Space();
        if (!At(">")) return Failed("end tag not closed");
        ++p_;
        return true;
      }
      if (At("<!--")) {
        if (!Comment()) return false;
      } else if (At("<![CDATA[")) {
        size_t end = s_.find("]]>", p_);
        if (end == std::string_view::npos) return Failed("CDATA not closed");
        p_ = end + 3;
      } else if (At("<?")) {
        if (!Pi()) return false;
      } else if (At("<")) {
        if (!Element()) return false;
      } else if (At("&")) {
        if (!Reference()) return false;
      } else if (At("]]>")) {
        return Failed("\"]]>\" in text");
      } else {
        ++p_;
      }
    }
  }

  std::string_view s_;
  size_t p_ = 0;
  std::string error_;
};

inline std::string XmlProblem(std::string_view text) { return XmlChecker(text).Problem(); }

}  // namespace qel::test

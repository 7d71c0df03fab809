/*
 * Keeps a registry in memory as a tree of Nodes. OpenKey and CreateKey walk a path to its Node and
 * wrap it in a MemoryKey, which shares ownership of the Node, so several keys on one path see each
 * other's writes at once. A key may outlive its Node's place in the tree: DeleteTree marks the
 * Nodes as deleted before unlinking them, and the keys still open check that mark on each call.
 * Names keep the spelling they were first given but are compared without regard to ASCII letter
 * case.
 */
#include "settings/MemoryRegistry.h"

#include <algorithm>
#include <utility>

namespace qel {
namespace {

// Folds ASCII letters only; other letters that differ in case make different names.
char16_t FoldCase(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; }

bool SameName(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) {
           return FoldCase(x) == FoldCase(y);
         });
}

// The registry sorts subkeys by their upper-cased names.
bool NameBefore(std::u16string_view a, std::u16string_view b) {
  // Folding up and not down matters for the characters between the two alphabets: "_" is 0x5F and
  // "B" is 0x42, so "ab" comes before "a_", while lower case would put it after.
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char16_t x, char16_t y) { return FoldCase(x) < FoldCase(y); });
}

// The path's non-empty components.
std::vector<std::u16string_view> SplitPath(std::u16string_view path) {
  // The parts are views into the caller's path and are valid only as long as that text is.
  // Leading, trailing and doubled backslashes vanish: "\A\\B\" gives A and B.
  std::vector<std::u16string_view> parts;
  while (!path.empty()) {
    size_t slash = path.find(u'\\');
    std::u16string_view part = path.substr(0, slash);
    if (!part.empty()) parts.push_back(part);
    if (slash == std::u16string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return parts;
}

}  // namespace

// One key with its subkeys and values. Parents own their children through shared pointers, and
// open keys hold the same pointers, so a Node lives until the last of them lets go.
struct MemoryRegistry::Node {
  std::u16string name;
  bool deleted = false;
  std::vector<std::shared_ptr<Node>> children;                 // sorted by NameBefore
  std::vector<std::pair<std::u16string, RegistryValue>> values;  // in order of first write

  std::shared_ptr<Node> Child(std::u16string_view childName) const {
    for (const auto& child : children)
      if (SameName(child->name, childName)) return child;
    return nullptr;
  }

  // Does not look for an existing child of that name; FindOrAdd does so first, which keeps sibling
  // names unique. The name must be set before the search for the place, since the comparison reads
  // it.
  std::shared_ptr<Node> AddChild(std::u16string_view childName) {
    auto child = std::make_shared<Node>();
    child->name = std::u16string(childName);
    auto at = std::upper_bound(children.begin(), children.end(), child,
                               [](const auto& a, const auto& b) { return NameBefore(a->name, b->name); });
    children.insert(at, child);
    return child;
  }

  // The whole subtree is marked, because a key may be open on any Node below the one that gets
  // unlinked.
  void MarkDeleted() {
    deleted = true;
    for (const auto& child : children) child->MarkDeleted();
  }

  auto FindValue(std::u16string_view valueName) {
    return std::find_if(values.begin(), values.end(), [&](const auto& v) { return SameName(v.first, valueName); });
  }

  // Overwriting a value keeps its position and the spelling of its name. One that was deleted and
  // is written again goes to the end.
  void Store(std::u16string_view valueName, RegistryValue value) {
    auto found = FindValue(valueName);
    if (found != values.end())
      found->second = std::move(value);
    else
      values.emplace_back(std::u16string(valueName), std::move(value));
  }
};

namespace {

using Node = MemoryRegistry::Node;

// An open key. Once its Node is deleted, reads find nothing, the name lists are empty and writes
// return false; writes also return false on a key that was not opened for reading and writing.
class MemoryKey final : public RegistryKey {
 public:
  MemoryKey(std::shared_ptr<Node> node, KeyAccess access) : node_(std::move(node)), access_(access) {}

  std::optional<RegistryValue> Read(std::u16string_view name) const override {
    if (node_->deleted) return std::nullopt;
    auto found = node_->FindValue(name);
    if (found == node_->values.end()) return std::nullopt;
    return found->second;
  }
  bool WriteDword(std::u16string_view name, uint32_t value) override { return Store(name, RegistryValue::Dword(value)); }
  bool WriteString(std::u16string_view name, std::u16string_view value) override {
    return Store(name, RegistryValue::String(std::u16string(value)));
  }
  bool WriteBinary(std::u16string_view name, std::span<const uint8_t> value) override {
    return Store(name, RegistryValue::Binary({value.begin(), value.end()}));
  }
  bool DeleteValue(std::u16string_view name) override {
    if (!Writable()) return false;
    // Deleting a value that is not there counts as a failure, unlike writing one, which creates
    // it.
    auto found = node_->FindValue(name);
    if (found == node_->values.end()) return false;
    node_->values.erase(found);
    return true;
  }
  std::vector<std::u16string> SubkeyNames() const override {
    // The names are copied out, so the caller may add or delete subkeys while going through the
    // list.
    std::vector<std::u16string> names;
    if (node_->deleted) return names;
    for (const auto& child : node_->children) names.push_back(child->name);
    return names;
  }
  std::vector<std::u16string> ValueNames() const override {
    std::vector<std::u16string> names;
    if (node_->deleted) return names;
    for (const auto& value : node_->values) names.push_back(value.first);
    return names;
  }

 private:
  bool Writable() const { return access_ == KeyAccess::ReadWrite && !node_->deleted; }
  bool Store(std::u16string_view name, RegistryValue value) {
    if (!Writable()) return false;
    node_->Store(name, std::move(value));
    return true;
  }

  std::shared_ptr<Node> node_;
  KeyAccess access_;
};

// Null as soon as one component is missing. An empty path has no components and gives the root.
std::shared_ptr<Node> Find(const std::shared_ptr<Node>& root, std::u16string_view path) {
  std::shared_ptr<Node> node = root;
  for (auto part : SplitPath(path)) {
    node = node->Child(part);
    if (!node) return nullptr;
  }
  return node;
}

// Adds each component that is missing on the way, and leaves existing ones with the spelling they
// have.
std::shared_ptr<Node> FindOrAdd(const std::shared_ptr<Node>& root, std::u16string_view path) {
  std::shared_ptr<Node> node = root;
  for (auto part : SplitPath(path)) {
    auto child = node->Child(part);
    node = child ? child : node->AddChild(part);
  }
  return node;
}

}  // namespace

MemoryRegistry::MemoryRegistry() : root_(std::make_shared<Node>()) {}
MemoryRegistry::~MemoryRegistry() = default;

std::unique_ptr<RegistryKey> MemoryRegistry::OpenKey(std::u16string_view path, KeyAccess access) {
  // Opening never creates a key, and the access asked for is only kept here; MemoryKey applies it
  // when something is written.
  auto node = Find(root_, path);
  if (!node) return nullptr;
  return std::make_unique<MemoryKey>(node, access);
}

std::unique_ptr<RegistryKey> MemoryRegistry::CreateKey(std::u16string_view path) {
  // An existing key is opened with its contents kept. After DeleteTree the same path gets a new,
  // empty Node, and keys opened before the deletion stay dead.
  return std::make_unique<MemoryKey>(FindOrAdd(root_, path), KeyAccess::ReadWrite);
}

bool MemoryRegistry::DeleteTree(std::u16string_view path) {
  auto parts = SplitPath(path);
  // The root has no parent to be unlinked from, so an empty path deletes nothing.
  if (parts.empty()) return false;
  std::shared_ptr<Node> parent = root_;
  // Walks to the parent only; the last component is searched for below as an iterator, which the
  // erase needs.
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    parent = parent->Child(parts[i]);
    if (!parent) return false;
  }
  auto& siblings = parent->children;
  auto found = std::find_if(siblings.begin(), siblings.end(),
                            [&](const auto& child) { return SameName(child->name, parts.back()); });
  if (found == siblings.end()) return false;
  (*found)->MarkDeleted();
  // Comes after the marking, because it may release the last reference to the Node.
  siblings.erase(found);
  return true;
}

void MemoryRegistry::SetValue(std::u16string_view path, std::u16string_view name, const RegistryValue& value) {
  // Writes straight to the Node, creating the path if needed, so no key has to be opened and no
  // access is checked.
  FindOrAdd(root_, path)->Store(name, value);
}

}  // namespace qel

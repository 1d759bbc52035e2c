#pragma once
// What the components and the scene objects do alike with the nodes they own
// in a vector: life-cycle calls passed down in order, deletion, writing the
// list, look-up by name and the subtree's bounding radius; and, while
// reading, the chain of dictionaries being read.

#include "container/Vector.h"
#include "quip/Array.h"
#include "quip/Dictionary.h"
#include "quip/ReadContext.h"
#include "quip/Token.h"
#include "xstring/String.h"
#include "xstring/Symbol.h"

#include <cstdint>

namespace game {

template <typename Node, typename... Params, typename... Args>
void callChildren(const container::Vector<Node *> &children, void (Node::*call)(Params...),
                  Args &&...args) {
  for (uint32_t i = 0; i < children.size(); ++i)
    (children[i]->*call)(args...);
}

template <typename Node> void deleteChildren(container::Vector<Node *> &children) {
  for (uint32_t i = 0; i < children.size(); ++i)
    delete children[i];
  children.clear();
}

// Under the key ("children", "components"): each node's own dictionary, in
// order; nothing without nodes.
template <typename Node>
void writeList(const container::Vector<Node *> &nodes, Symbol key, quip::Dictionary &d) {
  if (nodes.isEmpty())
    return;
  quip::Array list(nodes.size());
  for (uint32_t i = 0; i < nodes.size(); ++i) {
    quip::Dictionary node;
    nodes[i]->write(node);
    list.set(quip::Token(node), i);
  }
  d.set(key, quip::Token(list, false));
}

// The first node of the name among the children's subtrees, depth first.
template <typename Node, typename Find>
Node *findInChildren(const container::Vector<Node *> &children, Symbol name, Find find) {
  for (uint32_t i = 0; i < children.size(); ++i)
    if (Node *found = (children[i]->*find)(name))
      return found;
  return nullptr;
}

// The greatest of the node's own radius and its children's subtree radii.
template <typename Node>
float largestRadius(float own, const container::Vector<Node *> &children,
                    float (Node::*subtree)() const) {
  float radius = own;
  for (uint32_t i = 0; i < children.size(); ++i) {
    float r = (children[i]->*subtree)();
    if (r > radius)
      radius = r;
  }
  return radius;
}

// Why a child's "class" made nothing: "has no "class"", "has the unknown
// class "<name>"" or "has a "class" that is no name: <value>".
inline String unmadeReason(const quip::Token *type) {
  if (!type)
    return String(L"has no \"class\"");
  if (type->isSymbol())
    return String(L"has the unknown class \"") + quip::shownName(type->symbol().text()) + L"\"";
  return L"has a \"class\" that is no name: " + type->toReportString();
}

// The bodies of the dictionaries being read, outermost first. Every read of
// a child goes through its parent's read, so a child's dictionary found here
// again is a loop that would be read without end. Deeper than the capacity
// the chain stops recording.
template <uint32_t Capacity> class ReadChain {
public:
  uint32_t depth() const { return m_count; }
  bool holds(const quip::Dictionary &d) const {
    for (uint32_t i = 0; i < m_count; ++i)
      if (m_bodies[i] == d.body())
        return true;
    return false;
  }

  // Marks a dictionary as being read for the life of one read.
  class Link {
  public:
    Link(ReadChain &chain, const quip::Dictionary &d)
        : m_chain(chain), m_entered(chain.m_count < Capacity) {
      if (m_entered)
        chain.m_bodies[chain.m_count++] = d.body();
    }
    ~Link() {
      if (m_entered)
        --m_chain.m_count;
    }
    Link(const Link &) = delete;
    Link &operator=(const Link &) = delete;

  private:
    ReadChain &m_chain;
    bool m_entered;
  };

private:
  const quip::DictionaryBody *m_bodies[Capacity];
  uint32_t m_count = 0;
};

} // namespace game

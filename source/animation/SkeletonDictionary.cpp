// The dictionary forms of skeletons and their nodes.

#include "animation/Skeleton.h"
#include "animation/SkeletonKeys.h"
#include "error/Report.h"
#include "math/KeyRead.h"
#include "math/Rectangle.h"
#include "quip/ReadContext.h"
#include "quip/Token.h"

namespace animation {

namespace {

// A sub-dictionary written only when it came out non-empty.
template <typename Channel>
void saveChannel(const Channel &channel, Symbol key, quip::Dictionary &d) {
  // A channel with nothing to say writes an empty dictionary, and its key is then left out
  // entirely.
  quip::Dictionary form;
  channel.write(form);
  if (!form.isEmpty())
    d.set(key, quip::Token(form));
}

} // namespace

bool Node::load(Database *database, const quip::Dictionary &d, int depth) {
  const SkeletonKeys &k = skeletonKeys();
  bool whole = true;
  math::readKey(d, k.name, name);
  // The label scopes warnings to this node, using the name just read.
  const String label = String(L"node ") + name.text();
  quip::ReadContext nodeScope(label);
  if (const quip::Array *children = math::arrayKey(d, k.children)) {
    // Existing children are deleted only when the dictionary has a "children" array.
    deleteChildren();
    // The root has depth 0, and children are loaded only while depth + 1 stays under MaxDepth. A
    // node at depth 255 keeps none, and the result is false when it had any.
    if (depth + 1 >= MaxDepth && !children->isEmpty())
      whole = false;
    for (uint32_t i = 0; depth + 1 < MaxDepth && i < children->count(); ++i) {
      // A child is pushed even when its element is not a dictionary, so it stays as an empty node
      // and later siblings keep their places. A deeper failure also turns this node's result
      // false.
      auto *child = new Node;
      if (const quip::Token *c =
              math::elementOfType(*children, i, quip::TYPE_DICTIONARY, k.children))
        if (!child->load(database, c->dictionary(), depth + 1))
          whole = false;
      m_children.push(child);
    }
  }
  if (const quip::Dictionary *channel = math::dictionaryKey(d, k.billboardChannel))
    billboardChannel.read(database, *channel);
  if (const quip::Dictionary *channel = math::dictionaryKey(d, k.skeletonChannel))
    skeletonChannel.read(database, *channel);
  if (const quip::Dictionary *channel = math::dictionaryKey(d, k.eventChannel))
    eventChannel.read(database, *channel);
  if (const quip::Dictionary *form = math::dictionaryKey(d, k.animation))
    animation.load(*form);
  return whole;
}

void Node::save(quip::Dictionary &d) const {
  const SkeletonKeys &k = skeletonKeys();
  if (!name.isEmpty())
    d.set(k.name, quip::Token(name, false));
  if (!m_children.isEmpty()) {
    // Children are saved recursively in order, so loading rebuilds the same tree shape.
    quip::Array children(m_children.size());
    for (uint32_t i = 0; i < m_children.size(); ++i) {
      quip::Dictionary child;
      m_children[i]->save(child);
      children[i] = quip::Token(child);
    }
    d.set(k.children, quip::Token(children, false));
  }
  saveChannel(billboardChannel, k.billboardChannel, d);
  saveChannel(skeletonChannel, k.skeletonChannel, d);
  saveChannel(eventChannel, k.eventChannel, d);
  quip::Dictionary form;
  animation.save(form);
  if (!form.isEmpty())
    d.set(k.animation, quip::Token(form));
}

bool Skeleton::load(Database *database, const quip::Dictionary &d) {
  const SkeletonKeys &k = skeletonKeys();
  bool whole = true;
  math::readKey(d, k.name, name);
  if (const quip::Dictionary *root = math::dictionaryKey(d, k.root)) {
    // The listed nodes may be deleted by the load.
    m_renderList.clear();
    // The render list was emptied first, because this load deletes the nodes it pointed to.
    whole = m_root.load(database, *root);
    if (!whole)
      math::warnRead(String(L"Skeleton nodes nested too deeply are left out: ") +
                     quip::shownName(name.text()));
  }
  math::readKey(d, k.boundsHint, boundsHint);
  // Names are resolved after the root is loaded, so they refer to the new nodes. Two nodes with
  // one name both resolve to the first found, depth first.
  if (const quip::Array *names = math::arrayKey(d, k.renderList)) {
    m_renderList.clear();
    for (uint32_t i = 0; i < names->count(); ++i) {
      const quip::Token *element = math::elementOfType(*names, i, quip::TYPE_SYMBOL, k.renderList);
      if (!element)
        continue;
      Symbol nodeName = element->symbol();
      if (Node *node = findNode(nodeName))
        m_renderList.push(node);
      else
        math::warnRead(String(L"Render list names no node of skeleton ") +
                       quip::shownName(name.text()) + L": " + quip::shownName(nodeName.text()));
    }
  }
  // No list, or a list where no name matched, is replaced by every node, depth first.
  if (m_renderList.isEmpty())
    fillRenderList();
  return whole;
}

void Skeleton::save(quip::Dictionary &d) const {
  const SkeletonKeys &k = skeletonKeys();
  if (!name.isEmpty())
    d.set(k.name, quip::Token(name, false));
  quip::Dictionary root;
  m_root.save(root);
  if (!root.isEmpty())
    d.set(k.root, quip::Token(root));
  // The default rectangle is not written, so a skeleton without a hint saves no key.
  if (!(boundsHint == math::Rectangle())) {
    quip::Token hint;
    quip::toToken(boundsHint, hint);
    d.set(k.boundsHint, hint);
  }
  if (!m_renderList.isEmpty()) {
    quip::Array names(m_renderList.size());
    for (uint32_t i = 0; i < m_renderList.size(); ++i)
      names[i] = quip::Token(m_renderList[i]->name, false);
    d.set(k.renderList, quip::Token(names, false));
  }
}

} // namespace animation

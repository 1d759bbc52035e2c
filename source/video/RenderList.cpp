/*
 * Keeps late-drawn items in a doubly linked list sorted by key. Cleared nodes are recycled through
 * a singly linked spare chain, so steady frames allocate no new nodes.
 */
#include "video/RenderList.h"

namespace video {

RenderList::~RenderList() {
  clear();
  while (m_spare) {
    Node *next = m_spare->next;
    delete m_spare;
    m_spare = next;
  }
}

void RenderList::insert(LateRenderable *item) {
  Node *node = m_spare;
  if (node)
    m_spare = node->next;
  else
    node = new Node;
  node->item = item;
  float key = item->renderKey();
  node->key = key;
  Node *at = m_first;
  // The walk stops at the first strictly greater key: with keys 1, 2, 2, a new 2 lands after both
  // 2s.
  while (at && !(at->key > key))
    at = at->next;
  node->next = at;
  if (at) {
    node->previous = at->previous;
    at->previous = node;
  } else {
    node->previous = m_last;
    m_last = node;
  }
  if (node->previous)
    node->previous->next = node;
  else
    m_first = node;
}

void RenderList::render(Canvas &canvas) {
  for (Node *node = m_first; node; node = node->next)
    node->item->renderLate(canvas);
}

void RenderList::clear() {
  // Each node moves to the spare chain, and its item is neither drawn nor deleted.
  while (m_first) {
    Node *next = m_first->next;
    m_first->next = m_spare;
    m_spare = m_first;
    m_first = next;
  }
  m_last = nullptr;
}

} // namespace video

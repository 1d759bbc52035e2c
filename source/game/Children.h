#pragma once
// A life-cycle call passed down to a node's children in their order, for the
// components and the scene objects, which both own theirs in a vector.

#include "container/Vector.h"

#include <cstdint>

namespace game {

template <typename Node>
void callChildren(const container::Vector<Node *> &children, void (Node::*call)()) {
  for (uint32_t i = 0; i < children.size(); ++i)
    (children[i]->*call)();
}

} // namespace game

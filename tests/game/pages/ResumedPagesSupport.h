#pragma once
// What the tests of resumed pages share: the two windows the game is made
// for, the widgets of a page in tree order as a failure names them, and
// where each widget's record lies in a saved game's bytes.

#include "file/BufferBinary.h"
#include "file/TextBinary.h"
#include "gamesupport/TestPages.h"
#include "gui/Page.h"
#include "gui/PageFactory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

namespace resumedpages {

struct WindowSize {
  int width, height;
  std::string name() const { return std::to_string(width) + " x " + std::to_string(height); }
};
inline const WindowSize sizes[] = {{320, 480}, {480, 640}};

inline std::string utf8(const String &text) { return gametest::utf8(text); }

inline void eachWidget(GUI::Widget &widget, const std::function<void(GUI::Widget &)> &visit) {
  visit(widget);
  for (GUI::Widget *child : widget.children())
    eachWidget(*child, visit);
}

inline std::vector<GUI::Widget *> widgetsOf(GUI::Page &page) {
  std::vector<GUI::Widget *> widgets;
  eachWidget(page, [&](GUI::Widget &w) { widgets.push_back(&w); });
  return widgets;
}

// The widget as a failure names it: its name, else its kind and its place
// among its parent's children.
inline std::string named(const GUI::Widget &w) {
  if (!w.name().isEmpty())
    return "\"" + utf8(w.name().toString()) + "\"";
  const GUI::Widget *parent = w.parent();
  uint32_t index = 0;
  while (parent && index < parent->children().size() && parent->children()[index] != &w)
    ++index;
  return std::string(typeid(w).name()) + " (child " + std::to_string(index + 1) + " of " +
         (parent ? named(*parent) : std::string("none")) + ")";
}

// The widget as the game's log names it: "the widget "name"", else by its
// place among its parent's children up to the page or a named widget
// ("an unnamed widget (child 2 of child 1 of the page)"), "the page itself"
// for the page.
inline std::string loggedAs(const GUI::Widget &widget, const GUI::Page &page) {
  if (&widget == &page)
    return "the page itself";
  std::string path;
  const GUI::Widget *at = &widget;
  while (at != &page && at->name().isEmpty() && at->parent()) {
    const GUI::Widget &parent = *at->parent();
    uint32_t index = 0;
    while (index < parent.children().size() && parent.children()[index] != at)
      ++index;
    path += "child " + std::to_string(index + 1) + " of ";
    at = &parent;
  }
  const std::string name = at == &page ? std::string("the page")
                           : at->name().isEmpty()
                               ? std::string("a widget")
                               : "the widget \"" + utf8(at->name().toString()) + "\"";
  return path.empty() ? name : "an unnamed widget (" + path + name + ")";
}

// Where each widget's record begins in the bytes a snapshot written now
// holds, in tree order: the pages' records end the file, each its name and
// its record; a page's widget record follows its state and state time, and
// a widget's children's records follow its position and flag, each kind
// adding its own after them.
inline std::vector<uint32_t> recordPlaces(const std::string &bytes, GUI::Page &target) {
  GUI::PageFactory &pages = *GUI::PageFactory::instance();
  std::string tail;
  uint32_t targetAt = 0;
  for (Symbol name : pages.openPageNames()) {
    file::BufferBinary out;
    file::write(name, out);
    const uint32_t nameBytes = out.size();
    pages.lookup(name)->serialize(out);
    if (name == target.name())
      targetAt = uint32_t(tail.size()) + nameBytes + 1 + 4;
    tail += gametest::bytesOf(out);
  }
  EXPECT_GE(bytes.size(), tail.size());
  EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);
  const uint32_t start = uint32_t(bytes.size() - tail.size());
  std::vector<uint32_t> places;
  std::function<void(GUI::Widget &, uint32_t)> walk = [&](GUI::Widget &w, uint32_t at) {
    places.push_back(at);
    uint32_t child = at + 4 + 4 + 1;
    for (GUI::Widget *c : w.children()) {
      walk(*c, child);
      file::BufferBinary out;
      c->serialize(out);
      child += out.size();
    }
  };
  walk(target, start + targetAt);
  return places;
}

// The bytes of a widget's record that its kind adds after its children's
// records: from where to where in the bytes recordPlaces reads.
inline std::pair<uint32_t, uint32_t> ownFields(GUI::Widget &widget, uint32_t place) {
  uint32_t at = place + 4 + 4 + 1;
  for (GUI::Widget *c : widget.children()) {
    file::BufferBinary out;
    c->serialize(out);
    at += out.size();
  }
  file::BufferBinary whole;
  if (widget.page() == &widget)
    // A page's record starts with its state and state time.
    static_cast<GUI::Page &>(widget).GUI::Widget::serialize(whole);
  else
    widget.serialize(whole);
  return {at, place + whole.size()};
}

} // namespace resumedpages

/*
 * Builds small widget trees, runs GUI::applyLayout on the root and checks the positions and
 * rectangles it settles on, covering packing, spacing, expansion, fixed children, margins and
 * unknown layout words. A second test checks the keyword tables that turn layout words into
 * numbers: a word a table does not hold comes back as the table's length.
 */
#include "support/GuiTestSupport.h"

#include "gui/Layout.h"
#include "gui/LayoutKeywords.h"

#include <functional>
#include <vector>

using namespace guitest;
using GUI::Widget;

namespace {

// A widget with a fixed extent of its own.
class Block : public Widget {
public:
  // The box is always anchored at the origin; the default size is an empty box.
  explicit Block(float w = 0, float h = 0) : m_box(rect(0, 0, w, h)) {}
  math::Rectangle localRectangle() const override { return m_box; }

private:
  math::Rectangle m_box;
};

// Names for the alignment and layout numbers the cases pass to the setters.
enum { FIXED = 0, LAYOUT = 1, LEFT = 2, CENTER = 4 };
enum { NONE = 0, PACK_LEFT = 4, PACK_RIGHT = 5 };

// build fills a fresh root before the layout runs; check reads the result afterwards.
struct Case {
  const char *name;
  std::function<void(Widget &root)> build;
  std::function<void(Widget &root)> check;
};

// No bounds check is made: i must name an existing child.
Widget &child(Widget &w, uint32_t i) { return *w.children()[i]; }

class LayoutTest : public GuiTest {};

TEST_F(LayoutTest, EightCases) {
  const std::vector<Case> cases = {
      {"three packed children with spacing",
       [](Widget &root) {
         root.setHLayout(PACK_LEFT);
         root.setHSpacing(5);
         root.addChild(new Block(10, 1));
         root.addChild(new Block(20, 1));
         root.addChild(new Block(30, 1));
       },
       [](Widget &root) {
         // Packed widths plus the gaps between them: 10 + 5 + 20 + 5 + 30 = 70, so the children
         // start at offsets 0, 15 and 40.
         EXPECT_EQ(root.naturalRect().width, 70.0f);
         float left = root.layoutRect().x;
         EXPECT_EQ(child(root, 0).position().x, left);
         EXPECT_EQ(child(root, 1).position().x, left + 15);
         EXPECT_EQ(child(root, 2).position().x, left + 40);
       }},
      {"one of two packed children expands into the rest",
       [](Widget &root) {
         root.setHLayout(PACK_LEFT);
         root.addChild(new Block(150, 60));
         root.addChild(new Block(100, 1));
         root.addChild(new Block(20, 1));
         // The fixed child takes no part in the packing, but its 150-wide box sets the width
         // available to the others.
         child(root, 0).setHAlign(FIXED);
         child(root, 1).setHExpand(true);
       },
       // Available 150 (the fixed child's box); packed 120; 30 left.
       [](Widget &root) {
         // The expanding child takes the 30 left over: 100 + 30 = 130.
         EXPECT_EQ(child(root, 1).layoutRect().width, 130.0f);
         EXPECT_EQ(child(root, 2).layoutRect().width, 20.0f);
       }},
      {"an aligned expanding child takes the available width",
       [](Widget &root) {
         // A single expanding child aligned to the center is stretched to the 200 set by its fixed
         // sibling, which leaves it at x 0.
         root.addChild(new Block(200, 10));
         child(root, 0).setHAlign(FIXED);
         root.addChild(new Block(50, 10));
         child(root, 1).setHAlign(CENTER);
         child(root, 1).setHExpand(true);
       },
       [](Widget &root) {
         EXPECT_EQ(child(root, 1).layoutRect().width, 200.0f);
         EXPECT_EQ(child(root, 1).position().x, 0.0f);
       }},
      {"a fixed child stays and still widens its parent",
       [](Widget &root) {
         // The fixed child keeps its position at x 90; with its width of 10, its right edge at 100
         // sets the parent's natural width.
         root.setHLayout(PACK_RIGHT);
         root.addChild(new Block(10, 10));
         child(root, 0).setHAlign(FIXED);
         child(root, 0).setPosition(math::Vector2(90, 7));
       },
       [](Widget &root) {
         EXPECT_EQ(child(root, 0).position().x, 90.0f);
         // The parent's own (empty) box sits at its origin.
         EXPECT_EQ(root.naturalRect().x, 0.0f);
         EXPECT_EQ(root.naturalRect().width, 100.0f);
       }},
      {"no extent and no children: no margins", [](Widget &root) { root.setMargin(4, 4); },
       [](Widget &root) { EXPECT_EQ(root.naturalRect(), math::Rectangle()); }},
      {"packBottom starts at the bottom margin and climbs",
       [](Widget &root) {
         root.setHitArea(new math::Rectangle(rect(0, 0, 100, 100)));
         // PACK_RIGHT has the value 5, which the keyword test below shows is packBottom's index in
         // the vertical layout table.
         root.setVLayout(PACK_RIGHT);
         root.setVMargin(2);
         root.setVSpacing(3);
         root.addChild(new Block(10, 10));
         root.addChild(new Block(10, 20));
       },
       [](Widget &root) {
         // The layout box starts one margin before the origin; the first child sits at 0 and the
         // second at 10 + 3 = 13, its predecessor's height plus the spacing.
         EXPECT_EQ(root.layoutRect().y, -2.0f);
         EXPECT_EQ(child(root, 0).position().y, 0.0f);
         EXPECT_EQ(child(root, 1).position().y, 13.0f);
       }},
      {"an unknown layout keyword leaves layout children alone",
       [](Widget &root) {
         root.setHitArea(new math::Rectangle(rect(0, 0, 100, 100)));
         // A word the table lacks comes back as the table's length, 6, and the root keeps that
         // number, which matches no layout, so the child keeps its position of 33.
         root.setHLayout(
             GUI::keywordIndex(GUI::KeywordTable::H_LAYOUT, Symbol::intern(L"sideways")));
         root.addChild(new Block(10, 10));
         child(root, 0).setPosition(math::Vector2(33, 0));
       },
       [](Widget &root) {
         EXPECT_EQ(root.hLayout(), 6u);
         EXPECT_EQ(child(root, 0).position().x, 33.0f);
       }},
      {"an expanding root takes the screen less its margins",
       [](Widget &root) {
         // The bound depends only on the screen the fixture sets up; the check asks only for at
         // least 300.
         root.setHitArea(new math::Rectangle(rect(0, 0, 100, 100)));
         root.setHExpand(true);
         root.setHMargin(10);
       },
       [](Widget &root) { EXPECT_GE(root.layoutRect().width, 300.0f); }},
  };
  // SCOPED_TRACE adds the case name to any failure, since every case shares this one test.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Widget root;
    c.build(root);
    GUI::applyLayout(root);
    c.check(root);
  }
}

// For each table, a known word gives its index and an unknown word gives the table's length:
// "bottom" is index 3 among vertical alignments but is unknown in the horizontal table, which
// gives 5.
TEST_F(LayoutTest, KeywordTablesAnswerTheirLengthForStrangers) {
  using GUI::KeywordTable;
  EXPECT_EQ(GUI::keywordIndex(KeywordTable::V_ALIGN, Symbol::intern(L"bottom")), 3u);
  EXPECT_EQ(GUI::keywordIndex(KeywordTable::H_ALIGN, Symbol::intern(L"bottom")), 5u);
  EXPECT_EQ(GUI::keywordIndex(KeywordTable::V_LAYOUT, Symbol::intern(L"packBottom")), 5u);
  EXPECT_EQ(GUI::keywordIndex(KeywordTable::PAGE_STATE, Symbol::intern(L"gone")), 4u);
  EXPECT_STREQ(GUI::keywordName(KeywordTable::PAGE_STATE, 2).text(), L"exit");
}

} // namespace

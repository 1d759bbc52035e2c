// Dictionary and object builtins: widgets of pages, billboard prototypes and
// flips, the framework and the game engine, and their failures.

#include "AssetBindingTestSupport.h"

#include "billboard/Billboard2D.h"
#include "billboard/Billboard2DManager.h"
#include "gui/Box.h"
#include "quip/ReadContext.h"
#include "support/NullCanvas.h"
#include "video/LayerManager.h"

using namespace bindingtest;
using quiptest::BuiltinCase;

namespace {

class DictionaryBuiltins : public AssetBindingTest {
protected:
  // A page "p" holding a box "b" at (10, 20).
  GUI::Widget *addBox() {
    // addPage registers "p" with the page factory, so scripts can name it. The box is only the
    // page's child, not an entry in the widget registry.
    GUI::Page *page = addPage(L"p");
    auto *box = new GUI::Box;
    box->setName(sym(L"b"));
    box->setPosition(math::Vector2(10.0f, 20.0f));
    page->addChild(box);
    return box;
  }
  // A dictionary rendered as UTF-8 report text lets two descriptions be compared as strings.
  std::string printed(const quip::Dictionary &d) {
    return quiptest::utf8(quip::Token(d).toReportString(true));
  }
};

TEST_F(DictionaryBuiltins, AWidgetWrittenAndReadBackIsUnchangedAndTakesAChangedKey) {
  GUI::Widget *box = addBox();
  std::string before = eval(L"p: b: writeDict");
  EXPECT_NE(before.find("position"), std::string::npos) << before;
  // Reading the written description back and writing again gives the same text, so a round trip
  // changes nothing.
  EXPECT_EQ(eval(L"p: b: p: b: writeDict readDict p: b: writeDict"), before);
  // dup keeps a copy of the description, and insert replaces its position with [50 60]. readDict
  // pushes nothing, so the stack ends empty and the box has moved.
  EXPECT_EQ(eval(L"p: b: p: b: writeDict dup position: [50 60] insert readDict"), "");
  EXPECT_EQ(box->position().x, 50.0f);
  EXPECT_EQ(box->position().y, 60.0f);
  // The page answers for itself.
  EXPECT_EQ(eval(L"p: p: writeDict name: lookup"), "'p'");
}

TEST_F(DictionaryBuiltins, MissingPagesWidgetsAndEnginesFailAndPushNothing) {
  addBox();
  std::string dict = typeCheck("builtin_readDict", "dict", "5", "number", "dictionary");
  // Unknown pages, widgets, engines and databases fail and push nothing. A wrong-typed dict
  // consumes only itself, so 'p' 'b' remain.
  const BuiltinCase cases[] = {
      {L"nope: b: writeDict", "", "builtin_writeDict: no page named nope"},
      {L"p: nope: writeDict", "", "builtin_writeDict: no widget named nope in page p"},
      {L"nope: b: () readDict", "", "builtin_readDict: no page named nope"},
      {L"p: b: 5 readDict", "'p' 'b'", dict.c_str()},
      {L"(a: 1) gameEngineRead", "", "builtin_gameEngineRead: no game engine is current"},
      // Without an engine, an empty description.
      {L"gameEngineWrite", "()", ""},
      // This program has no world library.
      {L"lamp: objectWriteDict", "", "builtin_objectWriteDict: no worlds in this program"},
      {L"lamp: () objectReadDict", "", "builtin_objectReadDict: no worlds in this program"},
      {L"nowhere: star: prototypeWrite", "", "builtin_prototypeWrite: no database named nowhere"},
  };
  CHECK_CASES(cases);
}

TEST_F(DictionaryBuiltins, FlipsToggleOnceByTheTextsFlags) {
  // Flag letters are matched either case. A letter repeated toggles its flag only once, an unknown
  // letter such as x is ignored, and the result is written in capitals: "H" with "h" toggles back
  // to "".
  static const BuiltinCase cases[] = {
      {L"framework: (size: [8 8]) \"Hv\" flipBillboard2D flip: lookup", "\"HV\"", ""},
      // Each h sets the same flag: one toggle.
      {L"framework: (size: [8 8]) \"hh\" flipBillboard2D flip: lookup", "\"H\"", ""},
      {L"framework: (size: [8 8] flip: \"H\") \"h\" flipBillboard2D flip: lookup", "\"\"", ""},
      {L"framework: (size: [8 8] flip: \"H\") \"Vx\" flipBillboard3D flip: lookup", "\"HV\"", ""},
  };
  CHECK_CASES(cases);

  // An empty text gives the billboard's whole description, unchanged.
  quip::Dictionary source;
  source.set(sym(L"size"), quip::Token(quip::Array(0), false));
  quip::Token flipped = topOf(L"framework: (size: [8 4] centered: false:) \"\" flipBillboard2D");
  ASSERT_TRUE(flipped.isDictionary());
  // The expected text comes from reading the same description into a plain Billboard2D and writing
  // it back. Equality shows that an empty flip text adds nothing beyond that, including derived
  // keys such as texCoords.
  Billboard2D plain;
  quip::Token read = topOf(L"(size: [8 4] centered: false:)");
  plain.read(database, read.dictionary());
  quip::Dictionary expected;
  plain.write(expected);
  EXPECT_EQ(printed(flipped.dictionary()), printed(expected));
  EXPECT_NE(flipped.dictionary().lookup(sym(L"texCoords")), nullptr);
}

TEST_F(DictionaryBuiltins, PrototypesAreDefinedReplacedAndChangedInPlace) {
  // Whatever these calls print to stderr is held out of the test log; the text is fetched and
  // thrown away at the end.
  testing::internal::CaptureStderr();
  static const BuiltinCase cases[] = {
      {L"framework: star: (size: [1 1]) defineBillboard"
       L" framework: star: (size: [5 5]) defineBillboard"
       L" framework: star: billboardExists framework: star: prototypeWrite size: lookup",
       "'true' [5 5]", ""},
      {L"framework: star: describeBillboard size: lookup", "[5 5]", ""},
  };
  CHECK_CASES(cases);
  // before is built from the prototype ahead of prototypeRead and still has size 5 afterwards,
  // while after sees 9. The change lands in the prototype, not in copies already made.
  Billboard2D before(database, sym(L"star"));
  EXPECT_EQ(eval(L"framework: star: (size: [9 9]) prototypeRead"), "");
  Billboard2D after(database, sym(L"star"));
  EXPECT_EQ(before.size.x, 5.0f);
  EXPECT_EQ(after.size.x, 9.0f);
  // An undefined name changes the manager's placeholder.
  EXPECT_EQ(eval(L"framework: ghost: (size: [3 3]) prototypeRead"), "");
  // The placeholder the manager returns for an undefined name holds the size read in.
  EXPECT_EQ(database->billboard2DManager().billboard(sym(L"ghost"))->size.x, 3.0f);
  testing::internal::GetCapturedStderr();
}

TEST_F(DictionaryBuiltins, TheFrameworkReadsItsOptions) {
  // Each name in the layers array adds one layer to the manager.
  uint32_t layers = video::LayerManager::instance().layerCount();
  EXPECT_EQ(eval(L"(layers: [extra:]) frameworkRead"), "");
  EXPECT_EQ(video::LayerManager::instance().layerCount(), layers + 1);
}

// A draw area's code is said under where it was given: moved by readDict it
// still names the page's file (before, the builtin that moved it), and given
// new code by readDict it names the builtin.
TEST_F(DictionaryBuiltins, ADrawAreasCodeIsSaidWhereItWasGiven) {
  GUI::Page *page = addPage(L"p");
  quip::Token made;
  {
    // While reading lives, code read from scripts is attributed to this file name. The block ends
    // before any readDict call.
    const String file(L"pages/draw.!");
    quip::ReadContext reading(file);
    made = topOf(L"(name: a: onDraw: { 1 2 (y: 0 color: [1 1 1 1]) fillRect }) drawArea");
  }
  ASSERT_TRUE(made.isSymbol());
  // The registry hands the widget over, and it becomes the page's child so that "p: a:" finds it.
  GUI::Widget *area = GUI::WidgetRegistry::instance()->take(made.symbol());
  ASSERT_NE(area, nullptr);
  page->addChild(area);
  testing_support::NullCanvas canvas;
  // Drawing the area runs its onDraw code on a canvas that draws nothing and returns any error
  // text. The pens here lack "x" or "y", so fillRect always fails and the message shows where the
  // code came from.
  const auto drawn = [&] { return quiptest::captureErrors([&] { area->draw(canvas); }); };
  // Only the position changes, so the code keeps the file it was read from.
  eval(L"p: a: (position: [5 5]) readDict");
  const std::string moved = drawn();
  EXPECT_NE(moved.find("\npages/draw.!: drawArea a: a onDraw: fillRect: the pen has no \"x\""),
            std::string::npos)
      << moved;
  // New code given by readDict is said under "readDict: p: a:", and its pen lacks "y".
  eval(L"p: a: (onDraw: { 1 2 (x: 0 color: [1 1 1 1]) fillRect }) readDict");
  const std::string given = drawn();
  EXPECT_NE(given.find("\nreadDict: p: a: a onDraw: fillRect: the pen has no \"y\""),
            std::string::npos)
      << given;
}

} // namespace

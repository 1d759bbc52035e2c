// Every key of every kind of widget that a page script builds, given each
// wrong value an author can write: a string, a dictionary, a short array, a
// huge, a negative, a NaN and an infinite number and an unknown name. A value
// the key cannot take is said once, naming the pages' file, the widget and
// the key, and the widget is built as it is without the key; a value the key
// may take (a huge number where any number goes, a short array of code,
// any value where a truth value goes) is taken without a word.

#include "support/GuiTestSupport.h"
#include "support/RecordingCanvas.h"
#include "support/TestFonts.h"

#include "bindings/Bindings.h"
#include "error/Report.h"
#include "file/BufferBinary.h"
#include "gui/DropDown.h"
#include "gui/LoadWidget.h"
#include "quip/ReadContext.h"

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

using namespace guitest;

namespace {

// The lines said while a script loads, kept in the order they came; build clears it first, so
// after a build it holds only that build's warnings.
std::vector<std::string> g_warnings;
// The value the script's `wrong` builtin pushes; check sets it before each build, so `key: wrong`
// in the script gives the key exactly this value.
quip::Token g_wrong;

// Installed as the report sink: a report whose title is not the WARNING symbol is dropped, so
// errors and other reports never count as a said warning.
void collectWarning(Symbol title, const String &text) {
  if (title == Symbol::intern(L"WARNING"))
    g_warnings.push_back(narrow(text));
}

// What a key holds, which decides the wrong values its reader may take.
enum class Holds {
  NUMBER,    // any finite number
  FROM_ZERO, // a finite number not below 0
  UNIT,      // a number from 0 to 1; another is taken as the nearer, and said
  FRACTION,  // a number from 0 to 1
  INTEGER,   // a number an int holds
  INDEX,     // a whole number from -1 up
  SHAPE,     // a fixed number of numbers
  NAME,      // any name (a sound, a texture)
  WORD,      // one of the key's words, or a name of something that exists
  STORED,    // one of the key's words; another is kept as the Part says, and said
  TRUTH,     // any value but false is true; a symbol of neither word is said
  TEXT,      // a string
  CODE,      // an array of code
  // Its inner keys are read by another reader, so a dictionary under it is not judged here.
  DICTIONARY,
  WIDGET,  // the name of a widget the script built
  WIDGETS, // an array of names
  LINES,   // an array of any values, each shown as text
  TABS,    // an array of dictionaries
  ASSET,   // an asset's name, said by its manager when it has none
};

// The order here is the order of kLabels, and WRONG_COUNT, eight, bounds the loop in check.
enum Wrong { STRING, DICTIONARY, SHORT, HUGE, NEGATIVE, NAN_, INFINITE, UNKNOWN, WRONG_COUNT };
// Indexed by Wrong, so each label must sit at its value's place; NEGATIVE is labelled by the
// number it holds.
const char *const kLabels[] = {"a string", "a dictionary", "a short array", "a huge number",
                               "-1000000", "NaN",          "an infinity",   "an unknown name"};

// Each call makes a fresh token; `one` and `d` are built every time but only returned for SHORT
// and DICTIONARY. 1e30 still fits a float but no int, and -1000000 is whole and fits an int, which
// outcomeOf relies on for INTEGER.
quip::Token wrongValue(Wrong w) {
  quip::Array one(1);
  one.set(quip::Token(1.0f), 0);
  quip::Dictionary d;
  d.set(Symbol::intern(L"hostile"), quip::Token(1.0f));
  switch (w) {
  case STRING:
    return quip::Token(L"hostile");
  case DICTIONARY:
    return quip::Token(d);
  case SHORT:
    return quip::Token(one, true);
  case HUGE:
    return quip::Token(1e30f);
  case NEGATIVE:
    return quip::Token(-1000000.0f);
  case NAN_:
    return quip::Token(std::numeric_limits<float>::quiet_NaN());
  case INFINITE:
    return quip::Token(std::numeric_limits<float>::infinity());
  default:
    // UNKNOWN lands here: a symbol that names no widget, word or asset the script built.
    return quip::Token(Symbol::intern(L"hostileUnknown"), false);
  }
}

// SAID_KEPT is one warning and a widget that prints as without the key; SAID is one warning whose
// widget may differ; TAKEN is no warning; OTHERS is left unchecked, as another reader says it.
enum class Outcome { SAID_KEPT, SAID, TAKEN, OTHERS };

// For example NUMBER with NaN gives SAID_KEPT, while NUMBER with 1e30 gives TAKEN, since any
// finite number goes.
Outcome outcomeOf(Holds holds, Wrong w) {
  switch (holds) {
  case Holds::NUMBER:
    return w == HUGE || w == NEGATIVE ? Outcome::TAKEN : Outcome::SAID_KEPT;
  case Holds::FROM_ZERO:
    // -1000000 is below 0, so only the huge number is a value this key may take.
    return w == HUGE ? Outcome::TAKEN : Outcome::SAID_KEPT;
  case Holds::UNIT:
    // A huge or negative number is taken as 1 or 0, so the widget may differ from the one built
    // without the key; the others are refused outright.
    return w == HUGE || w == NEGATIVE ? Outcome::SAID : Outcome::SAID_KEPT;
  case Holds::INTEGER:
    // -1000000 fits an int and is taken; 1e30 does not and is said.
    return w == NEGATIVE ? Outcome::TAKEN : Outcome::SAID_KEPT;
  case Holds::NAME:
    // Any name goes, so hostileUnknown is taken; a number, string, dictionary or array is not a
    // name.
    return w == UNKNOWN ? Outcome::TAKEN : Outcome::SAID_KEPT;
  case Holds::STORED:
    // An unknown word is still stored as the widget decides, so the line is said but the printed
    // widget may differ.
    return w == UNKNOWN ? Outcome::SAID : Outcome::SAID_KEPT;
  case Holds::TRUTH:
    // Every value has a truth: only a symbol of neither word is said.
    return w == UNKNOWN ? Outcome::SAID : Outcome::TAKEN;
  case Holds::CODE:
  case Holds::LINES:
    // The short array holds the single number 1, which still is an array, so it is taken as code
    // or as lines.
    return w == SHORT ? Outcome::TAKEN : Outcome::SAID_KEPT;
  case Holds::DICTIONARY:
    // The inner keys are the inner reader's.
    return w == DICTIONARY ? Outcome::OTHERS : Outcome::SAID_KEPT;
  case Holds::TABS:
    // The short array is an array but holds a number, not a dictionary, so it is said and the tabs
    // may still differ.
    return w == SHORT ? Outcome::SAID : Outcome::SAID_KEPT;
  case Holds::ASSET:
    // An unknown asset name is said by the asset's manager, not by this reader.
    return w == UNKNOWN ? Outcome::OTHERS : Outcome::SAID_KEPT;
  case Holds::TEXT:
    // The string is the one value a text key takes; a number is not turned into text.
    return w == STRING ? Outcome::TAKEN : Outcome::SAID_KEPT;
  default:
    // FRACTION, INDEX, SHAPE, WORD, WIDGET and WIDGETS come here: every one of the eight values is
    // said and the widget is kept, a one-number array included for SHAPE.
    return Outcome::SAID_KEPT;
  }
}

struct Key {
  // The word that builds the widget in the script; the warning's place names it too, as in
  // "pages/keys.!: box w".
  const char *kind;
  // The key written in the script as `key: wrong`, and looked for in the warning after the place.
  const char *key;
  Holds holds;
  // The scope within the widget ("states: active") and the text around the
  // key that puts it there ("states: (active: (", "))").
  const char *scope = nullptr;
  const char *before = "";
  const char *after = "";
  // Keys every build of the widget has.
  const char *extra = "";
};

// Each char becomes one wide char, which holds for the plain ASCII scripts built here.
std::wstring wide(const std::string &text) { return std::wstring(text.begin(), text.end()); }

// A value that prints the same however it was made.
std::string shown(float v) {
  std::ostringstream out;
  out << v;
  return out.str();
}
// The four fields joined by commas, e.g. a 10 by 20 rect at the origin prints "0,0,10,20".
std::string shown(const math::Rectangle &r) {
  return shown(r.x) + "," + shown(r.y) + "," + shown(r.width) + "," + shown(r.height);
}

// Each test gets a fresh interpreter's builtins, an empty warning list and its own sink, so no
// line from another test is counted.
class PageKeys : public GuiTest {
protected:
  // The test fonts are built over the fixture's database, so "font" and "fontSystem" name fonts a
  // label or drop-down can load.
  PageKeys() : fonts(database) {
    bindings::registerFrameworkBuiltins(scripts->builtins(), false);
    // A script that writes `wrong` gets g_wrong pushed, so one script text serves every wrong
    // value.
    quip::registerBuiltin(scripts->builtins(), L"wrong",
                          [](quip::Interpreter *i, int *) { i->push(g_wrong); });
    // A drop-down is made in code only: built here as a builtin would.
    quip::registerBuiltin(scripts->builtins(), L"dropDown", [](quip::Interpreter *i, int *) {
      // Pops the attribute dictionary the script pushed before `dropDown`, loads it under the kind
      // "dropDown" so warnings name that kind, and pushes the registered widget's token in place
      // of it.
      quip::Token attrs = i->pop();
      auto *widget = new GUI::DropDown;
      GUI::loadWidget(*widget, attrs.dictionary(), L"dropDown");
      i->push(quip::Token(GUI::WidgetRegistry::instance()->registerWidget(widget), true));
    });
    // The sink is set last, so nothing the builtins' registration reports reaches the list.
    g_warnings.clear();
    framework::setReportSink(collectWarning);
  }
  // Cleared so that reports made after this test do not call into a list it no longer owns.
  ~PageKeys() override { framework::setReportSink(nullptr); }

  // For the box row "size" with extra "color: [1 0 0 1]" and attrs "size: wrong", this gives "( p:
  // (name: p: layer: gui: state: active: children: [ (name: w: color: [1 0 0 1]  size: wrong) box
  // ]) page )".
  static std::string pageScript(const Key &k, const std::string &attrs) {
    std::string widget = std::string(k.extra) + " " + attrs;
    if (std::string(k.kind) == "page") {
      // A page's own "layer" and "state" are the key under test, or fixed.
      std::string key = k.scope ? "" : k.key;
      // For the page row "state" this gives "( w: (name: w: layer: gui: " then the attrs and ")
      // page )", so the state under test is the only one written.
      return "( w: (name: w: " + std::string(key == "layer" ? "" : "layer: gui: ") +
             (key == "state" ? "" : "state: active: ") + widget + ") page )";
    }
    return "( p: (name: p: layer: gui: state: active: children: [ (name: w: " + widget + ") " +
           k.kind + " ]) page )";
  }

  // Loads the page script as the file "pages/keys.!" and answers what the
  // widget w is: its saved state, its written keys, its layout and what its
  // page draws. The warnings said while loading are in g_warnings.
  std::string build(const Key &k, const std::string &attrs) {
    // Destroyed first so the page p or w from the last build is gone and the new script's page is
    // the only one by that name.
    GUI::PageFactory::destroyInstance();
    g_warnings.clear();
    std::wstring text = wide(pageScript(k, attrs));
    // Loading must succeed even with a wrong value: a refused key costs a warning, not the page.
    EXPECT_TRUE(GUI::PageFactory::instance()->loadPages(String(L"pages/keys.!"),
                                                        quip::Token(code(text.c_str()), true)));
    bool isPage = std::string(k.kind) == "page";
    // A page row builds page w itself; every other row builds page p holding the widget w.
    GUI::Page *page = GUI::PageFactory::page(Symbol::intern(isPage ? L"w" : L"p"));
    if (!page)
      return "no page";
    GUI::Widget *widget = isPage ? page : page->GUI::Widget::findWidget(Symbol::intern(L"w"));
    if (!widget)
      return "no widget";
    std::string print;
    // The saved state is printed byte by byte as decimal numbers, so any field that reaches it
    // shows in the comparison.
    file::BufferBinary saved;
    page->serialize(saved);
    for (uint32_t i = 0; i < saved.size(); ++i)
      print += std::to_string(saved.data()[i]) + " ";
    quip::Dictionary written;
    widget->write(written);
    // Sorted, so the same keys print the same however they were written.
    print += "\n" + narrow(quip::Token(written).toSortedString());
    // The layout fields the base widget keeps, flags as 0 or 1 and numbers through shown, then the
    // child count and whether a hit area exists.
    print += "\n" + shown(widget->position().x) + "," + shown(widget->position().y) + " " +
             std::to_string(widget->visible()) + std::to_string(widget->keyboardFocusable()) + " " +
             std::to_string(widget->hAlign()) + std::to_string(widget->vAlign()) +
             std::to_string(widget->hLayout()) + std::to_string(widget->vLayout()) +
             std::to_string(widget->hExpand()) + std::to_string(widget->vExpand()) + " " +
             shown(widget->hSpacing()) + "," + shown(widget->vSpacing()) + "," +
             shown(widget->hMargin()) + "," + shown(widget->vMargin()) + " " +
             shown(widget->naturalRect()) + " " + shown(widget->layoutRect()) + " " +
             std::to_string(widget->children().size()) + " " +
             std::to_string(widget->hitArea() != nullptr);
    if (isPage) {
      print += "\n" + std::to_string(page->state()) + " " + narrow(page->layerName().toString()) +
               " " + std::to_string(page->modal()) + std::to_string(page->dropDown()) +
               std::to_string(page->defaultWidget() != nullptr) +
               std::to_string(page->keyboardFocus() != nullptr);
      // The page's four state transitions, each as duration, count of code and sound name.
      for (int s = 0; s < 4; ++s) {
        const GUI::PageTransition &t = page->stateTransition(s);
        print += " " + shown(t.duration) + "/" + std::to_string(t.code.count()) + "/" +
                 narrow(t.sound.toString());
      }
    }
    // What the page draws goes to a recording canvas: each primitive with its blend, texture
    // style, whether it has a texture, then its positions and colours.
    testing_support::RecordingCanvas canvas;
    page->render(canvas);
    for (const testing_support::DrawnPrimitive &d : canvas.drawn) {
      print += "\n" + std::to_string(d.primitive) + " " + std::to_string(d.blendMode) + " " +
               std::to_string(d.textureStyle) + " " + std::to_string(d.texture != nullptr) + ":";
      for (float p : d.positions)
        print += " " + shown(p);
      for (uint8_t c : d.colors)
        print += " " + std::to_string(c);
    }
    return print;
  }

  // Each wrong value under the key, against the widget built without it.
  void check(const Key &k) {
    std::string label = std::string(k.kind) + " \"" + k.key + "\"";
    SCOPED_TRACE(label);
    // The baseline keeps before and after without the key, e.g. "states: (" and ")" give "states:
    // ()", so only the key itself differs from the builds with it.
    std::string without = build(k, std::string(k.before) + k.after);
    // The message is only streamed when the check fails, so g_warnings[0] is read only when a line
    // exists.
    ASSERT_TRUE(g_warnings.empty()) << label << " without the key: " << g_warnings[0];
    // E.g. the page row "code" gives "pages/keys.!: page w: states: active", and the warning must
    // carry it followed by ": ".
    std::string place = std::string("pages/keys.!: ") + k.kind + " w";
    if (k.scope)
      place += std::string(": ") + k.scope;
    for (int w = 0; w < WRONG_COUNT; ++w) {
      Outcome outcome = outcomeOf(k.holds, Wrong(w));
      SCOPED_TRACE(kLabels[w]);
      g_wrong = wrongValue(Wrong(w));
      // E.g. the page row "code" writes "states: (active: (code: wrong))".
      std::string with = build(k, std::string(k.before) + k.key + ": wrong" + k.after);
      // The build still ran, so its load must succeed; only what is said is left to the other
      // reader.
      if (outcome == Outcome::OTHERS)
        continue;
      if (outcome == Outcome::TAKEN) {
        // Read only when the list is not empty, as the message is streamed only on failure.
        EXPECT_TRUE(g_warnings.empty()) << g_warnings[0];
        continue;
      }
      // When the count is not one, the message shows "nothing said" for none, or the second line
      // for two or more.
      ASSERT_EQ(g_warnings.size(), 1u) << (g_warnings.empty() ? "nothing said" : g_warnings[1]);
      const std::string &said = g_warnings[0];
      size_t at = said.find(place + ": ");
      EXPECT_NE(at, std::string::npos) << said;
      // The key is searched from the place on, so it must follow the place; with no place it is
      // searched from the start so the check still reports.
      EXPECT_NE(said.find(k.key, at == std::string::npos ? 0 : at), std::string::npos) << said;
      if (outcome == Outcome::SAID_KEPT) {
        // The whole print must match, saved bytes, written keys, layout and drawing, so a refused
        // key left nothing behind.
        EXPECT_EQ(with, without);
      }
    }
  }

  // Kept for the fixture's life so fonts stay loadable for every build of the test.
  TestFonts fonts;
};

// Base widget keys, built with no extra keys; the two scoped rows put their key inside animation
// or scriptChannel.
const Key kWidgetKeys[] = {
    {"widget", "position", Holds::SHAPE},
    {"widget", "visible", Holds::TRUTH},
    {"widget", "keyboardFocusable", Holds::TRUTH},
    {"widget", "children", Holds::WIDGETS},
    {"widget", "onKeyPress", Holds::CODE},
    {"widget", "onKeyRelease", Holds::CODE},
    {"widget", "animation", Holds::DICTIONARY},
    {"widget", "enter", Holds::DICTIONARY, "animation", "animation: (", ")"},
    {"widget", "scriptChannel", Holds::DICTIONARY},
    {"widget", "active", Holds::DICTIONARY, "scriptChannel", "scriptChannel: (", ")"},
    {"widget", "bounds", Holds::DICTIONARY},
    {"widget", "hAlign", Holds::STORED},
    {"widget", "vAlign", Holds::STORED},
    {"widget", "hLayout", Holds::STORED},
    {"widget", "vLayout", Holds::STORED},
    {"widget", "hExpand", Holds::TRUTH},
    {"widget", "vExpand", Holds::TRUTH},
    {"widget", "hSpacing", Holds::NUMBER},
    {"widget", "vSpacing", Holds::NUMBER},
    {"widget", "hMargin", Holds::FROM_ZERO},
    {"widget", "vMargin", Holds::FROM_ZERO},
};

// A page's own keys; the scoped rows reach into states and one of its state entries.
const Key kPageKeys[] = {
    {"page", "layer", Holds::WORD},
    {"page", "modal", Holds::TRUTH},
    {"page", "dropDown", Holds::TRUTH},
    {"page", "default", Holds::WIDGET},
    {"page", "keyboardFocus", Holds::WIDGET},
    {"page", "states", Holds::DICTIONARY},
    {"page", "active", Holds::DICTIONARY, "states", "states: (", ")"},
    {"page", "code", Holds::CODE, "states: active", "states: (active: (", "))"},
    {"page", "duration", Holds::NUMBER, "states: exit", "states: (exit: (", "))"},
    {"page", "sound", Holds::NAME, "states: enter", "states: (enter: (", "))"},
    {"page", "state", Holds::WORD},
};

// The extra keys stand in both builds, so a key that only acts with a size, a colour or a border
// on differs alone; the drop shadow's position and colour are read with the shadow enabled.
const Key kBoxKeys[] = {
    {"box", "size", Holds::SHAPE, nullptr, "", "", "color: [1 0 0 1]"},
    {"box", "centered", Holds::TRUTH, nullptr, "", "", "size: [10 20]"},
    {"box", "consumeEvents", Holds::TRUTH},
    {"box", "blend", Holds::STORED, nullptr, "", "", "size: [10 20]"},
    {"box", "color", Holds::SHAPE, nullptr, "", "", "size: [10 20]"},
    {"box", "gradient", Holds::SHAPE, nullptr, "", "", "size: [10 20]"},
    {"box", "dropShadow", Holds::DICTIONARY},
    {"box", "enabled", Holds::TRUTH, "dropShadow", "dropShadow: (", ")", "size: [10 20]"},
    {"box", "position", Holds::SHAPE, "dropShadow", "dropShadow: (enabled: true: ", ")",
     "size: [10 20]"},
    {"box", "color", Holds::SHAPE, "dropShadow", "dropShadow: (enabled: true: ", ")",
     "size: [10 20]"},
    {"box", "border", Holds::TRUTH, nullptr, "", "", "size: [10 20]"},
    {"box", "borderColorLight", Holds::SHAPE, nullptr, "", "", "size: [10 20] border: true:"},
    {"box", "borderColorMedium", Holds::SHAPE, nullptr, "", "", "size: [10 20] border: true:"},
    {"box", "borderColorDark", Holds::SHAPE, nullptr, "", "", "size: [10 20] border: true:"},
    {"box", "borderWidth", Holds::FROM_ZERO, nullptr, "", "", "size: [10 20] border: true:"},
    {"box", "borderBevel", Holds::TRUTH, nullptr, "", "", "size: [10 20] border: true:"},
    {"box", "borderUp", Holds::TRUTH, nullptr, "", "", "size: [10 20] border: true:"},
};

// The font and text a label is built with; the "font" and "text" rows each leave their own key out
// of the extras.
#define TEXT_LABEL "font: font: text: \"Label\""
// Each label row but font and text carries TEXT_LABEL; the action rows also carry an empty layout,
// and animationTime sits under the method that reads it.
const Key kLabelKeys[] = {
    {"label", "font", Holds::ASSET, nullptr, "", "", "text: \"Label\""},
    {"label", "scale", Holds::SHAPE, nullptr, "", "", TEXT_LABEL},
    {"label", "color", Holds::SHAPE, nullptr, "", "", TEXT_LABEL},
    {"label", "layout", Holds::DICTIONARY, nullptr, "", "", TEXT_LABEL},
    {"label", "background", Holds::WORD, nullptr, "", "", TEXT_LABEL},
    {"label", "backgroundPosition", Holds::SHAPE, nullptr, "", "", TEXT_LABEL},
    {"label", "backgroundColor", Holds::SHAPE, nullptr, "", "", TEXT_LABEL},
    {"label", "renderText", Holds::TRUTH, nullptr, "", "", TEXT_LABEL},
    {"label", "text", Holds::TEXT, nullptr, "", "", "font: font:"},
    {"label", "alignment", Holds::SHAPE, nullptr, "", "", TEXT_LABEL},
    {"label", "underline", Holds::NUMBER, nullptr, "", "", TEXT_LABEL},
    {"label", "underlineColor", Holds::SHAPE, nullptr, "", "", TEXT_LABEL},
    {"label", "strikeout", Holds::NUMBER, nullptr, "", "", TEXT_LABEL},
    {"label", "snapToPixel", Holds::TRUTH, nullptr, "", "", TEXT_LABEL},
    {"label", "blend", Holds::STORED, nullptr, "", "", TEXT_LABEL},
    {"label", "textureStyle", Holds::WORD, nullptr, "", "", TEXT_LABEL},
    {"label", "dropShadow", Holds::TRUTH, nullptr, "", "", TEXT_LABEL},
    {"label", "dropShadowColor", Holds::SHAPE, nullptr, "", "", TEXT_LABEL},
    {"label", "dropShadowPosition", Holds::SHAPE, nullptr, "", "", TEXT_LABEL},
    {"label", "action", Holds::DICTIONARY, nullptr, "", "", TEXT_LABEL " layout: ()"},
    {"label", "method", Holds::WORD, "action", "action: (", ")", TEXT_LABEL " layout: ()"},
    {"label", "animationTime", Holds::NUMBER, "action",
     "action: (method: setLayoutAnimationTime: ", ")", TEXT_LABEL " layout: ()"},
};
#undef TEXT_LABEL

// Push, check and radio buttons and the scaler; the modifiers row sets key F5 first so the
// accelerator reaches its modifiers.
const Key kButtonKeys[] = {
    {"pushButton", "up", Holds::WIDGET},
    {"pushButton", "highlight", Holds::WIDGET},
    {"pushButton", "down", Holds::WIDGET},
    {"pushButton", "dimWidget", Holds::WIDGET},
    {"pushButton", "onMouseOver", Holds::CODE},
    {"pushButton", "onMouseOut", Holds::CODE},
    {"pushButton", "onClick", Holds::CODE},
    {"pushButton", "onDown", Holds::CODE},
    {"pushButton", "onDownFirstDelay", Holds::NUMBER},
    {"pushButton", "onDownRepeatDelay", Holds::FROM_ZERO},
    {"pushButton", "dim", Holds::TRUTH},
    {"pushButton", "idle", Holds::TRUTH},
    {"pushButton", "soundMouseOver", Holds::NAME},
    {"pushButton", "soundMouseOut", Holds::NAME},
    {"pushButton", "soundClick", Holds::NAME},
    {"pushButton", "soundDown", Holds::NAME},
    {"pushButton", "tooltip", Holds::TEXT},
    {"pushButton", "accelerator", Holds::DICTIONARY},
    {"pushButton", "key", Holds::STORED, "accelerator", "accelerator: (", ")"},
    {"pushButton", "modifiers", Holds::WIDGETS, "accelerator", "accelerator: (key: F5: ", ")"},
    {"checkButton", "icon", Holds::WIDGET},
    {"checkButton", "iconOff", Holds::WIDGET},
    {"checkButton", "label", Holds::WIDGET},
    {"checkButton", "onClickOn", Holds::CODE},
    {"checkButton", "onClickOff", Holds::CODE},
    {"checkButton", "on", Holds::TRUTH},
    {"radioButton", "onClick", Holds::CODE},
    {"radioButton", "up", Holds::WIDGET},
    {"radioButton", "highlight", Holds::WIDGET},
    {"radioButton", "down", Holds::WIDGET},
    {"radioButton", "tooltip", Holds::TEXT},
    {"radioButton", "activate", Holds::TRUTH},
    {"radioButton", "startActivated", Holds::TRUTH},
    {"radioButton", "click", Holds::TRUTH},
    {"scaler", "scale", Holds::NUMBER},
    {"scaler", "min", Holds::NUMBER},
    {"scaler", "max", Holds::NUMBER},
    {"scaler", "onMove", Holds::CODE},
};

// Slider, scrolled window, multi-line, tab and drop-down rows; the drop-down ones are built
// through the dropDown builtin, and selection keys get two lines to choose from.
const Key kListKeys[] = {
    {"slider", "onMove", Holds::CODE},
    {"slider", "alignment", Holds::WORD},
    {"slider", "showArrows", Holds::TRUTH},
    {"slider", "extent", Holds::FROM_ZERO},
    {"slider", "percent", Holds::UNIT, nullptr, "", "", "extent: 50"},
    {"slider", "percentVisible", Holds::FRACTION, nullptr, "", "", "extent: 50"},
    {"scrolledWindow", "size", Holds::SHAPE},
    {"scrolledWindow", "contents", Holds::WIDGETS},
    {"scrolledWindow", "percent", Holds::SHAPE, nullptr, "", "", "size: [50 50]"},
    {"scrolledWindow", "color", Holds::SHAPE, nullptr, "", "", "size: [50 50]"},
    {"scrolledWindow", "borderColor", Holds::SHAPE, nullptr, "", "", "size: [50 50]"},
    {"scrolledWindow", "enableSliderH", Holds::TRUTH},
    {"scrolledWindow", "enableSliderV", Holds::TRUTH},
    {"scrolledWindow", "alignH", Holds::STORED},
    {"scrolledWindow", "alignV", Holds::STORED},
    {"scrolledWindow", "useScissor", Holds::TRUTH},
    {"multiLine", "itemOffset", Holds::NUMBER},
    {"multiLine", "onSelect", Holds::CODE},
    {"multiLine", "onDeselect", Holds::CODE},
    {"multiLine", "onDoubleClick", Holds::CODE},
    {"multiLine", "contents", Holds::LINES},
    {"multiLine", "percent", Holds::UNIT},
    {"multiLine", "windowSize", Holds::SHAPE},
    {"multiLine", "selection", Holds::TEXT, nullptr, "", "", "contents: [\"a\" \"b\"]"},
    {"multiLine", "selectionIndex", Holds::INDEX, nullptr, "", "", "contents: [\"a\" \"b\"]"},
    {"multiLine", "selectable", Holds::TRUTH},
    {"multiLine", "align", Holds::WORD},
    {"tabControl", "tabSize", Holds::SHAPE},
    {"tabControl", "tabs", Holds::TABS},
    {"tabControl", "views", Holds::WIDGETS},
    {"dropDown", "spacing", Holds::FROM_ZERO, nullptr, "", "", "font: fontSystem:"},
    {"dropDown", "text", Holds::TEXT, nullptr, "", "", "font: fontSystem:"},
    {"dropDown", "items", Holds::LINES, nullptr, "", "", "font: fontSystem:"},
    {"dropDown", "font", Holds::STORED},
    {"dropDown", "onChange", Holds::CODE},
    {"dropDown", "expand", Holds::TRUTH, nullptr, "", "", "font: fontSystem:"},
};

// Text entry, text box, rich text and popup rows; the popup's position is read inside its body.
const Key kTextKeys[] = {
    {"textEntry", "font", Holds::ASSET},
    {"textEntry", "scale", Holds::SHAPE},
    {"textEntry", "color", Holds::SHAPE},
    {"textEntry", "boxSize", Holds::SHAPE},
    {"textEntry", "boxPosition", Holds::SHAPE},
    {"textEntry", "text", Holds::TEXT},
    {"textEntry", "alignment", Holds::SHAPE},
    {"textEntry", "maxChars", Holds::INTEGER},
    {"textEntry", "maxWidth", Holds::INTEGER},
    {"textEntry", "filter", Holds::TEXT},
    {"textEntry", "onChange", Holds::CODE},
    {"textEntry", "onEnter", Holds::CODE},
    {"textEntry", "changed", Holds::TRUTH},
    {"textEntry", "entered", Holds::TRUTH},
    {"textEntry", "style", Holds::WORD},
    {"textEntry", "editable", Holds::TRUTH},
    {"textEntry", "tooltip", Holds::TEXT},
    {"textEntry", "selectAll", Holds::TRUTH},
    {"textBox", "textBox", Holds::DICTIONARY},
    {"textBox", "onChange", Holds::CODE},
    {"textBox", "onEnter", Holds::CODE},
    {"textBox", "changed", Holds::TRUTH},
    {"textBox", "entered", Holds::TRUTH},
    {"richText", "format", Holds::DICTIONARY},
    {"richText", "text", Holds::TEXT},
    {"richText", "width", Holds::FROM_ZERO},
    {"richText", "verticalPadding", Holds::NUMBER},
    {"richText", "align", Holds::WORD},
    {"richText", "valign", Holds::WORD},
    {"richText", "justify", Holds::STORED},
    {"richText", "reveal", Holds::DICTIONARY},
    {"popup", "title", Holds::TEXT},
    {"popup", "showX", Holds::TRUTH},
    {"popup", "background", Holds::DICTIONARY},
    {"popup", "body", Holds::DICTIONARY},
    {"popup", "bodyContainer", Holds::DICTIONARY},
    {"popup", "bottomBar", Holds::DICTIONARY},
    {"popup", "position", Holds::SHAPE, "body", "body: (", ")"},
};

// Borders, lines and other drawn widgets, with a size or an end point in the extras where a colour
// or width needs one.
const Key kDrawingKeys[] = {
    {"border", "size", Holds::SHAPE},
    {"border", "colorLight", Holds::SHAPE, nullptr, "", "", "size: [10 10]"},
    {"border", "colorMedium", Holds::SHAPE, nullptr, "", "", "size: [10 10]"},
    {"border", "colorDark", Holds::SHAPE, nullptr, "", "", "size: [10 10]"},
    {"border", "width", Holds::FROM_ZERO, nullptr, "", "", "size: [10 10]"},
    {"border", "centered", Holds::TRUTH, nullptr, "", "", "size: [10 10]"},
    {"border", "outside", Holds::TRUTH, nullptr, "", "", "size: [10 10]"},
    {"border", "bevel", Holds::TRUTH, nullptr, "", "", "size: [10 10]"},
    {"border", "draggable", Holds::TRUTH},
    {"border", "dropShadow", Holds::DICTIONARY},
    {"line", "start", Holds::SHAPE},
    {"line", "end", Holds::SHAPE},
    {"line", "color", Holds::SHAPE, nullptr, "", "", "end: [10 10]"},
    {"line", "width", Holds::FROM_ZERO, nullptr, "", "", "end: [10 10]"},
    {"clipArea", "area", Holds::SHAPE},
    {"scrim", "color", Holds::SHAPE},
    {"scrim", "cutoutTexture", Holds::NAME},
    {"scrim", "cutoutPosition", Holds::SHAPE},
    {"scrim", "cutoutSize", Holds::SHAPE},
    {"scrim", "cutoutColor", Holds::SHAPE},
    {"drawArea", "onDraw", Holds::CODE},
    {"spacer", "size", Holds::SHAPE},
    {"spacer", "centered", Holds::TRUTH, nullptr, "", "", "size: [10 10]"},
    {"titleBar", "size", Holds::SHAPE},
    {"dragWidget", "minX", Holds::NUMBER},
    {"dragWidget", "maxX", Holds::NUMBER},
    {"dragWidget", "minY", Holds::NUMBER},
    {"dragWidget", "maxY", Holds::NUMBER},
};

// Media widgets; "method" rows sit inside action, and the scene's controller is read inside
// camera.
const Key kMediaKeys[] = {
    {"image", "billboard", Holds::DICTIONARY},
    {"image", "snapTranslation", Holds::TRUTH},
    {"image", "color", Holds::SHAPE},
    {"skeletonWidget", "skeleton", Holds::ASSET},
    {"skeletonWidget", "animate", Holds::TRUTH},
    {"skeletonWidget", "animationTime", Holds::NUMBER},
    {"skeletonWidget", "animationOffset", Holds::NUMBER},
    {"skeletonWidget", "scale", Holds::SHAPE},
    {"skeletonWidget", "rotation", Holds::NUMBER},
    {"skeletonWidget", "color", Holds::SHAPE},
    {"skeletonWidget", "action", Holds::DICTIONARY},
    {"skeletonWidget", "method", Holds::WORD, "action", "action: (", ")"},
    {"particleSystemWidget", "particleSystem", Holds::ASSET},
    {"particleSystemWidget", "animate", Holds::TRUTH},
    {"particleSystemWidget", "scale", Holds::SHAPE},
    {"particleSystemWidget", "database", Holds::WORD},
    {"shapeWidget", "shape", Holds::ASSET},
    {"shapeWidget", "color", Holds::SHAPE},
    {"shapeWidget", "scale", Holds::SHAPE},
    {"shapeWidget", "scrollTexture", Holds::SHAPE},
    {"shapeWidget", "database", Holds::WORD},
    {"spline2DWidget", "spline", Holds::DICTIONARY},
    {"spline2DWidget", "format", Holds::DICTIONARY},
    {"spline2DWidget", "effect", Holds::WORD},
    {"spline2DWidget", "revealSpeed", Holds::NUMBER},
    {"spline2DWidget", "revealBuffer", Holds::NUMBER},
    {"spline2DWidget", "action", Holds::DICTIONARY},
    {"spline2DWidget", "method", Holds::WORD, "action", "action: (", ")"},
    {"dropWidget", "drop", Holds::WORD},
    {"scene", "database", Holds::WORD},
    {"scene", "viewport", Holds::SHAPE},
    {"scene", "camera", Holds::DICTIONARY},
    // The camera's own reader names it or not; the widget's scope is open.
    {"scene", "controller", Holds::NAME, nullptr, "camera: (", ")"},
};

// Each row runs the eight wrong values through check; a failing row is named by its SCOPED_TRACE
// label.
TEST_F(PageKeys, EveryKeyOfAWidgetSaysAWrongValueOnceAndKeepsItsField) {
  for (const Key &k : kWidgetKeys)
    check(k);
}

// The page rows, where the page itself is the widget w.
TEST_F(PageKeys, EveryKeyOfAPageSaysAWrongValueOnceAndKeepsItsField) {
  for (const Key &k : kPageKeys)
    check(k);
}

// The box rows, each with the extras its key needs.
TEST_F(PageKeys, EveryKeyOfABoxSaysAWrongValueOnceAndKeepsItsField) {
  for (const Key &k : kBoxKeys)
    check(k);
}

// The label rows, built on a font and a text.
TEST_F(PageKeys, EveryKeyOfALabelSaysAWrongValueOnceAndKeepsItsField) {
  for (const Key &k : kLabelKeys)
    check(k);
}

// The push, check and radio button and scaler rows.
TEST_F(PageKeys, EveryKeyOfAButtonSaysAWrongValueOnceAndKeepsItsField) {
  for (const Key &k : kButtonKeys)
    check(k);
}

// The slider, scrolled window, multi-line, tab control and drop-down rows.
TEST_F(PageKeys, EveryKeyOfAListSaysAWrongValueOnceAndKeepsItsField) {
  for (const Key &k : kListKeys)
    check(k);
}

// The text entry, text box, rich text and popup rows.
TEST_F(PageKeys, EveryKeyOfATextWidgetSaysAWrongValueOnceAndKeepsItsField) {
  for (const Key &k : kTextKeys)
    check(k);
}

// The border, line and other drawn widget rows.
TEST_F(PageKeys, EveryKeyOfADrawingWidgetSaysAWrongValueOnceAndKeepsItsField) {
  for (const Key &k : kDrawingKeys)
    check(k);
}

// The image, skeleton, particle, shape, spline, drop and scene rows.
TEST_F(PageKeys, EveryKeyOfAMediaWidgetSaysAWrongValueOnceAndKeepsItsField) {
  for (const Key &k : kMediaKeys)
    check(k);
}

// The readers a widget shares with other definitions (a billboard, a text
// format, a layout animation, a camera) say what they refuse inside the
// widget's scope, so that the line names the pages' file and the widget.
TEST_F(PageKeys, SharedReadersNameThePagesFileAndTheWidget) {
  // Each key sits directly in a shared reader's dictionary, so the place has no scope after the
  // widget's name.
  const Key cases[] = {
      {"image", "texture", Holds::NAME, nullptr, "billboard: (", ")"},
      {"richText", "font", Holds::NAME, nullptr, "format: (", ")"},
      {"label", "animation", Holds::DICTIONARY, nullptr, "layout: (", ")",
       "font: font: text: \"a\""},
      {"scene", "controller", Holds::NAME, nullptr, "camera: (", ")"},
  };
  // 42 is not a name nor a dictionary, so every case refuses it, and shown prints it as "42".
  g_wrong = quip::Token(42.0f);
  for (const Key &k : cases) {
    SCOPED_TRACE(k.kind);
    // The print is not needed; only the one line said counts.
    build(k, std::string(k.before) + k.key + ": wrong" + k.after);
    ASSERT_EQ(g_warnings.size(), 1u);
    // Ends in ": " so the line must go on past the widget's name, with the shared reader's own
    // words.
    std::string place = std::string("pages/keys.!: ") + k.kind + " w: ";
    size_t at = g_warnings[0].find(place);
    ASSERT_NE(at, std::string::npos) << g_warnings[0];
    // The refused key and its value must come after the place.
    EXPECT_NE(g_warnings[0].find(std::string(k.key) + ": 42", at), std::string::npos)
        << g_warnings[0];
  }
}

// Each value of the dictionary a page script answers names a page it built:
// one that is not a page's name is said, naming the file and the key, and
// the pages that are load.
TEST_F(PageKeys, AnAnswerThatNamesNoPageIsSaidAndThePagesLoad) {
  // The script's notANumber key is given NaN through the wrong builtin.
  g_wrong = quip::Token(std::numeric_limits<float>::quiet_NaN());
  // One good page among four answers that are not pages: a number, a string, an unknown symbol and
  // a box widget.
  bool loaded = GUI::PageFactory::instance()->loadPages(
      String(L"pages/keys.!"),
      quip::Token(code(L"( good: (name: good: layer: gui: state: active:) page  notANumber: wrong "
                       L"text: \"hostile\"  unknown: hostileUnknown:  box: () box )"),
                  true));
  EXPECT_TRUE(loaded);
  EXPECT_NE(GUI::PageFactory::page(Symbol::intern(L"good")), nullptr);
  // Every widget the script built is either a loaded page or gone from the registry, the box
  // included, leaving the count at 0.
  EXPECT_EQ(GUI::WidgetRegistry::instance()->size(), 0u);
  std::string said;
  for (const std::string &w : g_warnings)
    said += w;
  // One line for each of the four answers that is not a page; the good page says nothing.
  EXPECT_EQ(g_warnings.size(), 4u) << said;
  // The NaN line is matched only up to its value, and the box's line only up to its widget name's
  // start.
  for (const char *line :
       {"pages/keys.!: \"notANumber\" is not the name of a page the script built: ",
        "pages/keys.!: \"text\" is not the name of a page the script built: \"hostile\"",
        "pages/keys.!: \"unknown\" names no widget the script built: 'hostileUnknown'",
        "pages/keys.!: \"box\" names a widget that is not a page: #widget-"})
    EXPECT_NE(said.find(line), std::string::npos) << line << "\n" << said;
}

// A name however long is cut in the line that names its widget.
TEST_F(PageKeys, AWidgetOfALongNameIsNamedInAShortLine) {
  // A name of 100000 chars, far longer than the 2000 the line may reach.
  std::wstring name(100000, L'n');
  // A string where position takes numbers is the one warning this script makes.
  std::wstring text = L"( p: (name: p: layer: gui: children: [ (name: " + name +
                      L": position: \"x\") box ]) page )";
  EXPECT_TRUE(GUI::PageFactory::instance()->loadPages(String(L"pages/keys.!"),
                                                      quip::Token(code(text.c_str()), true)));
  ASSERT_EQ(g_warnings.size(), 1u);
  EXPECT_LT(g_warnings[0].size(), 2000u);
  // The name starts right after the kind, so at least its first ten chars are kept.
  EXPECT_NE(g_warnings[0].find("pages/keys.!: box nnnnnnnnnn"), std::string::npos);
  // The cut name ends in "..." just before the key and its value, so the key and value still show.
  EXPECT_NE(g_warnings[0].find("...: position: \"x\"."), std::string::npos) << g_warnings[0];
}

} // namespace

// The key readers every definition reads its keys with, and the readers of
// the math library's own dictionary forms (channels and their frames, colour
// key frames, rectangles, circles, the 3-D shapes): every wrong value is
// said with the key and the reading scopes, and the value keeps what it
// held. A fixed number of numbers given more is read in its leading numbers
// and said; given fewer, refused.

#include "math/KeyRead.h"
#include "math/Box3D.h"
#include "math/Capsule.h"
#include "math/Channel.h"
#include "math/Circle.h"
#include "math/ColorKeyFrames.h"
#include "math/Plane.h"
#include "math/Rectangle.h"
#include "math/Sphere.h"
#include "quip/ReadContext.h"
#include "support/QuipTestSupport.h"
#include "support/WrongValues.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace wrongvalues;

namespace {

// Every key in these tests is looked up as an interned symbol, so each key name passes through
// this one helper.
Symbol sym(const wchar_t *text) { return Symbol::intern(text); }

// std::to_string prints six decimals, so 2 becomes "2.000000"; read joins these strings, and any
// field whose value changed changes the whole result.
std::string str(float v) { return std::to_string(v); }

// One field of each kind the readers know, read under its own key.
struct Fields {
  // Each field starts at a value the sample dictionary in the first test does not hold. A value
  // that is read therefore changes the string read returns, and a refused one leaves its field as
  // it was.
  float number = 1, within = 1, count = 1;
  int whole = 1;
  uint32_t counted = 1;
  Symbol name = Symbol::intern(L"plain");
  String text = L"plain";
  bool truth = false;
  math::Vector2 v2{1, 1};
  math::Vector3 v3{1, 1, 1};
  math::Color color = math::Color(1.0f, 1.0f, 1.0f, 1.0f);
  math::Rectangle rectangle;
  quip::Range range{1, 1};

  // Each key is read in turn, and the fields are then folded into one string. Only some parts are
  // printed: both parts of v2, the z of v3, the alpha of color, the height of rectangle and the
  // high end of range.
  std::string read(const quip::Dictionary &d) {
    using math::readKey;
    readKey(d, sym(L"number"), number);
    // The bounds are 0 and 100. The second test expects 500 to be said with both bounds and left
    // unread.
    math::readKeyWithin(d, sym(L"within"), within, 0, 100);
    // A count runs from 0 up to 1000. Both -1 and 1001 are refused with the same line.
    math::readCount(d, sym(L"counted"), counted, 1000);
    // An int field: 10000000000 does not fit, and the second test expects it to be said as "1e+10"
    // with the bounds.
    readKey(d, sym(L"whole"), whole);
    readKey(d, sym(L"name"), name);
    readKey(d, sym(L"text"), text);
    readKey(d, sym(L"truth"), truth);
    readKey(d, sym(L"v2"), v2);
    readKey(d, sym(L"v3"), v3);
    readKey(d, sym(L"color"), color);
    readKey(d, sym(L"rectangle"), rectangle);
    readKey(d, sym(L"range"), range);
    // The strings are joined with no separators. Two outcomes therefore match only when every
    // printed field matches.
    return str(number) + str(within) + std::to_string(counted) + std::to_string(whole) +
           quiptest::utf8(name.toString()) + quiptest::utf8(text) + std::to_string(truth) +
           str(v2.x) + str(v2.y) + str(v3.z) + str(color.a) + str(rectangle.height) +
           str(range.high);
  }
};

} // namespace

// Each key is paired with the one kind of value its reader takes. The lambda reads into a fresh
// Fields each time, so no read sees the result of an earlier one.
TEST(KeyRead, EachReaderTakesOnlyItsKind) {
  sweepKeys(dictionaryOf(L"(number: 2 within: 50 counted: 7 whole: -3 name: n: text: \"t\""
                         L" truth: true: v2: [2 3] v3: [2 3 4] color: [0 1 0 1]"
                         L" rectangle: [1 2 3 4] range: [0 5])"),
            {{L"number", NUMBER},
             {L"within", NUMBER},
             {L"counted", NUMBER},
             {L"whole", NUMBER},
             {L"name", FREE_NAME},
             {L"text", TEXT},
             {L"truth", TRUTH},
             {L"v2", NUMBERS2},
             {L"v3", NUMBERS3},
             {L"color", NUMBERS4},
             {L"rectangle", NUMBERS4},
             {L"range", NUMBERS2}},
            [](const quip::Dictionary &d) { return Fields().read(d); });
}

// Numbers out of a reader's bounds are said with the bound; too many
// numbers are read in their leading ones; every line names the scopes.
TEST(KeyRead, BoundsShapesAndScopes) {
  // text is the dictionary that is read, and said is the part of the line expected after the scope
  // prefix.
  const struct {
    const wchar_t *text;
    const char *said;
  } cases[] = {
      {L"(within: 500)", "a \"within\" of 500 is not between 0 and 100; not read"},
      {L"(counted: -1)", "\"counted\" is not a count from 0 to 1000: -1"},
      {L"(counted: 1001)", "\"counted\" is not a count from 0 to 1000: 1001"},
      {L"(whole: 10000000000)", "a \"whole\" of 1e+10 is not between"},
      {L"(v3: [1 2])", "\"v3\" is not three numbers: [1 2]; not read"},
      {L"(color: [1 2 3])", "\"color\" is not four numbers: [1 2 3]; not read"},
      {L"(number: 0 0 /)", "\"number\" holds a number that is not finite; not read"},
      {L"(name: 5)", "name: 5.\nValue 5 is type 'number', should be type 'symbol'."},
      {L"(truth: maybe:)", "truth: 'maybe' is neither true nor false; read as true."},
  };
  // These become the two reading scopes. The check below expects the file, then the object, before
  // each message, outermost first.
  String file(L"config/things.!"), object(L"thing");
  for (const auto &c : cases) {
    Fields fields;
    // The ReadContexts live only inside the captured lambda, so the scopes apply just to this
    // read.
    std::string said = quiptest::captureErrors([&] {
      quip::ReadContext reading(file);
      quip::ReadContext definition(object);
      fields.read(dictionaryOf(c.text));
    });
    EXPECT_NE(said.find(std::string("config/things.!: thing: ") + c.said), std::string::npos)
        << c.said << "\n"
        << said;
  }
  // 100,000 numbers where three are expected: the first three, and a line
  // that says so (not the numbers).
  Fields fields;
  // The dictionary is built directly with a hundred thousand numbers instead of being parsed from
  // text.
  quip::Dictionary d;
  d.set(sym(L"v3"), manyNumbers(100000));
  std::string said = quiptest::captureErrors([&] { fields.read(d); });
  EXPECT_NE(said.find("\"v3\" holds 100000 values, not 3; the first 3 are read"), std::string::npos)
      << said;
  // The line must stay short, which shows the numbers themselves are not printed in it.
  EXPECT_LT(said.size(), 1000u);
  // z holds the third of manyNumbers' values, which shows the leading three were taken.
  EXPECT_EQ(fields.v3.z, 0.25f);
  // A name in a line is cut.
  quip::Dictionary named;
  // A key a hundred thousand characters long. The size check below shows the name is cut in the
  // line that reports it.
  const std::wstring longName(100000, L'k');
  named.set(Symbol::intern(longName.c_str()), quip::Token(5.0f));
  // The dictionary holds only this key, so keys()[0] is it.
  said =
      quiptest::captureErrors([&] { math::readKey(named, named.keys()[0].symbol(), fields.name); });
  EXPECT_LT(said.size(), 2000u) << said.size();
}

TEST(KeyRead, ChannelsAndTheirFramesTakeOnlyTheirTypes) {
  // Loads, saves and prints, so the string shows only what load kept from the input.
  auto channelOf = [](const quip::Dictionary &d) {
    math::Channel channel;
    channel.load(d);
    quip::Dictionary out;
    channel.save(out);
    return printed(out);
  };
  sweepKeys(dictionaryOf(L"(loop: true: frames: [(time: 0 value: 1) (time: 1 type: finalFrame:)])"),
            {{L"loop", TRUTH}, {L"frames", LIST}}, channelOf);
  // A frame's keys, in the list.
  auto frameOf = [&](const quip::Dictionary &f) {
    quip::Dictionary d;
    d.set(sym(L"frames"), list({quip::Token(f)}));
    return channelOf(d);
  };
  sweepKeys(dictionaryOf(L"(time: 0.5 type: valueFrame: value: 2 tween: easeIn: mode: absolute:)"),
            {{L"value", NUMBER}, {L"tween", CHOICE}, {L"mode", CHOICE}}, frameOf);
  sweepKeys(dictionaryOf(L"(time: 0.5 type: parabolaFrame: a: 1 b: 2 c: 3 exponent: 2)"),
            {{L"a", NUMBER}, {L"b", NUMBER}, {L"c", NUMBER}, {L"exponent", NUMBER}}, frameOf);
  sweepKeys(dictionaryOf(L"(time: 0.5 type: oscillatorFrame: magnitude: 1 frequency: 2)"),
            {{L"magnitude", NUMBER},
             {L"magnitudeDecay", NUMBER},
             {L"frequency", NUMBER},
             {L"frequencyDecay", NUMBER},
             {L"offset", NUMBER}},
            frameOf);
  // Without a time, a frame is no frame; an element that is no dictionary
  // neither, nor one of no kind.
  std::string said = quiptest::captureErrors([&] {
    // Each of these four inputs leaves the channel with no frames, so the saved channel prints as
    // "()". The lines said for them are checked below.
    EXPECT_EQ(frameOf(dictionaryOf(L"(value: 1)")), "()");
    EXPECT_EQ(channelOf(dictionaryOf(L"(frames: [5])")), "()");
    EXPECT_EQ(frameOf(dictionaryOf(L"(time: 0 type: springFrame:)")), "()");
    EXPECT_EQ(frameOf(dictionaryOf(L"(time: 0 type: 5)")), "()");
  });
  // Frames are counted from 0 in these lines, and the element index is given with the key
  // "frames".
  for (const char *expected :
       {"frame 0: a frame without a \"time\"; not read",
        "\"frames\" element 0 is not a dictionary: 5",
        "frame 0: \"type\" is not a kind of frame: springFrame", "frame 0: type: 5."})
    EXPECT_NE(said.find(expected), std::string::npos) << expected << "\n" << said;

  // Colour key frames.
  sweepKeys(dictionaryOf(L"(position: 0.5 color: [1 0 0 1])"),
            {{L"position", NUMBER}, {L"color", NUMBERS4}}, [](const quip::Dictionary &f) {
              // Colour key frames are checked the same way as channel frames: one frame in a list,
              // loaded, saved and printed.
              math::ColorKeyFrames frames;
              quip::Dictionary d;
              d.set(sym(L"frames"), list({quip::Token(f)}));
              frames.load(d);
              quip::Dictionary out;
              frames.save(out);
              return printed(out);
            });
}

TEST(KeyRead, BoundsAndShapesTakeOnlyTheirTypes) {
  sweepKeys(dictionaryOf(L"(type: rectangle: size: [4 2] centered: false: position: [1 1]"
                         L" x: 2 w: 5)"),
            {{L"type", CHOICE},
             {L"size", NUMBERS2},
             {L"centered", TRUTH},
             {L"position", NUMBERS2},
             {L"centerPosition", NUMBERS2},
             {L"x", NUMBER},
             {L"y", NUMBER},
             {L"w", NUMBER},
             {L"h", NUMBER}},
            [](const quip::Dictionary &d) {
              // createBounds2D returns an owned pointer, which unique_ptr frees. A null result
              // prints "none", so its own case can be told apart from any rectangle.
              std::unique_ptr<math::Bounds2D> b(math::createBounds2D(d));
              if (!b)
                return std::string("none");
              // Only the bounding rectangle is compared, so rectangles and circles are checked by
              // what they cover.
              math::Rectangle r = b->boundingRectangle();
              return str(r.x) + str(r.y) + str(r.width) + str(r.height);
            });
  sweepKeys(dictionaryOf(L"(type: circle: radius: 2 position: [1 1])"),
            {{L"radius", NUMBER}, {L"position", NUMBERS2}}, [](const quip::Dictionary &d) {
              std::unique_ptr<math::Bounds2D> b(math::createBounds2D(d));
              math::Rectangle r = b->boundingRectangle();
              return str(r.x) + str(r.width);
            });
  sweepKeys(dictionaryOf(L"(center: [1 2 3] extents: [1 1 1] radius: 2 start: [0 0 0]"
                         L" end: [0 1 0] point: [0 0 1] normal: [0 0 2])"),
            {{L"center", NUMBERS3},
             {L"extents", NUMBERS3},
             {L"radius", NUMBER},
             {L"start", NUMBERS3},
             {L"end", NUMBERS3},
             {L"point", NUMBERS3},
             {L"normal", NUMBERS3}},
            [](const quip::Dictionary &d) {
              // The same dictionary is loaded into four shapes, each taking its own keys. Their
              // saves share one output, so a wrong value in any key shows in a single printed
              // string.
              math::Box3D box;
              box.load(d);
              math::Sphere sphere;
              sphere.load(d);
              math::Capsule capsule;
              capsule.load(d);
              math::Plane plane;
              plane.load(d);
              quip::Dictionary out;
              box.save(out);
              sphere.save(out);
              capsule.save(out);
              plane.save(out);
              return printed(out);
            });
  std::string said =
      quiptest::captureErrors([] { EXPECT_EQ(math::createBounds2D(quip::Dictionary()), nullptr); });
  EXPECT_NE(said.find("a shape without a \"type\""), std::string::npos) << said;
}

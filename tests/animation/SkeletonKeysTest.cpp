// Every key of a skeleton source (the skeleton, its nodes, their channels,
// events and animations) given every wrong value: each is said with its key
// and leaves what was read as it was. Before, a child, a frame or an event
// that was no dictionary, a render-list name of another type, a bounds hint
// of another shape and an animation's channel of no known name were dropped
// without a word. The compiler names the source file in what it says.

#include "support/SkeletonTestSupport.h"

#include "SkeletonCompiler.h"
#include "animation/AnimationDefinition.h"
#include "animation/SkeletonEventChannel.h"
#include "support/QuipTestSupport.h"
#include "support/WrongValues.h"

#include <gtest/gtest.h>

#include <string>

using namespace skeletontest;
using namespace wrongvalues;
using animation::Skeleton;

namespace {

// Saves the skeleton into a fresh dictionary and prints it, so what a load kept can be compared as
// one string.
std::string form(const Skeleton &skeleton) {
  quip::Dictionary d;
  skeleton.save(d);
  return printed(d);
}

} // namespace

TEST_F(SkeletonWorld, EveryKeyOfASkeletonAndItsNodesTakesOnlyItsType) {
  // Each call loads into a new Skeleton, so nothing read in one sweep case carries into the next;
  // only the saved form comes back.
  auto skeletonOf = [&](const quip::Dictionary &d) {
    Skeleton skeleton;
    skeleton.load(database, d);
    return form(skeleton);
  };
  // The base source holds a right value for each of the four swept keys, and its renderList names
  // the root node so there is a name to resolve.
  sweepKeys(wrongvalues::dictionaryOf(L"(name: keys: boundsHint: [0 0 10 10] renderList: [top:]"
                                      L" root: (name: top: children: [(name: leaf:)]))"),
            {{L"name", FREE_NAME},
             {L"root", DICTIONARY},
             {L"boundsHint", NUMBERS4},
             {L"renderList", LIST}},
            skeletonOf);
  // Wraps a node dictionary as the skeleton's root, so node keys go through the whole skeleton
  // load and save rather than a node read alone.
  auto nodeOf = [&](const quip::Dictionary &node) {
    quip::Dictionary d;
    d.set(Symbol::intern(L"root"), quip::Token(node));
    return skeletonOf(d);
  };
  // The base node carries one of each channel and an animation, so each dictionary-valued key has
  // content that shows in the printed form.
  sweepKeys(wrongvalues::dictionaryOf(L"(name: top: children: [(name: leaf:)]"
                                      L" billboardChannel: (billboard: (texture: red:))"
                                      L" skeletonChannel: (frames: [(skeleton: other:)])"
                                      L" eventChannel: (events: [(type: generic: key: k:)])"
                                      L" animation: (initialRotation: 30))"),
            {{L"name", FREE_NAME},
             {L"children", LIST},
             {L"billboardChannel", DICTIONARY},
             {L"skeletonChannel", DICTIONARY},
             {L"eventChannel", DICTIONARY},
             {L"animation", DICTIONARY}},
            nodeOf);
  // A skeleton channel's frame.
  sweepKeys(
      wrongvalues::dictionaryOf(L"(time: 0 skeleton: other: skeletonAge: 2 continueAge: true:)"),
      {{L"time", NUMBER},
       {L"skeleton", FREE_NAME},
       {L"skeletonAge", NUMBER},
       {L"continueAge", TRUTH}},
      [&](const quip::Dictionary &frame) {
        // The frame is the only element of a channel's frames list, and that channel is a node's
        // skeletonChannel, so the frame is read by the same path a source takes.
        quip::Dictionary channel;
        channel.set(Symbol::intern(L"frames"), list({quip::Token(frame)}));
        quip::Dictionary node;
        node.set(Symbol::intern(L"skeletonChannel"), quip::Token(channel));
        return nodeOf(node);
      });
  // Elements that are no dictionary or no name are said by their place.
  Skeleton skeleton;
  // captureErrors gathers what the load reports into one string; each expected message is then
  // looked for as a substring, so order and other text do not matter.
  std::string said = quiptest::captureErrors([&] {
    // The 5 in children, the string in frames and the 7 in events each sit at index 0, and the 9
    // in renderList sits at index 1 after leaf.
    skeleton.load(database, wrongvalues::dictionaryOf(
                                L"(root: (name: top: children: [5 (name: leaf:)]"
                                L" skeletonChannel: (frames: [\"x\"]) eventChannel: (events: [7]))"
                                L" renderList: [leaf: 9])"));
  });
  // Node-level messages carry the node's name as a prefix; the render-list message has none, the
  // list being the skeleton's.
  for (const char *expected : {"node top: \"children\" element 0 is not a dictionary: 5",
                               "node top: \"frames\" element 0 is not a dictionary: \"x\"",
                               "node top: \"events\" element 0 is not a dictionary: 7",
                               "\"renderList\" element 1 is not a symbol: 9"})
    EXPECT_NE(said.find(expected), std::string::npos) << expected << "\n" << said;
}

TEST(SkeletonKeys, EventsAndAnimationsTakeOnlyTheirTypes) {
  // Reads one event through a SkeletonEventChannel given a null database and writes it back, so
  // event keys are swept with no database behind them.
  auto eventOf = [](const quip::Dictionary &event) {
    animation::SkeletonEventChannel channel;
    quip::Dictionary d;
    d.set(Symbol::intern(L"events"), list({quip::Token(event)}));
    channel.read(nullptr, d);
    quip::Dictionary out;
    channel.write(out);
    return printed(out);
  };
  // frequency is swept although the base leaves it out, so a wrong frequency is checked against an
  // event that had none.
  sweepKeys(wrongvalues::dictionaryOf(L"(type: sound: time: 1 sound: beep: volume: 0.5)"),
            {{L"time", NUMBER}, {L"sound", FREE_NAME}, {L"volume", NUMBER}, {L"frequency", NUMBER}},
            eventOf);
  // color is likewise absent from the base particle event and swept against that.
  sweepKeys(wrongvalues::dictionaryOf(L"(type: particleSystem: system: puff: scale: 2)"),
            {{L"system", FREE_NAME}, {L"scale", NUMBER}, {L"color", NUMBERS4}}, eventOf);
  // A generic event has only its key to sweep.
  sweepKeys(wrongvalues::dictionaryOf(L"(type: generic: key: k:)"), {{L"key", FREE_NAME}}, eventOf);

  // Loads and saves an AnimationDefinition alone, with no node or skeleton around it.
  auto animationOf = [](const quip::Dictionary &d) {
    animation::AnimationDefinition definition;
    definition.load(d);
    quip::Dictionary out;
    definition.save(out);
    return printed(out);
  };
  // channels holds one rotation channel with one frame, so a wrong channels value is seen against
  // a channel that was read.
  sweepKeys(wrongvalues::dictionaryOf(L"(initialColor: [1 0 0 1] initialScale: [2 2]"
                                      L" initialTranslation: [3 4] initialRotation: 30"
                                      L" channels: (rotation: (frames: [(time: 0 value: 1)])))"),
            {{L"initialColor", NUMBERS4},
             {L"initialScale", NUMBERS2},
             {L"initialTranslation", NUMBERS2},
             {L"initialRotation", NUMBER},
             {L"channels", DICTIONARY}},
            animationOf);
  // Three faults in one source: an unknown channel name, a channel that is a number, and a frame
  // with a value but no time.
  std::string said = quiptest::captureErrors([&] {
    animationOf(wrongvalues::dictionaryOf(
        L"(channels: (wobble: (frames: []) rotation: 5 scaleX: (frames: [(value: 1)])))"));
  });
  for (const char *expected : {"channel wobble: no such channel; not read", "rotation: 5.",
                               "channel scaleX: frame 0: a frame without"})
    EXPECT_NE(said.find(expected), std::string::npos) << expected << "\n" << said;
}

// The compiler's warnings name the source file; a skeleton that names a
// billboard prototype that is not there is said under it.
TEST_F(SkeletonWorld, TheCompilerNamesTheSourceFile) {
  // The source has a two-number bounds hint, a billboard prototype name that is not found and a
  // flip that is a number, so one file yields three warnings.
  folder.write("config/skeletons/odd.!",
               "(name: odd: boundsHint: [1 2] root: (name: top:"
               " billboardChannel: (billboard: (prototype: nowherePrototype: flip: 3))))");
  // names and reason are out-parameters of compileSkeletons; reason is printed if the compile
  // fails.
  container::Vector<Symbol> names;
  String reason;
  bool compiled = false;
  std::string said = quiptest::captureErrors(
      [&] { compiled = skeletonc::compileSkeletons(*database, folder.wide(), names, reason); });
  // These warnings do not stop the compile; the file still compiles.
  EXPECT_TRUE(compiled) << std::wstring(reason.c_str());
  // The expected prefix is the source's full path, converted to UTF-8 to match the captured text.
  const std::string file = quiptest::utf8(folder.wide("config/skeletons/odd.!"));
  for (const std::string &expected :
       {file + ": \"boundsHint\" is not four numbers: [1 2]",
        file + ": node top: Billboard nowherePrototype not found", file + ": node top: flip: 3."})
    EXPECT_NE(said.find(expected), std::string::npos) << expected << "\n" << said;
}

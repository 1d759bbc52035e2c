// Every builtin that takes a dictionary, each key of it given each wrong
// value: the key is said under the builtin's name whether or not the program
// is verbose (a failed call is reported only to a verbose one), and nothing
// is read through another type's accessor. Before, "drawBillboard" with
// "texture: 5" ended the program, and a drop's setting of another
// type or shape was dropped without a word.

#include "bindings/Bindings.h"
#include "framework/GameEngine.h"
#include "particle/DropFactory.h"
#include "particle/ParticleSystemFactory.h"
#include "support/BuiltinCases.h"
#include "support/FrameworkTestSupport.h"
#include "support/RecordingCanvas.h"
#include "video/Canvas.h"

#include <string>
#include <vector>

namespace {

struct WrongText {
  const char *label;
  const wchar_t *text;
};

// Wrong values as a script writes them.
const WrongText kString{"string", L"\"hostile\""};
const WrongText kDictionary{"dictionary", L"(hostile: 1)"};
const WrongText kShort{"short array", L"[1]"};
const WrongText kNaN{"NaN", L"0 0 /"};
const WrongText kInfinite{"infinite", L"1 0 /"};
const WrongText kSymbol{"unknown symbol", L"hostileUnknown:"};
const WrongText kNumber{"number", L"5"};
const WrongText kLong{"too many numbers", L"[1 1 1 1 1 1 1]"};

const std::vector<WrongText> kForNumber = {kString, kDictionary, kShort, kNaN, kInfinite, kSymbol};
const std::vector<WrongText> kForNumbers = {kString, kDictionary, kShort, kNaN,
                                            kSymbol, kNumber,     kLong};
const std::vector<WrongText> kForName = {kString, kDictionary, kShort, kNaN, kNumber};
const std::vector<WrongText> kForTruth = {kString, kDictionary, kShort, kNumber, kSymbol};
const std::vector<WrongText> kForText = {kNumber, kDictionary, kShort, kSymbol};

struct KeyCall {
  // The call with "@" where the key and its value go.
  const wchar_t *script;
  // The name the warning is said under; null for a builtin that opens no
  // scope of its own (the key is said all the same).
  const char *builtin;
  const wchar_t *key;
  const std::vector<WrongText> *wrong;
};

std::wstring replaced(const wchar_t *script, const std::wstring &with) {
  std::wstring text(script);
  size_t at = text.find(L'@');
  return text.substr(0, at) + with + text.substr(at + 1);
}

class ArgumentKeys : public quiptest::BuiltinTest {
protected:
  ArgumentKeys() {
    framework = new testing_support::TestFramework;
    Framework::setInstance(framework);
    bindings::registerFrameworkBuiltins(manager.builtins(), false);
    CorvaneDatabase *database = corvaneDatabase();
    database->dropFactory().loadArray(valueOf(L"[(name: spark: lifespan: 2)]"));
    database->particleSystemFactory().loadArray(valueOf(L"[(name: puff: emitters: [])]"));
    framework::GameEngine::setCurrent(new framework::NullEngine);
    previous = video::Canvas::instance();
    canvas.resetMatrices();
    video::Canvas::setInstance(&canvas);
  }
  ~ArgumentKeys() override {
    video::Canvas::setInstance(previous);
    framework::GameEngine::deleteCurrent();
    testing_support::tearDownFramework();
  }

  quip::Array valueOf(const wchar_t *text) {
    quip::Interpreter *interpreter = start(text);
    quip::Token top;
    if (interpreter->stackSize() > 0)
      interpreter->pop(top);
    return top.isArray() ? top.array() : quip::Array(0);
  }

  // What standard error received while the script ran, not verbose.
  std::string said(const std::wstring &script) {
    return quiptest::captureErrors([&] { start(script.c_str()); });
  }

  void sweep(const std::vector<KeyCall> &calls) {
    for (const KeyCall &call : calls) {
      const std::string key = quiptest::utf8(String(call.key));
      for (const WrongText &wrong : *call.wrong) {
        const std::wstring script =
            replaced(call.script, std::wstring(call.key) + L": " + wrong.text);
        const std::string text = said(script);
        const std::string where = quiptest::utf8(String(script.c_str())) + "\n" + text;
        if (call.builtin) {
          EXPECT_NE(text.find(std::string(call.builtin) + ": "), std::string::npos) << where;
        }
        EXPECT_TRUE(text.find(key + ": ") != std::string::npos ||
                    text.find("\"" + key + "\"") != std::string::npos)
            << where;
      }
    }
  }

  testing_support::TestFramework *framework = nullptr;
  testing_support::RecordingCanvas canvas;
  video::Canvas *previous = nullptr;
};

} // namespace

TEST_F(ArgumentKeys, ABillboardToDrawIsSaidKeyByKey) {
  const wchar_t *draw = L"(texture: solid: @) (x: 0 y: 0) drawBillboard";
  // The texture alone: a dictionary that names a key twice keeps the first.
  sweep({{L"(@) (x: 0 y: 0) drawBillboard", "drawBillboard", L"texture", &kForName},
         {draw, "drawBillboard", L"prototype", &kForName},
         {draw, "drawBillboard", L"subRect", &kForNumbers},
         {draw, "drawBillboard", L"texCoords", &kForName},
         {draw, "drawBillboard", L"flip", &kForText},
         {draw, "drawBillboard", L"size", &kForNumbers},
         {draw, "drawBillboard", L"centered", &kForTruth},
         {draw, "drawBillboard", L"blend", &kForName},
         {draw, "drawBillboard", L"position", &kForNumbers}});
  // A name that is not there: said once, under the builtin's name.
  std::string text = said(L"(texture: nowhereTexture:) (x: 0 y: 0) drawBillboard"
                          L" (texture: nowhereTexture:) (x: 0 y: 0) drawBillboard");
  const std::string line = "drawBillboard: Texture nowhereTexture not found";
  EXPECT_NE(text.find(line), std::string::npos) << text;
  EXPECT_EQ(text.find(line, text.find(line) + 1), std::string::npos) << text;
}

TEST_F(ArgumentKeys, DropAndEffectSettingsAreSaidKeyByKey) {
  const wchar_t *drop = L"spark: 1 2 (@) dropV";
  const wchar_t *effect = L"puff: 1 2 (@) particleSystemV";
  sweep({{drop, "dropV", L"inWorldSpace", &kForTruth},
         {drop, "dropV", L"destX", &kForNumber},
         {drop, "dropV", L"destY", &kForNumber},
         {drop, "dropV", L"text", &kForText},
         {drop, "dropV", L"color", &kForNumbers},
         {drop, "dropV", L"display", &kForName},
         {effect, "particleSystemV", L"color", &kForNumbers},
         {effect, "particleSystemV", L"display", &kForName}});
  // A particle system that is not there is said under the builtin's name.
  std::string text = said(L"nowherePuff: 1 2 particleSystem");
  EXPECT_NE(text.find("particleSystem: ParticleSystem nowherePuff not found"), std::string::npos)
      << text;
}

TEST_F(ArgumentKeys, PrototypeAndSoundSettingsAreSaidKeyByKey) {
  sweep(
      {{L"framework: made: (@) defineBillboard", nullptr, L"texture", &kForName},
       {L"framework: made: (texture: solid: @) defineBillboard", nullptr, L"subRect", &kForNumbers},
       {L"framework: solid: (@) prototypeRead", nullptr, L"flip", &kForText},
       {L"framework: (texture: solid: @) \"h\" flipBillboard2D", nullptr, L"initialColor",
        &kForNumbers},
       {L"framework: (texture: solid: @) \"h\" flipBillboard3D", nullptr, L"alignment", &kForName},
       {L"tone: (@) playV", "playV", L"loop", &kForTruth},
       {L"tone: (@) playV", "playV", L"volume", &kForNumber},
       {L"tone: (@) queueV", "queueV", L"pan", &kForNumber}});
}

// A pen's key is said as the other keys are, not only in the builtin's own
// error (which a program that is not verbose keeps to itself), and a pen
// read every frame says it once.
TEST_F(ArgumentKeys, APenIsSaidKeyByKey) {
  // The first of a key named twice is kept: the wrong value is read.
  const wchar_t *fill = L"1 2 (@ x: 0 y: 0 color: [1 1 1 1]) fillRect";
  const wchar_t *stroke = L"1 2 (@ x: 0 y: 0 color: [1 1 1 1] lineWidth: 1) strokeRect";
  sweep({{fill, "fillRect", L"x", &kForNumber},
         {fill, "fillRect", L"y", &kForNumber},
         {fill, "fillRect", L"color", &kForNumbers},
         {stroke, "strokeRect", L"lineWidth", &kForNumber},
         {L"5 6 (@ x: 0 y: 0 color: [1 1 1 1] lineWidth: 1) lineto", "lineto", L"x", &kForNumber},
         {L"1 1 (@ x: 0 y: 0 color: [1 1 1 1] lineWidth: 1) rlineto", "rlineto", L"lineWidth",
          &kForNumber},
         {L"(texture: solid:) (@ x: 0 y: 0) drawBillboard", "drawBillboard", L"y", &kForNumber}});
  // Nothing is drawn with a pen that holds a wrong value; a colour of more
  // numbers draws with its leading four.
  EXPECT_EQ(canvas.drawn.size(), 1u);
  std::string twice = said(L"p: (x: twiceSaid: y: 0 color: [1 1 1 1]) def"
                           L" 1 2 p fillRect 1 2 p fillRect");
  const std::string line = "fillRect: \"x\" of the pen is not a number: 'twiceSaid'";
  EXPECT_NE(twice.find(line), std::string::npos) << twice;
  EXPECT_EQ(twice.find(line, twice.find(line) + 1), std::string::npos) << twice;
}

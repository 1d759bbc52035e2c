// Every builtin that takes a dictionary, each key of it given each wrong
// value: the key is said under the builtin's name whether or not the program
// is verbose (a failed call is reported only to a verbose one), and nothing
// is read through another type's accessor. Before, "drawBillboard" with
// "texture: 5" ended the program, a drop's setting of another type or shape
// was dropped without a word, a pen's wrong key was said only to a verbose
// program, and the builtins that hand a dictionary to an object's reader did
// not name themselves.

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
// Every value has a truth: only a symbol that is neither word is said.
const std::vector<WrongText> kForTruth = {kSymbol};
const std::vector<WrongText> kTruthTakes = {kString, kDictionary, kShort, kNumber};
const std::vector<WrongText> kForText = {kNumber, kDictionary, kShort, kSymbol};
const std::vector<WrongText> kForDictionary = {kString, kShort, kNaN, kNumber, kSymbol};
const std::vector<WrongText> kForCode = {kString, kDictionary, kNaN, kNumber, kSymbol};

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

  // quiet: each value is taken without a word (any value has a truth).
  void sweep(const std::vector<KeyCall> &calls, bool quiet = false) {
    for (const KeyCall &call : calls) {
      const std::string key = quiptest::utf8(String(call.key));
      for (const WrongText &wrong : *call.wrong) {
        const std::wstring script =
            replaced(call.script, std::wstring(call.key) + L": " + wrong.text);
        const std::string text = said(script);
        const std::string where = quiptest::utf8(String(script.c_str())) + "\n" + text;
        if (quiet) {
          EXPECT_EQ(text, "") << where;
          continue;
        }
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
  sweep({{draw, "drawBillboard", L"centered", &kTruthTakes}}, true);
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
  sweep({{drop, "dropV", L"inWorldSpace", &kTruthTakes}}, true);
  // A particle system that is not there is said under the builtin's name.
  std::string text = said(L"nowherePuff: 1 2 particleSystem");
  EXPECT_NE(text.find("particleSystem: ParticleSystem nowherePuff not found"), std::string::npos)
      << text;
}

TEST_F(ArgumentKeys, PrototypeAndSoundSettingsAreSaidKeyByKey) {
  sweep({{L"framework: made: (@) defineBillboard", "defineBillboard", L"texture", &kForName},
         {L"framework: made: (texture: solid: @) defineBillboard", "defineBillboard", L"subRect",
          &kForNumbers},
         {L"framework: solid: (@) prototypeRead", "prototypeRead", L"flip", &kForText},
         {L"framework: (texture: solid: @) \"h\" flipBillboard2D", "flipBillboard2D",
          L"initialColor", &kForNumbers},
         {L"framework: (texture: solid: @) \"h\" flipBillboard3D", "flipBillboard3D", L"alignment",
          &kForName},
         {L"tone: (@) playV", "playV", L"loop", &kForTruth},
         {L"tone: (@) playV", "playV", L"volume", &kForNumber},
         {L"tone: (@) queueV", "queueV", L"pan", &kForNumber}});
  sweep({{L"tone: (@) playV", "playV", L"loop", &kTruthTakes}}, true);
}

// A pen drawn from a draw area's code: each key's fault fails the call and is
// said under the builtin's name (once while it repeats, not every frame).
TEST_F(ArgumentKeys, APenIsSaidKeyByKey) {
  const wchar_t *fill = L"1 2 (@ x: 0 y: 0 color: [1 1 1 1]) fillRect";
  const wchar_t *stroke = L"1 2 (@ x: 0 y: 0 color: [1 1 1 1] lineWidth: 1) strokeRect";
  const wchar_t *line = L"5 6 (@ x: 0 y: 0 color: [1 1 1 1] lineWidth: 1) lineto";
  const wchar_t *step = L"5 6 (@ x: 0 y: 0 color: [1 1 1 1] lineWidth: 1) rlineto";
  sweep({{fill, "fillRect", L"x", &kForNumber},
         {fill, "fillRect", L"y", &kForNumber},
         {fill, "fillRect", L"color", &kForNumbers},
         {stroke, "strokeRect", L"lineWidth", &kForNumber},
         {line, "lineto", L"color", &kForNumbers},
         {step, "rlineto", L"x", &kForNumber},
         {L"(texture: solid:) (@ x: 0 y: 0) drawBillboard", "drawBillboard", L"y", &kForNumber}});
  // A colour of more than four numbers draws with the first four, and says so.
  const size_t drawn = canvas.drawn.size();
  std::string text = said(L"1 2 (x: 0 y: 0 color: [1 1 1 1 9]) fillRect");
  EXPECT_NE(text.find("fillRect: the pen's \"color\" holds 5 values"), std::string::npos) << text;
  EXPECT_EQ(canvas.drawn.size(), drawn + 1);
  // A missing key is said too, and a fault that repeats is said once.
  text = said(L"1 2 (y: 0 color: [1 1 1 1]) fillRect 1 2 (y: 0 color: [1 1 1 1]) fillRect");
  const std::string missing = "fillRect: the pen has no \"x\"; nothing drawn";
  ASSERT_NE(text.find(missing), std::string::npos) << text;
  EXPECT_EQ(text.find(missing, text.find(missing) + 1), std::string::npos) << text;
}

// The panels that edit a value and the widget and options readers reached
// through a builtin say a key under the builtin's name; a message handler
// that cannot run is said when the wait starts.
TEST_F(ArgumentKeys, PanelsOptionsAndHandlersAreSaidKeyByKey) {
  const wchar_t *panel = L"(@ name: n: text: \"t\") configureNumber";
  sweep({{panel, "configureNumber", L"min", &kForNumber},
         {panel, "configureNumber", L"scale", &kForNumber},
         {L"(@ name: n:) configureVector2D", "configureVector2D", L"position", &kForNumbers},
         {L"(@ name: n:) configureVector3D", "configureVector3D", L"editable", &kForTruth},
         {L"(@ name: n:) configureNumber", "configureNumber", L"do", &kForCode},
         {L"(@) frameworkRead", "frameworkRead", L"videoCapture", &kForDictionary},
         {L"(@) frameworkRead", "frameworkRead", L"layers", &kForDictionary},
         {L"(@) 0 select", nullptr, L"tick", &kForCode}});
}

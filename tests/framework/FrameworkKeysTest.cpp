// Every key of the framework's own settings (the options' layers, full
// screen and frame capture, the database's settings, the media options, an
// animated texture's definition) given every wrong value: each is said with
// its key and the file, and leaves what was read as it was. Before, a layer
// name of another type, a capture number of another type and a count beyond
// what the field holds were dropped or read without a word.

#include "support/FrameworkTestSupport.h"

#include "framework/CorvaneDatabase.h"
#include "framework/MediaOptions.h"
#include "quip/ReadContext.h"
#include "support/QuipTestSupport.h"
#include "support/WrongValues.h"
#include "texture/TextureAnimated.h"
#include "video/Capture.h"
#include "video/Layer.h"
#include "video/LayerManager.h"

#include <gtest/gtest.h>

#include <string>

using namespace testing_support;
using namespace wrongvalues;

TEST(FrameworkKeys, CaptureAndMediaOptionsTakeOnlyTheirTypes) {
  sweepKeys(dictionaryOf(L"(folder: \"shots\" base: \"f\" frame: 3 skip: 2 showMouse: false:"
                         L" enabled: true:)"),
            {{L"folder", TEXT},
             {L"base", TEXT},
             {L"frame", NUMBER},
             {L"skip", NUMBER},
             {L"showMouse", TRUTH},
             {L"enabled", TRUTH}},
            [](const quip::Dictionary &d) {
              video::Capture capture;
              capture.read(d);
              return quiptest::utf8(capture.folder()) + quiptest::utf8(capture.base()) +
                     std::to_string(capture.frame()) + std::to_string(capture.skip()) +
                     std::to_string(capture.showsMouse()) + std::to_string(capture.enabled()) +
                     quiptest::utf8(capture.suffix());
            });
  // A format of no kind names the images all the same (its text is their
  // suffix), and is said.
  video::Capture capture;
  std::string said =
      quiptest::captureErrors([&] { capture.read(dictionaryOf(L"(format: gif:)")); });
  EXPECT_NE(said.find("\"format\" gif is neither png nor jpeg"), std::string::npos) << said;
  EXPECT_EQ(capture.suffix(), String(L"gif"));
  EXPECT_EQ(capture.format(), int(video::Capture::JPEG));

  sweepKeys(dictionaryOf(L"(format: jpeg: jpeg: (colorQuality: 80 alphaQuality: 50))"),
            {{L"format", CHOICE}, {L"jpeg", DICTIONARY}}, [](const quip::Dictionary &d) {
              media::TextureOptions options;
              options.read(d);
              quip::Dictionary out;
              options.write(out);
              return printed(out);
            });
  sweepKeys(dictionaryOf(L"(colorQuality: 80 alphaQuality: 50)"),
            {{L"colorQuality", NUMBER}, {L"alphaQuality", NUMBER}}, [](const quip::Dictionary &d) {
              media::TextureOptions options;
              quip::Dictionary outer;
              outer.set(Symbol::intern(L"jpeg"), quip::Token(d));
              options.read(outer);
              return std::to_string(options.jpegColorQuality) +
                     std::to_string(options.jpegAlphaQuality);
            });
  sweepKeys(dictionaryOf(L"(format: ogg: ogg: (quality: 40 sampleRate: 11025))"),
            {{L"format", CHOICE}, {L"ogg", DICTIONARY}}, [](const quip::Dictionary &d) {
              media::SoundOptions options;
              options.read(d);
              quip::Dictionary out;
              options.write(out);
              return printed(out);
            });
  // A count beyond what the field holds is refused, not cast.
  media::TextureOptions options;
  said = quiptest::captureErrors(
      [&] { options.read(dictionaryOf(L"(jpeg: (colorQuality: 4294967296))")); });
  EXPECT_NE(said.find("\"colorQuality\" is not a count"), std::string::npos) << said;
  EXPECT_EQ(options.jpegColorQuality, 90u);

  sweepKeys(dictionaryOf(L"(numFrames: 3 base: \"flame\" numberFormat: \"%02d\")"),
            {{L"numFrames", NUMBER}, {L"base", TEXT}, {L"numberFormat", TEXT}},
            [](const quip::Dictionary &d) {
              TextureAnimated animated(nullptr);
              animated.readDefinition(d);
              quip::Dictionary out;
              animated.writeDefinition(out);
              return printed(out);
            });
}

// The options file's layers and capture, and the database's settings file:
// each wrong value is said with the file. The full-screen setting and the
// settings' flag are truth values, which every value has: a number, a
// string, read without a word.
TEST_F(FrameworkTest, TheOptionsAndTheSettingsNameTheirFiles) {
  const uint32_t layersBefore = video::LayerManager::instance().layerCount();
  String options(L"engineConfig/options.!");
  std::string said = quiptest::captureErrors([&] {
    quip::ReadContext reading(options);
    framework->readOptions(dictionaryOf(
        L"(layers: [extraOne: 5 \"two\" extraTwo:] fullScreen: 0 videoCapture: \"on\")"));
  });
  for (const char *expected : {"engineConfig/options.!: \"layers\" element 1 is not a symbol: 5",
                               "engineConfig/options.!: \"layers\" element 2 is not a symbol",
                               "engineConfig/options.!: videoCapture: \"on\"."})
    EXPECT_NE(said.find(expected), std::string::npos) << expected << "\n" << said;
  EXPECT_EQ(said.find("fullScreen"), std::string::npos) << said;
  EXPECT_EQ(video::LayerManager::instance().layerCount(), layersBefore + 2);

  // Only the symbol false is false: the number 0 too is true.
  CorvaneDatabase *database = corvaneDatabase();
  for (const char *flag : {"\"yes\"", "0", "false:", "1"}) {
    SCOPED_TRACE(flag);
    const bool truth = std::string(flag) != "false:";
    database->setLoadMonolithicSkeletonFile(!truth);
    folder.write("database.!", std::string("(loadMonolithicSkeletonFile: ") + flag + ")");
    said = quiptest::captureErrors([&] { database->loadSettings(); });
    EXPECT_EQ(said.find("loadMonolithicSkeletonFile"), std::string::npos) << said;
    EXPECT_EQ(database->loadMonolithicSkeletonFile(), truth);
  }
  folder.write("database.!", "[1 2]");
  said = quiptest::captureErrors([&] { database->loadSettings(); });
  EXPECT_NE(said.find("/database.!: gives no dictionary: [1 2]"), std::string::npos) << said;
}

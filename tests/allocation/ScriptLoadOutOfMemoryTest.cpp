// A file that a script loads at run time and that cannot be loaded for want
// of memory stops that script with a report naming the file; the other
// scripts and the program go on. The allocation functions of this program
// refuse the large requests when asked (support/AllocationCount.h).

#include "bindings/Bindings.h"
#include "gui/WidgetRegistry.h"
#include "support/AllocationCount.h"
#include "support/BuiltinCases.h"
#include "support/FrameworkTestSupport.h"
#include "support/GLFixture.h"
#include "support/TempFolder.h"
#include "support/TextureFileBuilder.h"
#include "texture/TextureFormats.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::size_t Refused = 1 << 20;

// Large requests refused for one scope.
struct Refusing {
  Refusing() { allocationRefusedFrom = Refused; }
  ~Refusing() { allocationRefusedFrom = 0; }
};

class ScriptLoadOutOfMemory : public quiptest::BuiltinTest {
protected:
  ScriptLoadOutOfMemory() {
    framework = new testing_support::TestFramework;
    Framework::setInstance(framework);
    corvaneDatabase()->setPath(folder.wide());
    bindings::registerFrameworkBuiltins(manager.builtins(), false);
  }
  ~ScriptLoadOutOfMemory() override {
    testing_support::tearDownFramework();
    GUI::WidgetRegistry::destroyInstance();
  }

  testing_support::TempFolder folder;
  testing_support::TestFramework *framework = nullptr;
};

struct Load {
  const char *name;
  // The file, in the database's folder, and the script that loads it.
  std::string file;
  std::string script;
};

// Each file is too large to be read whole.
std::vector<Load> loads(const testing_support::TempFolder &folder) {
  const std::string big(Refused, ' ');
  const std::string code = folder.write("big.!", big + "1\n");
  const std::string values = folder.write("values.bin", big);
  const std::string skeleton = folder.write("config/skeletons/big.bin", big);
  return {
      {"a script file read as code", code, "\"" + code + "\" read"},
      {"a value file", values, "\"" + values + "\" deserialize"},
      {"a skeleton's file", skeleton, "[big:] touchSkeletons"},
  };
}

String wide(const std::string &text) { return String::fromUtf8(text.c_str()); }

} // namespace

TEST_F(ScriptLoadOutOfMemory, TheScriptIsStoppedNamingTheFile) {
  for (const Load &load : loads(folder)) {
    SCOPED_TRACE(load.name);
    Outcome outcome;
    {
      Refusing refusing;
      outcome = run(wide(load.script + " \"never\"").c_str());
    }
    EXPECT_EQ(outcome.stack, "");
    EXPECT_EQ(outcome.errors, "Script \"script\" stopped: Out of memory loading " + load.file);
    manager.haltAll();
    manager.removeFinished();
    // The next script runs as before.
    EXPECT_EQ(eval(L"1 2 +"), "3");
  }
}

// Stopped in its manager's update, among others that go on to their end,
// and nested in another script, which goes on after it.
TEST_F(ScriptLoadOutOfMemory, OnlyTheLoadingScriptStops) {
  for (const Load &load : loads(folder)) {
    SCOPED_TRACE(load.name);
    const std::string stopped = "Script \"loader\" stopped: Out of memory loading " + load.file;
    quiptest::Diagnostics on;
    std::string said = quiptest::captureOutput([&] {
      Refusing refusing;
      manager.spawn(Symbol::intern(L"counter"),
                    quip::translate(String(L"n: 0 def f: { n 30 < { n: 1 += 1 wait f } { 'a' "
                                           L"print n println } ifelse } def f"),
                                    String(L"t")));
      manager.spawn(
          Symbol::intern(L"loader"),
          quip::translate(wide("1 wait " + load.script + " 'never' print"), String(L"t")));
      for (int frame = 0; frame < 1000 && manager.update(20, 1.0f / 30) != 0; ++frame) {
      }
    });
    EXPECT_EQ(manager.size(), 0u);
    EXPECT_NE(said.find(stopped), std::string::npos) << said;
    EXPECT_NE(said.find("'a'30\n"), std::string::npos) << said;
    EXPECT_EQ(said.find("'never'"), std::string::npos) << said;

    quip::Interpreter *outer = nullptr;
    said = quiptest::captureOutput([&] {
      Refusing refusing;
      outer = start(wide("{ " + load.script + " 'never' } spawnToCompletion 'after'").c_str());
    });
    EXPECT_EQ(stack(outer), "'after'");
    // The nested script has no name: its manager is named instead.
    EXPECT_NE(
        said.find("An unnamed script of the manager \"test\" stopped: Out of memory loading " +
                  load.file),
        std::string::npos)
        << said;
    manager.haltAll();
    manager.removeFinished();
  }
}

// A texture drawn for the first time decodes its image from the texture
// file: with no room for its pixels the script that touched it is stopped
// naming that file, and the texture, left without an image, loads when
// touched again.
TEST_F(ScriptLoadOutOfMemory, ATexturesImageNamesTheTextureFile) {
  gltest::canvas();
  texturetest::TextureFileBuilder file;
  // Its pixels, four bytes each, are the allocation too large.
  file.simple(L"big", TEXTURE_PNG, 1024,
              texturetest::png(texturetest::solid(1024, 1024, PixelBuffer::RGBA8888, 9, 9, 9)));
  const std::string path = folder.write("textures.dat", file.bytes());
  TextureManager &textures = corvaneDatabase()->textureManager();
  ASSERT_TRUE(textures.loadMonolith(wide(path)));
  auto *big = static_cast<TextureSimple *>(textures.find(Symbol::intern(L"big")));
  ASSERT_NE(big, nullptr);

  Outcome outcome;
  {
    Refusing refusing;
    outcome = run(L"[big:] touchTextures \"never\"");
  }
  EXPECT_EQ(outcome.stack, "");
  EXPECT_EQ(outcome.errors, "Script \"script\" stopped: Out of memory loading " + path);
  EXPECT_EQ(big->existingGLName(), 0u);
  manager.haltAll();
  manager.removeFinished();

  outcome = run(L"[big:] touchTextures \"after\"");
  EXPECT_EQ(outcome.stack, "\"after\"");
  EXPECT_EQ(outcome.errors, "");
  EXPECT_NE(big->existingGLName(), 0u);
  EXPECT_TRUE(big->uploaded());
}

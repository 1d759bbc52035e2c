// The game's program started as a player would on an incomplete install:
// with a game left in play in the last level, a damaged install is not a
// damaged save. The start says on the terminal what the data tree lacks,
// the player's saved files stay as they were, and a start on the whole tree
// afterwards resumes the game, paused; so it does after the player tried a
// level whose file is missing too. An install whose pictures, words or
// sounds are missing or damaged plays on without them, and says so on the
// terminal, once for each file. Needs the generated data tree (and xdotool
// for the player's presses).

#include "WindowPixels.h"
#include "support/TempFolder.h"
#include "surface/PNGLoader.h"
#include "tumblix/engine/level/LevelCatalogue.h"
#include "xstring/String.h"

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

class IncompleteDataUnderX : public PlayableUnderX {
protected:
  int run(const TempFolder &folder, const std::vector<std::string> &arguments) {
    // Bounded against a hang only: a loaded machine runs the frames slower.
    return runProgram(program, arguments, folder.path(), display, 600, {}, "terminal.txt");
  }

  // The project's data tree in the folder as links, the level files of the
  // names left out: a copy the test can break without touching the tree.
  static void linkDataWithout(const TempFolder &folder,
                              const std::vector<std::string> &levelFiles) {
    std::vector<fs::path> out;
    for (const std::string &levelFile : levelFiles)
      out.push_back(fs::path("engineConfig") / levelFile);
    linkDataLeavingOut(folder, out);
  }

  // The project's data tree in the folder as links, each of the paths
  // given (relative to the tree) left out: the folders on the way to them
  // are made, their other entries linked.
  static void linkDataLeavingOut(const TempFolder &folder, const std::vector<fs::path> &out) {
    linkLeavingOut(fs::path(CORVANE_SOURCE_DIR) / "data", folder.path("data"), "", out);
  }

private:
  static void linkLeavingOut(const fs::path &from, const fs::path &to, const fs::path &at,
                             const std::vector<fs::path> &out) {
    fs::create_directory(to);
    for (const auto &entry : fs::directory_iterator(from)) {
      const fs::path here = at / entry.path().filename();
      bool left = false, within = false;
      for (const fs::path &path : out) {
        left = left || path == here;
        within = within || path.string().rfind(here.string() + "/", 0) == 0;
      }
      if (within)
        linkLeavingOut(entry.path(), to / entry.path().filename(), here, out);
      else if (!left)
        fs::create_symlink(entry.path(), to / entry.path().filename());
    }
  }
};

} // namespace

TEST_F(IncompleteDataUnderX, AGameSavedInTheLastLevelWaitsForTheWholeDataTree) {
  const uint32_t last = LevelCatalogue::instance().levelCount() - 1;
  container::Vector<char> name;
  LevelCatalogue::instance().levelName(last).toUtf8(name);
  const std::string levelFile = std::string(name.data()) + ".bin";
  const std::string whole = std::string(CORVANE_SOURCE_DIR) + "/data";

  // The game left in play in the last level, as a player leaves it.
  TempFolder played;
  fs::create_directory_symlink(whole, played.path("data"));
  ASSERT_EQ(run(played, {"--level", std::to_string(last), "--frames", "150"}), 0)
      << played.read("stderr.txt");
  const std::string snapshot = played.read("snapshot.bin"), profile = played.read("user.bin");
  ASSERT_FALSE(snapshot.empty());

  struct Case {
    const char *what;
    std::function<void(const TempFolder &)> install;
    int status;
    // The terminal's line, from the folder: all of it, or its start when
    // it names what the reader of a level file found.
    std::function<std::string(const TempFolder &)> told;
    bool whole = true;
    // The file at the level reads and is another level: the whole tree
    // resumes the game here, but the line says only what holds of any
    // tree, that the level file it was saved with resumes it.
    bool another = false;
  };
  const std::string kept = "; a start on the whole data tree resumes it\n",
                    keptForItsFile = "; a start with the level file it was saved with resumes it\n";
  const std::string keptAs = "tumblix: the saved game ./snapshot.bin is kept, not resumed: "
                             "data/engineConfig/" +
                             levelFile;
  // The level's file replaced: by the bytes given, or a folder.
  auto replaced = [&](std::function<std::string()> bytes) {
    return [&, bytes](const TempFolder &f) {
      linkDataWithout(f, {levelFile});
      if (bytes)
        f.write("data/engineConfig/" + levelFile, bytes());
      else
        fs::create_directory(f.path("data/engineConfig/" + levelFile));
    };
  };
  const std::string wholeFile = contentsOf(whole + "/engineConfig/" + levelFile);
  const Case cases[] = {
      {"no data folder", [](const TempFolder &) {}, 1,
       [](const TempFolder &f) {
         return "tumblix: the data folder " + f.path("data") +
                " is missing; the program runs only in the folder that holds its data tree, "
                "and nothing was read or written\n";
       }},
      {"an empty data folder", [](const TempFolder &f) { fs::create_directory(f.path("data")); }, 1,
       [](const TempFolder &f) {
         return "tumblix: the data folder " + f.path("data") +
                " holds no data tree (its config folder is missing); the program runs only in "
                "the folder that holds its data tree, and nothing was read or written\n";
       }},
      {"the level's file missing", [&](const TempFolder &f) { linkDataWithout(f, {levelFile}); }, 0,
       [&](const TempFolder &) {
         return "tumblix: the saved game ./snapshot.bin is kept, not resumed: "
                "data/engineConfig/" +
                levelFile + " is missing" + kept;
       }},
      {"the level's file cut short", replaced([&] { return wholeFile.substr(0, 100); }), 0,
       [&](const TempFolder &) { return keptAs + " is damaged ("; }, false},
      {"a folder in the level's file's place", replaced(nullptr), 0,
       [&](const TempFolder &) { return keptAs + " cannot be read (Is a directory)" + kept; }},
      {"another level's file in its place",
       replaced([&] { return contentsOf(whole + "/engineConfig/level00_0.bin"); }), 0,
       [&](const TempFolder &) { return keptAs + " is not the saved level's ("; }, false, true},
      {"a byte of the name of the level's background changed", replaced([&] {
         std::string bytes = wholeFile;
         bytes[1] ^= 1;
         return bytes;
       }),
       0,
       [&](const TempFolder &) { return keptAs + " is not the saved level's (its background is "; },
       false, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    folder.write("snapshot.bin", snapshot);
    folder.write("user.bin", profile);
    c.install(folder);
    EXPECT_EQ(run(folder, {"--frames", "30"}), c.status) << folder.read("stderr.txt");
    const std::string said = folder.read("terminal.txt");
    if (c.whole) {
      EXPECT_EQ(said, c.told(folder)) << folder.read("stderr.txt");
    } else {
      // One line, naming the file and what is wrong with it.
      EXPECT_EQ(said.rfind(c.told(folder), 0), 0u) << said;
      EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
      const std::string &resumes = c.another ? keptForItsFile : kept;
      EXPECT_EQ(said.size() - said.rfind(resumes), resumes.size()) << said;
    }
    // The player's files as they were: none moved aside, none written over.
    EXPECT_EQ(folder.read("snapshot.bin"), snapshot);
    EXPECT_EQ(folder.read("user.bin"), profile);
    EXPECT_FALSE(folder.exists("snapshot.bin.damaged"));

    // On the whole tree the game resumes, paused over the last level.
    fs::remove_all(folder.path("data"));
    fs::create_directory_symlink(whole, folder.path("data"));
    const std::string shot = folder.path("resumed.png");
    ASSERT_EQ(run(folder, {"--frames", "60", "--shot", shot}), 0) << folder.read("stderr.txt");
    const std::string log = folder.read("stderr.txt");
    EXPECT_EQ(folder.read("terminal.txt"), "");
    EXPECT_EQ(log.find("Snapshot refused"), std::string::npos) << log;
    EXPECT_EQ(log.find("Enter screen: homeIntro"), std::string::npos) << log;
    EXPECT_FALSE(folder.exists("snapshot.bin.damaged"));
    PixelBuffer picture;
    ASSERT_TRUE(PNGLoader::loadPNG(String::fromUtf8(shot.c_str()), picture));
    ASSERT_EQ(picture.height(), 480u);
    // The pause card's sky-blue rim at its left edge, level with its middle.
    const Pixel rim = inPicture(picture, 11, 398);
    EXPECT_TRUE(rim.b > 200 && rim.g > 140 && rim.r < 110) << "rim " << describe(rim);
  }
}

// A game saved in play of level 2 waits while level 2's file is missing; the
// player drags the level list to level 1 and presses Play. With level 1's
// file missing too, the card: the level that did not start leaves the
// profile as it was, so a stop writes the same user.bin, and the next start
// on the whole data tree resumes the saved game (a profile left at level 1
// would disagree with it and set it aside). With level 1's file there,
// level 1 plays: at the stop its game is saved, and the game that waited is
// moved aside first, byte for byte, said on the terminal.
TEST_F(IncompleteDataUnderX, ALevelThatDidNotStartLeavesTheKeptGameToResume) {
  const std::string whole = std::string(CORVANE_SOURCE_DIR) + "/data";
  auto fileOf = [](uint32_t level) {
    container::Vector<char> name;
    LevelCatalogue::instance().levelName(level).toUtf8(name);
    return std::string(name.data()) + ".bin";
  };
  TempFolder played;
  fs::create_directory_symlink(whole, played.path("data"));
  ASSERT_EQ(run(played, {"--level", "1", "--frames", "90"}), 0) << played.read("stderr.txt");
  const std::string snapshot = played.read("snapshot.bin"), profile = played.read("user.bin");
  ASSERT_FALSE(snapshot.empty());

  for (const bool firstThere : {false, true}) {
    SCOPED_TRACE(firstThere ? "level 1's file there" : "level 1's file missing");
    TempFolder folder;
    folder.write("snapshot.bin", snapshot);
    folder.write("user.bin", profile);
    if (firstThere)
      linkDataWithout(folder, {fileOf(1)});
    else
      linkDataWithout(folder, {fileOf(0), fileOf(1)});
    const pid_t pid = startProgram(program, {}, folder.path(), display, {}, "terminal.txt");
    ASSERT_GT(pid, 0);
    const std::string log = folder.path("stderr.txt");
    // Home's Levels; the list comes in at the profile's level, level 2.
    bool chosen = waitForText(log, "Enter screen: home\n", kGenerousSeconds) &&
                  clickButtonUntilLogged(display, 145, 394, log, "Enter screen: levelSelect");
    // The trough's left end takes the list to level 1: its caption changes.
    constexpr int captionX = 100, captionTop = 128, captionWidth = 120, captionHeight = 24;
    auto caption = [&] {
      return onScreen(display, captionX, captionTop, captionWidth, captionHeight);
    };
    chosen = chosen && waitUntilStill(display, captionX + captionWidth / 2, captionTop + 12);
    const std::vector<Pixel> level2 = caption();
    chosen = chosen && clickUntil(display, 20, 340, [&] { return caption() != level2; });
    // Play: level 1 begins, or the card names its file.
    chosen = chosen && clickButtonUntilLogged(display, 175, 450, log,
                                              firstThere ? std::string("Level begin: 0")
                                                         : "Level not started: its file is "
                                                           "missing: data/engineConfig/" +
                                                               fileOf(0));
    double took = 0.0;
    const int status = stopProgram(pid, SIGTERM, kGenerousSeconds, took);
    ASSERT_TRUE(chosen) << contentsOf(log);
    EXPECT_EQ(status, 0) << contentsOf(log);
    const std::string keptAt = "tumblix: the saved game ./snapshot.bin is kept, not resumed: "
                               "data/engineConfig/" +
                               fileOf(1) + " is missing; a start on the whole data tree " +
                               "resumes it\n";
    EXPECT_FALSE(folder.exists("snapshot.bin.damaged"));
    if (firstThere) {
      // Said once, as level 1 starts.
      EXPECT_EQ(folder.read("terminal.txt"),
                keptAt + "tumblix: another level is started, so the saved game kept at the "
                         "start is moved from ./snapshot.bin to ./snapshot.bin.kept\n");
      EXPECT_TRUE(folder.read("snapshot.bin.kept") == snapshot) << "the kept game differs";
      EXPECT_TRUE(folder.exists("snapshot.bin"));
      EXPECT_FALSE(folder.read("snapshot.bin") == snapshot) << "level 1's game was not saved";
      continue;
    }
    EXPECT_EQ(folder.read("terminal.txt"), keptAt);
    // A stop writes the profile as it was.
    EXPECT_TRUE(folder.read("user.bin") == profile) << "user.bin was written anew";
    EXPECT_TRUE(folder.read("snapshot.bin") == snapshot) << "snapshot.bin was written anew";
    EXPECT_FALSE(folder.exists("snapshot.bin.kept"));

    // On the whole tree the saved game resumes, paused over level 2.
    fs::remove_all(folder.path("data"));
    fs::create_directory_symlink(whole, folder.path("data"));
    ASSERT_EQ(run(folder, {"--frames", "30"}), 0) << folder.read("stderr.txt");
    const std::string resumed = folder.read("stderr.txt");
    EXPECT_EQ(resumed.find("Snapshot refused"), std::string::npos) << resumed;
    EXPECT_EQ(resumed.find("Enter screen: homeIntro"), std::string::npos) << resumed;
    EXPECT_FALSE(folder.exists("snapshot.bin.damaged"));
  }
}

// The texture file missing or cut short (every picture a placeholder), the
// font script missing (no page has a word), the config folder empty (both,
// and the animations, effects, background sounds and music): the game plays
// on, ends as usual, and says on the terminal each file and what the player
// sees without it, once; the log has the same lines beside the loaders'
// own warnings. (A start on the whole tree, above, says nothing.)
TEST_F(IncompleteDataUnderX, AnInstallThatPlaysOnPlaceholdersSaysWhatItLacks) {
  const std::string textures = "data/ship/mediaPalm/textures.dat";
  const std::string whole = contentsOf(std::string(CORVANE_SOURCE_DIR) + "/" + textures);
  ASSERT_GT(whole.size(), 1000u) << "no generated texture file: run the data tools first";
  struct Case {
    const char *what;
    std::vector<fs::path> out;
    std::function<void(const TempFolder &)> damage;
    // The terminal's lines, without the program's name before each.
    std::vector<std::string> told;
  };
  const std::string everyPicture = "; every picture shows as a placeholder";
  const Case cases[] = {
      {"the texture file missing",
       {"ship/mediaPalm/textures.dat"},
       nullptr,
       {textures + " is missing" + everyPicture}},
      {"the texture file cut in half",
       {"ship/mediaPalm/textures.dat"},
       [&](const TempFolder &f) { f.write(textures, whole.substr(0, whole.size() / 2)); },
       {textures + " is damaged (the image of "}},
      // The game's skeletons are all in one file: empty, it holds none.
      {"the skeletons' file empty",
       {"config/skeletons.bin"},
       [](const TempFolder &f) { f.write("data/config/skeletons.bin", ""); },
       {"data/config/skeletons.bin is empty; every animation shows as a placeholder"}},
      {"the font script missing",
       {"config/fonts.!"},
       nullptr,
       {"data/config/fonts.! is missing; no text shows"}},
      {"the config folder empty",
       {"config"},
       [](const TempFolder &f) { fs::create_directory(f.path("data/config")); },
       {"data/config/billboards.! is missing; the pictures it defines show as placeholders",
        "data/config/fonts.! is missing; no text shows",
        "data/config/particleSystems.! is missing; the particle effects it defines do not show",
        "data/config/skeletons.bin is missing; the animations it holds show as placeholders",
        "data/config/soundscapes.! is missing; no background sound plays",
        "data/config/music.! is missing; no music plays"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    linkDataLeavingOut(folder, c.out);
    if (c.damage)
      c.damage(folder);
    EXPECT_EQ(run(folder, {"--frames", "5"}), 0) << folder.read("stderr.txt");
    const std::string told = folder.read("terminal.txt"), log = folder.read("stderr.txt");
    const std::vector<std::string> lines = linesOf(told);
    ASSERT_EQ(lines.size(), c.told.size()) << told;
    for (size_t i = 0; i < lines.size(); ++i) {
      // A damaged file's line names what the loader found, then goes on.
      EXPECT_EQ(lines[i].rfind("tumblix: " + c.told[i], 0), 0u) << lines[i];
      if (c.told[i].find(" is damaged (") != std::string::npos) {
        EXPECT_EQ(lines[i].substr(lines[i].size() - everyPicture.size()), everyPicture);
      } else {
        EXPECT_EQ(lines[i], "tumblix: " + c.told[i]);
      }
      EXPECT_NE(log.find("Data tree: " + lines[i].substr(9) + "\n"), std::string::npos) << log;
    }
    EXPECT_NE(log.find("FrameRate: "), std::string::npos) << log;
  }
}

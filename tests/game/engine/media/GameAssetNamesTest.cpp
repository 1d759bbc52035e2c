// Every asset name the game's code asks the database for is in the generated
// data tree. The names are collected from the game's sources: a name written
// in a call that asks for an effect, skeleton, sound, picture or font is of
// that kind, and so is a name kept in a variable (or returned by a function)
// that such a call is given. Needs the generated data (texpack, fontmake,
// soundpack, skeletonc).

#include "support/FrameworkTestSupport.h"

#include "animation/SkeletonStore.h"
#include "audio/Library.h"
#include "billboard/Billboard2DManager.h"
#include "particle/ParticleSystemFactory.h"
#include "text/FontFactory.h"
#include "texture/TextureManager.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
// GCC 12 warns of its own regex internals at -O1.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>
#pragma GCC diagnostic pop
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

enum AssetKind { EFFECT, SKELETON, SOUND, PICTURE, FONT, KIND_COUNT };

const char *const kindNames[KIND_COUNT] = {"effect", "skeleton", "sound", "picture", "font"};

// The calls that ask the database for a name of a kind, and which of their
// arguments is the name.
struct AskingCall {
  const char *name;
  AssetKind kind;
  int argument;
};

const AskingCall askingCalls[] = {
    {"spawnEffect", EFFECT, 0},  {"spawnAtBall", EFFECT, 0},   {"spawnAtCentre", EFFECT, 0},
    {"quietSystem", EFFECT, 0},  {"definition", EFFECT, 0},    {"drawSkeleton", SKELETON, 1},
    {"skeleton", SKELETON, 0},   {"queueGameSound", SOUND, 0}, {"queueSound", SOUND, 1},
    {"getTexture", PICTURE, 0},  {"gameTexture", PICTURE, 0},  {"SpriteBatch", PICTURE, 0},
    {"drawBoard", PICTURE, 1},   {"drawBoardAt", PICTURE, 1},  {"setPrototype", PICTURE, 1},
    {"Billboard3D", PICTURE, 1}, {"Billboard2D", PICTURE, 1},  {"font", FONT, 0},
    {"findFont", FONT, 0},       {"setFont", FONT, 0},         {"setFontName", FONT, 0},
    {"playGameSound", SOUND, 0}, {"addSkeleton", SKELETON, 3}, {"addImage", PICTURE, 3},
};

struct Asking {
  AssetKind kind;
  std::string argument;
};

// The argument of each asking call in the text (a declaration "Billboard3D
// board(...)" counts as a call).
std::vector<Asking> askingsIn(const std::string &text) {
  std::vector<Asking> found;
  static const std::vector<std::regex> patterns = [] {
    std::vector<std::regex> made;
    for (const AskingCall &call : askingCalls)
      made.emplace_back(std::string("\\b") + call.name + "(\\s+\\w+)?\\s*\\(");
    return made;
  }();
  for (size_t c = 0; c < std::size(askingCalls); ++c) {
    const AskingCall &call = askingCalls[c];
    const std::regex &pattern = patterns[c];
    if (text.find(call.name) == std::string::npos)
      continue;
    for (std::sregex_iterator i(text.begin(), text.end(), pattern), end; i != end; ++i) {
      int depth = 0, index = 0;
      std::string argument;
      for (size_t at = size_t(i->position(0) + i->length(0)); at < text.size(); ++at) {
        const char c = text[at];
        if (depth == 0 && c == ')')
          break;
        if (depth == 0 && c == ',') {
          if (index++ == call.argument)
            break;
          continue;
        }
        if (c == '(' || c == '{' || c == '[')
          ++depth;
        else if (c == ')' || c == '}' || c == ']')
          --depth;
        if (index == call.argument)
          argument += c;
      }
      if (index >= call.argument && !argument.empty())
        found.push_back({call.kind, argument});
    }
  }
  return found;
}

struct Statement {
  std::string text;
  std::string function; // the function whose body holds it, if any
  std::vector<Asking> askings;
};

struct SourceFile {
  std::vector<Statement> statements;
};

std::string withoutComments(const std::string &text) {
  static const std::regex comment(R"(//[^\n]*)");
  return std::regex_replace(text, comment, "");
}

// Statements split at semicolons, each with the function definition that
// last began before it.
SourceFile readSource(const std::filesystem::path &path) {
  std::ifstream in(path);
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string text = withoutComments(buffer.str());
  static const std::regex definition(
      R"(\n[A-Za-z][^\n;{}()]*?\b(\w+)\s*\([^;{}]*\)\s*(const\s*)?(override\s*)?\{)");
  std::vector<std::pair<size_t, std::string>> starts;
  for (std::sregex_iterator i(text.begin(), text.end(), definition), end; i != end; ++i)
    starts.emplace_back(size_t(i->position(0)), (*i)[1].str());
  SourceFile file;
  size_t from = 0;
  while (from < text.size()) {
    size_t to = text.find(';', from);
    if (to == std::string::npos)
      to = text.size();
    Statement s;
    s.text = text.substr(from, to - from);
    for (const auto &start : starts)
      if (start.first < to)
        s.function = start.second;
    s.askings = askingsIn(s.text);
    file.statements.push_back(std::move(s));
    from = to + 1;
  }
  return file;
}

bool isWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

bool mentions(const std::string &text, const std::string &word) {
  if (word.empty())
    return false;
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
    if ((at == 0 || !isWordChar(text[at - 1])) &&
        (at + word.size() == text.size() || !isWordChar(text[at + word.size()])))
      return true;
  return false;
}

// Name -> kinds, from every source of the game.
std::map<std::string, std::set<AssetKind>> askedNames() {
  std::map<std::string, SourceFile> files;
  // The game's tree with its subfolders: the core keeps one per concern.
  for (const auto &entry : std::filesystem::recursive_directory_iterator(
           std::filesystem::path(CORVANE_SOURCE_DIR) / "game/tumblix"))
    if (entry.path().extension() == ".cpp" || entry.path().extension() == ".h")
      files[entry.path().string()] = readSource(entry.path());
  static const std::regex literal(R"re(SYM\(L"(\w+)"\))re");
  static const std::regex declared(R"((\w+)\s*(\[[^\]]*\])*\s*=[\s{]*SYM\()");
  static const std::regex assigned(R"(\b(\w+)\s*=[^=])");
  std::map<std::string, std::set<AssetKind>> names;
  // The kinds of the calls handed the word, also through a variable set
  // from it ("const Symbol name = looks[state]").
  std::function<std::set<AssetKind>(const std::string &, const std::string &, bool, int)>
      kindsOfUses =
          [&](const std::string &word, const std::string &inFile, bool everywhere, int depth) {
            std::set<AssetKind> kinds;
            for (const auto &[path, file] : files) {
              if (!everywhere && path != inFile)
                continue;
              for (const Statement &s : file.statements) {
                if (!mentions(s.text, word))
                  continue;
                for (const Asking &asking : s.askings)
                  if (mentions(asking.argument, word))
                    kinds.insert(asking.kind);
                std::smatch m;
                if (depth > 0 && s.askings.empty() && std::regex_search(s.text, m, assigned) &&
                    m[1].str() != word) {
                  const std::set<AssetKind> more = kindsOfUses(m[1].str(), path, false, depth - 1);
                  kinds.insert(more.begin(), more.end());
                }
              }
            }
            return kinds;
          };
  for (const auto &[path, file] : files)
    for (const Statement &s : file.statements) {
      std::vector<std::pair<size_t, std::string>> found;
      for (std::sregex_iterator i(s.text.begin(), s.text.end(), literal), end; i != end; ++i)
        found.emplace_back(size_t(i->position(0)), (*i)[1].str());
      if (found.empty())
        continue;
      bool asked = false;
      for (const Asking &asking : s.askings)
        for (const auto &f : found)
          if (asking.argument.find("L\"" + f.second + "\"") != std::string::npos) {
            names[f.second].insert(asking.kind);
            asked = true;
          }
      if (asked)
        continue;
      // A name kept in a variable, or returned: its kinds are those of the
      // calls the variable or the function is handed to.
      std::vector<std::pair<size_t, std::string>> holders;
      for (std::sregex_iterator i(s.text.begin(), s.text.end(), declared), end; i != end; ++i)
        holders.emplace_back(size_t(i->position(0)), (*i)[1].str());
      const bool returned = mentions(s.text, "return");
      for (const auto &f : found) {
        std::string holder;
        for (const auto &h : holders)
          if (h.first <= f.first)
            holder = h.second;
        std::set<AssetKind> kinds;
        if (!holder.empty()) {
          kinds = kindsOfUses(holder, path, false, 2);
          // A static table in a function that hands out its entries.
          for (const Statement &t : file.statements)
            if (t.function == s.function && mentions(t.text, "return") &&
                mentions(t.text, holder)) {
              const std::set<AssetKind> more = kindsOfUses(s.function, path, true, 2);
              kinds.insert(more.begin(), more.end());
              break;
            }
        } else if (returned) {
          kinds = kindsOfUses(s.function, path, true, 2);
        }
        names[f.second].insert(kinds.begin(), kinds.end());
      }
    }
  for (auto i = names.begin(); i != names.end();)
    i = i->second.empty() ? names.erase(i) : std::next(i);
  return names;
}

struct GameAssetNames : testing_support::FrameworkTest {
  void SetUp() override {
    FrameworkTest::SetUp();
    testing_support::loadDataTree(CorvaneDatabase::LOAD_ALL);
  }
};

} // namespace

TEST_F(GameAssetNames, EveryNameTheGameAsksForIsInTheDataTree) {
  const std::map<std::string, std::set<AssetKind>> names = askedNames();
  // The scan sees the game's calls at all: names of every kind are found.
  size_t counts[KIND_COUNT] = {};
  for (const auto &[name, kinds] : names)
    for (AssetKind kind : kinds)
      ++counts[kind];
  EXPECT_GE(counts[EFFECT], 30u);
  EXPECT_GE(counts[SKELETON], 20u);
  EXPECT_GE(counts[SOUND], 30u);
  EXPECT_GE(counts[PICTURE], 100u);
  EXPECT_GE(counts[FONT], 1u);

  CorvaneDatabase &database = *corvaneDatabase();
  audio::Library sounds(nullptr);
  ASSERT_TRUE(
      sounds.loadSoundBank(String(CORVANE_SOURCE_DIR) + L"/data/ship/mediaPalm/sounds.dat"));
  ASSERT_GT(database.textureManager().findNames(String()).size(), 0u) << "no generated data";
  for (const auto &[name, kinds] : names) {
    const Symbol symbol = Symbol::intern(String::fromUtf8(name.c_str()));
    for (AssetKind kind : kinds) {
      bool held = false;
      switch (kind) {
      case EFFECT:
        held = database.particleSystemFactory().contains(symbol);
        break;
      case SKELETON:
        held = database.skeletonStore().contains(symbol);
        break;
      case SOUND:
        held = sounds.contains(symbol);
        break;
      case PICTURE:
        held = database.textureManager().contains(symbol) ||
               database.billboard2DManager().contains(symbol);
        break;
      case FONT:
        held = database.fontFactory().contains(symbol);
        break;
      default:
        break;
      }
      EXPECT_TRUE(held) << "the " << kindNames[kind] << " \"" << name << "\"";
    }
  }
}

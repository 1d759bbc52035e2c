// Every frame a player's run passes through is one the game may be left
// in, and the end of the run saves it: the next start must take that saved
// game back whole, or the player's game is lost. The game's own application
// is driven along the player's ways (the intro handing over to the home
// menu, the campaign from its welcome page through its levels, the tutorial,
// play with the ball lost, a level failed and replayed, a level completed,
// its score cards and the scores with no server, the pause card's restart
// and menu, the tester options and the tester's own play, the levels mode
// with a locked level, every level of the catalogue, the options and their
// questions, help, calibration, the saved scores, the campaign's last level
// and its end), by the presses and taps a player makes, frame by frame.
// The snapshot is written to memory as the end of a run writes it at every
// frame around a turn (a screen, a page's, the game's or the level's state
// changing) and every fifteenth in between, and a second application,
// started as the program starts and shown none of this run, reads it as its
// start would (the reader's check, nothing applied; its pages left as they
// were), with the player's profile as it is saved beside it. A saved game
// not written, or refused, fails the test, naming the frame, the step of
// the way, the screen, the pages and the refusal. Where the player leaves
// and comes back, the program really ends and starts again, and each page
// that showed shows its widgets as before. Every way is bounded by frames,
// not by time.

#include "FrontEndWorld.h"
#include "file/BinaryPrimitives.h"
#include "file/BufferBinary.h"
#include "file/FloatCheckedBuffer.h"
#include "framework/CorvaneDatabase.h"
#include "framework/GameEngine.h"
#include "framework/InputState.h"
#include "gamesupport/FolderTumblix.h"
#include "gamesupport/TestPages.h"
#include "gui/Button.h"
#include "gui/CheckButton.h"
#include "gui/GeneralButton.h"
#include "gui/Label.h"
#include "gui/Page.h"
#include "gui/PageFactory.h"
#include "gui/PagePlacement.h"
#include "gui/RadioButton.h"
#include "input/InputEvent.h"
#include "screen/ScreenRegistry.h"
#include "support/GLFixture.h"
#include "support/TempFolder.h"
#include "tumblix/engine/application/Engine.h"
#include "tumblix/engine/ball/Ball.h"
#include "tumblix/engine/level/Level.h"
#include "tumblix/engine/level/LevelCatalogue.h"
#include "tumblix/gui/GameButton.h"
#include "tumblix/gui/GameFrontEnd.h"
#include "tumblix/gui/LevelList.h"
#include "tumblix/gui/PageCalibration.h"
#include "tumblix/gui/PageCampaignComplete.h"
#include "tumblix/gui/PageCampaignReset.h"
#include "tumblix/gui/PageCampaignScores.h"
#include "tumblix/gui/PageCampaignStart.h"
#include "tumblix/gui/PageGlobalScoresRequest.h"
#include "tumblix/gui/PageHelp.h"
#include "tumblix/gui/PageHome.h"
#include "tumblix/gui/PageLevelCompleteStage1.h"
#include "tumblix/gui/PageLevelFailed.h"
#include "tumblix/gui/PageLevelLocked.h"
#include "tumblix/gui/PageLevelSelect.h"
#include "tumblix/gui/PageOptionsHome.h"
#include "tumblix/gui/PageOptionsTester.h"
#include "tumblix/gui/PagePause.h"
#include "tumblix/gui/PageResetCampaign.h"
#include "tumblix/gui/PageSavedScores.h"
#include "tumblix/gui/PageTutorial.h"
#include "tumblix/gui/PlainButton.h"
#include "tumblix/scores/Server.h"
#include "tumblix/scores/UserProfile.h"
#include "video/Layer.h"
#include "video/LayerManager.h"
#include "video/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <map>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

constexpr float frameStep = 1.0f / 30.0f;
const math::Vector2i windowSize(320, 480);
// The environment variable that makes the test program a checker: the
// descriptors it reads requests from and answers to, and its window.
const char *const checkerVariable = "TUMBLIX_RESUME_CHECKER";

std::string utf8(const String &text) { return gametest::utf8(text); }

std::string bytesOf(const file::BufferBinary &buffer) {
  return std::string(reinterpret_cast<const char *>(buffer.data()), buffer.size());
}

bool writeAll(int fd, const void *data, size_t size) {
  const char *at = static_cast<const char *>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, at, size);
    if (n <= 0)
      return false;
    at += n;
    size -= size_t(n);
  }
  return true;
}

bool readAll(int fd, void *data, size_t size) {
  char *at = static_cast<char *>(data);
  while (size > 0) {
    const ssize_t n = ::read(fd, at, size);
    if (n <= 0)
      return false;
    at += n;
    size -= size_t(n);
  }
  return true;
}

bool sendText(int fd, const std::string &text) {
  const uint32_t size = uint32_t(text.size());
  return writeAll(fd, &size, sizeof size) && writeAll(fd, text.data(), text.size());
}

bool receiveText(int fd, std::string &text) {
  uint32_t size = 0;
  if (!readAll(fd, &size, sizeof size))
    return false;
  text.assign(size, '\0');
  return size == 0 || readAll(fd, text.data(), size);
}

// The game as the program starts it, in the folder, at the window's size,
// through the framework's load steps (its database whole) and the game's
// start-up, a step a frame, until it runs: the game's front end, its data
// tree, a score server that answers nothing (a port on this machine where
// none listens). What the start logged.
template <class App>
std::string startGame(App *&app, GameFrontEnd &frontEnd, const testing_support::TempFolder &folder,
                      math::Vector2i size) {
  gltest::canvas();
  if (video::Window::screenSize().x != float(size.x) ||
      video::Window::screenSize().y != float(size.y))
    gltest::window().setSize(size);
  FrontEnd::install(&frontEnd);
  Server::setServer(String(L"127.0.0.1"), 1);
  app = new App(folder);
  Database::current()->setPath(String(CORVANE_SOURCE_DIR) + L"/data");
  testing::internal::CaptureStderr();
  app->setState(FRAMEWORK_LOADING);
  for (int step = 0; step < 400 && app->state() != FRAMEWORK_RUNNING; ++step)
    app->update(frameStep);
  return testing::internal::GetCapturedStderr();
}

// The checker's application: the program's start up to the first screen,
// where the program reads its saved game; it never shows a screen.
class StartingTumblix : public FolderTumblix {
public:
  using FolderTumblix::FolderTumblix;
  void finishLoad3() override {}
};

// The second application, in a process of its own (this test program,
// started again to run the checker below): each request is the player's
// profile and a saved game as the end of a run writes them; each answer
// says whether the next start would take the saved game, or why not.
class ResumeChecker {
public:
  ~ResumeChecker() { stop(); }

  bool start(const std::string &logPath, math::Vector2i size, std::string &error) {
    int requests[2], answers[2];
    if (pipe(requests) != 0 || pipe(answers) != 0) {
      error = "no pipe for the checker";
      return false;
    }
    const std::string variable = std::string(checkerVariable) + "=" + std::to_string(requests[0]) +
                                 "," + std::to_string(answers[1]) + "," + std::to_string(size.x) +
                                 "," + std::to_string(size.y);
    std::vector<std::string> environment{variable};
    for (char **e = environ; *e; ++e)
      if (std::strncmp(*e, checkerVariable, std::strlen(checkerVariable)) != 0)
        environment.emplace_back(*e);
    std::vector<char *> envp;
    for (std::string &e : environment)
      envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string self = "/proc/self/exe", all = "--gtest_also_run_disabled_tests",
                filter = "--gtest_filter=DISABLED_ResumeChecker.Serves";
    char *argv[] = {self.data(), all.data(), filter.data(), nullptr};
    const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    fflush(stdout);
    fflush(stderr);
    m_pid = fork();
    if (m_pid == 0) {
      close(requests[1]);
      close(answers[0]);
      if (log >= 0) {
        dup2(log, 1);
        dup2(log, 2);
      }
      execve(self.c_str(), argv, envp.data());
      _exit(127);
    }
    if (log >= 0)
      close(log);
    close(requests[0]);
    close(answers[1]);
    m_requests = requests[1];
    m_answers = answers[0];
    if (m_pid < 0) {
      error = "no checker process";
      return false;
    }
    // A checker that is gone must not end this process on a write.
    signal(SIGPIPE, SIG_IGN);
    return true;
  }

  // False when the checker gave no answer (it ended).
  bool check(const std::string &profile, const std::string &snapshot, bool &taken,
             std::string &why) {
    char answer = 0;
    if (!sendText(m_requests, profile) || !sendText(m_requests, snapshot) ||
        !readAll(m_answers, &answer, 1) || !receiveText(m_answers, why))
      return false;
    taken = answer == 1;
    return true;
  }

  void stop() {
    if (m_requests >= 0)
      close(m_requests);
    if (m_answers >= 0)
      close(m_answers);
    m_requests = m_answers = -1;
    if (m_pid > 0)
      waitpid(m_pid, nullptr, 0);
    m_pid = -1;
  }

private:
  pid_t m_pid = -1;
  int m_requests = -1;
  int m_answers = -1;
};

screen::ScreenRegistry &screens() { return screen::ScreenRegistry::instance(); }
bool screenIs(const wchar_t *name) { return screens().currentScreenName() == Symbol::intern(name); }

template <typename P = GUI::Page> P *page(const wchar_t *name) {
  return dynamic_cast<P *>(GUI::PageFactory::page(Symbol::intern(name)));
}
bool active(const wchar_t *name) {
  const GUI::Page *p = page(name);
  return p && p->state() == GUI::Page::ACTIVE;
}
bool showing(const wchar_t *name) {
  const GUI::Page *p = page(name);
  return p && (p->state() == GUI::Page::ENTER || p->state() == GUI::Page::ACTIVE);
}
bool gone(const wchar_t *name) {
  const GUI::Page *p = page(name);
  return !p || p->state() == GUI::Page::INACTIVE;
}

Level *level() {
  Engine *engine = Engine::instance();
  return engine ? engine->level() : nullptr;
}
int32_t levelState() {
  Level *l = level();
  return l ? l->state() : -1;
}
bool levelIs(int32_t state) { return screenIs(L"game") && levelState() == state; }

// A press as a player's finger gives it: the button's own click, which
// plays its sound and tells its page.
void press(GUI::Button *button) {
  ASSERT_NE(button, nullptr);
  button->click();
}

// A page's button, looked up when it is pressed; none while the game has
// no such page.
template <typename P, typename B>
std::function<GUI::Button *()> on(const wchar_t *name, B *(P::*get)() const) {
  return [name, get]() -> GUI::Button * {
    const P *p = page<P>(name);
    return p ? (p->*get)() : nullptr;
  };
}

// A press on a page's button while the page shows (a resumed game may have
// left it already).
template <typename P, typename B>
std::function<void()> pressShown(const wchar_t *name, B *(P::*get)() const) {
  return [name, get] {
    if (showing(name))
      press(on(name, get)());
  };
}

// Pointer records as the window sends them, handed to the layers at the
// next frame.
void pointer(uint32_t kind, math::Vector2 at, uint32_t buttons) {
  auto *event = new framework::InputEvent;
  event->kind = kind;
  event->position = math::Vector2i(int(at.x), int(at.y));
  event->button = framework::InputEvent::BUTTON_LEFT;
  event->buttons = buttons;
  framework::InputState::instance().enqueue(event);
}
void tap(math::Vector2 at) {
  pointer(framework::InputEvent::BUTTON_DOWN, at, framework::InputEvent::BUTTON_LEFT);
  pointer(framework::InputEvent::BUTTON_UP, at, 0);
}
// The pause card's hidden gesture: a press at its middle, a drag through
// its quarters (lower right, upper left, lower left, upper right twice,
// lower right) and the release.
void testerGesture() {
  const math::Vector2 c = video::Window::screenCenter();
  const math::Vector2 quarter[4] = {{-100, 100}, {100, 100}, {100, -100}, {-100, -100}};
  pointer(framework::InputEvent::BUTTON_DOWN, c, framework::InputEvent::BUTTON_LEFT);
  for (uint32_t r : {2u, 0u, 3u, 1u, 1u, 2u})
    pointer(framework::InputEvent::POINTER_MOTION, c + quarter[r],
            framework::InputEvent::BUTTON_LEFT);
  pointer(framework::InputEvent::BUTTON_UP, c + quarter[2], 0);
}

// The level broken block by block, a few a frame, as the ball breaks them.
void breakBlocks() {
  if (Level *l = level())
    if (l->state() == Level::PLAYING)
      for (int i = 0; i < 4; ++i)
        l->hitRandomBlock();
}

// A step of a player's way: what the player does, then frames until what
// the step waits for holds, then frames to let it settle; before each of
// them the step may act again (a level broken block by block).
struct Step {
  std::string name;
  std::function<void()> act;
  std::function<bool()> ready;
  int settle = 0;
  std::function<void()> eachFrame = nullptr;
};

// A refusal and where it was first seen.
struct Refusal {
  std::string first;
  int count = 0;
};

// The player's profile at the start: a fresh player, or one further on.
using Profile = std::function<void(UserProfile &)>;

class EveryFrameResumes : public testing::Test {
protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(checker.start(folder.path("checker.txt"), windowSize, error)) << error;
  }
  void TearDown() override {
    checker.stop();
    if (app) {
      framework::GameEngine::deleteCurrent();
      gametest::tearDownGame();
      app = nullptr;
    }
    gltest::resetWindow();
  }

  void begin(const Profile &profile) {
    UserProfile &p = UserProfile::instance();
    if (profile)
      profile(p);
    file::BufferBinary bytes;
    p.writeTo(bytes);
    folder.write("user.bin", bytesOf(bytes));
    UserProfile::destroy();
    const std::string log = startGame(app, frontEnd, folder, windowSize);
    ASSERT_EQ(app->state(), FRAMEWORK_RUNNING) << log;
    ASSERT_NE(Engine::instance(), nullptr) << log;
    ASSERT_TRUE(screenIs(L"homeIntro")) << log;
    check("the start");
  }

  // What the player sees of each shown page: its widgets in tree order,
  // each named, whether it shows and where it stands (the page's own place
  // left out, as its entrance moves it).
  struct Seen {
    std::string name;
    bool shows;
    math::Vector2 at;
  };
  static void see(const GUI::Widget &widget, std::vector<Seen> &into) {
    const auto *label = dynamic_cast<const GUI::Label *>(&widget);
    const std::string name = !widget.name().isEmpty() ? "\"" + utf8(widget.name().toString()) + "\""
                             : label ? "the label \"" + utf8(label->text().text()) + "\""
                                     : "unnamed";
    into.push_back(Seen{name, widget.visible(), widget.position()});
    for (const GUI::Widget *child : widget.children())
      see(*child, into);
  }
  static std::map<std::string, std::vector<Seen>> shownPages() {
    std::map<std::string, std::vector<Seen>> seen;
    GUI::PageFactory &factory = *GUI::PageFactory::instance();
    for (Symbol name : factory.pageNames())
      if (showing(name.text()))
        for (const GUI::Widget *child : factory.lookup(name)->children())
          see(*child, seen[utf8(name.toString())]);
    return seen;
  }

  // Each layer's shown pages as it stacks them, the one on top last (one
  // raised since the layer last updated on top).
  static std::map<std::string, std::vector<std::string>> stacking() {
    std::map<std::string, std::vector<std::string>> layers;
    video::LayerManager &manager = video::LayerManager::instance();
    for (uint32_t i = 0; i < manager.layerCount(); ++i) {
      const video::Layer &layer = manager.getLayerAt(i);
      std::vector<std::string> &names = layers[utf8(layer.name().toString())];
      auto add = [&](const video::Renderable *drawn) {
        if (const auto *p = dynamic_cast<const GUI::Page *>(drawn))
          if (p->state() == GUI::Page::ENTER || p->state() == GUI::Page::ACTIVE)
            names.push_back(utf8(p->name().toString()));
      };
      for (const video::Renderable *drawn : layer.renderables())
        if (drawn != layer.pendingRenderable())
          add(drawn);
      add(layer.pendingRenderable());
    }
    return layers;
  }

  // The player leaves the game here and starts it again: the end of the run
  // saves it and the program's next start takes it back, as the checks of
  // each frame say it would, and each page that showed shows as it did:
  // its widgets where they stood, those play shows and hides among them,
  // and the pages that share a layer stacked as they stood (the tester
  // options over the pause card).
  void comeBack(const std::string &where) {
    // A game left on the home menu resumes with the title's intro.
    const bool home = screenIs(L"home");
    const Symbol left = home ? SYM(L"homeIntro") : screens().currentScreenName();
    const auto before = shownPages();
    const auto stackedBefore = stacking();
    const std::string ended = gametest::endRun(app);
    EXPECT_EQ(ended.find("Snapshot not written"), std::string::npos) << where << ": " << ended;
    const std::string started = startGame(app, frontEnd, folder, windowSize);
    ASSERT_EQ(app->state(), FRAMEWORK_RUNNING) << started;
    EXPECT_EQ(started.find("Snapshot refused"), std::string::npos) << where << ": " << started;
    EXPECT_EQ(screens().currentScreenName(), left) << where << ": " << started;
    if (home)
      return;
    for (const auto &[layer, after] : stacking()) {
      // The pages that showed before, as they stand now (the pause card is
      // raised over play as it resumes).
      const auto was = stackedBefore.find(layer);
      if (was == stackedBefore.end())
        continue;
      auto among = [](const std::vector<std::string> &names, const std::vector<std::string> &of) {
        std::vector<std::string> kept;
        for (const std::string &name : names)
          if (std::find(of.begin(), of.end(), name) != of.end())
            kept.push_back(name);
        return kept;
      };
      EXPECT_EQ(among(after, was->second), among(was->second, after))
          << where << ": the layer " << layer << " stacks its pages otherwise";
    }
    for (const auto &[name, after] : shownPages()) {
      const auto was = before.find(name);
      if (was == before.end())
        continue;
      ASSERT_EQ(after.size(), was->second.size()) << where << ": the page " << name;
      for (size_t i = 0; i < after.size(); ++i) {
        const Seen &a = after[i], &b = was->second[i];
        EXPECT_TRUE(a.shows == b.shows && std::abs(a.at.x - b.at.x) < 0.01f &&
                    std::abs(a.at.y - b.at.y) < 0.01f)
            << where << ": the page " << name << "'s widget " << i + 1 << " (" << a.name
            << ") resumes " << (a.shows ? "shown" : "hidden") << " at " << a.at.x << ", " << a.at.y
            << "; it was " << (b.shows ? "shown" : "hidden") << " at " << b.at.x << ", " << b.at.y;
      }
    }
  }
  Step leftAndResumed(const std::string &where) {
    return Step{"left " + where + " and resumed", [this, where] { comeBack(where); }, nullptr, 0};
  }

  // What the failure names: the screen, every page not inactive with its
  // state, the game's and the level's state.
  static std::string described() {
    std::string text = "on the screen \"" + utf8(screens().currentScreenName().toString()) + "\"";
    static const char *const states[] = {"entering", "active", "exiting", "inactive"};
    std::string pages;
    GUI::PageFactory &factory = *GUI::PageFactory::instance();
    for (Symbol name : factory.pageNames())
      if (const GUI::Page *p = factory.lookup(name); p && p->state() != GUI::Page::INACTIVE)
        pages +=
            (pages.empty() ? "" : ", ") + utf8(name.toString()) + " (" + states[p->state()] + ")";
    text += ", pages " + (pages.empty() ? std::string("none") : pages);
    if (Engine *engine = Engine::instance())
      text += ", the game's state " + std::to_string(engine->state()) + ", the level's " +
              std::to_string(levelState());
    return text;
  }

  void check(const std::string &step) {
    file::FloatCheckedBuffer bytes;
    String why;
    std::string refusal;
    if (!app->snapshotToWrite(bytes, why)) {
      refusal = "not written: " + utf8(why);
    } else {
      file::BufferBinary profile;
      UserProfile::instance().writeTo(profile);
      bool taken = false;
      std::string reason;
      if (!checker.check(bytesOf(profile), bytesOf(bytes), taken, reason)) {
        refusal = "the checker gave no answer (its log: " + folder.read("checker.txt") + ")";
        m_checkerGone = true;
      } else if (!taken) {
        refusal = "refused: " + reason;
      }
    }
    if (refusal.empty())
      return;
    Refusal &seen = refusals[refusal];
    if (seen.count++ == 0)
      seen.first = "frame " + std::to_string(m_frame) + ", step \"" + step + "\", " + described();
  }

  // A frame of the game, and its check: every frame for a few after the
  // screen, a page's state, the game's or the level's state changed (the
  // turns a run passes through, where pages enter and exit), and every
  // so many frames while none changes (a saved game there differs from the
  // last checked only by play's clocks and places).
  void frame(const std::string &step) {
    app->update(frameStep);
    ++m_frame;
    std::string now = described();
    if (now != m_lastSeen)
      m_turnFrames = framesCheckedAfterATurn;
    m_lastSeen = std::move(now);
    const bool due = m_turnFrames > 0 || ++m_steadyFrames >= steadyFramesBetweenChecks;
    if (!due || m_checkerGone)
      return;
    if (m_turnFrames > 0)
      --m_turnFrames;
    m_steadyFrames = 0;
    check(step);
  }

  // The way's steps in turn; a step whose wait runs past its bound fails
  // the test and ends the way.
  void walk(const std::vector<Step> &steps) {
    for (const Step &step : steps) {
      if (step.act)
        step.act();
      int waited = 0;
      for (;;) {
        if (step.eachFrame)
          step.eachFrame();
        frame(step.name);
        if (!step.ready || step.ready())
          break;
        if (++waited > maximumWait) {
          ADD_FAILURE() << "step \"" << step.name << "\": what it waits for never came, "
                        << described();
          report();
          return;
        }
      }
      for (int i = 0; i < step.settle; ++i) {
        if (step.eachFrame)
          step.eachFrame();
        frame(step.name);
      }
    }
    report();
  }

  void report() {
    for (const auto &[refusal, seen] : refusals)
      ADD_FAILURE() << "The game left so would be lost: " << refusal << "\n  first at "
                    << seen.first << "\n  in " << seen.count << " of the frames checked";
    refusals.clear();
  }

  // Every level in the range, played with the device tilted this way and
  // that and a block broken now and then.
  void playEveryLevel(uint32_t first, uint32_t end);

  // A wait longer than any a player's step takes: ten seconds of frames
  // past the longest card (the level complete tally, the campaign's
  // scores).
  static constexpr int maximumWait = 1200;

  testing_support::TempFolder folder;
  GameFrontEnd frontEnd;
  FolderTumblix *app = nullptr;
  ResumeChecker checker;
  std::map<std::string, Refusal> refusals;
  // The frames checked after a turn and between checks in steady play: a
  // check costs some forty times a frame under the sanitizers.
  static constexpr int framesCheckedAfterATurn = 3;
  static constexpr int steadyFramesBetweenChecks = 15;

  int m_frame = 0;
  std::string m_lastSeen;
  int m_turnFrames = 0;
  int m_steadyFrames = 0;
  bool m_checkerGone = false;
};

// The ways' steps.

Step intro() {
  return Step{"the intro hands over to the home menu", nullptr,
              [] { return screenIs(L"home") && active(L"home"); }, 30};
}

Step pressing(std::string name, std::function<GUI::Button *()> button, std::function<bool()> ready,
              int settle = 10) {
  return Step{std::move(name), [button] { press(button()); }, std::move(ready), settle};
}

// Play on "game" until the level plays, past its intro.
Step untilPlaying(const std::string &name) {
  return Step{name, nullptr, [] { return levelIs(Level::PLAYING); }, 15};
}

Step breakingTheLevel() {
  return Step{"the level broken to its score card", nullptr,
              [] { return screenIs(L"levelComplete") && active(L"levelCompleteStage1"); }, 20,
              breakBlocks};
}

Step losingTheBall(const std::string &name) {
  return Step{name,
              [] {
                if (Level *l = level())
                  l->ball().die();
              },
              [] { return levelState() == Level::BALL_LOST || levelState() == Level::FAILED; }, 5};
}

// Each ball lost as soon as it plays, until the level fails and its card
// shows.
Step losingEveryBall(const std::string &name) {
  return Step{name, nullptr, [] { return active(L"levelFailed"); }, 20,
              [] {
                if (levelState() == Level::PLAYING)
                  level()->ball().die();
              }};
}

Step tapToPause() {
  return Step{"a tap on the level pauses it",
              [] { tap(video::Window::screenCenter() + math::Vector2(0, 60)); },
              [] { return active(L"pause"); }, 10};
}

// The buttons most ways press.
const auto homePlay = on(L"home", &GUI::PageHome::playButton);
const auto homeLevels = on(L"home", &GUI::PageHome::levelsButton);
const auto pauseMenu = on(L"pause", &GUI::PagePause::menuButton);
const auto scoreCardOk = on(L"levelCompleteStage1", &GUI::PageLevelCompleteStage1::okButton);

// Waits while play settles: a tap pauses only after a few seconds of it.
Step playFor(const std::string &name, int frames) { return Step{name, nullptr, nullptr, frames}; }

} // namespace

// A fresh player: the intro, the home menu, the campaign's welcome page,
// the first level under its tutorial, its ball lost, the level paused and
// continued, broken to its score card; the question on posting scores, the
// campaign's scores with no server, the level loading, the next level
// paused and restarted, paused again and left for the home menu.
TEST_F(EveryFrameResumes, TheCampaignFromItsStart) {
  begin(nullptr);
  walk({
      intro(),
      pressing(
          "Play opens the campaign's welcome page", homePlay,
          [] { return screenIs(L"campaignStart") && active(L"campaignStart"); }, 60),
      pressing(
          "Go! plays the first level under its tutorial",
          on(L"campaignStart", &GUI::PageCampaignStart::goButton),
          [] { return active(L"tutorial"); }, 10),
      pressing(
          "the tutorial's OK", on(L"tutorial", &GUI::PageTutorial::okButton),
          [] { return levelIs(Level::PLAYING); }, 10),
      playFor("play", 100),
      tapToPause(),
      pressing(
          "Continue", on(L"pause", &GUI::PagePause::continueButton), [] { return gone(L"pause"); },
          10),
      losingTheBall("the ball lost"),
      untilPlaying("the next ball"),
      breakingTheLevel(),
      pressing(
          "OK on the score card asks whether to post scores", scoreCardOk,
          [] { return active(L"globalScoresRequest"); }, 10),
      pressing(
          "No", on(L"globalScoresRequest", &GUI::PageGlobalScoresRequest::noButton),
          [] { return active(L"campaignScores") && gone(L"globalScoresRequest"); }, 30),
      Step{"the level's scores",
           [] { page<GUI::PageCampaignScores>(L"campaignScores")->levelMode()->click(); }, nullptr,
           60},
      Step{"the campaign's scores",
           [] { page<GUI::PageCampaignScores>(L"campaignScores")->campaignMode()->click(); },
           nullptr, 60},
      pressing(
          "Next loads the next level", on(L"campaignScores", &GUI::PageCampaignScores::nextButton),
          [] { return screenIs(L"game") && gone(L"levelLoading"); }, 0),
      untilPlaying("the next level's intro"),
      playFor("play", 100),
      tapToPause(),
      pressing(
          "Restart", on(L"pause", &GUI::PagePause::restartButton),
          [] { return levelIs(Level::PLAYING); }, 100),
      tapToPause(),
      pressing(
          "Menu", pauseMenu, [] { return screenIs(L"home") && active(L"home") && gone(L"game"); },
          20),
  });
}

// A player in a campaign at its second level: Play goes straight to it;
// the level's cards over play (a bonus, an earned ball, tar shaken off);
// a tap pauses the next ball's intro; every ball lost, the level fails;
// Replay, then failed again and Menu.
TEST_F(EveryFrameResumes, ALevelFailedReplayedAndLeft) {
  begin([](UserProfile &p) {
    p.setLevelsUnlocked(3);
    p.setCurrentLevel(1);
    p.setCampaignInProgress(true);
    p.setCampaignLevel(1);
  });
  walk({
      intro(),
      pressing(
          "Play goes on with the campaign", homePlay, [] { return levelIs(Level::PLAYING); }, 30),
      Step{"a bonus block's charge",
           [] {
             if (Level *l = level())
               l->chargeBonus(0);
           },
           [] { return active(L"bonusCharge"); }, 0},
      Step{"its card goes", nullptr, [] { return gone(L"bonusCharge"); }, 5},
      Step{"coins earn a ball",
           [] {
             for (int i = 0; i < 200 && level() && !showing(L"earnBall"); ++i)
               level()->coinCollected();
           },
           [] { return active(L"earnBall"); }, 0},
      Step{"its card goes", nullptr, [] { return gone(L"earnBall"); }, 5},
      Step{"tar on the ball",
           [] {
             if (Level *l = level())
               l->ball().tar();
           },
           [] { return levelState() == Level::SHAKE_OFF && active(L"shakeIt"); }, 10},
      Step{"shaken off", nullptr, [] { return levelState() == Level::PLAYING && gone(L"shakeIt"); },
           10,
           [this] {
             static bool left = false;
             left = !left;
             for (int i = 0; i < 10; ++i)
               app->accelerationChanged(math::Vector3(left ? -0.8f : 0.8f, 0.0f, -0.6f));
           }},
      losingTheBall("a ball lost"),
      Step{"the next ball's intro", nullptr, [] { return levelState() == Level::BALL_INTRO; }, 5},
      Step{"a tap pauses it", [] { tap(video::Window::screenCenter() + math::Vector2(0, 60)); },
           [] { return active(L"pause"); }, 10},
      pressing(
          "Continue", on(L"pause", &GUI::PagePause::continueButton),
          [] { return levelIs(Level::PLAYING); }, 10),
      losingEveryBall("the level fails"),
      pressing(
          "Replay", on(L"levelFailed", &GUI::PageLevelFailed::replayButton),
          [] { return levelIs(Level::PLAYING); }, 10),
      losingEveryBall("the level fails again"),
      pressing(
          "Menu", on(L"levelFailed", &GUI::PageLevelFailed::menuButton),
          [] { return screenIs(L"home") && active(L"home") && gone(L"levelFailed"); }, 20),
  });
}

// The levels mode: the level list, a locked level's notice, a level loaded
// and played to its score card, back to the list (asked once whether to
// post scores, and allowed, with no server), and the home menu.
TEST_F(EveryFrameResumes, TheLevelListALockedLevelAndALevelPlayed) {
  begin([](UserProfile &p) { p.setLevelsUnlocked(3); });
  auto list = [] { return page<GUI::PageLevelSelect>(L"levelSelect")->list(); };
  walk({
      intro(),
      pressing(
          "Levels opens the level list", homeLevels,
          [] { return screenIs(L"levelSelect") && active(L"levelSelect"); }, 30),
      Step{"a locked level chosen", [list] { list()->select(5); }, nullptr, 30},
      pressing(
          "Play on it shows its notice", on(L"levelSelect", &GUI::PageLevelSelect::playButton),
          [] { return active(L"levelLocked"); }, 10),
      pressing(
          "OK", on(L"levelLocked", &GUI::PageLevelLocked::okButton),
          [] { return gone(L"levelLocked"); }, 10),
      Step{"an open level chosen", [list] { list()->select(1); }, nullptr, 30},
      pressing(
          "Play loads it", on(L"levelSelect", &GUI::PageLevelSelect::playButton),
          [] { return screenIs(L"game") && gone(L"levelLoading"); }, 0),
      untilPlaying("its intro"),
      breakingTheLevel(),
      pressing(
          "OK on the score card asks whether to post scores", scoreCardOk,
          [] { return screenIs(L"levelSelect") && active(L"globalScoresRequest"); }, 10),
      pressing(
          "OK, post them", on(L"globalScoresRequest", &GUI::PageGlobalScoresRequest::okButton),
          [] { return active(L"levelSelect") && gone(L"globalScoresRequest"); }, 90),
      pressing(
          "Menu", on(L"levelSelect", &GUI::PageLevelSelect::menuButton),
          [] { return screenIs(L"home") && active(L"home"); }, 10),
  });
}

// The options: the reset question declined, then taken and confirmed; the
// sound and the posting of scores switched; help, calibration and the saved
// scores (with no server), each left by its Menu.
TEST_F(EveryFrameResumes, TheOptionsAndTheirQuestions) {
  begin([](UserProfile &p) {
    p.setLevelsUnlocked(4);
    p.setCurrentLevel(2);
    p.setCampaignInProgress(true);
    p.setCampaignLevel(2);
  });
  auto options = [] { return page<GUI::PageOptionsHome>(L"optionsHome"); };
  auto openOptions = [] {
    return pressing(
        "Options", on(L"home", &GUI::PageHome::optionsButton),
        [] { return screenIs(L"options") && active(L"optionsHome"); }, 20);
  };
  auto backHome = [](const char *name, std::function<GUI::Button *()> button) {
    return pressing(
        name, std::move(button),
        [] { return (screenIs(L"home") && active(L"home")) || active(L"optionsHome"); }, 20);
  };
  walk({
      intro(),
      openOptions(),
      pressing(
          "Reset asks", [options] { return options()->resetButton(); },
          [] { return active(L"resetCampaign"); }, 10),
      pressing(
          "Cancel", on(L"resetCampaign", &GUI::PageResetCampaign::cancelButton),
          [] { return gone(L"resetCampaign"); }, 10),
      pressing(
          "Reset asks again", [options] { return options()->resetButton(); },
          [] { return active(L"resetCampaign"); }, 10),
      pressing(
          "OK resets", on(L"resetCampaign", &GUI::PageResetCampaign::okButton),
          [] { return active(L"campaignReset"); }, 10),
      pressing(
          "OK", on(L"campaignReset", &GUI::PageCampaignReset::okButton),
          [] { return gone(L"campaignReset"); }, 10),
      pressing(
          "sound off", [options] { return options()->soundCheck(); }, nullptr, 5),
      pressing(
          "sound on", [options] { return options()->soundCheck(); }, nullptr, 5),
      pressing(
          "posting scores switched", [options] { return options()->postCheck(); }, nullptr, 5),
      pressing(
          "Help", [options] { return options()->helpButton(); },
          [] { return screenIs(L"help") && active(L"help"); }, 30),
      backHome("Menu", on(L"help", &GUI::PageHelp::menuButton)),
      Step{"back to the options",
           [] {
             if (screenIs(L"home"))
               press(on(L"home", &GUI::PageHome::optionsButton)());
           },
           [] { return active(L"optionsHome"); }, 10},
      pressing(
          "Calibrate", [options] { return options()->calibrateButton(); },
          [] { return screenIs(L"calibration") && active(L"calibration"); }, 30),
      backHome("Menu", on(L"calibration", &GUI::PageCalibration::menuButton)),
      Step{"back to the options",
           [] {
             if (screenIs(L"home"))
               press(on(L"home", &GUI::PageHome::optionsButton)());
           },
           [] { return active(L"optionsHome"); }, 10},
      pressing(
          "Saved scores", [options] { return options()->savedButton(); },
          [] { return screenIs(L"savedScores") && active(L"savedScores"); }, 60),
      pressing("right", on(L"savedScores", &GUI::PageSavedScores::rightButton), nullptr, 20),
      pressing("left", on(L"savedScores", &GUI::PageSavedScores::leftButton), nullptr, 20),
      backHome("Menu", on(L"savedScores", &GUI::PageSavedScores::menuButton)),
      Step{"the home menu",
           [] {
             if (screenIs(L"options"))
               press(on(L"optionsHome", &GUI::PageOptionsHome::menuButton)());
           },
           [] { return screenIs(L"home") && active(L"home"); }, 10},
  });
}

// The campaign's last level: paused, the tester options opened by the
// pause card's hidden gesture, a level back and on again from them; the
// level broken, its scores, Replay, broken again, Next ends the campaign
// on its trophy, and OK goes home.
TEST_F(EveryFrameResumes, TheCampaignsLastLevel) {
  const uint32_t last = LevelCatalogue::instance().levelCount() - 1;
  begin([last](UserProfile &p) {
    p.setLevelsUnlocked(last + 1);
    p.setCurrentLevel(last);
    p.setCampaignInProgress(true);
    p.setCampaignLevel(last);
    p.setPostScoresPermission(UserProfile::REFUSED, true);
  });
  auto tester = [] { return page<GUI::PageOptionsTester>(L"optionsTester"); };
  auto scores = [] { return page<GUI::PageCampaignScores>(L"campaignScores"); };
  walk({
      intro(),
      pressing(
          "Play goes on with the campaign", homePlay, [] { return levelIs(Level::PLAYING); }, 100),
      tapToPause(),
      Step{"the hidden gesture opens the tester options", testerGesture,
           [] { return active(L"optionsTester"); }, 10},
      pressing(
          "the level before", [tester] { return tester()->prevButton(); },
          [] { return showing(L"optionsTester") && level(); }, 30),
      pressing(
          "the next level", [tester] { return tester()->nextButton(); },
          [] { return showing(L"optionsTester") && level(); }, 30),
      pressing(
          "OK", [tester] { return tester()->okButton(); }, [] { return gone(L"optionsTester"); },
          10),
      Step{"play", pressShown(L"pause", &GUI::PagePause::continueButton),
           [] { return levelIs(Level::PLAYING) && gone(L"pause"); }, 10},
      breakingTheLevel(),
      pressing(
          "OK on the score card", scoreCardOk, [] { return active(L"campaignScores"); }, 60),
      pressing(
          "Replay", [scores] { return scores()->replayButton(); },
          [] { return levelIs(Level::PLAYING); }, 10),
      breakingTheLevel(),
      pressing(
          "OK on the score card", scoreCardOk, [] { return active(L"campaignScores"); }, 60),
      pressing(
          "Next ends the campaign", [scores] { return scores()->nextButton(); },
          [] { return screenIs(L"campaignComplete") && active(L"campaignComplete"); }, 120),
      pressing(
          "OK", on(L"campaignComplete", &GUI::PageCampaignComplete::okButton),
          [] { return screenIs(L"home") && active(L"home"); }, 20),
  });
}

// A player who leaves the game at each turn and comes back: the program's
// end saves it, its next start resumes it (the fade over a resumed game,
// the pause card raised over play, the intro again for a game left on the
// home menu), and play goes on from there.
TEST_F(EveryFrameResumes, LeftAtEachTurnAndResumed) {
  begin([](UserProfile &p) {
    p.setLevelsUnlocked(3);
    p.setCurrentLevel(1);
    p.setCampaignInProgress(true);
    p.setCampaignLevel(1);
    p.setPostScoresPermission(UserProfile::REFUSED, true);
  });
  auto continuing = [] {
    return Step{"Continue", pressShown(L"pause", &GUI::PagePause::continueButton),
                [] { return gone(L"pause") && gone(L"loadedSnapshot"); }, 10};
  };
  walk({
      Step{"the intro", nullptr, nullptr, 20},
      leftAndResumed("during the intro"),
      intro(),
      leftAndResumed("on the home menu"),
      intro(),
      pressing(
          "Play goes on with the campaign", homePlay,
          [] { return levelState() == Level::BALL_INTRO; }, 10),
      leftAndResumed("during the ball's intro"),
      Step{"the fade", nullptr, [] { return gone(L"loadedSnapshot"); }, 5},
      continuing(),
      untilPlaying("play"),
      leftAndResumed("in play"),
      Step{"the fade", nullptr, [] { return gone(L"loadedSnapshot"); }, 5},
      continuing(),
      Step{"tar on the ball",
           [] {
             if (Level *l = level())
               l->ball().tar();
           },
           [] { return levelState() == Level::SHAKE_OFF && active(L"shakeIt"); }, 5},
      leftAndResumed("with tar to shake off"),
      continuing(),
      losingTheBall("a ball lost"),
      leftAndResumed("with the ball lost"),
      continuing(),
      losingEveryBall("the level fails"),
      leftAndResumed("under the failed card"),
      Step{"the fade", nullptr, [] { return gone(L"loadedSnapshot"); }, 5},
      pressing(
          "Replay", on(L"levelFailed", &GUI::PageLevelFailed::replayButton),
          [] { return levelIs(Level::PLAYING); }, 10),
      Step{"the level nearly broken", nullptr,
           [] { return levelState() == Level::COMPLETING || levelState() == Level::COMPLETE; }, 0,
           breakBlocks},
      leftAndResumed("as the level completes"),
      continuing(),
      Step{"the score card", nullptr,
           [] { return screenIs(L"levelComplete") && showing(L"levelCompleteStage1"); }, 0},
      leftAndResumed("as the score card enters"),
      Step{"the score card", nullptr, [] { return active(L"levelCompleteStage1"); }, 10},
      pressing(
          "OK on the score card", scoreCardOk, [] { return active(L"campaignScores"); }, 30),
      leftAndResumed("on the campaign's scores"),
      Step{"the campaign's scores", nullptr, [] { return active(L"campaignScores"); }, 30},
      pressing(
          "Next loads the next level", on(L"campaignScores", &GUI::PageCampaignScores::nextButton),
          [] { return showing(L"levelLoading"); }, 2),
      leftAndResumed("as the next level loads"),
      Step{"the next level", nullptr,
           [] {
             if (showing(L"pause") && levelState() != Level::NOT_BEGUN)
               press(on(L"pause", &GUI::PagePause::continueButton)());
             return screenIs(L"game") && levelIs(Level::PLAYING) && gone(L"pause");
           },
           10},
      tapToPause(),
      Step{"the hidden gesture opens the tester options", testerGesture,
           [] { return active(L"optionsTester"); }, 10},
      leftAndResumed("in the tester options"),
      Step{"the tester options closed",
           pressShown(L"optionsTester", &GUI::PageOptionsTester::okButton),
           [] { return gone(L"optionsTester"); }, 5},
      pressing(
          "Menu", pauseMenu, [] { return screenIs(L"home") && active(L"home"); }, 10),
      pressing(
          "Levels opens the level list", homeLevels,
          [] { return screenIs(L"levelSelect") && active(L"levelSelect"); }, 30),
      Step{"a locked level chosen",
           [] { page<GUI::PageLevelSelect>(L"levelSelect")->list()->select(6); }, nullptr, 30},
      pressing(
          "Play on it shows its notice", on(L"levelSelect", &GUI::PageLevelSelect::playButton),
          [] { return active(L"levelLocked"); }, 5),
      leftAndResumed("under a locked level's notice"),
      Step{"the notice", nullptr, nullptr, 20},
      Step{"OK", pressShown(L"levelLocked", &GUI::PageLevelLocked::okButton),
           [] { return gone(L"levelLocked"); }, 5},
      pressing(
          "Menu", on(L"levelSelect", &GUI::PageLevelSelect::menuButton),
          [] { return screenIs(L"home") && active(L"home"); }, 10),
      pressing(
          "Options", on(L"home", &GUI::PageHome::optionsButton),
          [] { return active(L"optionsHome"); }, 10),
      pressing(
          "Reset asks", on(L"optionsHome", &GUI::PageOptionsHome::resetButton),
          [] { return active(L"resetCampaign"); }, 5),
      leftAndResumed("under the reset question"),
      Step{"the question", nullptr, nullptr, 20},
  });
}

// The tester switched on from the tester options plays by itself: every
// page it presses through, the levels it breaks, fails, replays and skips.
// Seeded from the start, it plays the same way every run, so the frames
// checked are the same.
TEST_F(EveryFrameResumes, TheTesterPlaysByItself) {
  begin([](UserProfile &p) { p.setLevelsUnlocked(2); });
  gametest::seededTester(frontEnd, 1);
  walk({
      intro(),
      pressing(
          "Levels opens the level list", homeLevels, [] { return active(L"levelSelect"); }, 10),
      pressing(
          "Play loads the first level", on(L"levelSelect", &GUI::PageLevelSelect::playButton),
          [] { return levelIs(Level::PLAYING); }, 100),
      tapToPause(),
      Step{"the hidden gesture opens the tester options", testerGesture,
           [] { return active(L"optionsTester"); }, 10},
      pressing("the tester on", on(L"optionsTester", &GUI::PageOptionsTester::testerCheck), nullptr,
               5),
      pressing(
          "OK", on(L"optionsTester", &GUI::PageOptionsTester::okButton),
          [] { return gone(L"optionsTester"); }, 5),
      pressing(
          "Menu", pauseMenu, [] { return screenIs(L"home"); }, 0),
      // Three minutes of its play.
      Step{"the tester's play", nullptr, nullptr, 5400,
           [] {
             // Levels it leaves failed: the second each time it is played
             // (replayed three times, then skipped), and any other a ball
             // lost now and then.
             if (levelState() == Level::PLAYING &&
                 (UserProfile::instance().currentLevel() == 1 || level()->playTime() > 20.0))
               level()->ball().die();
           }},
  });
  // Its play went on past the level it skipped.
  EXPECT_GT(UserProfile::instance().currentLevel(), 1u);
}

// Every level of the catalogue in a range, from the level list: loaded,
// played a few seconds with the device tilted this way and that (the ball
// rolls into what the level holds: its hazards, doors, tubes and coins) and
// blocks broken now and then, then left for the list whatever play came
// to: paused and left, its score card confirmed, its failed card left.
static std::vector<Step> everyLevel(uint32_t first, uint32_t end,
                                    const std::function<void()> &play) {
  std::vector<Step> steps{
      intro(),
      pressing(
          "Levels opens the level list", homeLevels, [] { return active(L"levelSelect"); }, 10),
  };
  for (uint32_t n = first; n < end; ++n) {
    const std::string name = "level " + std::to_string(n + 1);
    steps.push_back(Step{name + " chosen and loaded",
                         [n] {
                           page<GUI::PageLevelSelect>(L"levelSelect")->list()->select(n);
                           press(on(L"levelSelect", &GUI::PageLevelSelect::playButton)());
                         },
                         [] { return levelIs(Level::PLAYING); }, 0});
    steps.push_back(Step{name + " played", nullptr, nullptr, 150, play});
    steps.push_back(
        Step{name + " left for the list", nullptr,
             [] {
               if (active(L"levelSelect") && screenIs(L"levelSelect"))
                 return true;
               if (active(L"pause"))
                 press(pauseMenu());
               else if (active(L"levelFailed"))
                 press(on(L"levelFailed", &GUI::PageLevelFailed::menuButton)());
               else if (active(L"levelCompleteStage1"))
                 press(scoreCardOk());
               else if (active(L"home"))
                 press(homeLevels());
               else if (screenIs(L"game") && gone(L"pause") &&
                        (levelState() == Level::PLAYING || levelState() == Level::BALL_INTRO ||
                         levelState() == Level::BALL_LOST || levelState() == Level::SHAKE_OFF))
                 tap(video::Window::screenCenter() + math::Vector2(0, 60));
               return false;
             },
             10, play});
  }
  return steps;
}

void EveryFrameResumes::playEveryLevel(uint32_t first, uint32_t end) {
  begin([](UserProfile &p) {
    p.setLevelsUnlocked(LevelCatalogue::instance().levelCount());
    p.setPostScoresPermission(UserProfile::REFUSED, true);
  });
  walk(everyLevel(first, end, [this] {
    const float t = float(m_frame) * frameStep;
    math::Vector3 reading(0.7f * std::sin(0.9f * t), 0.7f * std::cos(0.6f * t), -1.0f);
    reading.normalize();
    app->accelerationChanged(reading);
    if (m_frame % 10 == 0 && levelState() == Level::PLAYING)
      level()->hitRandomBlock();
  }));
}

// The catalogue in ranges, so that the tests run side by side.
TEST_F(EveryFrameResumes, TheFirstLevels) { playEveryLevel(0, 18); }
TEST_F(EveryFrameResumes, TheSecondQuarterOfTheLevels) { playEveryLevel(18, 35); }
TEST_F(EveryFrameResumes, TheThirdQuarterOfTheLevels) { playEveryLevel(35, 53); }
TEST_F(EveryFrameResumes, TheLastLevels) {
  playEveryLevel(53, LevelCatalogue::instance().levelCount());
}

// The second application: started by a test above as this program with the
// checker's variable set; without it there is nothing to serve.
TEST(DISABLED_ResumeChecker, Serves) {
  const char *given = std::getenv(checkerVariable);
  if (!given)
    GTEST_SKIP() << "started only by the tests of every frame";
  int requests = -1, answers = -1, width = 320, height = 480;
  ASSERT_EQ(std::sscanf(given, "%d,%d,%d,%d", &requests, &answers, &width, &height), 4);
  testing_support::TempFolder folder;
  GameFrontEnd frontEnd;
  StartingTumblix *app = nullptr;
  const std::string log = startGame(app, frontEnd, folder, math::Vector2i(width, height));
  ASSERT_EQ(app->state(), FRAMEWORK_RUNNING) << log;
  ASSERT_NE(Engine::instance(), nullptr) << log;
  // Each page as the start made it, inactive: the check leaves it so, its
  // widgets placed, pictured and shown as they were, or the next start
  // would show what the saved game left in them. (What a page derives from
  // its record, a scores panel's view, it derives again as it enters.)
  struct Made {
    GUI::Page *page;
    GUI::PagePlacement placed;
  };
  std::vector<Made> made;
  GUI::PageFactory &pages = *GUI::PageFactory::instance();
  for (Symbol name : pages.pageNames())
    if (GUI::Page *page = pages.lookup(name))
      made.push_back(Made{page, GUI::PagePlacement(*page)});
  std::string profile, snapshot;
  while (receiveText(requests, profile) && receiveText(requests, snapshot)) {
    std::string why;
    file::BufferBinary profileBytes;
    profileBytes.receiveBytes(profile.data(), uint32_t(profile.size()));
    profileBytes.seek(0);
    char taken = 0;
    if (!UserProfile::instance().readFrom(profileBytes)) {
      why = "the profile saved beside it does not read";
    } else {
      file::BufferBinary bytes;
      bytes.receiveBytes(snapshot.data(), uint32_t(snapshot.size()));
      bytes.seek(0);
      String reason;
      taken = app->snapshotReadsBack(bytes, reason) ? 1 : 0;
      why = utf8(reason);
      for (const Made &m : made) {
        const GUI::PagePlacement now(*m.page);
        if (m.page->state() != GUI::Page::INACTIVE || m.placed.firstDifference(now) ||
            m.placed.firstShownOtherwise(now) || m.placed.firstPicturedOtherwise(now)) {
          taken = 0;
          why = "the check left the page \"" + utf8(m.page->name().toString()) +
                "\" otherwise than the start made it";
          break;
        }
      }
    }
    if (!writeAll(answers, &taken, 1) || !sendText(answers, why))
      break;
  }
  framework::GameEngine::deleteCurrent();
  gametest::tearDownGame();
}

/*
 * Tests how the page factory loads pages from a script's answer, a dictionary mapping names to
 * registry tokens. Each fixture registers a builtin, makePages, which builds and registers a
 * widget for every entry in the file-level list g_build. So g_build must be set before any script
 * calls makePages. The tests cover update order, trashing (where layer removal waits for the next
 * update), reloads by name, page groups, load diagnostics in PagesLoaded, path lookup, saved page
 * state, modal tracking and the reading scope's owner name.
 */
#include "support/GuiTestSupport.h"

#include "file/BinaryPrimitives.h"
#include "file/BufferBinary.h"
#include "file/TextBinary.h"
#include "quip/ReadContext.h"

#include <vector>

using namespace guitest;
using GUI::Page;
using GUI::PageFactory;

namespace {

// Pages the next load script answers, built as the page builtins will.
std::vector<std::pair<std::wstring, bool>> g_build;

// Logs each update under its page name, so the tests can see the order in which the factory
// updates its pages.
class NamedPage : public Page {
public:
  void update(float dt) override {
    note(narrow(name().toString()) + ".update");
    Page::update(dt);
  }
};

class PageFactoryTest : public GuiTest {
protected:
  PageFactoryTest() {
    g_build.clear();
    // "makePages": registers a page for each entry of g_build (a plain
    // widget when its flag is false) and answers their registry names.
    quip::registerBuiltin(scripts->builtins(), L"makePages", [](quip::Interpreter *i, int *) {
      quip::Dictionary answer;
      for (const auto &[name, isPage] : g_build) {
        GUI::Widget *w = isPage ? new NamedPage : new GUI::Widget;
        w->setName(Symbol::intern(name.c_str()));
        if (isPage) {
          // Loading with state active and layer gui is what puts a built page on the layer in the
          // active state, as onLayer checks later.
          quip::Dictionary settings;
          settings.set(Symbol::intern(L"state"), quip::Token(Symbol::intern(L"active"), false));
          settings.set(Symbol::intern(L"layer"), quip::Token(Symbol::intern(L"gui"), false));
          w->load(settings);
        }
        answer.set(Symbol::intern(name.c_str()),
                   quip::Token(GUI::WidgetRegistry::instance()->registerWidget(w), false));
      }
      i->push(quip::Token(answer));
    });
  }

  // Sets g_build and then loads with the makePages script, under the load name "test".
  bool load(std::vector<std::pair<std::wstring, bool>> pages) {
    g_build = std::move(pages);
    return factory()->loadPages(String(L"test"), quip::Token(code(L"makePages"), true));
  }
  PageFactory *factory() { return PageFactory::instance(); }
  static Symbol sym(const wchar_t *t) { return Symbol::intern(t); }
  // Scans the layer's renderables for this exact page pointer.
  bool onLayer(Page *page) {
    for (video::Renderable *r : layer().renderables())
      if (r == page)
        return true;
    return false;
  }
};

TEST_F(PageFactoryTest, LoadsPagesSkipsWidgetsAndUpdatesInNameOrder) {
  // "loose" is a plain widget, so only two pages come out of the load, and pageNames lists them
  // sorted, alpha first.
  ASSERT_TRUE(load({{L"zeta", true}, {L"loose", false}, {L"alpha", true}}));
  ASSERT_EQ(factory()->pageNames().size(), 2u);
  EXPECT_EQ(factory()->pageNames()[0], sym(L"alpha"));
  Page *alpha = factory()->lookup(sym(L"alpha"));
  ASSERT_NE(alpha, nullptr);
  // The state its dictionary gave it ran its transition.
  EXPECT_EQ(alpha->state(), uint32_t(Page::ACTIVE));
  EXPECT_TRUE(onLayer(alpha));
  // After loading, no registered widget is left in the registry, not even the one that was no
  // page.
  EXPECT_EQ(GUI::WidgetRegistry::instance()->size(), 0u);
  g_log.clear();
  factory()->update(0.1f);
  // Pages are updated in name order, not in the order the script built them.
  EXPECT_EQ(g_log, "alpha.update zeta.update ");
  // The filter "ZE" matches only zeta, despite the difference in case.
  EXPECT_EQ(factory()->pageNames(String(L"ZE")).size(), 1u);
}

TEST_F(PageFactoryTest, TrashedPageStaysDrawnUntilTheNextUpdate) {
  ASSERT_TRUE(load({{L"one", true}}));
  Page *one = factory()->lookup(sym(L"one"));
  // Trashing takes the name away at once and finishes the page. The page stays drawn on the layer
  // until the next factory update removes it and its event handler.
  factory()->trashPage(one);
  EXPECT_FALSE(factory()->contains(sym(L"one")));
  EXPECT_TRUE(factory()->pageNames().isEmpty());
  EXPECT_TRUE(one->isFinished());
  EXPECT_TRUE(onLayer(one));
  factory()->update(0.1f);
  EXPECT_TRUE(layer().renderables().isEmpty());
  EXPECT_TRUE(layer().eventHandlers().isEmpty());
}

TEST_F(PageFactoryTest, ReloadReplacesPagesByNameAndSkipsMissingNames) {
  ASSERT_TRUE(load({{L"one", true}}));
  Page *old = factory()->lookup(sym(L"one"));
  // "never" names no page, so the reload skips it and still succeeds. The new "one" replaces the
  // old, and only one renderable is left on the layer.
  quip::Array names(0);
  names.append(quip::Token(sym(L"one"), false));
  names.append(quip::Token(sym(L"never"), false));
  g_build = {{L"one", true}};
  ASSERT_TRUE(
      factory()->reloadPages(names, String(L"again"), quip::Token(code(L"makePages"), true)));
  Page *now = factory()->lookup(sym(L"one"));
  ASSERT_NE(now, nullptr);
  EXPECT_NE(now, old);
  EXPECT_EQ(layer().renderables().size(), 1u);
}

// A page group is loaded once, loaded again only when it was loaded (old
// pages trashed and deleted first), and its pages go when groups are deleted.
TEST_F(PageFactoryTest, PageGroupsLoadReloadAndLeaveWithTheirPages) {
  g_build = {{L"one", true}, {L"two", true}};
  // The "broken" group's script answers no dictionary, so that group stays unloaded.
  factory()->addPageGroup(String(L"menus"), quip::Token(code(L"makePages"), true));
  factory()->addPageGroup(String(L"broken"), quip::Token(code(L"1 2"), true));
  ASSERT_EQ(factory()->pageGroupCount(), 2u);
  EXPECT_FALSE(factory()->isPageGroupLoaded(0));
  factory()->loadPageGroups();
  EXPECT_TRUE(factory()->isPageGroupLoaded(0));
  EXPECT_FALSE(factory()->isPageGroupLoaded(1));
  ASSERT_EQ(factory()->pageGroupPages(0).count(), 2u);
  Page *one = factory()->lookup(sym(L"one"));
  ASSERT_NE(one, nullptr);
  // Loading again leaves a loaded group as it is.
  factory()->loadPageGroups();
  EXPECT_EQ(factory()->lookup(sym(L"one")), one);
  EXPECT_EQ(layer().renderables().size(), 2u);

  g_build = {{L"one", true}};
  // Reloading trashes the group's old pages first, so "two", which the new script no longer
  // builds, is gone.
  factory()->reloadPageGroups();
  ASSERT_NE(factory()->lookup(sym(L"one")), nullptr);
  EXPECT_NE(factory()->lookup(sym(L"one")), one);
  EXPECT_FALSE(factory()->contains(sym(L"two")));
  EXPECT_EQ(layer().renderables().size(), 1u);
  EXPECT_EQ(factory()->pageGroupPages(0).count(), 1u);

  // A page of no group stays.
  g_build = {{L"alone", true}};
  ASSERT_TRUE(load({{L"alone", true}}));
  // Deleting the groups retires only the groups' pages, and they leave after the next update.
  // "alone", loaded outside any group, stays.
  factory()->deletePageGroups();
  EXPECT_EQ(factory()->pageGroupCount(), 0u);
  factory()->update(0.1f);
  EXPECT_FALSE(factory()->contains(sym(L"one")));
  EXPECT_TRUE(factory()->contains(sym(L"alone")));
  EXPECT_EQ(layer().renderables().size(), 1u);
}

TEST_F(PageFactoryTest, LoadingANameAgainRetiresTheOldPage) {
  ASSERT_TRUE(load({{L"one", true}}));
  Page *old = factory()->lookup(sym(L"one"));
  // Loading a name that is already taken finishes the old page. After the update, only the new
  // page is drawn and named.
  ASSERT_TRUE(load({{L"one", true}}));
  EXPECT_NE(factory()->lookup(sym(L"one")), old);
  EXPECT_TRUE(old->isFinished());
  factory()->update(0.1f);
  EXPECT_EQ(layer().renderables().size(), 1u);
  EXPECT_EQ(factory()->pageNames().size(), 1u);
}

TEST_F(PageFactoryTest, LoadScriptAnsweringNoDictionaryLoadsNothing) {
  // The script "1 2" answers no dictionary, so the load fails and no page is added.
  EXPECT_FALSE(factory()->loadPages(String(L"bad"), quip::Token(code(L"1 2"), true)));
  EXPECT_TRUE(factory()->pageNames().isEmpty());
}

// What a load made of the script's answer, which a program that must load
// its pages whole judges by: the pages registered, the entries that named
// none (the first as the log says it) and an answer that is no dictionary.
TEST_F(PageFactoryTest, ALoadCountsThePagesAndTheEntriesThatAreNone) {
  struct Case {
    const wchar_t *script;
    std::vector<std::pair<std::wstring, bool>> built;
    bool loaded;
    uint32_t pages, refused;
    std::string firstRefused, answer;
    // stopped defaults to false; only the case whose script fails to run sets it.
    bool stopped = false;
  };
  // Expected results: "1 2" answers 2 and loads nothing, while an empty dictionary still counts as
  // loaded. Each entry that names no built page is refused. The first refusal is chosen by key
  // order, so "y" comes first. An unknown procedure stops the script and answers "<<ERROR>>".
  const Case cases[] = {
      {L"1 2", {}, false, 0, 0, "", "2"},
      {L"( )", {}, true, 0, 0, "", ""},
      {L"(x: 1)", {}, true, 0, 1, "\"x\" is not the name of a page the script built: 1", ""},
      // The first by its key, whatever order the dictionary keeps.
      {L"(z: 2 y: nowhere: zz: 3)",
       {},
       true,
       0,
       3,
       "\"y\" names no widget the script built: 'nowhere'",
       ""},
      {L"noSuchProcedure", {}, false, 0, 0, "", "<<ERROR>>", true},
      {L"makePages",
       {{L"loose", false}, {L"page", true}},
       true,
       1,
       1,
       "\"loose\" names a widget that is not a page: '#widget-",
       ""},
  };
  for (const Case &c : cases) {
    container::Vector<char> shown;
    String(c.script).toUtf8(shown);
    SCOPED_TRACE(shown.data());
    g_build = c.built;
    PageFactory::PagesLoaded made;
    // Stderr is captured so the test can check that the first refusal is also logged, followed by
    // "; not read".
    testing::internal::CaptureStderr();
    EXPECT_EQ(factory()->loadPages(String(L"test"), quip::Token(code(c.script), true), &made),
              c.loaded);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(made.pages, c.pages);
    EXPECT_EQ(made.refused, c.refused) << log;
    container::Vector<char> first, answer;
    made.firstRefused.toUtf8(first);
    made.answer.toUtf8(answer);
    // Begins so: a widget's registry name ends in its count.
    EXPECT_EQ(std::string(first.data()).rfind(c.firstRefused, 0), 0u) << first.data();
    EXPECT_EQ(c.firstRefused.empty(), made.firstRefused.isEmpty());
    EXPECT_EQ(std::string(answer.data()), c.answer);
    EXPECT_EQ(made.stopped, c.stopped);
    if (!c.firstRefused.empty()) {
      EXPECT_NE(log.find(std::string(first.data()) + "; not read"), std::string::npos) << log;
    }
    // The pages are trashed and the trash emptied, so every case starts with an empty factory.
    factory()->trashAll();
    factory()->emptyTrash();
  }
}

TEST_F(PageFactoryTest, WidgetPathedFindsOrReportsNull) {
  ASSERT_TRUE(load({{L"home", true}}));
  Page *home = factory()->lookup(sym(L"home"));
  auto *box = new Probe("box");
  auto *button = new Probe("button");
  box->addChild(button);
  home->addChild(box);
  quip::Array path(0);
  path.append(quip::Token(sym(L"home"), false));
  // The first name of the path picks a page and each later name picks a child of the widget before
  // it. A name that matches nothing, at any depth, gives null.
  EXPECT_EQ(factory()->widgetPathed(path), home);
  path.append(quip::Token(sym(L"box"), false));
  path.append(quip::Token(sym(L"button"), false));
  EXPECT_EQ(factory()->widgetPathed(path), button);
  path.append(quip::Token(sym(L"knob"), false));
  EXPECT_EQ(factory()->widgetPathed(path), nullptr);
  quip::Array missing(0);
  missing.append(quip::Token(sym(L"away"), false));
  EXPECT_EQ(factory()->widgetPathed(missing), nullptr);
}

TEST_F(PageFactoryTest, PageStateRoundTripsAndAnUnknownNameReadsNothing) {
  ASSERT_TRUE(load({{L"home", true}}));
  Page *home = factory()->lookup(sym(L"home"));
  home->addChild(new Probe("c"));
  home->children()[0]->setPosition(math::Vector2(5, 6));
  file::BufferBinary out;
  // The page's state and its child's position are written, then changed, then read back. Reading
  // must restore ACTIVE and x = 5.
  factory()->writePageState(*home, out);
  home->exit();
  home->children()[0]->setPosition(math::Vector2());
  out.seek(0);
  EXPECT_TRUE(factory()->readPageState(out));
  EXPECT_EQ(home->state(), uint32_t(Page::ACTIVE));
  EXPECT_EQ(home->children()[0]->position().x, 5.0f);

  file::BufferBinary stranger;
  // The stream names a page that does not exist, followed by a float. The read fails, and exactly
  // the 4 bytes of the float remain unread.
  file::write(sym(L"ghost"), stranger);
  file::write(1.0f, stranger);
  stranger.seek(0);
  EXPECT_FALSE(factory()->readPageState(stranger));
  EXPECT_EQ(stranger.bytesRemaining(), 4u);
}

TEST_F(PageFactoryTest, ModalShownOnlyWhileEnteringOrActive) {
  ASSERT_TRUE(load({{L"dialog", true}}));
  Page *dialog = factory()->lookup(sym(L"dialog"));
  dialog->setModal(true);
  EXPECT_TRUE(factory()->isModalPageShown());
  // An exit lasting 1 keeps the page in its exit transition. Even so, it stops counting as a shown
  // modal page at once, and it is no longer listed as open.
  dialog->stateTransition(Page::EXIT).duration = 1;
  dialog->exit();
  EXPECT_FALSE(factory()->isModalPageShown());
  EXPECT_EQ(factory()->openPageNames().size(), 0u);
}

} // namespace

// The widgets a load builds name the pages' file in their warnings: the
// reading scope names it while the script runs, and is gone after.
TEST_F(PageFactoryTest, TheLoadingNameIsThePagesWhileTheirScriptRuns) {
  // seen is static because the builtin is a lambda with no captures; it records the reading
  // scope's owner while the script runs.
  static std::string seen;
  seen.clear();
  quip::registerBuiltin(scripts->builtins(), L"noteLoading", [](quip::Interpreter *, int *) {
    seen = narrow(quip::ReadContext::owner());
  });
  EXPECT_TRUE(
      factory()->loadPages(String(L"pages/scene.!"), quip::Token(code(L"noteLoading ( )"), true)));
  EXPECT_EQ(seen, "pages/scene.!");
  // Once the load returns, the reading scope has no owner.
  EXPECT_TRUE(quip::ReadContext::owner().isEmpty());
}

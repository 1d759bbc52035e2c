// What pages built in code share: the fit rule, the animation channels and
// appear animations, the widget makers (also without their fonts), page
// sets and the value-editing panels.

#include "support/GuiTestSupport.h"

#include "animation/AnimationDefinition.h"
#include "gui/AppearAnimations.h"
#include "gui/Box.h"
#include "gui/CheckButton.h"
#include "gui/ConfigurePanel.h"
#include "gui/FitScale.h"
#include "gui/GeneralButton.h"
#include "gui/Label.h"
#include "gui/Layout.h"
#include "gui/PageSet.h"
#include "gui/Popup.h"
#include "gui/PushButton.h"
#include "gui/Scaler.h"
#include "gui/TextEntry.h"
#include "gui/WidgetMakers.h"
#include "math/Channel.h"
#include "support/RecordingCanvas.h"

#include <memory>

using namespace guitest;
using framework::InputEvent;

namespace {

using PageBuildersTest = GuiTest;

// With a 200 x 100 size in the 320 x 480 area the width ratio is 1.6 and the height ratio 4.8.
// Mode 0 takes the larger ratio (4.8, covering the area) and mode 1 the smaller (1.6, fitting
// inside it). Mode 2 fits but caps at 1. An unknown mode such as 7 also answers 1. For 400 x 100
// in mode 2 the ratios are 0.8 and 4.8, so the fit gives 0.8, below the cap.
TEST_F(PageBuildersTest, FitScaleCoversFitsOrFitsWithoutEnlarging) {
  struct Case {
    math::Vector2 size, area;
    int mode;
    float scale;
  };
  const Case cases[] = {
      {{200, 100}, {320, 480}, 0, 4.8f}, {{200, 100}, {320, 480}, 1, 1.6f},
      {{200, 100}, {320, 480}, 2, 1.0f}, {{200, 100}, {320, 480}, 7, 1.0f},
      {{400, 100}, {320, 480}, 2, 0.8f},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.mode);
    // SCOPED_TRACE prints the mode, so a failing row can be told apart from the others.
    EXPECT_FLOAT_EQ(GUI::fitScale(c.size, c.area, c.mode), c.scale);
  }
  // The window is 320 x 480.
  EXPECT_FLOAT_EQ(GUI::fitScaleToScreen(math::Vector2(160, 120), 1), 2.0f);
}

// Each holds its start until t (1), moves during d (2) and settles on
// start + delta (2 + 3); the bounce and the swing overshoot by 0.5 first.
TEST_F(PageBuildersTest, ChannelsSettleOnStartPlusDelta) {
  // Each channel is held in a unique_ptr, so the test owns what the makers return and frees it.
  // Because of that the array cannot be const.
  struct Case {
    const char *name;
    std::unique_ptr<math::Channel> channel;
    float midway;
  };
  // With arguments (2, 1, 3, 2) the plain channel at time 2 is halfway through its two-second
  // move: 2 + 3 × 0.5 = 3.5. The bounce and the swing are checked at 5.5 there, past the end value
  // of 5.
  Case cases[3] = {
      {"plain", std::unique_ptr<math::Channel>(GUI::makeChannel(2, 1, 3, 2, 1)), 3.5f},
      {"bounce", std::unique_ptr<math::Channel>(GUI::makeBounceChannel(2, 1, 3, 2, 4, 0.5f)), 5.5f},
      {"swing", std::unique_ptr<math::Channel>(GUI::makeSwingChannel(2, 1, 3, 2, 4, 0.5f)), 5.5f},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // At time 0 and at time 1 the channel still holds its start value, because the move has not
    // yet begun.
    EXPECT_FLOAT_EQ(c.channel->evaluate(0, 0), 2.0f);
    EXPECT_FLOAT_EQ(c.channel->evaluate(0, 1), 2.0f);
    EXPECT_NEAR(c.channel->evaluate(0, 2), c.midway, 1e-5f);
    // Time 3 is t + d, where every channel reaches 2 + 3 = 5. Time 30 checks that the value stays
    // there after the end, and the duration is t + d = 3.
    EXPECT_NEAR(c.channel->evaluate(0, 3), 5.0f, 1e-5f);
    EXPECT_NEAR(c.channel->evaluate(0, 30), 5.0f, 1e-5f);
    EXPECT_FLOAT_EQ(c.channel->duration(), 3.0f);
  }
}

// Each helper installs one animation definition for state 0 and one for state 2. The test checks
// the channel's value at time 0 of state 0, and the value each state has settled on by time 10.
TEST_F(PageBuildersTest, AppearAnimationsEnterAndExit) {
  using Definition = animation::AnimationDefinition;
  struct Case {
    const char *name;
    void (*add)(GUI::Widget *);
    int channel;
    float enterFrom, enterTo, exitTo;
  };
  // SCALE is -1, so it is not one of the channel indices used here. It picks the uniform-scale
  // channel, which is looked up by name, instead of an indexed channel.
  const int SCALE = -1;
  const Case cases[] = {
      {"appear", [](GUI::Widget *w) { GUI::addAppearAnimations(w, 0.5f, 1, 1, true); }, SCALE, 0, 1,
       0},
      {"appear plainly", [](GUI::Widget *w) { GUI::addAppearAnimations(w, 0.5f, 1, 1, false); },
       SCALE, 0, 1, 0},
      {"move",
       [](GUI::Widget *w) {
         // With the flag true the X offset of 30 is animated; with it false (the next case) the Y
         // offset of -20 is. Entering goes from the offset to 0, and exiting goes back out to the
         // offset.
         GUI::addMoveAnimations(w, {30, -20}, 0, 1, 1, true);
       },
       Definition::TRANSLATION_X, 30, 0, 30},
      {"move up",
       [](GUI::Widget *w) {
         GUI::addMoveAnimations(w, {30, -20}, 0, 1, 1, false);
       },
       Definition::TRANSLATION_Y, -20, 0, -20},
      {"fade", [](GUI::Widget *w) { GUI::addFade(w, 0, 1, 1); }, Definition::COLOR_A, 0, 1, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    GUI::Widget widget;
    c.add(&widget);
    for (int state : {0, 2}) {
      Definition *definition = widget.animation(state);
      ASSERT_NE(definition, nullptr);
      // The two lookups differ: uniform scale is found by its name through getChannel, while the
      // other channels are found by index through channel.
      math::Channel *channel = c.channel == SCALE
                                   ? definition->getChannel(Definition::uniformScaleName())
                                   : definition->channel(c.channel);
      ASSERT_NE(channel, nullptr);
      // Only the entering animation has a starting value given in the table. For the exit, only
      // the end value at time 10 is checked.
      if (state == 0) {
        EXPECT_NEAR(channel->evaluate(0, 0), c.enterFrom, 1e-5f);
      }
      EXPECT_NEAR(channel->evaluate(0, 10), state == 0 ? c.enterTo : c.exitTo, 1e-5f);
    }
  }
}

// In the table, layout values 4 and 5 get a default spacing of 10 on their axis, while 0, 1 and 3
// get 0. The last call passes explicit spacings, which replace the defaults.
TEST_F(PageBuildersTest, ContainersGetSpacingOnTheirPackingAxes) {
  struct Case {
    uint32_t h, v;
    float hSpacing, vSpacing;
  };
  const Case cases[] = {{4, 0, 10, 0}, {0, 5, 0, 10}, {5, 4, 10, 10}, {3, 1, 0, 0}};
  GUI::Widget parent;
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.h << " " << c.v);
    // Every container is attached to the same parent, and each one's layout values are read back
    // from that container.
    GUI::Widget *container = GUI::addContainer(&parent, c.h, c.v);
    EXPECT_EQ(container->parent(), &parent);
    EXPECT_EQ(container->hLayout(), c.h);
    EXPECT_EQ(container->vLayout(), c.v);
    EXPECT_EQ(container->hSpacing(), c.hSpacing);
    EXPECT_EQ(container->vSpacing(), c.vSpacing);
  }
  GUI::Widget *spaced = GUI::addContainer(&parent, 4, 4, 3, 7);
  EXPECT_EQ(spaced->hSpacing(), 3.0f);
  EXPECT_EQ(spaced->vSpacing(), 7.0f);
}

// No font is listed here: every maker still builds, and the page updates
// and draws without text.
TEST_F(PageBuildersTest, MakersBuildWithoutTheirFonts) {
  // No font is listed, so every text-bearing maker below must still build its widgets.
  GUI::Page *page = shownPage();
  GUI::addLabel(page, 10, 10, SYM(L"font"), math::Color(), String(L"label"));
  GUI::addTextButton(page, 10, 40, String(L"button"));
  GUI::TextEntry *field = GUI::addLabeledField(page, 10, 70, String(L"field"));
  GUI::Box *framed = GUI::addFramedBox(page, math::Color(), String(L"title"));
  GUI::Popup *popup = GUI::addPopup(page, String(L"popup"));
  GUI::CheckButton *check = GUI::addCheckBox(page, 10, 100, String(L"check"));
  GUI::addTextFieldRow(page, String(L"row"));
  // The labeled field and the framed box each sit one level below the page, inside a widget that
  // the maker adds.
  EXPECT_EQ(field->parent()->parent(), page);
  EXPECT_EQ(framed->parent()->parent(), page);
  EXPECT_EQ(narrow(popup->titleLabel()->text().text()), "popup");
  EXPECT_NE(check->label(), nullptr);
  ASSERT_NE(check->hitArea(), nullptr);
  // The check box's hit area must cover exactly its natural rectangle, so a press anywhere on the
  // box or its label counts.
  EXPECT_EQ(check->hitArea()->boundingRectangle(), check->naturalRect());
  // Nothing is asserted after this point: layout, update, render and overlay rendering only have
  // to run through without text.
  GUI::applyLayout(*page);
  page->update(0.1f);
  testing_support::RecordingCanvas canvas;
  page->render(canvas);
  page->renderOverlay(canvas);
}

TEST_F(PageBuildersTest, BoxesAndButtonLooks) {
  GUI::Widget parent;
  // In the 320 x 480 window the screen box is centred at half the window's size, (160, 240), and
  // is as large as the window.
  GUI::Box *screen = GUI::addScreenBox(&parent, math::Color(0, 0, 0, 0.5f));
  EXPECT_EQ(xy(screen->position()), xy(math::Vector2(160, 240)));
  EXPECT_EQ(xy(screen->size()), xy(math::Vector2(320, 480)));

  GUI::PushButton button;
  GUI::setPushButtonLooks(&button);
  // setPushButtonLooks must give all four faces a Box of 10 x 13 holding exactly one child.
  for (GUI::PushButton::Face face : {GUI::PushButton::UP, GUI::PushButton::HIGHLIGHT,
                                     GUI::PushButton::DOWN_FACE, GUI::PushButton::DIM}) {
    auto *box = dynamic_cast<GUI::Box *>(button.face(face));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(xy(box->size()), xy(math::Vector2(10, 13)));
    EXPECT_EQ(box->children().size(), 1u);
  }
}

TEST_F(PageBuildersTest, NumbersAreFormattedWithSeparatorsWhenAsked) {
  GUI::Label label;
  struct Case {
    float value;
    bool isInt, separators;
    const char *text;
  };
  // Separators group thousands with commas, also after a minus sign. The float case 2.5 runs
  // without separators.
  const Case cases[] = {{1234567, true, true, "1,234,567"},
                        {1234567, true, false, "1234567"},
                        {-2500, true, true, "-2,500"},
                        {2.5f, false, false, "2.5"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    // isInt chooses the int overload; the value is cast to int first, since the table stores every
    // value as a float.
    if (c.isInt)
      GUI::formatNumber(&label, int(c.value), c.separators);
    else
      GUI::formatNumber(&label, c.value, c.separators);
    EXPECT_EQ(narrow(label.text().text()), c.text);
  }
}

// Exiting or gone (a page without an exit time leaves at once).
bool leaving(const GUI::Page *page) {
  // A page counts as leaving whether it is still in its exit transition or has already become
  // inactive.
  return page->state() == GUI::Page::EXIT || page->state() == GUI::Page::INACTIVE;
}

// A PageSet registers its pages with the factory, exits them together and retires them, but only
// pages that are still its own.
TEST_F(PageBuildersTest, APageSetAddsExitsAndRetiresItsPages) {
  auto makePage = [](const wchar_t *name) {
    auto *page = new GUI::Page;
    page->setName(Symbol::intern(name));
    return page;
  };
  GUI::PageFactory *factory = GUI::PageFactory::instance();
  {
    // The set is scoped to this block, so it is destroyed before the free functions below work on
    // names alone.
    GUI::PageSet set;
    container::Vector<GUI::Page *> pages;
    pages.push(makePage(L"one"));
    pages.push(makePage(L"two"));
    set.add(pages);
    EXPECT_NE(factory->lookup(SYM(L"one")), nullptr);
    pages[0]->enter();
    EXPECT_FALSE(leaving(pages[0]));
    set.exitAll();
    EXPECT_TRUE(leaving(pages[0]));

    // A page put in place of one of the set's is not the set's to retire.
    factory->addPage(makePage(L"two"));
    factory->update(0.0f);
    set.trashAll();
    EXPECT_EQ(factory->lookup(SYM(L"one")), nullptr);
    EXPECT_NE(factory->lookup(SYM(L"two")), nullptr);
  }
  // "nobody" names no page, so exitPages and trashPages must pass over it. "two" here is the page
  // added above, which trashPages does remove.
  quip::Array names = code(L"three: two: nobody:");
  factory->addPage(makePage(L"three"));
  factory->lookup(SYM(L"three"))->enter();
  EXPECT_FALSE(leaving(factory->lookup(SYM(L"three"))));
  GUI::exitPages(names);
  EXPECT_TRUE(leaving(factory->lookup(SYM(L"three"))));
  GUI::trashPages(names);
  EXPECT_EQ(factory->lookup(SYM(L"three")), nullptr);
  EXPECT_EQ(factory->lookup(SYM(L"two")), nullptr);
}

TEST_F(PageBuildersTest, ALoadedPageSetKeepsItsNameAndTheNamesOfThePagesItLoaded) {
  // "makeTwo": registers the pages "fresh" and "again" and answers their
  // registry names.
  quip::registerBuiltin(scripts->builtins(), L"makeTwo", [](quip::Interpreter *i, int *) {
    quip::Dictionary answer;
    for (const wchar_t *name : {L"fresh", L"again"}) {
      auto *page = new GUI::Page;
      page->setName(Symbol::intern(name));
      // registerWidget gives the page a registry name. The token carries that name, and the loader
      // resolves it back to the page.
      answer.set(Symbol::intern(name),
                 quip::Token(GUI::WidgetRegistry::instance()->registerWidget(page), false));
    }
    i->push(quip::Token(answer));
  });
  GUI::PageFactory *factory = GUI::PageFactory::instance();
  // "again" is registered beforehand so that the load replaces it; "kept" is there so the test can
  // show that loadedNames lists only pages this load brought.
  for (const wchar_t *name : {L"kept", L"again"}) {
    auto *page = new GUI::Page;
    page->setName(Symbol::intern(name));
    factory->addPage(page);
  }

  GUI::PageSet set;
  ASSERT_TRUE(set.load(String(L"group"), quip::Token(code(L"makeTwo"), true)));
  EXPECT_EQ(narrow(set.name()), "group");
  // Sorted by name, as the factory keeps them; "kept" was there before.
  ASSERT_EQ(set.loadedNames().count(), 2u);
  EXPECT_EQ(set.loadedNames()[0].symbol(), SYM(L"again"));
  EXPECT_EQ(set.loadedNames()[1].symbol(), SYM(L"fresh"));

  // The script "1" answers no dictionary, so the load fails, and the names kept from the earlier
  // load are cleared to none.
  EXPECT_FALSE(set.load(String(L"bad"), quip::Token(code(L"1"), true)));
  EXPECT_EQ(set.loadedNames().count(), 0u);
}

TEST_F(PageBuildersTest, APanelEditsItsNumberThroughItsScaler) {
  GUI::ConfigurePanel panel;
  GUI::Page *page = shownPage();
  // The last argument asks for 2 components. names and inits have one entry each and tooltips has
  // none, so component 1 falls back to the single values: an empty name and init "1". Component 0
  // falls back to the single tooltip.
  GUI::addConfigureWidget(panel, page,
                          dictionaryOf(L"( text: \"Size\" names: [ width: ] inits: [ \"5\" ] "
                                       L"tooltips: [ ] init: \"1\" tooltip: \"tip\" scale: 2 "
                                       L"max: 20 position: [ 100 100 ] "
                                       L"do: { \"done\" note } )"),
                          2);
  ASSERT_EQ(panel.count, 2);
  EXPECT_EQ(panel.container->parent(), page);
  // Components past the short arrays keep the single values.
  EXPECT_EQ(panel.fields[0]->name(), SYM(L"width"));
  EXPECT_EQ(narrow(panel.fields[0]->text()), "5");
  EXPECT_EQ(narrow(panel.fields[0]->tooltip()), "tip");
  EXPECT_EQ(panel.fields[1]->name(), Symbol::emptySymbol());
  EXPECT_EQ(narrow(panel.fields[1]->text()), "1");
  // Each scaler edits the field at the same index; dragging it is what changes the field's text
  // below.
  EXPECT_EQ(panel.scalers[0]->target(), panel.fields[0]);

  GUI::applyLayout(*page);
  // The press lands at the scaler's centre on screen, so the page routes the motion that follows
  // to that scaler.
  math::Rectangle r = panel.scalers[0]->screenRectangle();
  int x = int(r.x + r.width / 2), y = int(r.y + r.height / 2);
  EXPECT_TRUE(page->handleEvent(pointer(InputEvent::BUTTON_DOWN, x, y)));
  InputEvent motion = pointer(InputEvent::POINTER_MOTION, x, y + 3);
  // A drag of 3 moves the value by 3 × scale 2, so 5 becomes 11, and the do block logs "done".
  motion.motion = math::Vector2i(0, 3);
  g_log.clear();
  EXPECT_TRUE(page->handleEvent(motion));
  EXPECT_EQ(narrow(panel.fields[0]->text()), "11");
  EXPECT_EQ(g_log, "done ");
  // A further drag of 30 would give 11 + 60 = 71, which is clamped to max 20.
  motion.motion = math::Vector2i(0, 30);
  page->handleEvent(motion);
  EXPECT_EQ(narrow(panel.fields[0]->text()), "20");
}

// Asking for more than four components builds four, and asking for a negative number builds none.
TEST_F(PageBuildersTest, PanelRowsHoldAtMostFourComponents) {
  struct Case {
    int asked, built;
  };
  const Case cases[] = {{0, 0}, {1, 1}, {4, 4}, {9, 4}, {-1, 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.asked);
    GUI::ConfigurePanel panel;
    GUI::buildConfigureRows(panel, String(L"v"), c.asked);
    // buildConfigureRows is given no parent here, so the test frees the container itself through
    // the unique_ptr.
    std::unique_ptr<GUI::Widget> owned(panel.container);
    EXPECT_EQ(panel.count, c.built);
    for (int i = 0; i < c.built; ++i)
      EXPECT_EQ(panel.scalers[i]->target(), panel.fields[i]);
  }
}

} // namespace

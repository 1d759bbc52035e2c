/*
 * Builds a centred modal popup of general widgets: a level label, Prev, Next and Unlock buttons,
 * three check boxes, a build-flags text and OK, all heard by the page. refresh reads the level in
 * play and each flag from Engine, Framework, Tumblix and GameFrontEnd, and clicked writes them
 * back. Prev and Next reselect the profile's level and start it at once. keepsSavedPlace decides
 * whether a saved position keeps the whole popup frame inside the window.
 */
#include "tumblix/gui/PageOptionsTester.h"

#include "framework/Framework.h"
#include "framework/GameEngine.h"
#include "gui/Border.h"
#include "gui/Box.h"
#include "gui/CheckButton.h"
#include "gui/GeneralButton.h"
#include "gui/Label.h"
#include "gui/PageFactory.h"
#include "gui/Popup.h"
#include "gui/RichTextWidget.h"
#include "gui/WidgetMakers.h"
#include "screen/ScreenRegistry.h"
#include "tumblix/engine/application/Engine.h"
#include "tumblix/engine/application/Tumblix.h"
#include "tumblix/engine/level/LevelCatalogue.h"
#include "tumblix/gui/GameFrontEnd.h"
#include "tumblix/gui/PageKit.h"
#include "tumblix/gui/PagePause.h"
#include "tumblix/scores/UserProfile.h"
#include "tumblix/screen/GameScreens.h"
#include "video/Window.h"

namespace GUI {

namespace {

enum : uint32_t { LEFT = 1, CENTER = 3, PACK_LEFT = 4, PACK_TOP = 4 };

// A framed push button of 130 x 18 with the text, heard by the page.
GeneralButton *addPushButton(Widget *parent, const String &text, ButtonListener *listener) {
  GeneralButton *button = addTextButton(parent, 0.0f, 0.0f, text);
  button->setFrame(true);
  button->setFrameSize(math::Vector2(130.0f, 18.0f));
  button->addListener(listener);
  return button;
}

// Test runs do not count towards a campaign.
void clearCampaignScore() { UserProfile::instance().localCampaign().setScore(0); }

// From inside play: a level refused leaves the level in play under this
// page, the card over it. The pause card these options were opened from
// stays under them, and names the level in play (the one started, or the
// one a refusal left).
void startCurrentLevel() {
  // Unlike the pause page's restart, no page name is passed to startFromPlay; another current
  // GameEngine gets levelInit only when there is no tumblix Engine.
  if (Engine *engine = Engine::instance())
    engine->startFromPlay(Symbol(), true);
  else if (framework::GameEngine *other = framework::GameEngine::current())
    other->levelInit();
  // The cast yields null when the pause page is absent or of another type, and then nothing is
  // relabelled.
  if (auto *pause = dynamic_cast<PagePause *>(PageFactory::page(pageNames().pages.pause)))
    pause->showLevelInPlay();
}

} // namespace

PageOptionsTester::PageOptionsTester() {
  const PageNames &n = pageNames();
  setName(n.pages.optionsTester);
  setLayerName(n.layers.foregroundMenu);
  setModal(true);
  // keepsSavedPlace judges a saved place by its offset from this centred position.
  setPosition(video::Window::screenCenter());

  m_popup = addPopup(this, String(L"Tester Options"));
  Box *body = m_popup->body();

  m_level = addLabel(body, 0.0f, 0.0f, n.fonts.fontSystem, math::Color::white);
  // Black over a level, dimmed without one (see refresh).
  m_level->setColoredByPlay(true);
  m_level->text().format().alignment = math::Vector2(0.0f, 0.5f);

  Widget *row = addContainer(body, PACK_LEFT, CENTER);
  m_prev = addPushButton(row, String(L"Prev Level"), this);
  m_next = addPushButton(row, String(L"Next Level"), this);
  m_unlock = addPushButton(body, String(L"Unlock All"), this);

  Widget *column = addContainer(body, LEFT, PACK_TOP);
  m_showFrameRate = addCheckBox(column, 0.0f, 0.0f, String(L"Show framerate"));
  m_freeFrameRate = addCheckBox(column, 0.0f, 0.0f, String(L"Free framerate"));
  m_tester = addCheckBox(column, 0.0f, 0.0f, String(L"Auto Tester"));
  for (CheckButton *check : {m_showFrameRate, m_freeFrameRate, m_tester})
    check->addListener(this);

  auto *build = new RichTextWidget;
  build->richText().format().setFont(n.fonts.fontSystem);
  // The text wraps at 90% of the screen width, 432 pixels on a 480-wide window.
  build->richText().setWidth(0.9f * video::Window::screenSize().x);
  build->richText().setText(String(L"Build: ") + buildFlagsText());
  body->addChild(build);

  m_ok = addPushButton(m_popup->bottomBar(), String(L"OK"), this);
}

bool PageOptionsTester::keepsSavedPlace(math::Vector2 place) const {
  const Widget *frame = m_popup->frame();
  if (!frame)
    return false;
  math::Rectangle shown = frame->screenRectangle();
  // The frame's current rectangle is shifted by the gap between the saved place and the page's
  // position: a frame at x 100, with the page at 240 and the saved place at 300, is tested at x
  // 160.
  shown.translate(place - position());
  const math::Vector2 window = video::Window::screenSize();
  // With no frame, nothing is kept; with one, the width and height must be positive and every edge
  // must lie inside the window.
  return shown.width > 0.0f && shown.height > 0.0f && shown.x >= 0.0f && shown.y >= 0.0f &&
         shown.x + shown.width <= window.x && shown.y + shown.height <= window.y;
}

void PageOptionsTester::refresh() {
  Engine *engine = Engine::instance();
  // Playing needs an Engine, a loaded level and the game screen current; otherwise the level
  // buttons dim and the label reads none.
  const bool playing =
      engine && engine->level() &&
      screen::ScreenRegistry::instance().currentScreenName() == screen::screenNames().game;
  m_prev->setDimmed(!playing);
  m_next->setDimmed(!playing);
  if (playing) {
    String folder, base, suffix;
    // Only the base name of the level file is shown; the folder and suffix are dropped.
    splitPath(engine->levelFilePath(), folder, base, suffix);
    m_level->setText(String(L"Level: ") + base);
    m_level->text().format().color = math::Color::black;
  } else {
    m_level->setText(String(L"Level: none"));
    m_level->text().format().color = math::Color(0.0f, 0.0f, 0.0f, 0.7f);
  }
  // Each flag is read only from an owner that exists, and a missing owner shows as unchecked.
  m_showFrameRate->setChecked(Framework::exists() && Framework::instance()->showsFrameRate());
  m_freeFrameRate->setChecked(Tumblix::exists() && Tumblix::instance()->freeFrameRate());
  GameFrontEnd *frontEnd = GameFrontEnd::instance();
  m_tester->setChecked(frontEnd && frontEnd->tester().enabled);
}

void PageOptionsTester::clicked(Button *button) {
  if (button == m_prev || button == m_next) {
    UserProfile &profile = UserProfile::instance();
    const bool back = button == m_prev;
    // The score clearing and the level step are handed to prepareStart as a callback; the current
    // level is then started and refresh relabels it.
    profile.prepareStart([&profile, back] {
      clearCampaignScore();
      profile.selectLevel(back ? profile.previousLevel() : profile.nextLevel());
    });
    startCurrentLevel();
    refresh();
  } else if (button == m_unlock) {
    clearCampaignScore();
    // With count levels, index count - 1 is unlocked, 9 for a catalogue of 10; an empty catalogue
    // is skipped, which also keeps count - 1 from wrapping.
    const uint32_t count = LevelCatalogue::instance().levelCount();
    if (count > 0)
      UserProfile::instance().unlockLevel(count - 1);
  } else if (button == m_showFrameRate) {
    if (Framework::exists())
      Framework::instance()->setShowsFrameRate(m_showFrameRate->isChecked());
  } else if (button == m_freeFrameRate) {
    if (Tumblix::exists())
      Tumblix::instance()->setFreeFrameRate(m_freeFrameRate->isChecked());
  } else if (button == m_tester) {
    if (GameFrontEnd *frontEnd = GameFrontEnd::instance())
      frontEnd->tester().enabled = m_tester->isChecked();
  } else if (button == m_ok) {
    exit();
  }
}

} // namespace GUI

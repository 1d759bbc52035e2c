/*
 * Builds the saved-scores page: a GlobalScores panel in the saved-campaign mode, a dark band with
 * date and time labels, Menu and two arrows. afterEnter loads the saved campaigns and points the
 * panel at the newest, and the arrows move the panel's index one step within bounds. refresh then
 * reads the index back from the panel and redraws the band and the arrow states. deserialize
 * refreshes after restoring, so the labels match the panel.
 */
#include "tumblix/gui/PageSavedScores.h"

#include "gui/Box.h"
#include "gui/Label.h"
#include "gui/WidgetMakers.h"
#include "math/GameColors.h"
#include "math/Rectangle.h"
#include "screen/ScreenRegistry.h"
#include "tumblix/gui/GameButton.h"
#include "tumblix/gui/GlobalScores.h"
#include "tumblix/gui/PageKit.h"
#include "tumblix/gui/ScorePageParts.h"
#include "tumblix/scores/ScoreTexts.h"
#include "tumblix/scores/UserProfile.h"
#include "tumblix/screen/GameScreens.h"
#include "video/Window.h"

namespace GUI {

namespace {

// This mode number serves both for the mode bit at construction and for every update call.
constexpr uint32_t SAVED_CAMPAIGN_MODE = 2;

// An arrow of the page: a picture with its dimmed look, no caption, and a
// square hit area of 64 round its middle.
GameButton *addArrow(Widget *parent, float x, const wchar_t *image, const wchar_t *dimmed) {
  GameButton *arrow =
      addGameButton(parent, x, 150.0f, Symbol::intern(image), pageNames().fonts.font, String(),
                    math::Color::white, math::Color::white);
  arrow->dimmedImage = Symbol::intern(dimmed);
  arrow->setHitArea(new math::Rectangle(64.0f, 64.0f, true));
  return arrow;
}

} // namespace

PageSavedScores::PageSavedScores() {
  const PageNames &n = pageNames();
  setName(n.pages.savedScores);
  setLayerName(n.layers.foregroundMenu);

  const math::Vector2 size = video::Window::screenSize();
  const float w = size.x, h = size.y;
  const float cx = video::Window::screenCenter().x;

  addScoresBackdrop(this);
  m_scores = new GlobalScores(GlobalScores::modeBit(SAVED_CAMPAIGN_MODE));
  addChild(m_scores);
  static const Symbol logo = Symbol::intern(L"textLogoSaves");
  addImage(this, 100.0f, h - 35.0f, logo);
  addSmallLogo(this, 67.0f, h - 17.0f, 0.65f);

  m_band = addBox(this, math::Color(0.0f, 0.0f, 0.0f, 0.5f));
  m_band->setPosition(math::Vector2(cx, 150.0f));
  m_band->setSize(math::Vector2(w, 36.0f));
  m_date = addLabel(this, cx, 160.0f, n.fonts.fontMedium, math::Color::white);
  m_time = addLabel(this, cx, 140.0f, n.fonts.fontSmall, math::Color::white);
  // White on a half-dark band over the light page: a dark rim carries it.
  setSmallRim(m_time->text().format());

  m_menu = addGameButton(this, cx, 30.0f, n.pictures.splatSmall, n.fonts.fontMedium,
                         String(L"Menu"), plumColor(), math::Color::white);
  holdScaleThroughout(m_menu, 0.75f);
  m_left = addArrow(this, 40.0f, L"buttonArrowLeft", L"buttonArrowLeftDim");
  m_right = addArrow(this, w - 40.0f, L"buttonArrowRight", L"buttonArrowRightDim");
  // Shown while the player has saved campaigns.
  for (Widget *part : {static_cast<Widget *>(m_band), static_cast<Widget *>(m_left),
                       static_cast<Widget *>(m_right)})
    part->setShownByPlay(true);
  for (GameButton *button : {m_menu, m_left, m_right})
    button->addListener(this);
}

void PageSavedScores::afterEnter() {
  UserProfile &profile = UserProfile::instance();
  profile.loadSavedCampaigns();
  const uint32_t count = profile.savedCampaignCount();
  // The newest campaign is index count - 1, which is 4 for five saves; with none, index 0 is still
  // passed.
  m_scores->update(SAVED_CAMPAIGN_MODE, count > 0 ? count - 1 : 0, 0);
  refresh();
}

void PageSavedScores::deserialize(file::ByteProducer &in) {
  // refresh runs after the base restore, so the labels follow whatever index the panel then holds.
  Page::deserialize(in);
  refresh();
}

void PageSavedScores::refresh() {
  UserProfile &profile = UserProfile::instance();
  const uint32_t count = profile.savedCampaignCount();
  const uint32_t index = m_scores->savedIndex();
  const bool any = count > 0;
  String date, time;
  // Opening the record for editing marks the list for the next save: the
  // panel may fill in its place and rank.
  if (const SavedCampaignData *shown = any ? profile.editSavedCampaign(index) : nullptr) {
    date = formatDate(shown->m_year, shown->m_month, shown->m_day);
    time = formatClockTime(shown->m_hour, shown->m_minute);
  }
  m_date->setText(date);
  m_time->setText(time);
  m_band->setVisible(any);
  m_left->setVisible(any);
  m_right->setVisible(any);
  if (any) {
    // Left dims at the first index and right at the last; with three saves, index 2 dims only the
    // right arrow.
    m_left->setDimmed(index == 0);
    m_right->setDimmed(index + 1 >= count);
  }
}

void PageSavedScores::clicked(Button *button) {
  // The index is read before any update, so each step is measured from the campaign shown.
  const uint32_t index = m_scores->savedIndex();
  if (button == m_menu) {
    screen::ScreenRegistry::instance().switchScreen(screen::screenNames().home);
  } else if (button == m_left) {
    // At index 0 the panel is left as it is, but refresh still runs.
    if (index > 0)
      m_scores->update(SAVED_CAMPAIGN_MODE, index - 1, 0);
    refresh();
  } else if (button == m_right) {
    // Right checks against the profile's count, so index + 1 never passes the last save.
    if (index + 1 < UserProfile::instance().savedCampaignCount())
      m_scores->update(SAVED_CAMPAIGN_MODE, index + 1, 0);
    refresh();
  }
}

} // namespace GUI

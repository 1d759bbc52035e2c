/*
 * Builds the campaign-complete page on the background layer: a covering skeleton backdrop, the
 * complete logo, the congratulations text, and an OK button. The page itself hears the OK button,
 * and clicking it switches to the home screen.
 */
#include "tumblix/gui/PageCampaignComplete.h"

#include "gui/RichTextWidget.h"
#include "gui/WidgetMakers.h"
#include "math/GameColors.h"
#include "screen/ScreenRegistry.h"
#include "tumblix/gui/GameButton.h"
#include "tumblix/gui/PageKit.h"
#include "tumblix/gui/ScorePageParts.h"
#include "tumblix/screen/GameScreens.h"
#include "video/Window.h"

namespace GUI {

PageCampaignComplete::PageCampaignComplete() {
  const PageNames &n = pageNames();
  setName(n.pages.campaignComplete);
  setLayerName(n.layers.background);

  const math::Vector2 size = video::Window::screenSize();

  static const Symbol backdrop = Symbol::intern(L"pageCampaignComplete"),
                      logo = Symbol::intern(L"textLogoComplete");
  addCoveringSkeleton(this, backdrop, true);
  addImage(this, 150.0f, size.y - 55.0f, logo);
  addSmallLogo(this, 100.0f, size.y - 30.0f, 1.0f);

  m_words = new RichTextWidget;
  // The text starts 20 px from the left at 60% of the height and wraps at 70% of the window's
  // width.
  m_words->setPosition(math::Vector2(20.0f, 0.6f * size.y));
  m_words->richText().format().setFont(n.fonts.fontMedium);
  m_words->richText().format().color = math::Color(0.0f, 0.0f, 0.0f, 0.75f);
  m_words->richText().setWidth(0.7f * size.x);
  m_words->richText().setText(String(
      L"Congratulations!  You completed all the levels, and your total score has been saved."));
  addChild(m_words);

  // OK sits at a fixed 248 by 60, not derived from the window size.
  m_ok = addGameButton(this, 248.0f, 60.0f, n.pictures.splatSmall, n.fonts.font, String(L"OK"),
                       skyBlueColor(), math::Color::white);
  static const Symbol okName = Symbol::intern(L"ok");
  m_ok->setName(okName);
  holdScaleThroughout(m_ok, 1.25f);
  m_ok->addListener(this);
}

// Clicks from any other button are ignored.
void PageCampaignComplete::clicked(Button *button) {
  if (button == m_ok)
    screen::ScreenRegistry::instance().switchScreen(screen::screenNames().home);
}

} // namespace GUI

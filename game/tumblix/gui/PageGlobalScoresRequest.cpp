/*
 * Asks whether scores may be posted. The constructor dims the whole screen with a shade that fades
 * in and out, then opens a centred popup. The popup holds the question, OK and "No, thanks" side
 * by side, and a remember check box below them. The page is modal. A click on either button stores
 * the matching answer, together with the check box's state, in the profile and then exits the
 * page.
 */
#include "tumblix/gui/PageGlobalScoresRequest.h"

#include "gui/AppearAnimations.h"
#include "gui/Box.h"
#include "gui/CheckButton.h"
#include "gui/Image.h"
#include "gui/RichTextWidget.h"
#include "gui/WidgetMakers.h"
#include "tumblix/gui/PageKit.h"
#include "tumblix/gui/PlainButton.h"
#include "tumblix/gui/ScorePageParts.h"
#include "tumblix/scores/UserProfile.h"

namespace GUI {

namespace {
// The plain buttons' shape code: 0 draws them as rectangles.
constexpr uint32_t RECTANGLE = 0;
} // namespace

PageGlobalScoresRequest::PageGlobalScoresRequest() {
  const PageNames &n = pageNames();
  setName(n.pages.globalScoresRequest);
  setLayerName(n.layers.foregroundMenu);
  setModal(true);
  stateTransition(ENTER).duration = 0.4f;
  stateTransition(EXIT).duration = 0.2f;

  Box *shade = addScreenBox(this, math::Color(0.0f, 0.0f, 0.0f, 0.75f));
  addFade(shade, 0.0f, 0.4f, 0.2f);

  m_popup = addCentredPopup(this, 0.0f, 1.0f, 0.4f, true);

  addPopupWords(m_popup,
                String(L"Tumblix would like to post your score and location to the globe."))
      ->setPosition(math::Vector2(0.0f, 70.0f));
  m_ok = addPlainButton(m_popup, RECTANGLE, String(L"OK"), -75.0f, 0.0f, 120.0f);
  static const Symbol okName = Symbol::intern(L"ok");
  m_ok->setName(okName);
  m_no = addPlainButton(m_popup, RECTANGLE, String(L"No, thanks"), 75.0f, 0.0f, 120.0f);
  const math::Color slate(0.24313725f, 0.40784314f, 0.49803922f, 1.0f);
  m_remember = addCheckButton(m_popup, -100.0f, -70.0f, String(L"Remember my answer"),
                              n.fonts.fontSmall, slate, slate);
  m_ok->addListener(this);
  m_no->addListener(this);
}

void PageGlobalScoresRequest::clicked(Button *button) {
  // A click from any other button returns before the profile is touched, so the page stays up
  // unanswered.
  uint32_t answer;
  if (button == m_ok)
    answer = UserProfile::ALLOWED;
  else if (button == m_no)
    answer = UserProfile::REFUSED;
  else
    return;
  UserProfile::instance().setPostScoresPermission(answer, m_remember->isChecked());
  exit();
}

} // namespace GUI

/*
 * Draws an 18-pixel strip across the top of the window: a gradient fill, the score on the left,
 * the bonus star and its count in the middle, and the time-bonus gauge on the right. Every value
 * is read from the LevelContext on each frame. The texts are remade only when what they show
 * differs from the last value set, with a "made" flag so that the first call always builds them.
 * The billboards are given their prototypes from the current Database on the first render, by
 * makeBoards.
 */
#include "tumblix/engine/scoring/ScoreBar.h"

#include "file/Database.h"
#include "tumblix/engine/objects/BlockColors.h"
#include "tumblix/engine/objects/LevelContext.h"
#include "video/Canvas.h"
#include "video/Window.h"

namespace {

constexpr float barHeight = 18.0f;
const math::Color darkGrey(0.2f, 0.2f, 0.2f, 1.0f);
const math::Color black(0.0f, 0.0f, 0.0f, 1.0f);
const math::Color dimGrey(0.25f, 0.25f, 0.25f, 1.0f);
const math::Color lightGrey(0.7f, 0.7f, 0.7f, 1.0f);

Symbol starOf(unsigned color) {
  static const Symbol stars[COLOR_COUNT + 1] = {SYM(L"starSmallBlue"),    SYM(L"starSmallGreen"),
                                                SYM(L"starSmallMagenta"), SYM(L"starSmallOrange"),
                                                SYM(L"starSmallRed"),     SYM(L"starSmallTeal"),
                                                SYM(L"starSmallDim")};
  // Any colour from COLOR_COUNT up falls back to the dim star in the table's last slot.
  return stars[color < COLOR_COUNT ? color : COLOR_COUNT];
}

} // namespace

ScoreBar::ScoreBar(const LevelContext &level) : m_level(level) {
  // The text starts 5 pixels in from the left and is centred on the bar's middle height, 9 pixels.
  m_score.format().alignment = math::Vector2(0.0f, 0.5f);
  m_score.position = math::Vector2(5.0f, 0.5f * barHeight);
}

const String &ScoreBar::scoreText() {
  const uint32_t score = m_level.score();
  // The flag forces a first build even when the score equals the starting value of 0.
  if (!m_scoreMade || score != m_shownScore) {
    String number = String::toString(unsigned(score));
    number.insertThousandSeparators();
    m_score.setText(String(L"Score ") + number);
    m_shownScore = score;
    m_scoreMade = true;
  }
  return m_score.text();
}

Symbol ScoreBar::starName() const { return starOf(m_level.bonusColor()); }

const String &ScoreBar::bonusText() {
  // Every colour out of range becomes COLOR_NONE and its count becomes 1, so all such colours
  // share one cached text.
  const unsigned color = m_level.bonusColor() < COLOR_COUNT ? m_level.bonusColor() : COLOR_NONE;
  const unsigned count = color < COLOR_COUNT ? m_level.bonusCount() : 1;
  if (!m_bonusMade || color != m_shownColor || count != m_shownCount) {
    m_bonus.setText(String::toString(count));
    m_shownColor = color;
    m_shownCount = count;
    m_bonusMade = true;
  }
  return m_bonus.text();
}

math::Color ScoreBar::bonusTextColor() const {
  return m_level.bonusColor() < COLOR_COUNT ? black : dimGrey;
}

float ScoreBar::gaugeShare() const { return m_level.timeBonusFactor(); }

void ScoreBar::makeBoards() {
  Database *database = Database::current();
  // One board for each colour index from 0 to COLOR_COUNT, the last being the dim star.
  for (unsigned i = 0; i <= COLOR_COUNT; ++i)
    m_stars[i].setPrototype(database, starOf(i));
  m_timeBonus.setPrototype(database, SYM(L"textTimeBonus"));
  m_timeBonus.initialColor = black;
  m_boardsMade = true;
}

void ScoreBar::render(video::Canvas &canvas) {
  static const Symbol fontSmall = SYM(L"fontSmall");
  // Deferred to the first render, so the boards take their prototypes from the Database current at
  // that time.
  if (!m_boardsMade)
    makeBoards();
  const float width = video::Window::screenSize().x;
  // Dark grey along the top, black along the bottom.
  canvas.fillRectCorners(0.0f, 0.0f, width, barHeight, darkGrey, black, darkGrey, black,
                         video::BLEND_NORMAL);
  // Called only to refresh the cached text; font and colour are set again on every frame.
  scoreText();
  m_score.format().setFont(fontSmall);
  m_score.format().color = math::Color::white;
  m_score.render(canvas);

  canvas.pushMatrix();
  // The star and the bonus count are drawn at the bar's centre.
  canvas.translate(0.5f * width, 0.5f * barHeight);
  renderBonus(canvas);
  canvas.popMatrix();
  renderGauge(canvas);
}

void ScoreBar::renderBonus(video::Canvas &canvas) {
  static const Symbol fontSmall = SYM(L"fontSmall");
  const unsigned color = m_level.bonusColor();
  m_stars[color < COLOR_COUNT ? color : COLOR_COUNT].render(canvas);
  bonusText();
  m_bonus.format().setFont(fontSmall);
  m_bonus.format().color = bonusTextColor();
  m_bonus.render(canvas);
}

void ScoreBar::renderGauge(video::Canvas &canvas) {
  // The right edge sits 2 pixels in from the window's right. For a width of 800, x0 is 800 - 2 -
  // 114 = 684; at y 1 with a height of 16, the gauge ends at 17, inside the bar.
  const float x0 = video::Window::screenSize().x - 2.0f - gaugeWidth, y0 = 1.0f;
  canvas.fillRect(x0, y0, gaugeWidth, gaugeHeight, lightGrey, video::BLEND_NORMAL);
  const float share = gaugeShare();
  // A share of 0.5 fills 57 pixels white from the left; a share of 0 or less draws no fill.
  if (share > 0.0f)
    canvas.fillRect(x0, y0, share * gaugeWidth, gaugeHeight, math::Color::white,
                    video::BLEND_NORMAL);
  // The label is centred on the gauge.
  m_timeBonus.position = math::Vector2(x0 + 0.5f * gaugeWidth, y0 + 0.5f * gaugeHeight);
  m_timeBonus.render(canvas);
}

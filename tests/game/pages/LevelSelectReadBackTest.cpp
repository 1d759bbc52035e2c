// The level select page drawn through the layers on a real GLES 1.1
// context and read back, pressed and dragged with SDL mouse events: the
// caption, the middle card's preview, the side cards' shading, a swipe, and
// Play on a locked level. Needs the generated data (texpack, fontmake,
// skeletonc and levelwriter on data/).

#include "PagesReadBackSupport.h"

#include "LevelWriter.h"
#include "Previews.h"
#include "gui/Image.h"
#include "tumblix/gui/GameButton.h"
#include "tumblix/gui/GlobalScores.h"
#include "tumblix/gui/LevelList.h"
#include "tumblix/gui/PageLevelLocked.h"
#include "tumblix/gui/PageLevelSelect.h"
#include "tumblix/gui/PlainButton.h"

#include <cmath>

namespace {

using gltest::Rgba;
using pagesreadback::near;

std::string describe(const Rgba &c) {
  return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

int brightness(const Rgba &c) { return c.r + c.g + c.b; }

class LevelSelectReadBack : public pagesreadback::PagesReadBack {
protected:
  void SetUp() override {
    PagesReadBack::SetUp();
    if (HasFatalFailure())
      return;
    testing::internal::CaptureStderr();
    screen::ScreenRegistry::instance().switchScreen(SYM(L"levelSelect"));
    frames(2, 0.03f);
    log += testing::internal::GetCapturedStderr();
    select = page<GUI::PageLevelSelect>(L"levelSelect");
    ASSERT_NE(select, nullptr);
    ASSERT_EQ(select->state(), uint32_t(GUI::Page::ACTIVE)) << log;
    list = select->list();
  }
  // The pictures the level writer put into the texture file, drawn once.
  static const PixelBuffer *previews() {
    static PixelBuffer *drawn = [] {
      auto *pictures = new PixelBuffer[2];
      std::vector<std::string> errors;
      std::vector<levelwriter::LevelPlan> plans;
      const std::string data = CORVANE_SOURCE_DIR "/data";
      EXPECT_TRUE(levelwriter::planLevels(data, plans, errors) &&
                  levelwriter::drawPreviews(data, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                            plans, pictures, errors));
      return pictures;
    }();
    return drawn;
  }
  void frames(int count, float dt) {
    for (int i = 0; i < count; ++i)
      frame(dt);
  }
  // A pointer moved to a page point (y up) with the left button held.
  static void drag(float x, float y) {
    SDL_Event e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.type = e.type;
    e.motion.state = SDL_BUTTON(SDL_BUTTON_LEFT);
    e.motion.x = Uint16(x);
    e.motion.y = Uint16(480 - y);
    shelltest::push(e);
  }
  // The preview's texel of a level at (u, v) across its 64 x 96 cell (the
  // middle of the listed texel, of which the picture holds a finer square).
  Rgba texel(uint32_t level, float u, float v) const {
    const PixelBuffer &picture = previews()[level / 40];
    const uint32_t d = levelwriter::previewDetail;
    uint8_t r, g, b, a;
    picture.getPixel(uint32_t((level % 8) * 64 + int(u * 64.0f)) * d + d / 2,
                     uint32_t(((level % 40) / 8) * 96 + int(v * 96.0f)) * d + d / 2, r, g, b, a);
    return {r, g, b, a};
  }
  // Whether the texels round (u, v) are nearly alike and lit (not the
  // cell's dark ground), so that the drawn pixel there is about that colour
  // however the card's picture is filtered.
  bool plainAndLit(uint32_t level, float u, float v, int within = 12) const {
    const Rgba c = texel(level, u, v);
    if (brightness(c) < 150)
      return false;
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx) {
        const Rgba o = texel(level, u + float(dx) / 64.0f, v + float(dy) / 96.0f);
        if (!near(o.r, c.r, within) || !near(o.g, c.g, within) || !near(o.b, c.b, within))
          return false;
      }
    return true;
  }
  // Where a card shows the point (u, v) of its picture (u rightward, v
  // downward, 0 to 1).
  math::Vector2 onCard(uint32_t index, float u, float v) const {
    const GUI::LevelList::Entry &card = list->entry(index);
    const float x = (u - 0.5f) * 0.6667f, y = 0.5f - v;
    const float a = card.current.angle * float(M_PI) / 180.0f;
    const math::Vector3 p =
        card.current.position + math::Vector3(x * std::cos(a), y, x * std::sin(a));
    return list->camera().projectToPixel(p);
  }
  // The first plain, lit spot of the level's picture in the columns from
  // u0 to u1, nearest the middle row first.
  bool findSpot(uint32_t level, float u0, float u1, float &u, float &v, int within = 12) const {
    for (float dv = 0.0f; dv < 0.35f; dv += 1.0f / 96.0f)
      for (float sign : {1.0f, -1.0f})
        for (u = u0; u <= u1; u += 1.0f / 64.0f) {
          v = 0.55f + sign * dv;
          if (plainAndLit(level, u, v, within))
            return true;
        }
    return false;
  }
  Rgba drawnAt(math::Vector2 p) {
    draw();
    return gltest::glPixel(int(std::lround(p.x)), int(std::lround(p.y)));
  }

  GUI::PageLevelSelect *select = nullptr;
  GUI::LevelList *list = nullptr;
};

} // namespace

TEST_F(LevelSelectReadBack, TheMiddleCardShowsItsPreviewAndTheSideCardsDarkenTurningAway) {
  frames(40, 0.03f);
  ASSERT_EQ(list->selected(), 0u);
  EXPECT_EQ(shelltest::narrow(list->caption().text()), "Level 1");
  EXPECT_EQ(select->scores()->level(), 0u);
  EXPECT_EQ(select->scores()->mode(), 4u);

  // The caption's white letters below the cards.
  draw();
  const math::Vector2 centre = video::Window::screenCenter();
  int lit = 0;
  for (int x = int(centre.x) - 50; x < int(centre.x) + 50; ++x)
    for (int y = int(centre.y) + 90; y < int(centre.y) + 110; ++y)
      lit += brightness(gltest::glPixel(x, y)) > 600;
  EXPECT_GT(lit, 20);

  // The middle card faces the player at the window's centre, its picture
  // the first level's preview.
  const math::Vector2 middle = onCard(0, 0.5f, 0.5f);
  EXPECT_NEAR(middle.x, centre.x, 2.0f);
  EXPECT_NEAR(middle.y, centre.y - 10.0f, 12.0f);
  float u = 0.0f, v = 0.0f;
  ASSERT_TRUE(findSpot(0, 0.3f, 0.7f, u, v));
  const Rgba drawn = drawnAt(onCard(0, u, v));
  const Rgba expected = texel(0, u, v);
  EXPECT_TRUE(near(drawn.r, expected.r, 25) && near(drawn.g, expected.g, 25) &&
              near(drawn.b, expected.b, 25))
      << describe(drawn) << " for " << describe(expected);

  // The card to the right is turned away on its left: black there, lit on
  // its right edge. Its room fills the picture with blocks and a patterned
  // floor, so a spot of nearly one brightness is all these need.
  float leftU = 0.0f, leftV = 0.0f, rightU = 0.0f, rightV = 0.0f;
  ASSERT_TRUE(findSpot(1, 0.1f, 0.3f, leftU, leftV, 40));
  ASSERT_TRUE(findSpot(1, 0.7f, 0.9f, rightU, rightV, 40));
  const Rgba turnedAway = drawnAt(onCard(1, leftU, leftV));
  const Rgba facing = gltest::glPixel(int(std::lround(onCard(1, rightU, rightV).x)),
                                      int(std::lround(onCard(1, rightU, rightV).y)));
  EXPECT_LT(brightness(turnedAway), brightness(texel(1, leftU, leftV)) / 3) << describe(turnedAway);
  EXPECT_GT(brightness(facing), brightness(texel(1, rightU, rightV)) / 2) << describe(facing);
  EXPECT_GT(brightness(facing), brightness(turnedAway) + 60);
}

TEST_F(LevelSelectReadBack, ADragOfAHundredPixelsToTheLeftReachesTheThirdLevel) {
  const math::Vector2 centre = video::Window::screenCenter();
  press(centre.x, centre.y);
  frame(0.03f);
  for (float dx = 10.0f; dx <= 100.0f; dx += 10.0f) {
    drag(centre.x - dx, centre.y);
    frame(0.03f);
  }
  release(centre.x - 100.0f, centre.y);
  frames(40, 0.03f);
  EXPECT_EQ(list->selected(), 2u);
  EXPECT_EQ(shelltest::narrow(list->caption().text()), "Level 3");
  EXPECT_EQ(select->scores()->level(), 2u);
  // Nothing opened.
  EXPECT_EQ(page<GUI::Page>(L"levelLoading")->state(), uint32_t(GUI::Page::INACTIVE));
}

TEST_F(LevelSelectReadBack, PlayOnALockedLevelShowsTheMessageAndOkClosesIt) {
  // The first two levels are open: the third is locked.
  list->rebuild(2);
  frames(40, 0.03f);
  auto *locked = page<GUI::PageLevelLocked>(L"levelLocked");
  const math::Vector2 play = select->playButton()->toScreen(math::Vector2());
  const math::Vector2 card = locked->popup()->toScreen(math::Vector2(-110.0f, 20.0f));
  const Rgba before = drawnAt(card);

  press(play.x, play.y);
  release(play.x, play.y);
  frames(12, 0.05f);
  ASSERT_EQ(locked->state(), uint32_t(GUI::Page::ACTIVE));
  EXPECT_EQ(UserProfile::instance().currentLevel(), 0u);
  EXPECT_EQ(page<GUI::Page>(L"levelLoading")->state(), uint32_t(GUI::Page::INACTIVE));
  // The message's light card over the dimmed page.
  const Rgba shown = drawnAt(card);
  EXPECT_TRUE(shown.r > 200 && shown.g > 200 && shown.b > 190) << describe(shown);
  EXPECT_NE(describe(shown), describe(before));

  const math::Vector2 ok = locked->okButton()->toScreen(math::Vector2());
  press(ok.x, ok.y);
  release(ok.x, ok.y);
  frames(12, 0.05f);
  EXPECT_EQ(locked->state(), uint32_t(GUI::Page::INACTIVE));
  const Rgba after = drawnAt(card);
  EXPECT_FALSE(after.r > 200 && after.g > 200 && after.b > 190) << describe(after);
  // The carousel stayed where it was.
  EXPECT_EQ(list->selected(), 2u);
}

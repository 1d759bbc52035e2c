// A new record on the level-complete card, played through the framework's
// frames at 320 x 480 and at 480 x 640 with the data tree's particle
// systems: the sparkles burst where the high score shows, not where a
// system made elsewhere would leave them (the window's corner). Needs the
// generated data (texpack, fontmake, skeletonc and levelwriter on data/).

#include "PagesReadBackSupport.h"

#include "framework/CorvaneDatabase.h"
#include "gui/Label.h"
#include "gui/PageFactory.h"
#include "particle/Emitter.h"
#include "particle/Particle.h"
#include "particle/ParticleSystem.h"
#include "particle/ParticleSystemDefinition.h"
#include "screen/ScreenRegistry.h"
#include "tumblix/gui/PageLevelCompleteOverlay.h"
#include "tumblix/scores/UserProfile.h"
#include "video/RenderGroup.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

struct WindowSize {
  int width, height;
  std::string name() const { return std::to_string(width) + "x" + std::to_string(height); }
};
const WindowSize sizes[] = {{320, 480}, {480, 640}};

// How far the sparkles spread about the label in their first frames, with
// room to spare; the window's corner lies hundreds of pixels away at
// either size.
const float NearX = 100.0f;
const float NearY = 40.0f;

class LevelCompleteSparkle : public pagesreadback::PagesReadBack {
protected:
  void SetUp() override {
    loadMask |= CorvaneDatabase::LOAD_PARTICLE_SYSTEMS;
    PagesReadBack::SetUp();
  }

  // The level in play completed with a score above its record: the engine
  // marks a new record, and the card opens.
  void completeWithRecord() {
    testing::internal::CaptureStderr();
    engine->setMode(Engine::SINGLE_LEVEL);
    engine->setState(Engine::PLAYING);
    UserProfile &profile = UserProfile::instance();
    profile.setLevelScore(profile.currentLevel(), 0);
    engine->setState(Engine::COMPLETE);
    screen::ScreenRegistry::instance().switchScreen(SYM(L"levelComplete"));
    testing::internal::GetCapturedStderr();
  }
  // The systems of the definition in the group.
  static std::vector<ParticleSystem *> systemsOf(const video::RenderGroup &group, Symbol name) {
    std::vector<ParticleSystem *> out;
    for (uint32_t i = 0; i < group.size(); ++i) {
      auto *system = dynamic_cast<ParticleSystem *>(group.childAt(i));
      if (system && system->definition()->name == name)
        out.push_back(system);
    }
    return out;
  }
};

} // namespace

TEST_F(LevelCompleteSparkle, TheNewRecordsSparklesBurstAtTheHighScoreAtEitherWindowSize) {
  const Symbol sparkleName = SYM(L"newHighScoreSparkle");
  video::RenderGroup *group = video::RenderGroupTable::instance().find(SYM(L"foregroundMenu"));
  ASSERT_NE(group, nullptr);
  for (const WindowSize &size : sizes) {
    SCOPED_TRACE(size.name());
    testing::internal::CaptureStderr();
    rebuildFor(size.width, size.height);
    testing::internal::GetCapturedStderr();
    group->clear();
    completeWithRecord();
    ASSERT_TRUE(engine->newRecord());
    auto *overlay = page<GUI::PageLevelCompleteOverlay>(L"levelCompleteOverlay");
    ASSERT_NE(overlay, nullptr);
    // The card's frames until the record shows: more than 4 s of the
    // overlay being active, counted in frames.
    testing::internal::CaptureStderr();
    for (int i = 0; i < 400 && !overlay->newRecordShown(); ++i)
      frame(0.05f);
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(overlay->newRecordShown());

    const std::vector<ParticleSystem *> sparkles = systemsOf(*group, sparkleName);
    ASSERT_EQ(sparkles.size(), 1u);
    const ParticleSystem &sparkle = *sparkles[0];
    const math::Vector2 label = overlay->highScore()->toScreen(math::Vector2());
    // The label sits in the window's upper part, far from its corner.
    ASSERT_GT(label.x, NearX);
    ASSERT_GT(label.y, NearY);
    EXPECT_FLOAT_EQ(sparkle.getPosition2D().x, label.x);
    EXPECT_FLOAT_EQ(sparkle.getPosition2D().y, label.y);
    uint32_t living = 0, astray = 0;
    std::string firstAstray;
    for (uint32_t e = 0; e < sparkle.emitterCount(); ++e) {
      const Emitter &emitter = sparkle.emitter(e);
      for (uint32_t slot = 0; slot < Emitter::PoolSize; ++slot) {
        const Particle &p = emitter.particle(slot);
        if (!p.alive)
          continue;
        ++living;
        if (std::fabs(p.location.x - label.x) > NearX ||
            std::fabs(p.location.y - label.y) > NearY) {
          if (astray++ == 0)
            firstAstray = std::to_string(p.location.x) + "," + std::to_string(p.location.y);
        }
      }
    }
    EXPECT_GT(living, 0u);
    EXPECT_EQ(astray, 0u) << astray << " of " << living << " sparkles away from the label at "
                          << label.x << "," << label.y << ", the first at " << firstAstray;
  }
}

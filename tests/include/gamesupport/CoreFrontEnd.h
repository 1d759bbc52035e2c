#pragma once
// What the game core's tests install in place of the game's front end: a
// profile that keeps what the engine tells it in plain fields (and writes a
// "user.bin" of them to the documents folder when saved, as the program's
// profile does), a front end with no pages, screens or tester of its own, and
// a bare named screen. The core reaches the front end only through FrontEnd
// and GameProfile, so its tests build without the front end's library.

#include "framework/Framework.h"
#include "screen/Screen.h"
#include "tumblix/engine/host/FrontEnd.h"
#include "tumblix/engine/host/GameProfile.h"
#include "tumblix/engine/host/LevelRefusal.h"
#include "xstring/Symbol.h"

#include <cstdint>
#include <fstream>
#include <map>
#include <vector>

namespace coretest {

class FakeProfile : public GameProfile {
public:
  void load() override { loaded = true; }
  bool save() override {
    ++saves;
    container::Vector<char> folder;
    Framework::instance()->documentsFolder().toUtf8(folder);
    std::ofstream out(std::string(folder.data()) + "/user.bin", std::ios::trunc);
    out << current << ' ' << unlocked << ' ' << completed << '\n';
    return bool(out);
  }
  bool isLoaded() const override { return loaded; }
  uint32_t currentLevel() const override { return current; }
  uint32_t levelsCompleted() const override { return completed; }
  bool showsTutorial() const override { return unlocked == 1; }
  float calibrationAngle() const override { return calibration; }
  void unlockLevel(uint32_t level) override {
    if (unlocked <= level)
      unlocked = level + 1;
  }
  void selectLevel(uint32_t level) override {
    current = level;
    unlockLevel(level);
  }
  void completeLevel(uint32_t level) override {
    if (completed <= level)
      completed = level + 1;
  }
  void beginCampaign() override {
    inCampaign = true;
    campaignAt = current;
  }
  void standAt(const Standing &standing) override {
    selectLevel(standing.level);
    inCampaign = standing.campaign;
    campaignAt = standing.campaignLevel;
  }
  bool campaignInProgress() const override { return inCampaign; }
  uint32_t campaignLevel() const override { return campaignAt; }
  uint32_t levelScore(uint32_t level) const override {
    auto found = scores.find(level);
    return found == scores.end() ? 0 : found->second;
  }
  void setLevelScore(uint32_t level, uint32_t score) override { scores[level] = score; }
  uint32_t campaignScore() const override { return campaign; }
  void setCampaignScore(uint32_t score) override { campaign = score; }
  void setCampaignLastLevel(uint32_t level) override { campaignLastLevel = level; }

  bool loaded = false;
  uint32_t current = 0;
  uint32_t unlocked = 1;
  uint32_t completed = 0;
  float calibration = 0.0f;
  std::map<uint32_t, uint32_t> scores;
  uint32_t campaign = 0;
  uint32_t campaignLastLevel = 0;
  bool inCampaign = false;
  uint32_t campaignAt = 0;
  int saves = 0;
};

class CoreFrontEnd : public FrontEnd {
public:
  FakeProfile &profile() override {
    made = true;
    return fake;
  }
  bool hasProfile() const override { return made; }
  void createMenuPages() override {}
  void trashMenuPages() override {}
  void createGamePages() override {}
  void trashGamePages() override {}
  void registerScreens() override {}
  void skipTitleStart() override {}
  void levelNotStarted(const LevelRefusal &refusal) override { refusals.push_back(refusal); }
  bool testerActive() const override { return tester; }
  void requestServerAddress() override {}
  void prepareDrawing() override {}
  void update(float) override {}
  void windowResized() override {}
  // As the program's end: the profile goes, and a later use makes a new one.
  void end() override {
    fake = FakeProfile();
    made = false;
  }

  FakeProfile fake;
  bool made = false;
  // The tester plays.
  bool tester = false;
  // The levels the engine refused, in order.
  std::vector<LevelRefusal> refusals;
};

// A screen of the given name that opens and allows no page.
inline screen::Screen *bareScreen(const wchar_t *name) {
  auto *made = new screen::Screen;
  made->setName(Symbol::intern(name));
  return made;
}

} // namespace coretest

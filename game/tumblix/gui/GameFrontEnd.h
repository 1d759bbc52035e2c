#pragma once
// The game's front end as the game core reaches it: the profile, the game's
// pages and screens, the score client and the globe, and the tester and the
// player's location, which it owns for the program's whole run. The program
// makes one and installs it before the application starts.

#include "tumblix/engine/host/FrontEnd.h"
#include "tumblix/gui/Tester.h"
#include "tumblix/scores/GlobalCoords.h"

class GameFrontEnd : public FrontEnd, public LocationKeeper {
public:
  // The location listens to the location service from the start.
  GameFrontEnd() = default;

  // The installed front end when it is this one's kind, else null.
  static GameFrontEnd *instance();

  GameProfile &profile() override;
  bool hasProfile() const override;
  void createMenuPages() override;
  void trashMenuPages() override;
  void createGamePages() override;
  void trashGamePages() override;
  bool isGamePage(Symbol name) const override;
  bool entersOver(Symbol page, Symbol screen) const override;
  void registerScreens() override;
  // Back to the level list in single-level play, else to the home menu,
  // with the card saying which level did not start and why.
  void levelNotStarted(const LevelRefusal &refusal) override;
  void skipTitleStart() override;
  bool testerActive() const override { return m_tester.enabled; }
  void requestServerAddress() override;
  void prepareDrawing() override;
  void update(float dt) override;
  void windowResized() override;
  void end() override;

  GlobalCoords &coords() override { return m_coords; }
  Tester &tester() { return m_tester; }

private:
  GlobalCoords m_coords;
  Tester m_tester;
  // Readied once: a new window is readied again.
  bool m_drawingPrepared = false;
};

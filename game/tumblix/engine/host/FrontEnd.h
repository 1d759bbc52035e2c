#pragma once
// What the game core uses of the game's front end, which sits above it: the
// player's profile, the game's page sets and screens, the automatic tester,
// the score client, the globe and the player's location. The program installs
// the front end explicitly at start; without one the core runs bare (no
// profile, no pages of the game, nothing to do each frame).

#include "xstring/Symbol.h"

#include <cstdint>

class GameProfile;
struct LevelRefusal;

class FrontEnd {
public:
  // The installed front end, or null.
  static FrontEnd *installed();
  // Not owned; null uninstalls. A front end uninstalls itself when deleted.
  static void install(FrontEnd *frontEnd);
  // The installed front end's profile (made on first use), or null without
  // a front end.
  static GameProfile *currentProfile();
  // The tester plays (then the engine takes no pause request).
  static bool testerPlaying();

  FrontEnd() = default;
  FrontEnd(const FrontEnd &) = delete;
  FrontEnd &operator=(const FrontEnd &) = delete;
  virtual ~FrontEnd();

  // Made on first use; deleted by end.
  virtual GameProfile &profile() = 0;
  virtual bool hasProfile() const = 0;

  // The menu pages, made once at start-up, and the in-game pages, made
  // while the game's engine is active. Creation registers the pages with
  // the page factory; trashing hands them back to it.
  virtual void createMenuPages() = 0;
  virtual void trashMenuPages() = 0;
  virtual void createGamePages() = 0;
  virtual void trashGamePages() = 0;
  // Whether the page of the name is one of those two lists', built in code
  // and placed for the window by its maker (not one a page script built).
  // None without a front end's pages.
  virtual bool isGamePage(Symbol) const { return false; }
  // Whether the game enters the page of the name over the screen of the
  // name, where the screen neither opens nor allows it (the pause card over
  // play). None without a front end's pages.
  virtual bool entersOver(Symbol page, Symbol screen) const {
    (void)page;
    (void)screen;
    return false;
  }
  // Registers the game's screens (no screen is current afterwards).
  virtual void registerScreens() = 0;
  // A level the engine was asked to start and refused: the player is taken
  // back to where the level was chosen and told which level and why. Called
  // by the engine's start of a level, whichever page or tool asked for it;
  // without a front end's pages nothing is shown.
  virtual void levelNotStarted(const LevelRefusal &refusal) { (void)refusal; }
  // The home menu's title skips its opening (a game resumed over another
  // screen is entered mid-way).
  virtual void skipTitleStart() = 0;

  virtual bool testerActive() const = 0;
  // Asks the score client to look the server's address up on its next poll.
  virtual void requestServerAddress() = 0;
  // Makes the globe and readies what the pages show, under the loading
  // picture, so that no page's first showing waits.
  virtual void prepareDrawing() = 0;
  // The frame's work: the tester, the score client's poll, the location.
  virtual void update(float dt) = 0;
  // The globe's view follows the new window size; what was readied for
  // drawing is readied again for the new window.
  virtual void windowResized() = 0;
  // The end of the run, after the pages are gone: deletes the profile and
  // the globe, stops the score client and the location tracking.
  virtual void end() = 0;
};

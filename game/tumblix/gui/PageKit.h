#pragma once
// What every page of the game is built with: the names of the layers,
// fonts, pages and button pictures they share, the makers of their buttons
// and check boxes, the halos under words, and the scale animations of their
// widgets. The pages
// include this, never the page lists (GamePages.h), which include them all.

#include "math/Color.h"
#include "xstring/String.h"
#include "xstring/Symbol.h"

#include <cstdint>

namespace text {
class TextFormat;
}

namespace GUI {

class CheckButton;
class GameButton;
class Label;
class PlainButton;
class Widget;

// Interned once, on first use.
struct PageNames {
  struct Layers {
    Symbol background, backgroundMenu, scene, foreground, foregroundMenu, foregroundMenuOver,
        foregroundHighest;
  } layers;
  struct Fonts {
    Symbol font, fontBig, fontMedium, fontMediumStroke, fontSmall, fontStroke, fontSystem;
  } fonts;
  struct Pages {
    Symbol game, home, ballIntro, bonusCharge, calibration, campaignComplete, campaignReset,
        campaignScores, campaignStart, earnBall, globalScoresRequest, help, homeBackground,
        homeIntro, levelCompleteOverlay, levelCompleteStage1, levelFailed, levelLoading,
        levelLocked, levelNotStarted, levelSelect, loadedSnapshot, optionsHome, optionsTester,
        pause, resetCampaign, savedScores, shakeIt, tutorial;
  } pages;
  struct Pictures {
    Symbol splatSmall, splatSmall2, splatSmall3, splatLarge, splatLarge2, splatLarge3, splatLarge4,
        textLogoSmall, options, pageScores, popup;
  } pictures;
  // The sound every game button plays when clicked.
  Symbol click;
};
const PageNames &pageNames();

// A game button at (x, y) (window coordinates on a page, else relative to
// its parent) with the splat picture drawn in the face colour and the
// caption in the font (by name) and caption colour; it plays "click" when
// clicked. Added to the parent and returned: the caller names it, scales
// it, animates it and listens to it.
GameButton *addGameButton(Widget *parent, float x, float y, Symbol splat, Symbol font,
                          const String &text, const math::Color &faceColor,
                          const math::Color &captionColor);

// A flat button of the shape (0, a rectangle, on every game page) at (x, y)
// on the parent, width by 30, its caption in "fontMedium". Added to the
// parent and returned: the caller listens to it.
PlainButton *addPlainButton(Widget *parent, uint32_t shape, const String &text, float x, float y,
                            float width);

// A check box at (x, y) on the parent with the text to its right (from
// x + 32, in the font and label colour, its left edge and middle there),
// the "checkBox" faces and the "checkMark" tick tinted in the image colour.
// It takes touches on its label too: its hit area runs from (-32, -24), the
// text's width + 64 wide and 48 high. The label is the parent's child, the
// check button is added after it, checked, and returned: the caller sets
// and reads its state. The label is handed out when asked for.
CheckButton *addCheckButton(Widget *parent, float x, float y, const String &text, Symbol font,
                            const math::Color &labelColor, const math::Color &imageColor,
                            Label **labelOut = nullptr);

// Words drawn over a halo, the font of that name drawn under them as their
// background, in the colour: a light glow or a dark rim that fontmake
// makes round each letter of the words' font, so that they read on a
// ground near their own colour.
void setHalo(text::TextFormat &format, Symbol haloFont, const math::Color &colour);
// The dark rim of "fontSmall" ("fontSmallRim") under the format's words.
void setSmallRim(text::TextFormat &format);
// The dark ground of "fontMediumStroke" ("fontMediumStrokeRim") under the
// format's words: its white letters lie on the cream score pages.
void setStrokeRim(text::TextFormat &format);

// Widgets have no scale of their own: a page's widget is scaled by its state
// animations. In the state, the widget grows from 0 to the scale after the
// delay with a bounce (overshoot a tenth of it, easeInOut) ...
void addBounceIn(Widget *widget, int state, float delay, float duration, float scale);
// ... or simply shows at the scale.
void holdScale(Widget *widget, int state, float scale);

} // namespace GUI

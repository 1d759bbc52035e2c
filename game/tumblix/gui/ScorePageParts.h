#pragma once
// Pieces the menu pages share: the score pages' "pageScores" backdrop
// covering the window, the small game logo, a button scale held in every
// state, and the modal popups' picture and words.

#include "xstring/String.h"
#include "xstring/Symbol.h"

namespace GUI {

class Image;
class RichTextWidget;
class SkeletonWidget;
class Widget;

// The skeleton at the window's centre, still or playing, scaled on both
// axes by the larger of the window-to-skeleton ratios.
SkeletonWidget *addCoveringSkeleton(Widget *parent, Symbol skeleton, bool animate);
// "pageScores", still.
SkeletonWidget *addScoresBackdrop(Widget *parent);
// "textLogoSmall" at (x, y), its billboard drawn at the scale of its size.
Image *addSmallLogo(Widget *parent, float x, float y, float scale);
// Widgets have no scale of their own: the page's enter, active and exit
// animations all hold this one.
void holdScaleThroughout(Widget *widget, float scale);
// The "popup" picture at the window's centre. It enters with a bounce of
// its scale from `from` by `by` over the seconds (easeInOut, overshoot 0.1),
// fading in over them too when `fades`, and leaves shrinking to nothing
// (and fading) over 0.2 s.
Image *addCentredPopup(Widget *page, float from, float by, float seconds, bool fades);
// Centred at (0, 60) on the popup, wrapped to 280, in "fontMedium", black.
RichTextWidget *addPopupWords(Widget *popup, const String &text);

} // namespace GUI

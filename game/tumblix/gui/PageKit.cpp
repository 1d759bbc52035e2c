/*
 * Holds the kit that the game's pages are built with: one table of interned names, built on first
 * call; makers that create a widget, set it up and add it to a parent; halo setters for text
 * formats; and two scale animations. Buttons made here play the shared click sound. Check boxes
 * get their label first, and a hit area that reaches over the label.
 */
#include "tumblix/gui/PageKit.h"

#include "animation/AnimationDefinition.h"
#include "billboard/Billboard2D.h"
#include "file/Database.h"
#include "gui/AppearAnimations.h"
#include "gui/CheckButton.h"
#include "gui/Image.h"
#include "gui/Label.h"
#include "gui/WidgetMakers.h"
#include "text/Font.h"
#include "text/FontFactory.h"
#include "text/TextFormat.h"
#include "tumblix/gui/GameButton.h"
#include "tumblix/gui/PlainButton.h"

namespace GUI {

const PageNames &pageNames() {
  // The lambda runs once, on the first call, and the static table lasts for the program. Each
  // brace list fills its struct's fields in declared order, so a name added to a struct must be
  // added at the same place here.
  static const PageNames names = [] {
    auto s = [](const wchar_t *text) { return Symbol::intern(text); };
    PageNames n;
    n.layers = {s(L"background"),       s(L"backgroundMenu"), s(L"scene"),
                s(L"foreground"),       s(L"foregroundMenu"), s(L"foregroundMenuOver"),
                s(L"foregroundHighest")};
    n.fonts = {s(L"font"),      s(L"fontBig"),    s(L"fontMedium"), s(L"fontMediumStroke"),
               s(L"fontSmall"), s(L"fontStroke"), s(L"fontSystem")};
    // These entries must keep the order of the Pages struct's members, which is game and home,
    // then the rest alphabetically.
    n.pages = {s(L"game"),
               s(L"home"),
               s(L"ballIntro"),
               s(L"bonusCharge"),
               s(L"calibration"),
               s(L"campaignComplete"),
               s(L"campaignReset"),
               s(L"campaignScores"),
               s(L"campaignStart"),
               s(L"earnBall"),
               s(L"globalScoresRequest"),
               s(L"help"),
               s(L"homeBackground"),
               s(L"homeIntro"),
               s(L"levelCompleteOverlay"),
               s(L"levelCompleteStage1"),
               s(L"levelFailed"),
               s(L"levelLoading"),
               s(L"levelLocked"),
               s(L"levelNotStarted"),
               s(L"levelSelect"),
               s(L"loadedSnapshot"),
               s(L"optionsHome"),
               s(L"optionsTester"),
               s(L"pause"),
               s(L"resetCampaign"),
               s(L"savedScores"),
               s(L"shakeIt"),
               s(L"tutorial")};
    n.pictures = {s(L"splatSmall"),  s(L"splatSmall2"), s(L"splatSmall3"), s(L"splatLarge"),
                  s(L"splatLarge2"), s(L"splatLarge3"), s(L"splatLarge4"), s(L"textLogoSmall"),
                  s(L"options"),     s(L"pageScores"),  s(L"popup")};
    n.click = s(L"click");
    return n;
  }();
  return names;
}

GameButton *addGameButton(Widget *parent, float x, float y, Symbol splat, Symbol font,
                          const String &text, const math::Color &faceColor,
                          const math::Color &captionColor) {
  auto *button = new GameButton;
  button->setPosition(math::Vector2(x, y));
  button->image = splat;
  button->imageColor = faceColor;
  button->textFormat.setFont(font);
  button->textFormat.color = captionColor;
  button->text = text;
  // Only the fourth sound slot is set, to the shared click; the other three are given empty
  // symbols.
  button->setSounds(Symbol(), Symbol(), Symbol(), pageNames().click);
  parent->addChild(button);
  return button;
}

PlainButton *addPlainButton(Widget *parent, uint32_t shape, const String &text, float x, float y,
                            float width) {
  auto *button = new PlainButton;
  button->setPosition(math::Vector2(x, y));
  button->shape = shape;
  // The height is fixed at 30, whatever width is asked for.
  button->size = math::Vector2(width, 30.0f);
  button->textFormat.setFont(pageNames().fonts.fontMedium);
  button->text = text;
  parent->addChild(button);
  return button;
}

CheckButton *addCheckButton(Widget *parent, float x, float y, const String &text, Symbol font,
                            const math::Color &labelColor, const math::Color &imageColor,
                            Label **labelOut) {
  static const Symbol checkBox = Symbol::intern(L"checkBox");
  static const Symbol checkMark = Symbol::intern(L"checkMark");
  Label *label = addLabel(parent, x + 32.0f, y, font, labelColor, text);
  label->text().format().alignment = math::Vector2(0.0f, 0.5f);

  auto *check = new CheckButton;
  check->setPosition(math::Vector2(x, y));
  // Each call makes a new image with its own billboard from the current database. The three faces
  // and the mark are therefore separate images, tinted alike.
  auto picture = [&](Symbol billboard) {
    auto *image = new Image;
    image->setBillboard(new Billboard2D(Database::current(), billboard));
    image->setColor(imageColor);
    return image;
  };
  check->setUp(picture(checkBox));
  check->setHighlight(picture(checkBox));
  check->setDown(picture(checkBox));
  check->setIcon(picture(checkMark));
  auto *hit = new math::Rectangle;
  // The area is measured from the box's centre. For a label 100 wide it runs from x - 32 to x +
  // 132, covering the box and the whole label, which starts at x + 32.
  hit->set(-32.0f, -24.0f, label->text().width() + 64.0f, 48.0f);
  check->setHitArea(hit);
  parent->addChild(check);
  if (labelOut)
    *labelOut = label;
  return check;
}

void setHalo(text::TextFormat &format, Symbol haloFont, const math::Color &colour) {
  Database *database = Database::current();
  // If there is no current database, no font factory or no such font, the format is left as it was
  // and no halo is set.
  FontFactory *fonts = database ? FontFactory::of(*database) : nullptr;
  if (Font *halo = fonts ? fonts->font(haloFont) : nullptr) {
    format.setBackground(halo);
    format.backgroundColor = colour;
  }
}

void setSmallRim(text::TextFormat &format) {
  static const Symbol rim = Symbol::intern(L"fontSmallRim");
  setHalo(format, rim, math::Color(0.0f, 0.0f, 0.0f, 1.0f));
}

void setStrokeRim(text::TextFormat &format) {
  static const Symbol rim = Symbol::intern(L"fontMediumStrokeRim");
  setHalo(format, rim, math::Color(1.0f, 1.0f, 1.0f, 1.0f));
}

void addBounceIn(Widget *widget, int state, float delay, float duration, float scale) {
  constexpr int EASE_IN_OUT = 2;
  auto *animation = new animation::AnimationDefinition;
  animation->setChannel(animation::AnimationDefinition::uniformScaleName(),
                        makeBounceChannel(0.0f, delay, scale, duration, EASE_IN_OUT, 0.1f * scale));
  widget->setAnimation(state, animation);
}

void holdScale(Widget *widget, int state, float scale) {
  auto *animation = new animation::AnimationDefinition;
  // Only the initial scale is set, with no channels, so nothing animates the widget away from that
  // scale during the state.
  animation->setInitialScale(math::Vector2(scale, scale));
  widget->setAnimation(state, animation);
}

} // namespace GUI

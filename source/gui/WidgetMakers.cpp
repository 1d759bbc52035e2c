/*
 * Helper functions that build common GUI widgets, set up their look and, in most cases, attach
 * them to a parent through added, returning the new widget with its own type so callers can keep
 * configuring it. Composite makers call the simpler ones: a framed box is a column container
 * holding an optional title label and a box, and a labeled field is a row of label, spacer and
 * text entry. addBorderedBox and setPushButtonLooks build boxes with no parent and hand them to
 * buttons as state looks instead of adding them to a tree. Sizes, colours and font symbols are
 * fixed here.
 */
#include "gui/WidgetMakers.h"

#include "billboard/Billboard2D.h"
#include "file/Database.h"
#include "gui/Border.h"
#include "gui/Box.h"
#include "gui/CheckButton.h"
#include "gui/FitScale.h"
#include "gui/GeneralButton.h"
#include "gui/Image.h"
#include "gui/Label.h"
#include "gui/Layout.h"
#include "gui/Popup.h"
#include "gui/ScrolledWindow.h"
#include "gui/SkeletonWidget.h"
#include "gui/Slider.h"
#include "gui/SliderArrow.h"
#include "gui/SliderHandle.h"
#include "gui/Spacer.h"
#include "gui/TextEntry.h"
#include "gui/Widget.h"
#include "math/Rectangle.h"
#include "video/Window.h"

namespace GUI {

namespace {

enum : uint32_t { NONE = 0, LEFT = 1, PACK_LEFT = 4, PACK_TOP = 4, PACK_RIGHT = 5 };
const math::Color FRAME_DARK(0.2f, 0.2f, 0.2f, 1.0f);
const math::Color PANEL(0.94f, 0.93f, 0.87f, 1.0f);

// Packing layouts get 10 units between children and any other layout gets 0. PACK_TOP has the same
// value as PACK_LEFT, so a vertical PACK_TOP also gets 10.
float packingSpacing(uint32_t layout) {
  return layout == PACK_LEFT || layout == PACK_RIGHT ? 10.0f : 0.0f;
}

// Adds the widget to parent and returns it unchanged with its own type, so a maker can end with
// return added(parent, x).
template <typename T> T *added(Widget *parent, T *widget) {
  parent->addChild(widget);
  return widget;
}

// A slider assembled from a handle and two arrows; addScrolledWindow builds two of them.
Slider *newSlider() { return new Slider(new SliderHandle, new SliderArrow, new SliderArrow); }

} // namespace

// Spacing on each axis follows from that axis's layout through packingSpacing. For example,
// (PACK_LEFT, NONE) gives 10 horizontally and 0 vertically.
Widget *addContainer(Widget *parent, uint32_t hLayout, uint32_t vLayout) {
  return addContainer(parent, hLayout, vLayout, packingSpacing(hLayout), packingSpacing(vLayout));
}

Widget *addContainer(Widget *parent, uint32_t hLayout, uint32_t vLayout, float hSpacing,
                     float vSpacing) {
  auto *container = new Widget;
  container->setLayout(hLayout, vLayout);
  container->setSpacing(hSpacing, vSpacing);
  return added(parent, container);
}

Widget *addPlainContainer(Widget *parent) { return added(parent, new Widget); }

Box *addBox(Widget *parent, const math::Color &color) {
  auto *box = new Box;
  box->setColor(color);
  return added(parent, box);
}

// Placed at half the screen size and sized to the whole screen. On an 800 by 600 screen, the
// position is (400, 300) and the size is (800, 600).
Box *addScreenBox(Widget *parent, const math::Color &color) {
  Box *box = addBox(parent, color);
  box->setPosition(video::Window::screenSize() * 0.5f);
  box->setSize(video::Window::screenSize());
  return box;
}

// Not added to any parent. The border matches the box's size and is 2 units wide. Its first and
// third colours are white and dark for a raised box and swap when pressed is set, so one call
// serves both up and down looks. The middle colour is the fill colour.
Box *addBorderedBox(float x, float y, float width, float height, const math::Color &color,
                    bool pressed) {
  auto *box = new Box;
  box->setColor(color);
  box->setPosition(math::Vector2(x, y));
  box->setSize(math::Vector2(width, height));
  auto *frame = new Border;
  frame->setSize(math::Vector2(width, height));
  frame->setWidth(2.0f);
  frame->setColors(pressed ? FRAME_DARK : math::Color::white, color,
                   pressed ? math::Color::white : FRAME_DARK);
  box->addChild(frame);
  return box;
}

// The window gets its two sliders at construction, loads its settings from the dictionary, and is
// added to parent only after loading.
ScrolledWindow *addScrolledWindow(Widget *parent, const quip::Dictionary &dictionary) {
  auto *window = new ScrolledWindow(newSlider(), newSlider());
  window->load(dictionary);
  return added(parent, window);
}

Spacer *addSpacer(Widget *parent, math::Vector2 size) { return added(parent, new Spacer(size)); }

// Returns the box, not the column around it, so callers put content inside the framed panel while
// the title label sits 10 units above it. The box has a flat 1-unit border using frameColor in all
// three colour slots, is not centred, and has 10-unit margins. An empty title adds no label.
Box *addFramedBox(Widget *parent, const math::Color &frameColor, const String &title) {
  Widget *column = addContainer(parent, LEFT, PACK_TOP, 10.0f, 10.0f);
  if (!title.isEmpty())
    addLabel(column, 0, 0, SYM(L"fontSystem"), math::Color::black, title);
  Box *box = addBox(column, PANEL);
  box->setBorder(true);
  box->setBorderWidth(1.0f);
  box->setBorderBevel(false);
  box->setBorderUp(false);
  box->setCentered(false);
  box->setBorderColors(frameColor, frameColor, frameColor);
  box->setMargin(10.0f, 10.0f);
  return box;
}

// The row sits at (x, y) and packs left to right: the label, then a spacer at least 10 wide that
// may expand horizontally, then the text entry. The text entry is returned so callers can read or
// set its text.
TextEntry *addLabeledField(Widget *parent, float x, float y, const String &text) {
  Widget *row = addContainer(parent, PACK_LEFT, NONE);
  row->setPosition(math::Vector2(x, y));
  row->setHExpand(true);
  addLabel(row, 0, 0, SYM(L"fontSystem"), math::Color::black, text);
  addSpacer(row, math::Vector2(10.0f, 0.0f))->setHExpand(true);
  auto *field = new TextEntry;
  field->formattedText().format().setFont(SYM(L"fontSystem"));
  return added(row, field);
}

// createDefaultChildren runs before titleLabel is asked for. When the popup has no title label,
// the title is not shown anywhere.
Popup *addPopup(Widget *parent, const String &title) {
  auto *popup = new Popup;
  popup->createDefaultChildren();
  if (Label *label = popup->titleLabel())
    label->setText(title);
  return added(parent, popup);
}

// Each state gets its own 10 by 13 bordered box with its own fill colour. Only the down box is
// drawn pressed.
void setPushButtonLooks(PushButton *button) {
  button->setUp(addBorderedBox(0, 0, 10, 13, math::Color(0.75f, 0.75f, 0.75f, 1.0f)));
  button->setHighlight(addBorderedBox(0, 0, 10, 13, math::Color(0.95f, 0.95f, 0.95f, 1.0f)));
  button->setDown(addBorderedBox(0, 0, 10, 13, math::Color(1.0f, 0.2f, 0.1f, 1.0f), true));
  button->setDim(addBorderedBox(0, 0, 10, 13, math::Color(0.5f, 0.5f, 0.5f, 1.0f)));
}

Label *addLabel(Widget *parent, float x, float y, Symbol font, const math::Color &color) {
  auto *label = new Label;
  label->setPosition(math::Vector2(x, y));
  label->text().format().setFont(font);
  label->text().format().color = color;
  return added(parent, label);
}

// The overload without text builds and attaches the label first; the text is set afterwards.
Label *addLabel(Widget *parent, float x, float y, Symbol font, const math::Color &color,
                const String &text) {
  Label *label = addLabel(parent, x, y, font, color);
  label->setText(text);
  return label;
}

// The value is turned into text first and separators are inserted into that text, so they follow
// whatever digits String::toString produced.
void formatNumber(Label *label, float value, bool separators) {
  String text = String::toString(value);
  if (separators)
    text.insertThousandSeparators();
  label->setText(text);
}

void formatNumber(Label *label, int value, bool separators) {
  String text = String::toString(value);
  if (separators)
    text.insertThousandSeparators();
  label->setText(text);
}

// Each call builds a new Billboard2D from the current database under the given symbol.
Image *addImage(Widget *parent, float x, float y, Symbol billboard) {
  auto *image = new Image;
  image->setPosition(math::Vector2(x, y));
  image->setBillboard(new Billboard2D(Database::current(), billboard));
  return added(parent, image);
}

SkeletonWidget *addSkeleton(Widget *parent, float x, float y, Symbol skeleton, bool animate) {
  auto *widget = new SkeletonWidget;
  widget->setPosition(math::Vector2(x, y));
  widget->setSkeleton(skeleton);
  widget->setAnimate(animate);
  return added(parent, widget);
}

// The widget starts at the screen centre. When it has an area, it is scaled by the same
// fitScaleToScreen factor, chosen by mode, on both axes, so its proportions are kept.
SkeletonWidget *addSkeletonFitted(Widget *parent, Symbol skeleton, bool animate, int mode) {
  math::Vector2 centre = video::Window::screenSize() * 0.5f;
  SkeletonWidget *widget = addSkeleton(parent, centre.x, centre.y, skeleton, animate);
  // A missing skeleton has no size to fit (it draws nothing): it keeps its
  // scale rather than taking an endless one.
  math::Rectangle bounds = widget->localRectangle();
  if (bounds.width > 0.0f && bounds.height > 0.0f) {
    float scale = fitScaleToScreen(math::Vector2(bounds.width, bounds.height), mode);
    widget->setScale(math::Vector2(scale, scale));
  }
  return widget;
}

// The label's font and colour are set through labelFormat after setLabel has given the text.
GeneralButton *addTextButton(Widget *parent, float x, float y, const String &text) {
  auto *button = new GeneralButton;
  button->setPosition(math::Vector2(x, y));
  button->setLabel(text);
  button->labelFormat().setFont(SYM(L"fontSystem"));
  button->labelFormat().color = math::Color::black;
  return added(parent, button);
}

// The highlight look is the same white box as the up look, so only the pressed grey down look
// differs. The check mark is the icon image. With text, a label starts 15 units right of the box
// and is centred vertically. The order at the end matters: the button joins parent, its layout is
// applied, and only then is the hit area taken from naturalRect, so it is measured after layout.
CheckButton *addCheckBox(Widget *parent, float x, float y, const String &text) {
  auto *check = new CheckButton;
  check->setPosition(math::Vector2(x, y));
  check->setUp(addBorderedBox(0, 0, 12, 12, math::Color::white));
  check->setHighlight(addBorderedBox(0, 0, 12, 12, math::Color::white));
  check->setDown(addBorderedBox(0, 0, 12, 12, math::Color(0.8f, 0.8f, 0.8f, 1.0f), true));
  auto *mark = new Image;
  mark->setBillboard(new Billboard2D(Database::current(), SYM(L"iconCheck")));
  check->setIcon(mark);
  if (!text.isEmpty()) {
    auto *label = new Label;
    label->setPosition(math::Vector2(15.0f, 0.0f));
    label->text().format().setFont(SYM(L"font"));
    label->text().format().color = math::Color::black;
    label->text().format().alignment = math::Vector2(0.0f, 0.5f);
    label->setText(text);
    check->setLabel(label);
  }
  parent->addChild(check);
  applyLayout(*check);
  check->setHitArea(new math::Rectangle(check->naturalRect()));
  return check;
}

} // namespace GUI

/*
 * Tests the tab control, which stacks a row of tab labels, a divider and a panel of views. The
 * tests cover how loading builds tabs and views and picks a selection, how hiding and showing tabs
 * move it, how hover then press picks a tab, and the order the parts draw in. addControl adds the
 * control to a shown page before loading it, then applies layout and updates once so the labels
 * stand at their tabs. settings adds a 40 × 20 tabSize and registers one freshly made Painted view
 * per tab, passing the registry's returned tokens as the views list.
 */
#include "support/GuiTestSupport.h"
#include "support/TestFonts.h"

#include "gui/TabControl.h"
#include "gui/TabDivider.h"
#include "gui/TabLabel.h"
#include "gui/TabLabelBox.h"
#include "gui/TabPanel.h"
#include "support/RecordingCanvas.h"
#include "video/Canvas.h"
#include "video/RenderKeywords.h"

#include <cmath>

using namespace guitest;
using framework::InputEvent;

namespace {

// A view that fills its box in one colour, so the drawing order shows.
class Painted : public GUI::Widget {
public:
  explicit Painted(math::Color color) : m_color(color) {}
  math::Rectangle localRectangle() const override { return rect(0, -40, 100, 40); }
  void draw(video::Canvas &canvas) override {
    // One fill per view, so each view shows as a single primitive in the recorded draw order.
    canvas.fillRect(localRectangle(), m_color, video::BLEND_NORMAL);
  }

private:
  math::Color m_color;
};

// The views' colour, which the draw-order test tells apart from the tab and divider fills.
const math::Color Blue(0.0f, 0.0f, 1.0f, 1.0f);

class TabControlTest : public GuiTest {
protected:
  // A control of 40 x 20 tabs at (50, 400) of a shown page, with a view per
  // tab registered under the names the script gives.
  GUI::TabControl *addControl(const wchar_t *tabs, int views = 3) {
    page = shownPage();
    // The parts are handed over here and become the control's children in this order.
    control = new GUI::TabControl(new GUI::TabLabelBox, new GUI::TabDivider, new GUI::TabPanel);
    control->setPosition(math::Vector2(50, 400));
    control->setAlign(0, 0);
    page->addChild(control);
    control->load(settings(tabs, views));
    // Layout and then one update, so label positions are settled before any test reads them.
    page->callNativeMethod(Symbol::intern(L"applyLayout"));
    page->update(0.0f);
    return control;
  }

  // "tabSize", the tabs of the script text and views made now, by name.
  quip::Dictionary settings(const wchar_t *tabs, int views) {
    quip::Dictionary d = dictionaryOf(tabs);
    quip::Array size;
    size.append(quip::Token(40.0f));
    size.append(quip::Token(20.0f));
    d.set(SYM(L"tabSize"), quip::Token(size, false));
    quip::Array names;
    // Each view is registered as it is made, and the registry's returned token goes into the list,
    // so the names resolve when the control loads.
    for (int i = 0; i < views; ++i)
      names.append(
          quip::Token(GUI::WidgetRegistry::instance()->registerWidget(new Painted(Blue)), false));
    d.set(SYM(L"views"), quip::Token(names, false));
    return d;
  }

  bool send(uint32_t kind, float x, float y) {
    // Events carry whole pixels, so screen points are rounded to the nearest one.
    return page->handleEvent(pointer(kind, int(std::lround(x)), int(std::lround(y))));
  }

  // Which views show, as "1" and "0" in tab order.
  std::string shownViews() const {
    std::string out;
    for (GUI::Widget *view : control->panel()->children())
      out += view->visible() ? '1' : '0';
    return out;
  }

  // The screen point of tab i's centre, from the label box's place.
  math::Vector2 tabPoint(uint32_t i) const {
    return control->labelBox()->toScreen(control->labelBox()->tabCentre(i));
  }

  TestFonts fonts{database};
  GUI::Page *page = nullptr;
  GUI::TabControl *control = nullptr;
};

} // namespace

TEST_F(TabControlTest, ItStacksItsThreePartsFromTheTop) {
  addControl(L"( tabs: [ ( text: \"one\" ) ] )", 1);
  const container::Vector<GUI::Widget *> &parts = control->children();
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_EQ(parts[0], control->labelBox());
  EXPECT_EQ(parts[1], control->divider());
  EXPECT_EQ(parts[2], control->panel());
  EXPECT_EQ(control->labelBox()->control(), control);
  EXPECT_EQ(control->panel()->control(), control);
  EXPECT_TRUE(control->labelBox()->hExpand() && !control->labelBox()->vExpand());
  EXPECT_TRUE(control->panel()->hExpand() && control->panel()->vExpand());
  // The row sits above the divider, and the divider above the views.
  EXPECT_GT(control->labelBox()->position().y, control->divider()->position().y);
  EXPECT_GT(control->divider()->position().y, control->panel()->position().y);
}

TEST_F(TabControlTest, LoadingSelectsTheFirstVisibleTab) {
  struct Case {
    const wchar_t *tabs;
    bool hasSelection;
    uint32_t selected;
    const char *shown;
  };
  // Each case hides one more leading tab. With all three hidden, nothing is selected, selected()
  // still reads 0 and every view stays visible.
  const Case cases[] = {
      {L"( tabs: [ () () () ] )", true, 0, "100"},
      {L"( tabs: [ ( visible: false: ) () () ] )", true, 1, "010"},
      {L"( tabs: [ ( visible: false: ) ( visible: false: ) () ] )", true, 2, "001"},
      {L"( tabs: [ ( visible: false: ) ( visible: false: ) ( visible: false: ) ] )", false, 0,
       "111"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(narrow(String(c.tabs)));
    addControl(c.tabs);
    EXPECT_EQ(control->hasSelection(), c.hasSelection);
    EXPECT_EQ(control->selected(), c.selected);
    EXPECT_EQ(shownViews(), c.shown);
    // Destroys the page factory's instance so the next case builds a new control.
    GUI::PageFactory::destroyInstance();
  }
}

TEST_F(TabControlTest, HiddenTabsTakeNoRoomAndAClickSelectsTheTabUnderIt) {
  addControl(L"( tabs: [ ( text: \"a\" ) ( text: \"b\" visible: false: ) ( text: \"c\" ) ] )");
  GUI::TabLabelBox *box = control->labelBox();
  // Visible tabs pack 40 wide from x 0, so a is centred at 20 and c moves up to 60. Hidden b
  // reports the same 60 as the tab after it.
  EXPECT_EQ(box->tabCentre(0).x, 20.0f);
  EXPECT_EQ(box->tabCentre(1).x, 60.0f);
  EXPECT_EQ(box->tabCentre(2).x, 60.0f);
  // The labels stand where their tabs are after an update.
  EXPECT_EQ(box->label(2)->position.x, 60.0f);

  // Local x 60 lies inside the second visible slot, which holds tab c, index 2.
  math::Vector2 third = box->toScreen(math::Vector2(1.5f * 40, 0));
  // Motion sets the hover but is not reported as handled; the press that follows selects the
  // hovered tab.
  EXPECT_FALSE(send(InputEvent::POINTER_MOTION, third.x, third.y));
  EXPECT_TRUE(box->hovering());
  EXPECT_EQ(box->hover(), 2u);
  EXPECT_TRUE(send(InputEvent::BUTTON_DOWN, third.x, third.y));
  EXPECT_EQ(control->selected(), 2u);
  EXPECT_EQ(shownViews(), "001");

  // Off every tab the hover goes, and a press there is not the control's.
  math::Vector2 beyond = box->toScreen(math::Vector2(100, 0));
  // x 100 lies past the two visible 40-wide slots, which end at 80.
  EXPECT_FALSE(send(InputEvent::POINTER_MOTION, beyond.x, beyond.y));
  EXPECT_FALSE(box->hovering());
  EXPECT_FALSE(send(InputEvent::BUTTON_DOWN, beyond.x, beyond.y));
  EXPECT_EQ(control->selected(), 2u);
}

TEST_F(TabControlTest, APressWithoutHoverBeforeItDoesNothing) {
  addControl(L"( tabs: [ () () () ] )");
  math::Vector2 second = tabPoint(1);
  // With no hover recorded, the press is not taken and the first tab stays selected.
  EXPECT_FALSE(send(InputEvent::BUTTON_DOWN, second.x, second.y));
  EXPECT_EQ(control->selected(), 0u);
  EXPECT_EQ(shownViews(), "100");
}

TEST_F(TabControlTest, ShowingAndHidingTabsMovesTheSelection) {
  addControl(L"( tabs: [ () () () ] )");
  control->selectTab(1);
  // Hiding the selected tab moves the selection to tab 0.
  control->hideTab(1);
  EXPECT_EQ(control->selected(), 0u);
  EXPECT_EQ(shownViews(), "100");
  // Hiding a tab that is not selected keeps the selection.
  control->hideTab(2);
  EXPECT_EQ(control->selected(), 0u);
  // With tabs 1 and 2 already hidden, hiding 0 leaves no tab to select.
  control->hideTab(0);
  EXPECT_FALSE(control->hasSelection());
  // With nothing selected, the shown tab is selected.
  control->showTab(2);
  EXPECT_TRUE(control->hasSelection());
  EXPECT_EQ(control->selected(), 2u);
  EXPECT_TRUE(control->labelBox()->label(2)->visible);
  // Selecting a hidden tab shows its label.
  control->selectTab(1);
  EXPECT_TRUE(control->labelBox()->label(1)->visible);
  EXPECT_EQ(shownViews(), "010");
}

TEST_F(TabControlTest, TheSelectedTabIsDrawnLastOverTheDivider) {
  addControl(L"( tabs: [ ( text: \"a\" ) ( text: \"b\" ) ( text: \"c\" ) ] )");
  control->selectTab(1);
  math::Vector2 first = tabPoint(0);
  // Hovering the first tab makes its fill take the hover colour.
  send(InputEvent::POINTER_MOTION, first.x, first.y);

  testing_support::RecordingCanvas canvas;
  control->render(canvas);
  // Each fill by its first corner's colour; text draws nothing here.
  struct Fill {
    const char *name;
    math::Color color;
  };
  // Tab 0 is hovered, tab 1 selected and tab 2 plain. Only the selected tab's view is visible, so
  // exactly one view fill appears.
  const Fill fills[] = {{"hovered", math::Color(1.0f, 1.0f, 1.0f, 1.0f)},
                        {"view", Blue},
                        {"divider", math::Color(0.94f, 0.93f, 0.87f, 1.0f)},
                        {"selected", math::Color(0.9f, 0.9f, 0.9f, 1.0f)},
                        {"tab", math::Color(0.5f, 0.5f, 0.5f, 1.0f)}};
  // Packed channels are bytes, so a match allows one step of rounding from value × 255.
  auto near = [](uint8_t packed, float value) { return std::abs(packed - value * 255) <= 1; };
  std::string order;
  for (const testing_support::DrawnPrimitive &p : canvas.drawn) {
    math::PackedColor c = p.color(0);
    const char *name = "other";
    // A colour matching several entries takes the last one; a fill matching none stays "other".
    for (const Fill &f : fills)
      if (near(c.r, f.color.r) && near(c.g, f.color.g) && near(c.b, f.color.b))
        name = f.name;
    order += std::string(name) + " ";
  }
  // Unselected tabs come first, then the view and the divider, and the selected tab last so it
  // covers the divider.
  EXPECT_EQ(order, "hovered tab view divider selected ");
}

TEST_F(TabControlTest, AViewNameTheRegistryDoesNotHoldIsSkippedWithOneReport) {
  page = shownPage();
  control = new GUI::TabControl(new GUI::TabLabelBox, new GUI::TabDivider, new GUI::TabPanel);
  page->addChild(control);
  // Two tabs but only one registered view; the list is then rebuilt with an unregistered name in
  // front of that view.
  quip::Dictionary d = settings(L"( tabs: [ () () ] )", 1);
  const quip::Token *views = d.lookup(SYM(L"views"));
  quip::Array names;
  names.append(quip::Token(Symbol::intern(L"nowhere"), false));
  names.append(views->array()[0]);
  d.set(SYM(L"views"), quip::Token(names, false));

  // Stderr is captured around the load to count the reports of the missing name.
  testing::internal::CaptureStderr();
  control->load(d);
  std::string err = testing::internal::GetCapturedStderr();
  // The unknown name adds no view, leaving only the registered one.
  ASSERT_EQ(control->panel()->children().size(), 1u);
  EXPECT_NE(control->panel()->children()[0], nullptr);
  size_t at = err.find("nowhere");
  EXPECT_NE(at, std::string::npos) << err;
  // A second search past the first hit proves the name is reported only once.
  EXPECT_EQ(err.find("nowhere", at + 1), std::string::npos) << err;

  // Loading views again deletes the old ones and resets the selection.
  control->selectTab(1);
  control->load(settings(L"( )", 2));
  EXPECT_EQ(control->panel()->children().size(), 2u);
  EXPECT_EQ(control->selected(), 0u);
}

TEST_F(TabControlTest, TheLabelBoxSpansItsFirstAndLastTabAndTheDividerIsThin) {
  addControl(L"( tabs: [ () () () ] )");
  // Three 40-wide tabs span 120 from x 0, and the 20-high row is centred on y 0, starting at −10.
  math::Rectangle r = control->labelBox()->localRectangle();
  EXPECT_EQ(r.x, 0.0f);
  EXPECT_EQ(r.width, 120.0f);
  EXPECT_EQ(r.y, -10.0f);
  EXPECT_EQ(r.height, 20.0f);
  // The divider has width 0 and is 5 high, centred on its origin.
  math::Rectangle divider = control->divider()->localRectangle();
  EXPECT_EQ(divider.width, 0.0f);
  EXPECT_EQ(divider.height, 5.0f);
  EXPECT_EQ(divider.y, -2.5f);
  // A label box with no tabs reports an empty rectangle.
  GUI::TabLabelBox empty;
  EXPECT_TRUE(empty.localRectangle() == math::Rectangle());
}

// The game's check box maker: the label beside the box, the tinted faces and
// tick, and a hit area that takes in the label, so that a tap on the words
// toggles the box. Needs the generated fonts (tools/fontmake).

#include "billboard/Billboard2D.h"
#include "framework/CorvaneDatabase.h"
#include "gui/CheckButton.h"
#include "gui/Image.h"
#include "gui/Label.h"
#include "gui/Page.h"
#include "input/InputEvent.h"
#include "input/Pointer.h"
#include "support/FakeWindow.h"
#include "support/FrameworkTestSupport.h"
#include "text/Font.h"
#include "tumblix/gui/PageKit.h"

#include <gtest/gtest.h>

namespace {

class CheckButtonMaker : public testing_support::FrameworkTest {
protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    testing_support::loadDataTree(CorvaneDatabase::LOAD_TEXTURES |
                                  CorvaneDatabase::LOAD_BILLBOARDS | CorvaneDatabase::LOAD_FONTS);
    page.setName(SYM(L"checkPage"));
    check = GUI::addCheckButton(&page, 60.0f, 200.0f, String(L"Remember my answer"),
                                SYM(L"fontSmall"), labelColor, imageColor);
    page.enter();
    page.update(0.0f);
  }
  void TearDown() override {
    page.destroyChildren();
    FrameworkTest::TearDown();
  }
  // A press and a release at a screen point (y up), through the page.
  void tap(float x, float y) {
    for (uint32_t kind : {framework::InputEvent::BUTTON_DOWN, framework::InputEvent::BUTTON_UP}) {
      framework::InputEvent e;
      e.kind = kind;
      e.position = math::Vector2i(int(x), int(y));
      e.button = framework::InputEvent::BUTTON_LEFT;
      framework::setPointerPosition(e.position);
      page.handleEvent(e);
    }
  }

  testing_support::FakeWindow window{320, 480};
  testing_support::WindowSwap swap{&window};
  const math::Color labelColor{0.24313725f, 0.40784314f, 0.49803922f, 1.0f};
  const math::Color imageColor{0.1f, 0.2f, 0.3f, 1.0f};
  GUI::Page page;
  GUI::CheckButton *check = nullptr;
};

Symbol billboardOf(GUI::Widget *widget) {
  auto *image = dynamic_cast<GUI::Image *>(widget);
  return image && image->billboard() ? image->billboard()->prototype() : Symbol();
}

} // namespace

TEST_F(CheckButtonMaker, TheLabelStandsRightOfTheTintedBox) {
  ASSERT_EQ(page.children().size(), 2u);
  auto *label = dynamic_cast<GUI::Label *>(page.children()[0]);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(page.children()[1], check);
  EXPECT_FLOAT_EQ(label->position().x, 92.0f);
  EXPECT_FLOAT_EQ(label->position().y, 200.0f);
  EXPECT_TRUE(label->text().text() == String(L"Remember my answer"));
  ASSERT_NE(label->text().format().font(), nullptr);
  EXPECT_EQ(label->text().format().font()->name(), SYM(L"fontSmall"));
  EXPECT_FLOAT_EQ(label->text().format().alignment.x, 0.0f);
  EXPECT_FLOAT_EQ(label->text().format().alignment.y, 0.5f);
  EXPECT_TRUE(label->text().format().color == labelColor);

  using Face = GUI::PushButton::Face;
  for (Face face : {Face::UP, Face::HIGHLIGHT, Face::DOWN_FACE}) {
    EXPECT_EQ(billboardOf(check->face(face)), SYM(L"checkBox"));
    EXPECT_TRUE(static_cast<GUI::Image *>(check->face(face))->color() == imageColor);
  }
  EXPECT_EQ(billboardOf(check->icon()), SYM(L"checkMark"));
  EXPECT_TRUE(static_cast<GUI::Image *>(check->icon())->color() == imageColor);

  // From 32 left of and 24 below the box, over the words and 32 past them.
  const float textWidth = label->text().width();
  ASSERT_GT(textWidth, 50.0f);
  const math::Rectangle hit = check->hitRectangle();
  EXPECT_FLOAT_EQ(hit.x, -32.0f);
  EXPECT_FLOAT_EQ(hit.y, -24.0f);
  EXPECT_FLOAT_EQ(hit.width, textWidth + 64.0f);
  EXPECT_FLOAT_EQ(hit.height, 48.0f);
}

TEST_F(CheckButtonMaker, ATapOnTheLabelTogglesTheBox) {
  const bool before = check->isChecked();
  const float textWidth = static_cast<GUI::Label *>(page.children()[0])->text().width();
  // The middle of the words.
  tap(92.0f + textWidth / 2, 200.0f);
  EXPECT_NE(check->isChecked(), before);
  // The box itself, then its hit area's far corner.
  tap(60.0f, 200.0f);
  EXPECT_EQ(check->isChecked(), before);
  tap(60.0f + textWidth + 30.0f, 222.0f);
  EXPECT_NE(check->isChecked(), before);
  // Beyond it, above it: nothing.
  tap(60.0f + textWidth + 40.0f, 200.0f);
  tap(100.0f, 230.0f);
  EXPECT_NE(check->isChecked(), before);
}

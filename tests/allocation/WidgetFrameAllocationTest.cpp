// A page of every widget kind, once warmed up, updates and draws a frame
// without allocating: a held button repeating, a hovered one showing its
// tooltip, faces, radio buttons, boxes, labels and rich text animating,
// frames, clipping, a popup, an open drop-down list and a scrolled window
// whose slider is held.

#include "support/GuiTestSupport.h"
#include "support/TestFonts.h"
#include "support/TestSkeletons.h"

#include "gui/AnimatedContainer.h"
#include "gui/Border.h"
#include "gui/Box.h"
#include "gui/CheckButton.h"
#include "gui/ClipArea.h"
#include "gui/DragWidget.h"
#include "gui/DropDown.h"
#include "gui/GeneralButton.h"
#include "gui/Image.h"
#include "gui/Label.h"
#include "gui/Line.h"
#include "gui/MultiLine.h"
#include "gui/Popup.h"
#include "gui/RadioButton.h"
#include "gui/RichTextWidget.h"
#include "gui/Scaler.h"
#include "gui/ScrimWidget.h"
#include "gui/ScrolledWindow.h"
#include "gui/ShapeWidget.h"
#include "gui/Slider.h"
#include "gui/SliderArrow.h"
#include "gui/SliderHandle.h"
#include "gui/Spacer.h"
#include "gui/Spline2DWidget.h"
#include "gui/TabControl.h"
#include "gui/TabDivider.h"
#include "gui/TabLabelBox.h"
#include "gui/TabPanel.h"
#include "gui/TextBoxWidget.h"
#include "gui/TextEntry.h"
#include "input/Pointer.h"
#include "shape/Shape.h"
#include "support/AllocationCount.h"
#include "support/NullCanvas.h"
#include "support/RecordingCanvas.h"

#include <gtest/gtest.h>

using namespace guitest;

namespace {

// Draws through a vertex renderer that keeps its storage, and keeps nothing.
class DroppingCanvas : public testing_support::NullCanvas {
public:
  // The renderer is built with a reference to this canvas; m_state is declared before m_renderer,
  // so the render state already exists when the renderer is constructed.
  DroppingCanvas() : m_renderer(*this) {}
  // Every draw of every frame goes through this one renderer, so whatever it grows during the
  // warm-up frames is still there for the counted ones.
  video::VertexRenderer &vertexRenderer() override { return m_renderer; }
  // Both overloads return the same member, so const and non-const callers see one render state.
  video::RenderState &renderState() override { return m_state; }
  const video::RenderState &renderState() const override { return m_state; }

private:
  testing_support::PlainRenderState m_state;
  video::OpenGLVertexRenderer m_renderer;
};

// Each test builds a page of widgets, then counts the heap allocations made while that page
// updates and draws.
class WidgetFrameAllocation : public GuiTest {
protected:
  // Makes the widget, loads its settings from dictionary text and hands it to the page; page must
  // already be set by shownPage, since it starts null. The pointer is returned so a test can
  // adjust the widget further.
  template <typename W> W *add(const wchar_t *settings) {
    auto *w = new W;
    w->load(dictionaryOf(settings));
    page->addChild(w);
    return w;
  }
  // Update comes before render, so each drawn frame shows the state that frame's step produced.
  void frame() {
    page->update(1 / 60.0f);
    page->render(canvas);
  }
  // A second of frames to warm up, then two seconds that allocate nothing.
  void expectWarmFramesAllocateNothing() {
    // Sixty frames, one second, let anything the widgets build on first use be made before
    // counting begins.
    for (int i = 0; i < 60; ++i)
      frame();
    // The count is reset only after the warm-up, so neither setup nor warm-up is counted.
    allocationCount = 0;
    allocationCounting = true;
    // 120 frames of 1/60 s are two seconds, so the box's one-second looping translation wraps at
    // least once while counting.
    for (int i = 0; i < 120; ++i)
      frame();
    // Counting stops before the assertion, so gtest's own allocations are not counted.
    allocationCounting = false;
    EXPECT_EQ(allocationCount, 0);
  }

  TestFonts fonts{database};
  GUI::Page *page = nullptr;
  // A member rather than a local, so its renderer and storage persist across all frames.
  DroppingCanvas canvas;
};

TEST_F(WidgetFrameAllocation, AFrameOfWidgetsAllocatesNothing) {
  page = shownPage();
  add<GUI::Box>(L"( size: [ 100 40 ] border: true: dropShadow: ( enabled: true: ) gradient: [ "
                L"[ 1 0 0 1 ] [ 0 1 0 1 ] [ 0 0 1 1 ] [ 0 0 0 1 ] ] animation: ( active: ( "
                L"channels: ( translationX: ( loop: true: frames: [ ( time: 0 value: 0 ) ( "
                L"time: 1 value: 10 ) ] ) ) ) ) )");
  add<GUI::Label>(L"( font: fontSystem: text: \"Score 100\" position: [ 50 300 ] layout: ( "
                  L"animate: true: characterDelay: 0.1 ) )");
  add<GUI::RichTextWidget>(L"( text: \"Some words to wrap\" width: 60 reveal: ( speed: 5 ) )");
  add<GUI::Image>(L"( color: [ 1 1 1 0.5 ] )");
  add<GUI::RadioButton>(L"( tooltip: \"Pick\" position: [ 200 200 ] )");
  auto *held = add<GUI::Button>(L"( position: [ 10 400 ] )");
  // Gives the button a 40 by 20 hit area for the press below.
  held->setHitArea(new math::Rectangle(rect(0, 0, 40, 20)));
  auto *hovered = add<GUI::CheckButton>(L"( tooltip: \"Check\" position: [ 100 100 ] "
                                        L"accelerator: ( key: F5: modifiers: [ Ctrl: ] ) )");
  // This button's OVER state is set directly further down, because the pointer stays on the held
  // button.
  hovered->setHitArea(new math::Rectangle(rect(0, 0, 40, 20)));
  add<GUI::Line>(L"( start: [ 0 0 ] end: [ 30 10 ] width: 2 )");
  add<GUI::Border>(L"( size: [ 60 30 ] width: 3 dropShadow: ( enabled: true: ) )");
  // The 80 by 80 spacer is larger than the 50 by 50 area, so clipping actually cuts the child.
  add<GUI::ClipArea>(L"( area: [ 0 0 50 50 ] position: [ 20 20 ] )")
      ->addChild(new GUI::Spacer(math::Vector2(80, 80)));
  add<GUI::ScrimWidget>(L"( color: [ 0 0 0 0.2 ] )");
  add<GUI::Scaler>(L"( min: 0 max: 10 )");
  add<GUI::Popup>(L"( title: \"Options\" position: [ 160 240 ] )");
  auto *dropDown = add<GUI::DropDown>(L"( font: font: text: \"a\" items: [ \"a\" \"bb\" ] "
                                      L"position: [ 200 100 ] )");
  // Two sliders, each a handle and two arrows, so the window can scroll both ways.
  auto *scrolled = new GUI::ScrolledWindow(
      new GUI::Slider(new GUI::SliderHandle, new GUI::SliderArrow, new GUI::SliderArrow),
      new GUI::Slider(new GUI::SliderHandle, new GUI::SliderArrow, new GUI::SliderArrow));
  scrolled->load(dictionaryOf(L"( size: [ 100 100 ] position: [ 100 300 ] hAlign: fixed: "
                              L"vAlign: fixed: )"));
  // Contents of 150 by 300 in a 100 by 100 window leave room to scroll in both directions.
  scrolled->addToContents(new GUI::Spacer(math::Vector2(150, 300)));
  page->addChild(scrolled);
  // Layout is applied after every child is added and before the list opens and the button is
  // pressed, so those act on laid-out widgets.
  page->callNativeMethod(Symbol::intern(L"applyLayout"));
  dropDown->open();
  // The held arrow steps the slider and scrolls every frame.
  scrolled->verticalSlider()->forwardArrow()->setState(GUI::Button::DOWN);
  // The pointer sits at the press point, so it stays over the held button throughout the frames.
  framework::setPointerPosition(math::Vector2i(20, 410));
  // Pressed directly: the open list holds the page's pointer capture until then.
  held->handleEvent(pointer(framework::InputEvent::BUTTON_DOWN, 20, 410));
  // These guard the premise: if the list closed or the button were released, the counted frames
  // would exercise less.
  ASSERT_TRUE(dropDown->isOpen());
  ASSERT_EQ(held->state(), GUI::Button::DOWN);
  hovered->setState(GUI::Button::OVER);
  expectWarmFramesAllocateNothing();
}

// A tab control, a scrolled list being typed into, a scrolling shape and a
// ribbon being revealed.
TEST_F(WidgetFrameAllocation, AFrameOfTabsListsAndMediaAllocatesNothing) {
  page = shownPage();
  // The tab control is made from its label box, divider and panel, then loaded like the others.
  auto *tabs = new GUI::TabControl(new GUI::TabLabelBox, new GUI::TabDivider, new GUI::TabPanel);
  tabs->load(dictionaryOf(L"( tabSize: [ 40 20 ] tabs: [ ( text: \"one\" ) ( text: \"two\" ) ] "
                          L"position: [ 20 460 ] )"));
  page->addChild(tabs);
  // Five entries in a window 60 high.
  auto *list = add<GUI::MultiLine>(L"( windowSize: [ 100 60 ] position: [ 160 200 ] contents: [ "
                                   L"\"alpha\" \"beta\" \"gamma\" \"delta\" \"epsilon\" ] )");
  auto *shaped = add<GUI::ShapeWidget>(L"( scrollTexture: [ 0.01 0 ] )");
  // Uses the shape loading produced if there is one, otherwise a new one; either way it is given
  // four vertices and set back.
  auto *shape = shaped->shape() ? shaped->shape() : new shape::Shape;
  shape->setVertexCount(4);
  shaped->setShape(shape);
  add<GUI::Spline2DWidget>(L"( spline: ( type: catmullRom2D: points: [ [ 0 0 ] [ 10 0 ] [ 20 5 ] "
                           L"[ 30 0 ] [ 40 5 ] ] ) action: ( method: beginReveal: revealSpeed: 0.1 "
                           L"revealBuffer: 0.2 ) )");
  page->callNativeMethod(Symbol::intern(L"applyLayout"));
  // The key press happens before the warm-up, so the list's response to typing is part of the
  // state being measured.
  list->onKeyPress(key('g'));
  // Index 4 is the fifth and last entry, "epsilon".
  list->select(4);
  list->scrollToSelection();
  expectWarmFramesAllocateNothing();
}

// Editing fields with their cursors blinking, a framed button, a container
// playing a skeleton and a drag widget.
TEST_F(WidgetFrameAllocation, AFrameOfTextFieldsAndAnimatedWidgetsAllocatesNothing) {
  // The skeleton is registered before the page is built, so the container below can find "spin" by
  // name.
  TestSkeletons skeletons{database};
  // One node whose rotation loops from 0 to 90 over one second.
  skeletons.add(L"spin", dictionaryOf(L"( root: ( name: n: animation: ( channels: ( rotation: "
                                      L"( loop: true: frames: [ ( time: 0 value: 0 ) ( time: 1 "
                                      L"value: 90 ) ] ) ) ) ) )"));
  page = shownPage();
  auto *entry = add<GUI::TextEntry>(L"( font: fontSystem: boxSize: [ 100 20 ] text: \"entry\" "
                                    L"selectAll: true: tooltip: \"tip\" position: [ 60 60 ] )");
  auto *box = add<GUI::TextBoxWidget>(
      L"( textBox: ( font: fontSystem: boxSize: [ 100 60 ] maxWidth: 40 style: underline: "
      L"maxLines: 3 text: \"some words\\nwrap\" ) position: [ 200 300 ] )");
  // Keyboard focus on the text box keeps its cursor blinking through the frames.
  page->setKeyboardFocus(box);
  auto *button = new GUI::GeneralButton;
  button->setFrame(true);
  button->setLabel(String(L"Play"));
  button->setSubLabel(String(L"now"));
  button->labelFormat().setFont(Symbol::intern(L"fontSystem"));
  button->setState(GUI::Button::OVER);
  page->addChild(button);
  auto *animated = new GUI::AnimatedContainer;
  animated->addChild(new GUI::Spacer(math::Vector2(10, 10)));
  page->addChild(animated);
  // The container starts playing "spin" before the frames; the test expects it still visible
  // afterwards.
  animated->playAndHide(Symbol::intern(L"spin"), 0.01f);
  add<GUI::DragWidget>(L"( minX: 0 )");
  page->callNativeMethod(Symbol::intern(L"applyLayout"));
  // The pointer rests at the entry's position, 60,60.
  framework::setPointerPosition(math::Vector2i(60, 60));
  expectWarmFramesAllocateNothing();
  EXPECT_TRUE(animated->visible());
  // selectAll still leaves text selected after three seconds of frames.
  EXPECT_NE(entry->selectedText().length(), 0u);
}

} // namespace

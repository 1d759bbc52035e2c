#pragma once
// The root of a widget tree and the unit the game shows and hides. A page
// lives on a named layer, runs a timed life cycle (enter, active, exit,
// inactive), owns its widgets' keyboard focus and pointer capture, and may be
// modal or a drop-down that closes when pressed outside.

#include "container/Vector.h"
#include "gui/Widget.h"
#include "quip/Array.h"
#include "xstring/Symbol.h"

#include <cstdint>

namespace GUI {

// What happens on entering one state.
struct PageTransition {
  // Negative: the state never ends by itself.
  float duration = 0;
  quip::Array code{0};
  Symbol sound;
};

class Page : public Widget {
public:
  enum State : uint32_t { ENTER = 0, ACTIVE = 1, EXIT = 2, INACTIVE = 3 };

  Page();
  ~Page() override;

  void update(float dt) override;
  void render(video::Canvas &canvas) override;
  bool isFinished() const override { return Widget::isFinished(); }
  void onEnter() override;
  bool hasPage() const override { return true; }
  Page *page() const override { return const_cast<Page *>(this); }
  Widget *findWidget(Symbol name) override;
  bool handleEvent(const framework::InputEvent &event) override;
  bool onPointerDown(const framework::InputEvent &event) override;
  bool onPointerUp(const framework::InputEvent &event) override;
  bool onPointerMove(const framework::InputEvent &event) override;
  bool onCharacter(const framework::InputEvent &event) override;
  bool onKeyPress(const framework::InputEvent &event) override;
  bool onKeyRelease(const framework::InputEvent &event) override;
  void serialize(file::ByteReceiver &out) const override;
  void deserialize(file::ByteProducer &in) override;
  void load(const quip::Dictionary &dictionary) override;
  // Run by onEnter after the children's; for pages that refresh on entry.
  virtual void afterEnter() {}
  // Run on a shown page by the reader of a saved game once all of it is
  // back (every page's record and the game they show): for a page whose
  // progress lies outside its record, or follows what the game holds.
  virtual void afterRestore() {}
  // Whether the page, laid out for the window it is shown in by the reader
  // of a saved game (see PagePlacement.h), keeps the saved place of its
  // own: none by default, where the page's maker put it being the only one.
  // A page that play moves (dragged by its popup's title bar, put away from
  // the ball) keeps a saved place that play could have given it on this
  // window. Asked once its widgets are laid out.
  virtual bool keepsSavedPlace(math::Vector2 place) const;
  // Whether a saved game shows the page again when a later run resumes it:
  // one that tells only of the run that showed it (the fade over the game it
  // resumed, a word of what befell it) is read from its record and then put
  // away. Pages shown again in the same run (its window made again at
  // another size) come back as they stood. All but such pages outlast it.
  virtual bool outlastsItsRun() const { return true; }

  uint32_t state() const { return m_state; }
  double stateTime() const { return m_stateTime; }
  void setState(int state);
  void enter();
  void exit();
  PageTransition &stateTransition(int state) { return m_transitions[state]; }
  PageTransition &transition() { return m_transitions[m_state]; }

  Symbol layerName() const { return m_layerName; }
  void setLayerName(Symbol name) { m_layerName = name; }
  bool modal() const { return m_modal; }
  void setModal(bool modal) { m_modal = modal; }
  bool dropDown() const { return m_dropDown; }
  void setDropDown(bool dropDown) { m_dropDown = dropDown; }

  Widget *pointerCapture() const { return m_pointerCapture; }
  Widget *keyboardFocus() const { return m_keyboardFocus; }
  Widget *defaultWidget() const { return m_defaultWidget; }
  void capturePointer(Widget *widget);
  void releasePointer(Widget *widget);
  void releaseKeyboardFocus(Widget *widget);
  void setKeyboardFocus(Widget *widget);
  void setDefaultWidget(Widget *widget) { m_defaultWidget = widget; }
  void addFocusable(Widget *widget) { m_focusList.push(widget); }
  const container::Vector<Widget *> &focusList() const { return m_focusList; }
  bool cycleFocus(bool backwards);
  // Drops every hold the page has on the widget, which is leaving it: the
  // focus, the capture, the default widget and its place in the focus list.
  void forgetWidget(const Widget *widget);

  // Runs the "value" code that the widget writes, with the arguments on the
  // stack (the first on top); false, after a report, when there is none.
  bool callMethod(Symbol widgetName, const quip::Array &arguments);
  void attachToLayer();
  // To the front of its layer at once, not at the layer's next update (a
  // resumed game stacks its pages before any frame).
  void attachToLayerNow();
  void placeOnScreen();

private:
  void runTransition(uint32_t state);
  bool handleKey(const framework::InputEvent &event, bool press);

  uint32_t m_state = INACTIVE;
  // A page may stay in a state for days: a float clock would stop there,
  // its step below half its precision.
  double m_stateTime = 0;
  Symbol m_layerName;
  PageTransition m_transitions[4];
  Widget *m_pointerCapture = nullptr;
  Widget *m_keyboardFocus = nullptr;
  Widget *m_defaultWidget = nullptr;
  bool m_modal = false;
  bool m_dropDown = false;
  container::Vector<Widget *> m_focusList;
};

} // namespace GUI

/*
 * Implements the base widget: a tree node that owns its children and forwards walks down them.
 * Children leave the tree in one of two ways: deleted at once, or retired to the widget registry
 * after the page lets go of them. Coordinates map to the screen by adding the offsets of every
 * ancestor. Each widget keeps four optional animations and four script tracks, one per page state,
 * and picks the one for the page's current state during update and drawing. Layout requests and
 * scroll requests climb to the root or to the first ancestor that handles them. Scripts run on the
 * current database's framework manager.
 */
#include "gui/Widget.h"

#include "animation/AnimationDefinition.h"
#include "error/Log.h"
#include "error/Report.h"
#include "file/Database.h"
#include "gui/Layout.h"
#include "gui/Page.h"
#include "gui/WidgetRegistry.h"
#include "math/Bounds2D.h"
#include "quip/FrameworkManager.h"
#include "quip/Interpreter.h"
#include "quip/ReadContext.h"
#include "quip/ScriptFrame.h"
#include "quip/ScriptManager.h"
#include "video/Canvas.h"
#include "video/Window.h"

#include <algorithm>

namespace GUI {

Widget::Widget() : m_onKeyPress(0), m_onKeyRelease(0) {}

Widget::~Widget() {
  // Each widget of a removed branch passes here while still linked to its
  // page (a page being destroyed answers none), so no hold of the page on
  // it outlives it.
  if (Page *owner = page())
    owner->forgetWidget(this);
  // Children go first, through destroyChildren, while they still point at this widget, so their
  // own destructors reach the page through it.
  destroyChildren();
  // The per-state animations, the script tracks and the hit area are owned; an unset slot is null,
  // and deleting null does nothing.
  for (animation::AnimationDefinition *animation : m_stateAnimations)
    delete animation;
  for (quip::ScriptFrameTrack *track : m_stateScripts)
    delete track;
  delete m_hitArea;
}

// Tree.

void Widget::addChild(Widget *child) {
  // From here this widget owns the child: it is deleted by removeChild, by destroyChildren or by
  // this widget's destructor, and it is walked and drawn after the earlier children.
  child->m_parent = this;
  m_children.push(child);
}

void Widget::removeChild(Widget *child) {
  // Linear search; the later children each shift down one place to keep their order, and the pop
  // drops the last slot, which now holds a copy. Example: removing B from A, B, C moves C to index
  // 1 and leaves A, C.
  for (uint32_t i = 0; i < m_children.size(); ++i) {
    if (m_children[i] != child)
      continue;
    for (uint32_t j = i + 1; j < m_children.size(); ++j)
      m_children[j - 1] = m_children[j];
    m_children.pop();
    // onChildRemoved runs before the delete, so an override can still read the child.
    onChildRemoved(child);
    delete child;
    return;
  }
  // A child that is not found is only logged; it is not deleted.
  logLine(String(L"Child '") + quip::shownName(child->name().text()) + L"' not found in widget: '" +
          quip::shownName(m_name.text()) + L"'");
}

void Widget::destroyChildren() {
  // Pops from the end, so children are removed in the reverse of the order they were added.
  while (!m_children.isEmpty()) {
    Widget *child = m_children.last();
    m_children.pop();
    onChildRemoved(child);
    delete child;
  }
}

namespace {

// The page lets go of a widget leaving its tree, and of the widget's own.
void releaseFromPage(Page &page, Widget &widget) {
  // Drops the pointer hold, the keyboard focus and the default-widget role, then recurses, so no
  // page reference to any widget of the branch is left.
  page.releasePointer(&widget);
  page.releaseKeyboardFocus(&widget);
  if (page.defaultWidget() == &widget)
    page.setDefaultWidget(nullptr);
  for (Widget *child : widget.children())
    releaseFromPage(page, *child);
}

} // namespace

void Widget::retireChildren() {
  WidgetRegistry *registry = WidgetRegistry::instance();
  // The page is found once, before the children are unlinked; outside a page, holder is null and
  // nothing is released.
  Page *holder = hasPage() ? page() : nullptr;
  while (!m_children.isEmpty()) {
    Widget *child = m_children.last();
    m_children.pop();
    if (holder)
      releaseFromPage(*holder, *child);
    onChildRemoved(child);
    // With its parent cleared, the child no longer finds a page, so its later deletion skips
    // forgetWidget; releaseFromPage above did that letting go instead.
    child->m_parent = nullptr;
    registry->retire(child);
  }
}

// Forwarding walks.

void Widget::databaseWillLoad() {
  // The base versions of these walks only forward to each child in list order; an override that
  // does its own work must still call them to reach the subtree.
  for (Widget *child : m_children)
    child->databaseWillLoad();
}
void Widget::databaseDidLoad() {
  for (Widget *child : m_children)
    child->databaseDidLoad();
}
void Widget::databaseDidReload() {
  for (Widget *child : m_children)
    child->databaseDidReload();
}
void Widget::databaseWillReload() {
  for (Widget *child : m_children)
    child->databaseWillReload();
}

void Widget::collectFocusable() {
  // Collects in pre-order: this widget before its descendants, and siblings in child order.
  if (m_keyboardFocusable && hasPage())
    page()->addFocusable(this);
  for (Widget *child : m_children)
    child->collectFocusable();
}

void Widget::touch() {
  for (Widget *child : m_children)
    child->touch();
}
void Widget::onEnter() {
  for (Widget *child : m_children)
    child->onEnter();
}
void Widget::onActive() {
  for (Widget *child : m_children)
    child->onActive();
}
void Widget::onExit() {
  for (Widget *child : m_children)
    child->onExit();
}
void Widget::onInactive() {
  for (Widget *child : m_children)
    child->onInactive();
}
void Widget::onLayoutApplied() {
  for (Widget *child : m_children)
    child->onLayoutApplied();
}
void Widget::resetPointerState() {
  for (Widget *child : m_children)
    child->resetPointerState();
}

// The base answers defer to the parent; a widget with no parent answers false and null unless an
// override answers for itself.
bool Widget::hasPage() const { return m_parent && m_parent->hasPage(); }

Page *Widget::page() const { return m_parent ? m_parent->page() : nullptr; }

Widget *Widget::findWidget(Symbol name) {
  // Depth-first with this widget first; when names repeat, the first match in that order wins.
  if (m_name == name)
    return this;
  for (Widget *child : m_children)
    if (Widget *found = child->findWidget(name))
      return found;
  return nullptr;
}

bool Widget::isHighlighted() const {
  // The base widget counts as highlighted only when some descendant's override says so.
  for (Widget *child : m_children)
    if (child->isHighlighted())
      return true;
  return false;
}

// Coordinates.

math::Vector2 Widget::toScreen(math::Vector2 p) const {
  // Adds the offset of this widget and of every ancestor. Example: a widget at (10,5) under a
  // parent at (100,200) under a root at (0,0) maps local (1,1) to (111,206).
  for (const Widget *w = this; w; w = w->m_parent)
    p += w->m_position;
  return p;
}

math::Vector2 Widget::fromScreen(math::Vector2 p) const {
  // The exact inverse of toScreen: it subtracts the same chain of offsets.
  for (const Widget *w = this; w; w = w->m_parent)
    p -= w->m_position;
  return p;
}

math::Rectangle Widget::screenRectangle() const {
  // The layout rectangle is in local coordinates; it is shifted by the screen position of this
  // widget's origin.
  math::Rectangle r = m_layoutRect;
  r.translate(toScreen(math::Vector2()));
  return r;
}

math::Rectangle Widget::clipRectangle() const {
  // The base widget adds no clip of its own: the nearest ancestor that overrides this decides it,
  // or the whole window at the root.
  if (m_parent)
    return m_parent->clipRectangle();
  return video::Window::screenRectangle();
}

namespace {
bool inside(const math::Rectangle &r, math::Vector2 p) {
  // Edges count as inside: for x 0 and width 10, both 0 and 10 pass.
  return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}
} // namespace

bool Widget::containsPoint(math::Vector2 screen) const {
  // A point outside the inherited clip never hits. Otherwise the test runs in local coordinates,
  // against the hit area when one is set, else against localRectangle.
  if (!inside(clipRectangle(), screen))
    return false;
  math::Vector2 q = fromScreen(screen);
  if (m_hitArea)
    return m_hitArea->contains(q);
  return inside(hitRectangle(), q);
}

// This differs from containsPoint only when there is no hit area: it then tests the layout
// rectangle instead of localRectangle.
bool Widget::layoutContains(math::Vector2 screen) const {
  if (!inside(clipRectangle(), screen))
    return false;
  math::Vector2 q = fromScreen(screen);
  if (m_hitArea)
    return m_hitArea->contains(q);
  return inside(m_layoutRect, q);
}

math::Rectangle Widget::hitRectangle() const {
  return m_hitArea ? m_hitArea->boundingRectangle() : localRectangle();
}

void Widget::setHitArea(math::Bounds2D *hitArea) {
  // Setting the same pointer again returns here; without this check the area still in use would be
  // deleted.
  if (hitArea == m_hitArea)
    return;
  delete m_hitArea;
  m_hitArea = hitArea;
}

void Widget::setAnimation(int state, animation::AnimationDefinition *animation) {
  // Precondition: state is 0 to 3, because it indexes the four slots directly. The same pointer is
  // ignored, so it is not deleted while still held.
  if (m_stateAnimations[state] == animation)
    return;
  delete m_stateAnimations[state];
  m_stateAnimations[state] = animation;
}

void Widget::setScriptTrack(int state, quip::ScriptFrameTrack *track) {
  if (m_stateScripts[state] == track)
    return;
  delete m_stateScripts[state];
  m_stateScripts[state] = track;
}

animation::AnimationDefinition *Widget::currentAnimation() const {
  if (!hasPage())
    return nullptr;
  uint32_t state = page()->state();
  // Page states outside 0 to 3 give nothing, rather than reading past the four slots.
  return state < 4 ? m_stateAnimations[state] : nullptr;
}

quip::ScriptFrameTrack *Widget::currentScriptTrack() const {
  if (!hasPage())
    return nullptr;
  uint32_t state = page()->state();
  return state < 4 ? m_stateScripts[state] : nullptr;
}

// Queries.

bool Widget::isVisibleInTree() const {
  // A widget is hidden when it or any of its ancestors is hidden.
  for (const Widget *w = this; w; w = w->m_parent)
    if (!w->m_visible)
      return false;
  return true;
}

// A widget outside any page has no state to be interactive or drawn in.
bool Widget::isInteractive() const {
  // Only the ENTER and ACTIVE page states take input.
  if (!m_visible || isFinished() || !hasPage())
    return false;
  uint32_t state = page()->state();
  return state == Page::ENTER || state == Page::ACTIVE;
}

namespace {
bool wholeTreeCullable(const Widget &w) {
  // A widget is culled only when it and every descendant allow it, so one non-cullable descendant
  // keeps all of its ancestors drawn.
  if (!w.isCullable())
    return false;
  for (Widget *child : w.children())
    if (!wholeTreeCullable(*child))
      return false;
  return true;
}
} // namespace

bool Widget::isCulled() const {
  if (!wholeTreeCullable(*this))
    return false;
  math::Rectangle clip = clipRectangle();
  math::Rectangle box = screenRectangle();
  // Touching edges count as overlap. Example: clip at x 0 with width 320 and box at x 320 with
  // width 10 give 0<=330 and 320<=320, so the box is drawn.
  bool overlaps = clip.x <= box.x + box.width && box.x <= clip.x + clip.width &&
                  clip.y <= box.y + box.height && box.y <= clip.y + clip.height;
  return !overlaps;
}

bool Widget::shouldRender() const {
  if (!m_visible || !hasPage() || page()->state() == Page::INACTIVE)
    return false;
  return !isCulled();
}

// Update and drawing.

void Widget::update(float dt) {
  // A hidden widget updates neither itself nor its subtree. Each update fires only the span that
  // ends now, so script frames that fall while it is hidden are never fired later.
  if (!m_visible)
    return;
  // p is null outside a page; it is used only once currentScriptTrack has found a track, and
  // finding one needs a page.
  Page *p = page();
  refreshAnimation();
  if (quip::ScriptFrameTrack *track = currentScriptTrack()) {
    double now = p->stateTime();
    // Fires the frames between the previous update and now, clamped at 0 so that a state's first
    // update does not reach back before the state began. Example: a stateTime of 0.01 with dt
    // 0.016 fires 0 to 0.01.
    track->fire(std::max(0.0, now - dt), now);
  }
  for (Widget *child : m_children)
    child->update(dt);
}

// The look at the page's state time; identity without an animation.
void Widget::refreshAnimation() {
  if (animation::AnimationDefinition *animation = currentAnimation())
    animation->evaluate(m_animationState, page()->stateTime());
  else
    m_animationState.reset();
}

void Widget::refreshAnimations() {
  refreshAnimation();
  for (Widget *child : m_children)
    child->refreshAnimations();
}

void Widget::beginRender(video::Canvas &canvas, bool &animated) {
  // The translation is applied before the animation state, and endRender undoes them in reverse,
  // so the canvas is left as it was for the next sibling.
  canvas.translate(m_position);
  // animated carries over to endRender, so it undoes exactly what was applied here, even if the
  // current animation changes during drawing.
  animated = currentAnimation() != nullptr;
  if (animated)
    canvas.applyAnimationState(m_animationState);
}

void Widget::endRender(video::Canvas &canvas, bool animated) {
  if (animated)
    canvas.unapplyAnimationState(m_animationState);
  canvas.translate(-m_position.x, -m_position.y);
}

void Widget::render(video::Canvas &canvas) {
  if (!shouldRender())
    return;
  bool animated = false;
  // Order: this widget's own draw, then the children in list order (later ones on top), then
  // drawAfterChildren, all inside this widget's translation.
  beginRender(canvas, animated);
  draw(canvas);
  for (Widget *child : m_children)
    child->render(canvas);
  drawAfterChildren(canvas);
  endRender(canvas, animated);
}

void Widget::renderOverlay(video::Canvas &canvas) {
  if (!shouldRender())
    return;
  bool animated = false;
  beginRender(canvas, animated);
  // The overlay pass has no after-children hook. A hidden or culled widget skips the overlay of
  // its whole subtree.
  drawOverlay(canvas);
  for (Widget *child : m_children)
    child->renderOverlay(canvas);
  endRender(canvas, animated);
}

// Layout and scrolling.

void Widget::requestLayout() {
  // Requests climb to the root, which lays out the whole tree, unless an ancestor's override stops
  // them sooner.
  if (m_parent)
    m_parent->requestLayout();
  else
    applyLayout(*this);
}

Widget *Widget::scrollIntoView(const math::Rectangle &rectangle, bool horizontal, bool vertical) {
  // Passed up until an ancestor handles it; null at the root means nothing scrolled.
  return m_parent ? m_parent->scrollIntoView(rectangle, horizontal, vertical) : nullptr;
}

Widget *Widget::scrollBy(math::Vector2 offset) {
  return m_parent ? m_parent->scrollBy(offset) : nullptr;
}

bool Widget::callNativeMethod(Symbol method) {
  // Only applyLayout is known here, and it runs on this widget's subtree. Any other name is
  // reported as an error and returns false, so an override answers its own names first.
  if (method == SYM(L"applyLayout")) {
    applyLayout(*this);
    return true;
  }
  framework::reportError(String(L"Widget native method not handled: ") +
                         quip::shownName(method.text()));
  return false;
}

// Scripts.

quip::Dictionary Widget::scriptLocals() const {
  quip::Dictionary locals;
  // The script sees names: this widget's name, and its page's name, which is the empty symbol
  // outside a page.
  locals.set(SYM(L"this"), quip::Token(m_name, false));
  Symbol pageName = hasPage() ? page()->name() : Symbol::emptySymbol();
  locals.set(SYM(L"page"), quip::Token(pageName, false));
  return locals;
}

quip::Interpreter *Widget::spawnScript(const quip::Array &code) {
  // With no script manager for the current database, nothing is spawned and null is returned;
  // callers must check.
  quip::ScriptManager *manager = quip::frameworkManager(Database::current());
  if (!manager)
    return nullptr;
  quip::Interpreter *script = manager->spawn(code);
  // The locals are pushed before the script runs, so "this" and "page" resolve from its first
  // step.
  script->pushDictionary(scriptLocals());
  return script;
}

void Widget::runScript(const quip::Array &code) {
  if (code.count() == 0)
    return;
  if (quip::Interpreter *script = spawnScript(code))
    script->scriptManager()->finish(script);
}

quip::Interpreter *Widget::spawnScript(Symbol name, const quip::Array &code) {
  // Same as the unnamed form, except that the manager spawns the script under the given name.
  quip::ScriptManager *manager = quip::frameworkManager(Database::current());
  if (!manager)
    return nullptr;
  quip::Interpreter *script = manager->spawn(name, code);
  script->pushDictionary(scriptLocals());
  return script;
}

} // namespace GUI

/*
 * Shows the catalogue's levels as a row of 3D cards seen through a perspective camera, with the
 * selected card facing forward in the middle and the rest turned aside, plus a caption and a
 * trough with a handle. Swipes over the card band, drags along the trough and restored saves
 * change the selection. Each change retargets every card's Entry, which then eases from its
 * current pose toward the pose of its offset from the selection as update advances it. When the
 * selected card has nearly arrived, or a drag ends, the optional scores panel is told the level. A
 * tap on the selected card that moved nothing opens the level, or the locked page.
 */
#include "tumblix/gui/LevelList.h"

#include "animation/Skeleton.h"
#include "animation/SkeletonStore.h"
#include "billboard/Billboard2D.h"
#include "file/BinaryPrimitives.h"
#include "file/BufferBinary.h"
#include "file/Database.h"
#include "file/SavedField.h"
#include "gui/Page.h"
#include "gui/PageFactory.h"
#include "input/InputEvent.h"
#include "math/CatmullRomSpline2D.h"
#include "math/Scalar.h"
#include "tumblix/engine/application/Engine.h"
#include "tumblix/engine/level/LevelCatalogue.h"
#include "tumblix/engine/media/GameTexture.h"
#include "tumblix/gui/GlobalScores.h"
#include "tumblix/gui/PageKit.h"
#include "tumblix/scores/UserProfile.h"
#include "video/Canvas.h"
#include "video/Quad3D.h"
#include "video/Window.h"

#include <algorithm>
#include <cmath>

namespace GUI {

namespace {

// A card is two thirds of a unit wide and one unit high.
const math::Vector2 cardSize(0.6667f, 1.0f);
// A unit direction toward the camera; times five, it places the camera at (0, 1.305, 4.825).
const math::Vector3 cameraDirection(0.0f, 0.261f, 0.965f);
const math::Vector2 cameraOffset(0.0f, -10.0f);
// Every move lasts one second, so a card's progress of 0.9 is reached 0.9 s after its last
// retarget.
constexpr float moveSeconds = 1.0f;
constexpr float swipeStep = 40.0f;
// The trough's centre line is 140 px down, and it stops 50 px short of each side; scrollTo,
// handlePosition and draw share these values.
constexpr float troughY = 140.0f;
constexpr float troughInset = 50.0f;
constexpr float tapSlack = 5.0f;

// Edges count as inside.
bool inside(math::Vector2 p, float x, float y, float width, float height) {
  return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
}

// A band 120 px high, centred on the screen's middle row and as wide as the screen.
bool inCardBand(math::Vector2 p) {
  const math::Vector2 size = video::Window::screenSize();
  return inside(p, 0.0f, video::Window::screenCenter().y - 60.0f, size.x, 120.0f);
}

// From 120 to 160 px, that is, 20 px on either side of troughY.
bool inTroughRegion(math::Vector2 p) {
  return inside(p, 0.0f, 120.0f, video::Window::screenSize().x, 40.0f);
}

// Levels with an index below this count are playable; the rest show the locked card.
uint32_t unlockedCount() { return UserProfile::instance().levelsUnlocked(); }

} // namespace

// The curve rises from 0 by halving the distance left at each tenth, so a
// move starts fast and settles softly.
const math::CatmullRomSpline2D &LevelList::easingCurve() {
  // Built once and kept for the program's life. The leading count of 12 matches the one start
  // point, ten sampled points and one end point written after it.
  static const math::CatmullRomSpline2D *curve = [] {
    auto *made = new math::CatmullRomSpline2D;
    file::BufferBinary points;
    file::write(uint32_t(12), points);
    auto point = [&points](float x, float y) {
      file::write(x, points);
      file::write(y, points);
    };
    point(0.0f, -1.0f);
    float y = 0.0f;
    for (int i = 0; i < 10; ++i) {
      point(0.1f * float(i), y);
      // The y values run 0, 0.5, 0.75, 0.875 and so on, reaching about 0.998 at x = 0.9.
      y += (1.0f - y) * 0.5f;
    }
    point(2.0f, 1.0f);
    points.seek(0);
    made->read(points);
    return made;
  }();
  return *curve;
}

float LevelList::ease(float p) { return easingCurve().pointAt(std::clamp(p, 0.0f, 1.0f)).y; }

LevelList::Pose LevelList::pose(int32_t k) {
  Pose p;
  if (k == 0)
    return p;
  // Cards either side sit half a unit apart, pushed back 1.5 and a further 0.35 out. For example,
  // k = 2 gives (1.35, 0, -1.5) turned 60 degrees, and k = -1 gives (-0.85, 0, -1.5) turned -60
  // degrees.
  p.position = math::Vector3(0.5f * float(k), 0.0f, -1.5f);
  if (k > 0) {
    p.position.x += 0.35f;
    p.angle = 60.0f;
  } else {
    p.position.x -= 0.35f;
    p.angle = -60.0f;
  }
  return p;
}

void LevelList::Entry::place(int32_t k, const Pose &pose) {
  offset = k;
  // A zero duration makes advance leave current alone, so the card stays put until moveTo.
  current = from = to = pose;
  time = 0.0;
  duration = 0.0f;
}

void LevelList::Entry::moveTo(int32_t k, const Pose &pose, float seconds) {
  offset = k;
  // Starting from current rather than from the old target lets a retarget during a move carry on
  // from where the card is, without a jump.
  from = current;
  to = pose;
  time = 0.0;
  duration = seconds;
}

float LevelList::Entry::progress() const {
  // A zero duration reads as done.
  return time >= duration ? 1.0f : float(time / double(duration));
}

void LevelList::Entry::advance(float dt) {
  time += dt;
  if (duration <= 0.0f)
    return;
  const float p = time < duration ? float(time / double(duration)) : 1.0f;
  const float e = ease(p);
  current.position = from.position + (to.position - from.position) * e;
  current.angle = from.angle + (to.angle - from.angle) * e;
}

LevelList::LevelList(GlobalScores *scoresPanel) : m_scoresPanel(scoresPanel) {
  const math::Vector2 size = video::Window::screenSize();
  // Horizontal field of view for a 45-degree vertical one, capped at 60. At 1024x768 this gives
  // (60, 45); at 1280x720, fx is 80, so the result is (60, 33.75).
  const float fx = size.x * 45.0f / size.y;
  if (fx <= 60.0f)
    m_camera.setFov(math::Vector2(fx, 45.0f));
  else
    m_camera.setFov(math::Vector2(60.0f, size.y * 60.0f / size.x));
  m_camera.setPosition(cameraDirection * 5.0f);
  m_camera.setRotation(math::Vector3(-1.0f, 0.0f, 0.0f), 15.0f);
  m_camera.setScreenOffset(cameraOffset);
  // Builds the curve now rather than during the first move.
  easingCurve();
  m_caption.format().setFont(pageNames().fonts.fontMediumStroke);
  m_caption.format().color = math::Color(1.0f, 1.0f, 1.0f, 1.0f);
  setStrokeRim(m_caption.format());
  setSelected(0);
}

LevelList::~LevelList() {
  for (Entry *entry : m_entries)
    delete entry;
}

void LevelList::rebuild(uint32_t selection) {
  const uint32_t count = LevelCatalogue::instance().levelCount();
  // Entries are only recreated when the level count changes; otherwise the existing ones are
  // reused.
  if (m_entries.size() != count) {
    for (Entry *entry : m_entries)
      delete entry;
    m_entries.clear();
    for (uint32_t i = 0; i < count; ++i) {
      auto *entry = new Entry;
      entry->level = i;
      m_entries.push(entry);
    }
  }
  setSelected(selection);
  for (uint32_t i = 0; i < m_entries.size(); ++i) {
    const int32_t k = int32_t(i) - int32_t(selection);
    const Pose target = pose(k);
    Pose entrance;
    // The selected card flies in from the left at -45 degrees. The others start at twice their
    // target distance and one and a half times their angle; for example, k = 1 starts at (1.7, 0,
    // -3) turned 90 degrees.
    if (k == 0) {
      entrance.position = math::Vector3(-0.5f, 0.0f, -1.0f);
      entrance.angle = -45.0f;
    } else {
      entrance.position = target.position * 2.0f;
      entrance.angle = target.angle * 1.5f;
    }
    m_entries[i]->place(k, entrance);
    m_entries[i]->moveTo(k, target, moveSeconds);
  }
}

void LevelList::setSelected(uint32_t selection) {
  // The empty-caption test makes the first call write the caption, even when the selection already
  // matches.
  if (m_selected == selection && !m_caption.text().isEmpty())
    return;
  m_selected = selection;
  // Numbers are shown from 1: selection 0 reads "Level 1".
  m_caption.setText(String(L"Level ") + String::toString(int(selection + 1)));
}

void LevelList::select(uint32_t selection) {
  setSelected(selection);
  for (uint32_t i = 0; i < m_entries.size(); ++i) {
    const int32_t k = int32_t(i) - int32_t(selection);
    m_entries[i]->moveTo(k, pose(k), moveSeconds);
  }
}

bool LevelList::selectPrevious() {
  if (m_selected == 0)
    return false;
  select(m_selected - 1);
  // m_moved stops the release of this press from counting as a tap.
  m_moved = true;
  return true;
}

bool LevelList::selectNext() {
  if (m_selected + 1 >= m_entries.size())
    return false;
  select(m_selected + 1);
  m_moved = true;
  return true;
}

void LevelList::openSelected() {
  const PageNames &n = pageNames();
  Symbol pageName = n.pages.levelLocked;
  if (m_selected < unlockedCount()) {
    UserProfile &profile = UserProfile::instance();
    const uint32_t chosen = m_selected;
    // Captures the profile by reference and a copy of the index, for prepareStart to run later.
    profile.prepareStart([&profile, chosen] { profile.selectLevel(chosen); });
    pageName = n.pages.levelLoading;
  }
  if (Page *page = PageFactory::page(pageName))
    page->enter();
  // The tap path in onPointerUp returns before it clears the drag, so it is cleared here.
  m_dragging = false;
}

void LevelList::notifyScoresPanel() {
  if (m_scoresPanel)
    m_scoresPanel->update(4, 0, m_selected);
}

bool LevelList::panelBehind() const {
  return m_scoresPanel && m_scoresPanel->level() != m_selected;
}

void LevelList::update(float dt) {
  Widget::update(dt);
  for (Entry *entry : m_entries)
    entry->advance(dt);
  // The panel is told only once the card is 90% of the way there, so a quick run of swipes keeps
  // resetting progress and does not send every level it passes.
  if (m_selected < m_entries.size() && m_entries[m_selected]->progress() > 0.9f && panelBehind())
    notifyScoresPanel();
}

void LevelList::onEnter() {
  Widget::onEnter();
  rebuild(UserProfile::instance().currentLevel());
}

void LevelList::scrollTo(float x) {
  const float width = video::Window::screenSize().x;
  // The x position maps across the trough's span to an index. With width 1100 and 11 levels, x =
  // 550 gives t = 500 / 1000 = 0.5, so n = 5. An empty list selects 0.
  const float t = std::clamp((x - troughInset) / ((width - troughInset) - troughInset), 0.0f, 1.0f);
  const uint32_t count = m_entries.size();
  const int n = count > 0 ? math::round(float(count - 1) * t) : 0;
  if (uint32_t(n) != m_pressSelected)
    m_moved = true;
  select(uint32_t(n));
}

math::Vector2 LevelList::handlePosition() const {
  const float width = video::Window::screenSize().x;
  const uint32_t count = m_entries.size();
  // This is the inverse of scrollTo: with 11 levels and width 1100, selection 5 puts the handle at
  // x = 50 + 1000 * 0.5 = 550.
  const float share = count > 1 ? float(m_selected) / float(count - 1) : 0.0f;
  return math::Vector2(troughInset + (width - 2.0f * troughInset) * share, troughY);
}

// The pick line in the card's own frame (the inverse of the turn it is
// drawn with, about (0, -1, 0)), met with the card's plane z = 0.
bool LevelList::cardHit(const Entry &entry, const math::Segment3D &line) const {
  const float radians = entry.current.angle * float(M_PI) / 180.0f;
  const float c = std::cos(radians), s = std::sin(radians);
  auto local = [&](const math::Vector3 &world) {
    const math::Vector3 d = world - entry.current.position;
    return math::Vector3(d.x * c + d.z * s, d.y, -d.x * s + d.z * c);
  };
  const math::Vector3 a = local(line.start), b = local(line.end);
  // A line parallel to the card's plane never meets it.
  const float dz = a.z - b.z;
  if (dz == 0.0f)
    return false;
  // The fraction along the segment where z crosses 0; outside [0, 1] the crossing lies beyond the
  // segment's ends.
  const float t = a.z / dz;
  if (t < 0.0f || t > 1.0f)
    return false;
  const math::Vector3 hit = a + (b - a) * t;
  // The card is centred on its pose, so the hit must lie within 1/3 of it horizontally and 1/2
  // vertically.
  return std::fabs(hit.x) <= 0.5f * cardSize.x && std::fabs(hit.y) <= 0.5f * cardSize.y;
}

bool LevelList::hitTest(math::Vector2 point, uint32_t &index) const {
  const uint32_t count = m_entries.size();
  if (m_selected >= count)
    return false;
  const math::Segment3D line = m_camera.pickLineAtPixel(point);
  // The selected card is tried first, then the cards to its right nearest first, then those to its
  // left nearest first; the first hit wins.
  for (uint32_t i = m_selected; i < count; ++i)
    if (cardHit(*m_entries[i], line)) {
      index = i;
      return true;
    }
  for (uint32_t i = m_selected; i-- > 0;)
    if (cardHit(*m_entries[i], line)) {
      index = i;
      return true;
    }
  return false;
}

bool LevelList::onPointerDown(const framework::InputEvent &event) {
  if (m_entries.isEmpty())
    return false;
  const math::Vector2 p = framework::pointerPosition(event);
  // The trough takes the press before the card band.
  if (inTroughRegion(p)) {
    m_troughDragging = true;
    m_moved = false;
    m_pressSelected = m_selected;
    scrollTo(p.x);
    return true;
  }
  if (inCardBand(p)) {
    // The card under the press is only recorded here; whether the press was a tap is decided on
    // release.
    m_tapPending = hitTest(p, m_tappedIndex);
    m_dragging = true;
    m_dragAnchor = p;
    m_moved = false;
    m_pressSelected = m_selected;
    return true;
  }
  // Presses elsewhere are claimed only if m_consumeEvents is set.
  return m_consumeEvents;
}

bool LevelList::onPointerMove(const framework::InputEvent &event) {
  const math::Vector2 p = framework::pointerPosition(event);
  if (m_troughDragging) {
    scrollTo(p.x);
    return true;
  }
  if (!m_dragging)
    return m_consumeEvents;
  // A finger moved 40 pixels to the left brings the next level to the middle.
  if (p.x < m_dragAnchor.x - swipeStep && selectNext())
    m_dragAnchor = p;
  if (p.x > m_dragAnchor.x + swipeStep && selectPrevious())
    m_dragAnchor = p;
  return true;
}

bool LevelList::onPointerUp(const framework::InputEvent &event) {
  // The release of a double click's second press is not a tap of its own.
  if (event.clicks == 2)
    return m_consumeEvents;
  const math::Vector2 p = framework::pointerPosition(event);
  if (m_troughDragging) {
    m_troughDragging = false;
  } else {
    if (m_tapPending) {
      m_tapPending = false;
      // A tap opens the level only if it hit the card that was selected at press time, nothing
      // changed during the press, and the release is within 5 px horizontally of the press.
      if (m_tappedIndex == m_pressSelected && !m_moved &&
          std::fabs(p.x - m_dragAnchor.x) < tapSlack) {
        openSelected();
        return true;
      }
    }
    if (!m_dragging)
      return m_consumeEvents;
    m_dragging = false;
  }
  // On release the panel is told at once, without waiting for the 90% point in update.
  if (panelBehind())
    notifyScoresPanel();
  return true;
}

void LevelList::draw(video::Canvas &canvas) {
  Database *database = Database::current();
  const math::Vector2 size = video::Window::screenSize();
  const math::Vector2 centre = video::Window::screenCenter();

  m_caption.position = math::Vector2(centre.x, centre.y + 100.0f);
  m_caption.render(canvas);

  static const Symbol troughName = Symbol::intern(L"trough");
  if (SkeletonStore *store = database ? SkeletonStore::of(*database) : nullptr) {
    animation::Skeleton *trough = store->skeleton(troughName);
    const float width = trough->boundsHint.width;
    trough->animate(0.0f);
    canvas.pushMatrix();
    canvas.translate(centre.x, troughY);
    // Stretches the trough horizontally to span the screen minus both insets, the same span the
    // handle moves over; a zero width is left unscaled.
    canvas.scale(width > 0.0f ? (size.x - 2.0f * troughInset) / width : 1.0f, 1.0f);
    trough->render(canvas);
    canvas.popMatrix();
  }

  static const Symbol handleName = Symbol::intern(L"troughHandle");
  Billboard2D handle(database, handleName);
  handle.position = handlePosition();
  handle.render(canvas);

  if (m_entries.isEmpty())
    return;
  m_camera.apply(canvas);
  const uint32_t count = m_entries.size();
  // Capped so that a selection past the end still indexes a real entry.
  const uint32_t middle = std::min(m_selected, count - 1);
  // The left cards are drawn outward-in, then the right cards from the far end inward, so the
  // selected card is drawn last and sits over its neighbours.
  for (uint32_t i = 0; i < middle; ++i)
    drawCard(canvas, *m_entries[i]);
  for (uint32_t i = count; i-- > middle;)
    drawCard(canvas, *m_entries[i]);
  m_camera.release(canvas);
  // Returns the canvas to a screen-sized projection after the camera's.
  canvas.setScreenProjection(size);
}

void LevelList::drawCard(video::Canvas &canvas, const Entry &entry) const {
  static const Symbol lockedName = Symbol::intern(L"levelLocked");
  Database *database = Database::current();
  canvas.pushMatrix();
  canvas.translate(entry.current.position);
  // The turn is about (0, -1, 0), the axis cardHit undoes.
  canvas.rotate(entry.current.angle, 0.0f, -1.0f, 0.0f);

  Billboard2D picture;
  if (entry.level >= unlockedCount()) {
    picture.setPrototype(database, lockedName);
  } else {
    const Engine::Preview preview = Engine::levelPreviewRect(entry.level);
    picture.setTexture(gameTexture(preview.texture));
    const math::Rectangle &r = preview.pixels;
    picture.setSubRect(int(r.x), int(r.x + r.width), int(r.y), int(r.y + r.height));
    picture.size = math::Vector2(r.width, r.height);
  }
  // Skips cards with no texture or no height, and avoids dividing by zero below.
  if (picture.texture() && picture.size.y > 0.0f) {
    picture.settle();
    // Scaled to one unit high: a 200x300 preview becomes 0.667 by 1, matching cardSize.
    const float s = cardSize.y / picture.size.y;
    picture.size *= s;

    video::BillboardQuad look;
    picture.describe(look);
    video::Quad3D quad;
    quad.setFromBillboard(look);
    // The edge that turns away darkens: black at 45 degrees or more.
    const float a = entry.current.angle;
    // At 60 degrees the left shade is max(0, 1 - 60/45) = 0, which is black; at 22.5 degrees it is
    // 0.5.
    const float left = a > 0.0f ? std::max(0.0f, 1.0f - a / 45.0f) : 1.0f;
    const float right = a < 0.0f ? std::max(0.0f, 1.0f + a / 45.0f) : 1.0f;
    quad.color(0) = quad.color(1) = math::Color(left, left, left, 1.0f);
    quad.color(2) = quad.color(3) = math::Color(right, right, right, 1.0f);
    quad.render(canvas);
  }
  canvas.popMatrix();
}

void LevelList::serialize(file::ByteReceiver &out) const {
  Widget::serialize(out);
  // The selection is stored as a single byte.
  file::write(uint8_t(m_selected), out);
}

void LevelList::deserialize(file::ByteProducer &in) {
  Widget::deserialize(in);
  // The list holds the catalogue's levels: one past its last is damage, and
  // the record is refused, naming it.
  uint8_t stored = 0;
  const uint32_t count = LevelCatalogue::instance().levelCount();
  const String field = savedField(L"level list", L"level");
  file::readSavedUpTo(in, stored, count > 0 ? count - 1 : 0, field.c_str());
  // An empty catalogue rebuilds at 0; otherwise the stored selection is kept within the last
  // level.
  rebuild(count > 0 ? std::min(uint32_t(stored), count - 1) : 0);
}

} // namespace GUI

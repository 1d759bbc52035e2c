#pragma once
// The level-select carousel: a preview card per level under a perspective
// camera, the chosen one facing the player in the middle, the others fanned
// out at 60 degrees to either side, with a caption naming the chosen level
// and a trough whose handle scrolls through them. A swipe over the cards
// steps a level per 40 pixels, a tap on the middle card opens it, and when
// the carousel settles on a level the scores panel of the page is told.

#include "camera/Camera.h"
#include "container/Vector.h"
#include "gui/Widget.h"
#include "math/Vector2.h"
#include "math/Vector3.h"
#include "text/FormattedText.h"

#include <cstdint>

namespace math {
class CatmullRomSpline2D;
}

namespace GUI {

class GlobalScores;

class LevelList : public Widget {
public:
  // A card's place: its position and its turn about the vertical axis.
  struct Pose {
    math::Vector3 position;
    float angle = 0.0f;
  };

  // One card, moving between two poses along the easing curve.
  struct Entry {
    uint32_t level = 0;
    int32_t offset = 0;
    Pose current, from, to;
    // Runs on after the move, until the next one.
    double time = 0.0;
    // 0: no move.
    float duration = 0.0f;

    void place(int32_t k, const Pose &pose);
    void moveTo(int32_t k, const Pose &pose, float seconds);
    float progress() const;
    void advance(float dt);
  };

  // The panel is not owned; null tells no one.
  explicit LevelList(GlobalScores *scoresPanel);
  ~LevelList() override;

  void update(float dt) override;
  void draw(video::Canvas &canvas) override;
  // The refresh: the carousel flies in at the profile's current level.
  void onEnter() override;
  bool onPointerDown(const framework::InputEvent &event) override;
  bool onPointerUp(const framework::InputEvent &event) override;
  bool onPointerMove(const framework::InputEvent &event) override;
  // The widget's own state, then the selection as one byte.
  void serialize(file::ByteReceiver &out) const override;
  // A stored selection past the last level is taken as the last level.
  void deserialize(file::ByteProducer &in) override;

  // One entry per level (made when the level count changed), each flying in
  // from its entrance pose to its place around the selection over 1 s.
  void rebuild(uint32_t selection);
  void select(uint32_t selection);
  // False, changing nothing, at the first or last level.
  bool selectNext();
  bool selectPrevious();
  // The selected level when it is unlocked ("levelLoading", the profile's
  // current level set, put back if the level does not start), else the
  // locked message.
  void openSelected();
  void notifyScoresPanel();

  // Where a card at offset k from the selection rests.
  static Pose pose(int32_t k);
  // The easing of a move at progress p (0 to 1).
  static float ease(float p);
  static const math::CatmullRomSpline2D &easingCurve();
  // The card under a window point, tried from the selected one outward.
  bool hitTest(math::Vector2 point, uint32_t &index) const;
  // The handle's place on the trough line.
  math::Vector2 handlePosition() const;

  const Camera &camera() const { return m_camera; }
  uint32_t entryCount() const { return m_entries.size(); }
  const Entry &entry(uint32_t i) const { return *m_entries[i]; }
  uint32_t selected() const { return m_selected; }
  bool consumeEvents() const { return m_consumeEvents; }
  void setConsumeEvents(bool consume) { m_consumeEvents = consume; }
  bool moved() const { return m_moved; }
  bool dragging() const { return m_dragging; }
  bool troughDragging() const { return m_troughDragging; }
  GlobalScores *scoresPanel() const { return m_scoresPanel; }
  const text::FormattedText &caption() const { return m_caption; }

private:
  // The selection and the caption's text, made again only when it changes.
  void setSelected(uint32_t selection);
  void scrollTo(float x);
  void drawCard(video::Canvas &canvas, const Entry &entry) const;
  bool cardHit(const Entry &entry, const math::Segment3D &line) const;
  bool panelBehind() const;

  Camera m_camera;
  container::Vector<Entry *> m_entries;
  uint32_t m_selected = 0;
  bool m_consumeEvents = true;
  bool m_tapPending = false;
  uint32_t m_tappedIndex = 0;
  bool m_dragging = false;
  math::Vector2 m_dragAnchor;
  bool m_moved = false;
  uint32_t m_pressSelected = 0;
  GlobalScores *m_scoresPanel;
  bool m_troughDragging = false;
  text::FormattedText m_caption;
};

} // namespace GUI

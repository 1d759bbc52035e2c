#pragma once
// The online scores panel of the score pages: the globe with the player's
// pin, rank and message, driving location, the posting question, the post
// and the records requests of one page.

#include "container/Vector.h"
#include "gui/Widget.h"
#include "text/FormattedText.h"
#include "text/RichText.h"
#include "tumblix/scores/Globe.h"

#include <cstdint>

class CampaignRecordsThread;
class GlobalCoords;
class GlobalData;
class LevelRecordsThread;
class LocalData;
class RecordsRequestThread;
class SavedCampaignData;

namespace GUI {

class GlobalScores : public Widget, public video::GlobeListener {
public:
  enum Status : uint32_t {
    FINDING_LOCATION = 0,
    NO_LOCATION = 1,
    ASKING = 2,
    POSTING = 3,
    POST_FAILED = 4,
    FETCHING = 5,
    FETCH_FAILED = 6,
    SHOWN = 7,
    NO_SCORE = 8,
    DECIDING = 9,
  };
  // What the panel shows: 0 the world, 1 the campaign, 2 a saved campaign
  // (by index), 3 a level, 4 a level from further away; 5 nothing yet.
  enum Mode : uint32_t {
    WORLD = 0,
    CAMPAIGN = 1,
    SAVED = 2,
    LEVEL = 3,
    LEVEL_FAR = 4,
    NO_MODE = 5
  };

  // One bit a mode, for the modes a page gives its panel.
  static constexpr uint32_t modeBit(uint32_t mode) { return 1u << mode; }
  static constexpr uint32_t ANY_MODE = (1u << (NO_MODE + 1)) - 1;

  // Listens to the globe from the start. The modes are those its page gives
  // it in play (modeBit of each); the panel of a shown page read from a
  // saved game in another mode, or with a level or a saved campaign that
  // mode shows none of (which every page leaves 0), is refused naming the
  // field. A panel no page limits takes any.
  explicit GlobalScores(uint32_t modesGiven = ANY_MODE);
  // Stops and deletes its records requests.
  ~GlobalScores() override;

  // Starts the page's flow over: a mode above 4 reads as 0, a level past
  // the level count and a saved index past the saved campaigns are brought
  // to the last one.
  using Widget::update;
  void update(uint32_t mode, uint32_t savedIndex, uint32_t level);
  // One frame of the flow, then the globe's.
  void update(float dt) override;
  // The page enters: an answer to the posting question given only until the
  // program ends is asked again.
  void onEnter() override;
  // The whole screen, centred on the panel.
  math::Rectangle localRectangle() const override;
  bool isCullable() const override { return false; }
  // Touches go to the globe, which keeps the page's pointer while it holds
  // one.
  bool onPointerDown(const framework::InputEvent &event) override;
  bool onPointerUp(const framework::InputEvent &event) override;
  bool onPointerMove(const framework::InputEvent &event) override;
  // The widget's own state, then mode (u8), level (u16) and saved index
  // (u32); reading them runs update with them.
  void serialize(file::ByteReceiver &out) const override;
  void deserialize(file::ByteProducer &in) override;
  // In window coordinates whatever the panel's place: the globe, the rank
  // line, the message, the status line and, while it works, the loading icon.
  void draw(video::Canvas &canvas) override;
  void databaseDidReload() override;

  void globeViewChanged(uint32_t view) override { globeNotification(view); }
  // The selected pin changed: while the page shows, the rank line and the
  // message follow it.
  virtual void globeNotification(uint32_t view);

  uint32_t mode() const { return m_mode; }
  uint32_t modesGiven() const { return m_modesGiven; }
  uint32_t savedIndex() const { return m_savedIndex; }
  uint32_t level() const { return m_level; }
  uint32_t status() const { return m_status; }
  double statusTime() const { return m_statusTime; }
  const LevelRecordsThread *levelRecords() const { return m_levelRecords; }
  const CampaignRecordsThread *campaignRecords() const { return m_campaignRecords; }
  // The level the running level records request is for.
  uint32_t levelRecordsLevel() const { return m_levelRecordsLevel; }
  // Requests asked to stop that have not ended yet.
  uint32_t retiredRequests() const { return m_retired.size(); }
  const text::FormattedText &rankLabel() const { return m_rankLabel; }
  const text::FormattedText &rankValue() const { return m_rankValue; }
  const text::RichText &message() const { return m_message; }
  // The message's top edge: it moves with what it says.
  float messageY() const { return m_messageY; }
  const text::FormattedText &statusText() const { return m_statusText; }
  // Whether the loading icon is drawn, and where (window coordinates).
  bool showsLoadingIcon() const;
  math::Vector2 loadingIconPosition() const;
  // Where the globe's camera stands and how far the globe is moved up, by
  // mode.
  static float cameraDistance(uint32_t mode);
  static float globeOffset(uint32_t mode);

private:
  // The tests of the flow, for the mode's records.
  bool levelMode() const { return m_mode == LEVEL || m_mode == LEVEL_FAR; }
  bool hasScore() const;
  bool postNeeded() const;
  bool postPending() const;
  bool locationNeeded() const;
  bool rankRefreshNeeded() const;
  bool startPost();
  // The status after a post was wanted, by the answer to the question; the
  // current one for an answer that is none of the three.
  uint32_t statusForAnswer();
  // Starts the rank request of the mode's record: fetching, or shown when
  // it ended at once.
  uint32_t refreshRank();

  LocalData *localRecord() const;
  GlobalData *globalRecord() const;
  // The saved campaign of the saved index; null when there is none.
  SavedCampaignData *savedRecord() const;
  uint32_t ownScore() const;
  static GlobalCoords *coords();
  static bool locationLive();

  void setStatus(uint32_t status);
  void setStatusText(const wchar_t *text);
  void setPinScores();
  void setRankText();
  void setMessage();
  void showOwnPin(const math::Vector2 &location);
  void placeCamera();

  void startRecordsRequest();
  void stopLevelRecords();
  // A request asked to stop waits here, unjoined, until its thread ends.
  void retire(RecordsRequestThread *request);
  void deleteRetired(bool all);
  void recordsStep();

  void locateStep();
  void askingStep();
  void postingStep();
  void fetchingStep();

  void bindFonts();
  // False, the record refused naming the field, for values read that the
  // panel's page never leaves together.
  bool checkAsPlayLeaves(file::ByteProducer &in, uint32_t mode, uint32_t level,
                         uint32_t savedIndex) const;

  uint32_t m_modesGiven;
  uint32_t m_status = DECIDING;
  // Moves at every update however long the page is shown.
  double m_statusTime = 0.0;
  uint32_t m_mode = NO_MODE;
  uint32_t m_level = 0;
  uint32_t m_savedIndex = 0;
  LevelRecordsThread *m_levelRecords = nullptr;
  CampaignRecordsThread *m_campaignRecords = nullptr;
  text::FormattedText m_rankLabel;
  text::FormattedText m_rankValue;
  text::RichText m_message;
  text::FormattedText m_statusText;

  float m_messageY = 100.0f;
  uint32_t m_levelRecordsLevel = 0;
  container::Vector<RecordsRequestThread *> m_retired;
  bool m_fontsBound = false;
};

} // namespace GUI

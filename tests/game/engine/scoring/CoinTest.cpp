#include "gamesupport/BlockWorld.h"

#include "file/BufferBinary.h"
#include "file/SavedFloat.h"
#include "gui/Page.h"
#include "gui/PageFactory.h"
#include "text/FontFactory.h"
#include "tumblix/engine/scoring/Coin.h"
#include "tumblix/engine/scoring/CoinMeter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using blocktest::BlockWorld;

namespace {

constexpr float frame = 1.0f / 30.0f;

void expectAt(const math::Vector2 &actual, const math::Vector2 &expected) {
  EXPECT_EQ(actual.x, expected.x);
  EXPECT_EQ(actual.y, expected.y);
}

class CoinTest : public BlockWorld {
protected:
  Coin *coinAt(int column, int row) {
    auto *coin = new Coin(*level);
    coin->setCell(math::Vector2i(column, row));
    level->addCoin(coin);
    return coin;
  }
  CoinMeter &meter() { return level->coinMeter(); }
};

// A saved field at one value: what the record is, where the field lies, the
// value and the refusal (null when the record reads).
struct SavedCase {
  const char *name;
  size_t at;
  float value;
  const wchar_t *refusal;
};

// The record with the field at the case's value, ready to read.
void patched(const file::BufferBinary &whole, const SavedCase &c, file::BufferBinary &in) {
  in.clear();
  in.receiveBytes(whole.data(), whole.size());
  std::memcpy(in.data() + c.at, &c.value, 4);
  in.seek(0);
  file::clearSavedRefusal();
}

// Read as it was written.
void expectWrittenBack(const file::BufferBinary &back, const file::BufferBinary &in) {
  ASSERT_EQ(back.size(), in.size());
  EXPECT_EQ(memcmp(back.data(), in.data(), in.size()), 0);
}

} // namespace

TEST_F(CoinTest, TheBallDrawsAnIdleCoinFromWithinSevenAndAHalfUnits) {
  struct Case {
    float distance;
    uint32_t state;
  };
  for (const Case &c : {Case{7.6f, Coin::IDLE}, Case{7.5f, Coin::IDLE}, Case{7.4f, Coin::ATTRACTED},
                        Case{0.0f, Coin::ATTRACTED}}) {
    Coin coin(*level);
    coin.setCell(math::Vector2i(2, 1));
    EXPECT_EQ(coin.position, math::Vector3(6.0f, 3.0f, 0.0f));
    ball().setPosition(math::Vector3(6.0f, 3.0f + c.distance, 0.0f));
    EXPECT_NEAR(coin.distanceSquaredToBall(), c.distance * c.distance, 1e-3f);
    coin.update(frame);
    EXPECT_EQ(coin.state(), c.state) << c.distance;
    EXPECT_EQ(coin.position, math::Vector3(6.0f, 3.0f, 0.0f));
  }
}

TEST_F(CoinTest, AFlyingCoinSpeedsUpAndIsCollectedOnceWhenTheBallIsWithinAStep) {
  ASSERT_TRUE(soundOpen);
  Coin flying(*level);
  Coin *coin = &flying;
  ball().setPosition(math::Vector3(7.0f, 0.0f, 0.0f));
  coin->update(frame);
  ASSERT_EQ(coin->state(), uint32_t(Coin::ATTRACTED));
  // The flight starts in the next update: 150 units a second more each
  // second, along the way to the ball.
  coin->update(0.1f);
  EXPECT_FLOAT_EQ(coin->speed(), 15.0f);
  EXPECT_NEAR(coin->position.x, 1.5f, 1e-5f);
  EXPECT_EQ(coin->position.y, 0.0f);
  coin->update(0.1f);
  EXPECT_FLOAT_EQ(coin->speed(), 30.0f);
  EXPECT_NEAR(coin->position.x, 4.5f, 1e-5f);
  EXPECT_TRUE(level->effects().list(Level::objectEffects())->count() == 0);

  // The ball is within the next step: collected in that update.
  coin->update(0.1f);
  EXPECT_TRUE(coin->isDead());
  EXPECT_EQ(coin->state(), uint32_t(Coin::COLLECTED));
  const auto acquired = effects(Level::objectEffects(), L"coinAcquired");
  ASSERT_EQ(acquired.size(), 1u);
  EXPECT_FLOAT_EQ(acquired[0]->scale, 0.1f);
  EXPECT_TRUE(played(L"coin"));
  EXPECT_EQ(level->coinCount(), 1u);
  // In the level's list a collected coin leaves it.
  coinAt(0, 0);
  ball().setPosition(math::Vector3(0.1f, 0.0f, 0.0f));
  level->objects().update<Coin>(frame);
  level->objects().update<Coin>(frame);
  EXPECT_TRUE(level->objects().all<Coin>().isEmpty());
  EXPECT_EQ(level->coinCount(), 2u);

  // The state must change for a coin to be collected.
  Coin twice(*level);
  twice.setState(Coin::COLLECTED);
  twice.setState(Coin::COLLECTED);
  twice.update(frame);
  EXPECT_EQ(level->coinCount(), 3u);
  EXPECT_EQ(effects(Level::objectEffects(), L"coinAcquired").size(), 3u);
}

TEST_F(CoinTest, AnEmergingCoinGlidesToItsCellInSixTenthsOfASecond) {
  ball().setPosition(math::Vector3(100.0f, 100.0f, 0.0f));
  Coin coin(*level);
  coin.emerge(math::Vector3(0.0f, -6.0f, 0.0f), math::Vector2i(2, 0));
  EXPECT_EQ(coin.state(), uint32_t(Coin::EMERGING));
  EXPECT_EQ(coin.offset(), math::Vector3(6.0f, 6.0f, 0.0f));
  coin.update(0.3f);
  const float eased = std::sin(0.25f * 3.14159265f);
  EXPECT_NEAR(coin.position.x, 6.0f * eased, 1e-5f);
  EXPECT_NEAR(coin.position.y, -6.0f + 6.0f * eased, 1e-5f);
  coin.update(0.3f);
  EXPECT_EQ(coin.state(), uint32_t(Coin::IDLE));
  EXPECT_EQ(coin.position, math::Vector3(6.0f, 0.0f, 0.0f));
}

TEST_F(CoinTest, CoinsAreTakenAndFoundByCellFirstInListOrder) {
  Coin *first = coinAt(3, -2);
  Coin *second = coinAt(3, -2);
  EXPECT_TRUE(level->objects().has<Coin>(math::Vector2i(3, -2)));
  EXPECT_FALSE(level->objects().has<Coin>(math::Vector2i(-2, 3)));
  EXPECT_EQ(level->objects().take<Coin>(math::Vector2i(-2, 3)), nullptr);
  Coin *taken = level->objects().take<Coin>(math::Vector2i(3, -2));
  EXPECT_EQ(taken, first);
  delete taken;
  EXPECT_EQ(level->objects().all<Coin>().size(), 1u);
  EXPECT_EQ(level->objects().all<Coin>()[0], second);
  EXPECT_TRUE(level->objects().has<Coin>(math::Vector2i(3, -2)));
}

TEST_F(CoinTest, TheMeterSlidesInHoldsTwoSecondsAndSlidesOut) {
  const math::Vector2 shown = CoinMeter::shownPoint(), hidden = CoinMeter::hiddenPoint();
  EXPECT_EQ(shown.x + 65.0f, hidden.x);
  EXPECT_EQ(meter().state(), uint32_t(CoinMeter::HIDDEN));
  level->coinCollected();
  EXPECT_EQ(meter().state(), uint32_t(CoinMeter::SLIDING_IN));
  expectAt(meter().position, hidden);
  meter().update(0.25f);
  EXPECT_NEAR(meter().position.x, 0.5f * (shown.x + hidden.x), 1e-4f);
  meter().update(0.3f);
  EXPECT_EQ(meter().state(), uint32_t(CoinMeter::SHOWN));
  expectAt(meter().position, shown);

  // A second coin while shown only renews the two seconds.
  meter().update(1.5f);
  level->coinCollected();
  EXPECT_EQ(meter().state(), uint32_t(CoinMeter::SHOWN));
  EXPECT_EQ(meter().holdTime(), 2.0f);
  expectAt(meter().position, shown);
  meter().update(1.9f);
  EXPECT_EQ(meter().state(), uint32_t(CoinMeter::SHOWN));
  meter().update(0.15f);
  EXPECT_EQ(meter().state(), uint32_t(CoinMeter::SLIDING_OUT));

  // One while it slides out slides it in again from the hidden point.
  meter().update(0.25f);
  EXPECT_NEAR(meter().position.x, 0.5f * (shown.x + hidden.x), 1e-4f);
  level->coinCollected();
  EXPECT_EQ(meter().state(), uint32_t(CoinMeter::SLIDING_IN));
  expectAt(meter().position, hidden);
  meter().update(0.6f);
  EXPECT_EQ(meter().state(), uint32_t(CoinMeter::SHOWN));

  // Shown with no coins towards a ball, it leaves at once.
  level->endExtraBallNotice();
  meter().update(frame);
  EXPECT_EQ(meter().state(), uint32_t(CoinMeter::SLIDING_OUT));
  meter().update(0.6f);
  EXPECT_EQ(meter().state(), uint32_t(CoinMeter::HIDDEN));
  expectAt(meter().position, hidden);
}

TEST_F(CoinTest, TheTwentyFifthCoinAddsABallAndEntersTheEarnBallPage) {
  // Without the page the ball is still earned.
  for (int i = 0; i < 25; ++i)
    level->coinCollected();
  EXPECT_EQ(level->balls(), 3u);
  EXPECT_TRUE(level->ballEarned());
  EXPECT_EQ(meter().state(), uint32_t(CoinMeter::SHOWN));
  level->endExtraBallNotice();

  auto *page = new GUI::Page;
  page->setName(Symbol::intern(L"earnBall"));
  GUI::PageFactory::instance()->addPage(page);
  ball().setPosition(math::Vector3(0.0f, 0.0f, 0.0f));
  for (int i = 0; i < 25; ++i)
    coinAt(i % 3 - 1, (i / 3) % 3 - 1);
  level->setState(Level::PLAYING);
  for (int i = 0; i < 60 && !level->objects().all<Coin>().isEmpty(); ++i)
    level->objects().update<Coin>(frame);
  EXPECT_TRUE(level->objects().all<Coin>().isEmpty());
  EXPECT_EQ(level->balls(), 4u);
  EXPECT_EQ(level->coinCount(), 25u);
  EXPECT_NE(page->state(), uint32_t(GUI::Page::INACTIVE));
  EXPECT_NE(page->state(), uint32_t(GUI::Page::EXIT));
}

TEST_F(CoinTest, TheMetersCountDrawsInTheFontAndWithoutItNothing) {
  blocktest::SpriteCanvas canvas;
  meter().render(canvas);
  EXPECT_TRUE(canvas.drawn().empty());
  level->coinCollected();
  level->coinCollected();
  // Without the font "font" no count, and no crash.
  meter().render(canvas);
  EXPECT_TRUE(canvas.drawn().empty());
  EXPECT_EQ(meter().countText(), String(L"2"));

  auto white = testing_support::whiteTexture(Symbol::intern(L"white"));
  FontFactory::of(*database)->insert(
      testing_support::boxFont(white.get(), {{L'2', 10.0f}}, 0.0f).release());
  meter().render(canvas);
  ASSERT_EQ(canvas.drawn().size(), 1u);
  // Centred on the meter's point.
  EXPECT_NEAR(0.5f * (canvas.drawn()[0].left + canvas.drawn()[0].right), meter().position.x, 1e-4f);
}

TEST_F(CoinTest, RecordsRoundTripAndCutOnesAreRefused) {
  Coin written(*level);
  written.emerge(math::Vector3(1.0f, 2.0f, 0.0f), math::Vector2i(-4, 7));
  written.update(0.2f);
  file::BufferBinary level_;
  written.writeLevelRecord(level_);
  EXPECT_EQ(level_.size(), Coin::levelRecordBytes);
  level_.seek(0);
  Coin placed(*level);
  ASSERT_TRUE(placed.readLevelRecord(level_));
  EXPECT_EQ(placed.cell().x, -4);
  EXPECT_EQ(placed.cell().y, 7);
  EXPECT_EQ(placed.position, math::Vector3(-12.0f, 21.0f, 0.0f));
  EXPECT_EQ(placed.state(), uint32_t(Coin::IDLE));

  file::BufferBinary out;
  written.write(out);
  EXPECT_EQ(out.size(), Coin::recordBytes);
  out.seek(0);
  Coin read(*level);
  ASSERT_TRUE(read.read(out));
  EXPECT_EQ(read.state(), uint32_t(Coin::EMERGING));
  EXPECT_EQ(read.stateTime(), 0.2f);
  EXPECT_EQ(read.position, written.position);
  EXPECT_EQ(read.cell().x, -4);
  EXPECT_EQ(read.home(), written.home());
  EXPECT_EQ(read.offset(), written.offset());
  EXPECT_FALSE(read.isDead());
  // Read without a state change: nothing was collected.
  EXPECT_EQ(level->coinCount(), 0u);

  meter().setState(CoinMeter::SLIDING_OUT);
  meter().update(0.125f);
  file::BufferBinary meterOut;
  meter().write(meterOut);
  EXPECT_EQ(meterOut.size(), CoinMeter::recordBytes);
  meterOut.seek(0);
  CoinMeter again(*level);
  ASSERT_TRUE(again.read(meterOut));
  EXPECT_EQ(again.state(), uint32_t(CoinMeter::SLIDING_OUT));
  EXPECT_EQ(again.stateTime(), 0.125f);
  expectAt(again.position, meter().position);

  for (file::BufferBinary *record : {&level_, &out, &meterOut}) {
    record->resize(record->size() - 1);
    record->seek(0);
  }
  Coin untouched(*level);
  EXPECT_FALSE(untouched.readLevelRecord(level_));
  EXPECT_FALSE(untouched.read(out));
  EXPECT_EQ(untouched.cell().x, 0);
  EXPECT_EQ(untouched.state(), uint32_t(Coin::IDLE));
  CoinMeter hidden(*level);
  EXPECT_FALSE(hidden.read(meterOut));
  EXPECT_EQ(hidden.state(), uint32_t(CoinMeter::HIDDEN));
}

// A saved coin lies in the level's world, glides from a home in it to its
// cell and flies no faster than its most: one outside is refused, naming the
// field. One at an end of its range is taken as saved and plays.
TEST_F(CoinTest, ACoinsSavedFieldsOutsideTheirRangesAreRefusedAndTheirEndsPlay) {
  // State and state time, then the position, the cell, the speed, the dead
  // flag, the home and the offset.
  constexpr size_t placeAt = 5, speedAt = 25, homeAt = 30, offsetAt = 38;
  const SavedCase cases[] = {
      {"the world's end", placeAt, 65536.0f, nullptr},
      {"past the world's end", placeAt + 4, -65537.0f, L"a coin's position"},
      {"the most speed", speedAt, 150.0f, nullptr},
      {"no speed", speedAt, 0.0f, nullptr},
      {"past the most speed", speedAt, 151.0f, L"a coin's speed"},
      {"a speed below 0", speedAt, -1.0f, L"a coin's speed"},
      {"a home at the world's end", homeAt, -65536.0f, nullptr},
      {"a home past it", homeAt + 4, 1.0e30f, L"a coin's home"},
      {"across the world", offsetAt, 131072.0f, nullptr},
      {"further than across it", offsetAt + 4, -131073.0f, L"a coin's offset"},
  };
  ball().setPosition(math::Vector3(100.0f, 100.0f, 0.0f));
  Coin written(*level);
  written.emerge(math::Vector3(1.0f, 2.0f, 0.0f), math::Vector2i(-4, 7));
  written.update(0.2f);
  file::BufferBinary whole;
  written.write(whole);
  for (const SavedCase &c : cases) {
    SCOPED_TRACE(c.name);
    file::BufferBinary in;
    patched(whole, c, in);
    Coin read(*level);
    const bool taken = read.read(in);
    if (c.refusal) {
      EXPECT_FALSE(taken);
      EXPECT_TRUE(file::savedRefusal().startsWith(c.refusal)) << file::savedRefusal().c_str();
      continue;
    }
    ASSERT_TRUE(taken) << file::savedRefusal().c_str();
    file::BufferBinary back;
    read.write(back);
    expectWrittenBack(back, in);
    // It glides to its cell and waits there.
    for (int i = 0; i < 30; ++i)
      read.update(frame);
    EXPECT_EQ(read.state(), uint32_t(Coin::IDLE));
    EXPECT_EQ(read.position, math::Vector3(-12.0f, 21.0f, 0.0f));
  }
}

// The meter's saved place lies on a window, its hold time within the hold a
// coin gives (one of 2^32 s kept it shown for ever): one outside is refused,
// naming the field. One at an end of its range is taken as saved, and the
// meter slides out and hides in time; a hold run past its end by a long
// step is written at the end.
TEST_F(CoinTest, TheMetersSavedFieldsOutsideTheirRangesAreRefusedAndTheirEndsPlay) {
  // The position, the state and state time, then the hold time.
  constexpr size_t placeAt = 0, holdAt = 13;
  const SavedCase cases[] = {
      {"far past the window", placeAt, 65536.0f, nullptr},
      {"further", placeAt + 4, -65537.0f, L"the coin meter's position"},
      {"a whole hold", holdAt, 2.0f, nullptr},
      {"a hold run out a frame ago", holdAt, -frame, nullptr},
      {"more than a hold", holdAt, 2.5f, L"the coin meter's hold time"},
      {"a hold of 2^32 s", holdAt, 4294967296.0f, L"the coin meter's hold time"},
      {"a hold run out long ago", holdAt, -1.0f, L"the coin meter's hold time"},
  };
  level->coinCollected();
  meter().showNow();
  file::BufferBinary whole;
  meter().write(whole);
  for (const SavedCase &c : cases) {
    SCOPED_TRACE(c.name);
    file::BufferBinary in;
    patched(whole, c, in);
    CoinMeter read(*level);
    const bool taken = read.read(in);
    if (c.refusal) {
      EXPECT_FALSE(taken);
      EXPECT_EQ(read.state(), uint32_t(CoinMeter::HIDDEN));
      EXPECT_TRUE(file::savedRefusal().startsWith(c.refusal)) << file::savedRefusal().c_str();
      continue;
    }
    ASSERT_TRUE(taken) << file::savedRefusal().c_str();
    ASSERT_EQ(read.state(), uint32_t(CoinMeter::SHOWN));
    file::BufferBinary back;
    read.write(back);
    expectWrittenBack(back, in);
    for (int i = 0; i < 90; ++i)
      read.update(frame);
    EXPECT_EQ(read.state(), uint32_t(CoinMeter::HIDDEN));
  }

  meter().update(1.9f);
  meter().update(0.15f);
  ASSERT_EQ(meter().state(), uint32_t(CoinMeter::SLIDING_OUT));
  ASSERT_LT(meter().holdTime(), -frame);
  file::BufferBinary held;
  meter().write(held);
  held.seek(0);
  CoinMeter read(*level);
  ASSERT_TRUE(read.read(held)) << file::savedRefusal().c_str();
  EXPECT_NEAR(read.holdTime(), -frame, 1e-6);
}

#pragma once
// The profile's tests: a framework with its documents in a temporary folder,
// the game's front end installed (its location is what the profile saves),
// and user and saved-campaign files built byte by byte, with the offsets of
// the fields a test damages.

#include "file/BinaryPrimitives.h"
#include "file/BufferBinary.h"
#include "file/TextBinary.h"
#include "framework/LocationDelegate.h"
#include "support/FrameworkTestSupport.h"
#include "tumblix/engine/level/LevelCatalogue.h"
#include "tumblix/gui/GameFrontEnd.h"
#include "tumblix/scores/UserProfile.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace profiletest {

inline std::string narrow(const String &wide) {
  container::Vector<char> bytes;
  wide.toUtf8(bytes);
  return bytes.data();
}

inline std::string bytesOf(const file::BufferBinary &bytes) {
  return std::string(reinterpret_cast<const char *>(bytes.data()), bytes.size());
}

inline void putFloat(std::string &bytes, size_t at, float value) {
  std::memcpy(&bytes[at], &value, 4);
}

inline void putU32(std::string &bytes, size_t at, uint32_t value) {
  std::memcpy(&bytes[at], &value, 4);
}

inline void putU16(std::string &bytes, size_t at, uint16_t value) {
  std::memcpy(&bytes[at], &value, 2);
}

// What a saved float of the range low to high is tried at: not a number,
// infinity and the largest float either way, -1, the floats just outside
// the range and its two ends.
inline std::vector<float> savedFloatProbes(float low, float high) {
  const float largest = std::numeric_limits<float>::max();
  const float inf = std::numeric_limits<float>::infinity();
  return {std::numeric_limits<float>::quiet_NaN(),
          inf,
          -inf,
          largest,
          -largest,
          -1.0f,
          std::nextafter(low, -inf),
          std::nextafter(high, inf),
          low,
          high};
}

// A user file of version 2 with the id "Palm_stored", every level record
// holding values of its own, the location known and the options set.
struct UserFile {
  std::string bytes;
  size_t idWidth = 0;
  size_t localCount = 0;
  size_t globalCount = 0;
  size_t firstLocalLocation = 0;
  size_t firstGlobalAngle = 0;
  size_t lastGlobalFirstLocation = 0;
  size_t campaignLocation = 0;
  size_t playerLocation = 0;
  size_t postScores = 0;
  size_t calibration = 0;
};

struct UserFileSpec {
  uint16_t current = 3;
  uint16_t unlocked = 9;
  uint16_t completed = 4;
  uint16_t localCount = 70;
  uint16_t globalCount = 70;
  uint16_t campaignLevel = 4;
};

inline void writeAnswer(file::BufferBinary &out, uint32_t i, bool known) {
  file::write(int32_t(i + 1), out);
  file::write(0.01f * float(i), out);
  file::write(math::Vector2(float(i) - 35.0f, 10.5f), out);
  file::write(int32_t(i), out);
  file::write(int32_t(5000 + i), out);
  file::write(math::Vector2(-float(i), -20.25f), out);
  file::write(int32_t(9000), out);
  file::write(known, out);
}

inline UserFile userFile(const UserFileSpec &spec = UserFileSpec()) {
  UserFile file;
  file::BufferBinary out;
  file::write(uint32_t(2), out);
  file.idWidth = out.size();
  file::write(String(L"Palm_stored"), out);
  file::write(spec.current, out);
  file::write(spec.unlocked, out);
  file::write(spec.completed, out);
  file.localCount = out.size();
  file::write(spec.localCount, out);
  for (uint32_t i = 0; i < spec.localCount; ++i) {
    file::write(uint32_t(1000 + i), out);
    if (i == 0)
      file.firstLocalLocation = out.size();
    file::write(math::Vector2(float(i) * 2.0f - 70.0f, float(i) - 35.0f), out);
    file::write(i % 2 == 1, out);
  }
  file.globalCount = out.size();
  file::write(spec.globalCount, out);
  for (uint32_t i = 0; i < spec.globalCount; ++i) {
    if (i == 0)
      file.firstGlobalAngle = out.size() + 4;
    if (i + 1 == spec.globalCount)
      file.lastGlobalFirstLocation = out.size() + 24;
    writeAnswer(out, i, i % 3 == 0);
  }
  // The running campaign's score, location, posted and last level, then the
  // server's answer about it.
  file::write(uint32_t(9100), out);
  file.campaignLocation = out.size();
  file::write(math::Vector2(12.5f, -3.0f), out);
  file::write(true, out);
  file::write(uint16_t(8), out);
  writeAnswer(out, 40, true);
  file::write(true, out);
  file.playerLocation = out.size();
  file::write(math::Vector2(-122.25f, 47.5f), out);
  file::write(true, out);
  file::write(spec.campaignLevel, out);
  file::write(false, out);
  file.postScores = out.size();
  file::write(uint8_t(2), out);
  file.calibration = out.size();
  file::write(-12.5f, out);
  file.bytes = bytesOf(out);
  return file;
}

// Saved campaigns: a count, then records of 58 bytes.
inline std::string savedCampaignsFile(uint32_t count, uint32_t records) {
  file::BufferBinary out;
  file::write(count, out);
  for (uint32_t i = 0; i < records; ++i) {
    writeAnswer(out, i, i == 1);
    file::write(uint32_t(1500 + i), out);
    file::write(math::Vector2(10.0f + float(i), 20.0f), out);
    file::write(i != 2, out);
    file::write(uint32_t(2010 + i), out);
    file::write(uint8_t(i), out);
    file::write(uint8_t(5 + i), out);
    file::write(uint8_t(12 + i), out);
    file::write(uint8_t(30 + i), out);
  }
  return bytesOf(out);
}

class ProfileTest : public testing_support::FrameworkTest {
protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    framework->documents = folder.path();
    FrontEnd::install(&frontEnd);
  }
  void TearDown() override {
    UserProfile::destroy();
    LevelCatalogue::destroy();
    frontEnd.coords().unregister();
    FrontEnd::install(nullptr);
    LocationDelegate::destroyInstance();
    FrameworkTest::TearDown();
  }

  UserProfile &profile() { return UserProfile::instance(); }
  GlobalCoords &coords() { return frontEnd.coords(); }

  // A fresh profile loaded from the file as it is now.
  UserProfile &reload() {
    UserProfile::destroy();
    profile().load();
    return profile();
  }

  // The same from the given bytes, with what the load logged.
  UserProfile &reloadFrom(const std::string &bytes, std::string &log) {
    folder.write("user.bin", bytes);
    testing::internal::CaptureStderr();
    UserProfile &p = reload();
    log = testing::internal::GetCapturedStderr();
    return p;
  }

  std::string encoded() {
    file::BufferBinary bytes;
    profile().writeTo(bytes);
    return bytesOf(bytes);
  }

  std::string savedEncoded() {
    file::BufferBinary bytes;
    profile().writeSavedCampaigns(bytes);
    return bytesOf(bytes);
  }

  GameFrontEnd frontEnd;
};

} // namespace profiletest

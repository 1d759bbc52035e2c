// The player's profile with every level scored and answered and 100 finished
// campaigns: loading both files from the documents folder, saving both whole
// (each through a temporary file flushed to the disk), and encoding and
// decoding them in memory; microseconds each.

#include "file/BufferBinary.h"
#include "framework/Framework.h"
#include "tumblix/engine/level/LevelCatalogue.h"
#include "tumblix/scores/UserProfile.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// A documents folder of the benchmark's own, removed at the end.
struct Folder {
  Folder() {
    std::string pattern = std::filesystem::temp_directory_path().string() + "/profile-bench-XXXXXX";
    if (mkdtemp(pattern.data()))
      path = pattern;
  }
  ~Folder() {
    std::error_code ignored;
    if (!path.empty())
      std::filesystem::remove_all(path, ignored);
  }
  std::string path;
};

class BenchFramework : public Framework {
public:
  std::string documents;
  String applicationName() override { return String(L"ProfileBench"); }
  String documentsPath() override { return String::fromUtf8(documents.c_str()); }
};

// The framework whose documents are the folder, and a full profile saved there.
struct FullProfile {
  explicit FullProfile(const Folder &folder) {
    framework = new BenchFramework;
    framework->documents = folder.path;
    Framework::setInstance(framework);
    UserProfile &profile = UserProfile::instance();
    profile.setPlayerId(String(L"Palm_bench"));
    profile.selectLevel(69);
    profile.setLevelsCompleted(70);
    ScoreRank answer;
    answer.rank = 12;
    answer.angle = 0.25f;
    answer.blockingLocation = math::Vector2(-122.32f, 47.67f);
    for (uint32_t i = 0; i < 70; ++i) {
      profile.localLevel(i)->setScore(1000 + i);
      profile.globalLevel(i)->setAnswer(answer);
    }
    profile.setSavedCampaignsLoaded(true);
    for (uint32_t i = 0; i < 100; ++i) {
      profile.localCampaign().setScore(20000 + i);
      profile.archiveCampaign();
      profile.editSavedCampaign(i)->setAnswer(answer);
    }
    profile.save();
  }
  ~FullProfile() {
    UserProfile::destroy();
    LevelCatalogue::destroy();
    Framework::destroyInstance();
  }
  BenchFramework *framework = nullptr;
};

void BM_ProfileLoad(benchmark::State &state) {
  Folder folder;
  FullProfile full(folder);
  for (auto _ : state) {
    UserProfile::destroy();
    UserProfile &profile = UserProfile::instance();
    profile.load();
    profile.loadSavedCampaigns();
    benchmark::DoNotOptimize(profile.savedCampaignCount());
  }
  state.counters["saved"] = double(UserProfile::instance().savedCampaignCount());
}
BENCHMARK(BM_ProfileLoad)->Unit(benchmark::kMicrosecond);

void BM_ProfileSave(benchmark::State &state) {
  Folder folder;
  FullProfile full(folder);
  UserProfile &profile = UserProfile::instance();
  for (auto _ : state) {
    profile.setSavedCampaignsDirty(true);
    benchmark::DoNotOptimize(profile.save());
  }
}
BENCHMARK(BM_ProfileSave)->Unit(benchmark::kMicrosecond);

// The same without the disk: both files encoded, then decoded again.
void BM_ProfileEncodeDecode(benchmark::State &state) {
  Folder folder;
  FullProfile full(folder);
  UserProfile &profile = UserProfile::instance();
  file::BufferBinary user;
  file::BufferBinary saved;
  for (auto _ : state) {
    user.clear();
    saved.clear();
    profile.writeTo(user);
    profile.writeSavedCampaigns(saved);
    user.seek(0);
    saved.seek(0);
    benchmark::DoNotOptimize(profile.readFrom(user));
    benchmark::DoNotOptimize(profile.readSavedCampaigns(saved));
  }
  state.counters["bytes"] = double(user.size() + saved.size());
}
BENCHMARK(BM_ProfileEncodeDecode)->Unit(benchmark::kMicrosecond);

} // namespace

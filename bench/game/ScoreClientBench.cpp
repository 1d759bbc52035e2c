// The score client against the project's local score server on loopback,
// seeded with 10,000 records on every board: round trips of 100 requests one
// after another and of 20 at once (p50 and p95, ms), reading a 1000-line
// records answer (µs), and the main thread's frame (the look-up poll and the
// finished checks) while 10 requests wait on a server that never answers
// (µs: the main thread never waits).

#include "error/Clock.h"
#include "file/BufferBinary.h"
#include "framework/Framework.h"
#include "tumblix/scores/SendAndReceiveThread.h"
#include "tumblix/scores/Server.h"

#include "support/ScoreServerProcess.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
// Seeding every board with many records takes a while: the server gets two
// minutes to start and ten to run.
struct LocalServer : testing_support::ScoreServerProcess {
  LocalServer(const char *fault, int seed) : ScoreServerProcess(fault, seed, 600, "", 120) {}
};

class BenchFramework : public Framework {
public:
  String applicationName() override { return String(L"ScoreClientBench"); }
};

// A framework (the records' stamp reads its clock) and the client pointed at
// the server, its address looked up.
struct Client {
  explicit Client(int port) {
    if (!Framework::exists())
      Framework::setInstance(new BenchFramework);
    Server::setServer(String(L"127.0.0.1"), port);
    Server::requestAddressLookup();
    for (int i = 0; i < 5000 && !Server::addressList(); ++i) {
      Server::update();
      sleepMilliseconds(1);
    }
  }
  ~Client() {
    Server::destroyAddrInfoThread();
    Server::deleteAddrInfo();
  }
};

double percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, size_t(p * double(values.size())))];
}

std::unique_ptr<LevelRankThread> rankRequest(uint32_t i) {
  return std::make_unique<LevelRankThread>(
      String(L"Palm_bench"), math::Vector2(float(i % 360) - 180.0f, float(i % 180) - 90.0f), i % 70,
      1000u * i);
}

// Starts the requests together and polls them as frames would (every 1 ms);
// each one's time from start to finished, ms.
std::vector<double> roundTrips(uint32_t count, uint32_t atOnce) {
  std::vector<double> times;
  for (uint32_t first = 0; first < count; first += atOnce) {
    std::vector<std::unique_ptr<LevelRankThread>> running;
    std::vector<Clock::time_point> began;
    std::vector<bool> done(atOnce, false);
    for (uint32_t i = 0; i < atOnce; ++i) {
      running.push_back(rankRequest(first + i));
      began.push_back(Clock::now());
      running.back()->start();
    }
    for (uint32_t left = atOnce; left > 0;) {
      Server::update();
      for (uint32_t i = 0; i < atOnce; ++i) {
        if (done[i] || !running[i]->isFinished())
          continue;
        done[i] = true;
        --left;
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - began[i]).count());
      }
      if (left)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }
  return times;
}

void reportTrips(benchmark::State &state, uint32_t count, uint32_t atOnce) {
  static LocalServer server("", 10000);
  if (server.port() == 0) {
    state.SkipWithError("the score server did not start");
    return;
  }
  Client client(server.port());
  std::vector<double> times;
  for (auto _ : state)
    times = roundTrips(count, atOnce);
  state.counters["p50_ms"] = percentile(times, 0.5);
  state.counters["p95_ms"] = percentile(times, 0.95);
  state.counters["errors"] = Server::lastError();
}

void BM_RoundTrips100Sequential(benchmark::State &state) { reportTrips(state, 100, 1); }
BENCHMARK(BM_RoundTrips100Sequential)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_RoundTrips20Concurrent(benchmark::State &state) { reportTrips(state, 20, 20); }
BENCHMARK(BM_RoundTrips20Concurrent)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ParseRecordsAnswer1000(benchmark::State &state) {
  std::string text = "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nBEGIN_RESPONSE:\r\n";
  for (int i = 0; i < 1000; ++i) {
    char line[64];
    snprintf(line, sizeof line, "%.6f %.6f\n", -180.0 + 0.36 * i, -90.0 + 0.18 * i);
    text += line;
  }
  file::BufferBinary answer;
  answer.receiveBytes(reinterpret_cast<const unsigned char *>(text.data()), uint32_t(text.size()));
  auto request = std::make_unique<LevelRecordsThread>(0u);
  for (auto _ : state) {
    bool taken = request->takeAnswer(answer);
    benchmark::DoNotOptimize(taken);
  }
  state.counters["records"] = request->count();
}
BENCHMARK(BM_ParseRecordsAnswer1000)->Unit(benchmark::kMicrosecond);

void BM_MainThreadFrameWhile10RequestsWait(benchmark::State &state) {
  LocalServer server("hang", 0);
  if (server.port() == 0) {
    state.SkipWithError("the score server did not start");
    return;
  }
  Client client(server.port());
  std::vector<std::unique_ptr<LevelRankThread>> running;
  for (uint32_t i = 0; i < 10; ++i) {
    running.push_back(rankRequest(i));
    running.back()->start();
  }
  // Past their look at the address: connected, sent, waiting for the answer.
  sleepMilliseconds(700);
  uint32_t finished = 0;
  for (auto _ : state) {
    Server::update();
    for (auto &request : running)
      finished += request->isFinished();
  }
  state.counters["finished"] = finished;
  auto began = Clock::now();
  running.clear();
  state.counters["delete_all_ms"] =
      std::chrono::duration<double, std::milli>(Clock::now() - began).count();
}
BENCHMARK(BM_MainThreadFrameWhile10RequestsWait)->Unit(benchmark::kMicrosecond);

} // namespace

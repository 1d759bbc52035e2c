/*
 * Keeps the score-server state the whole process shares and runs each exchange. The main thread's
 * update polls one GetAddrInfoThread, moves a finished result into a shared_ptr under
 * g_addressLock, and restarts the look-up when a request has asked for it; setServer drops both
 * the thread and the list. A request thread's sendAndReceive takes its own hold on that list,
 * waiting for it on the wake socket if it is absent. It then connects, sends and reads until the
 * server closes; each wait is bounded by the timeout and can be cut short through the wake socket.
 * Failures go through setError into one atomic last error.
 */
#include "tumblix/scores/Server.h"

#include "error/Clock.h"
#include "error/Log.h"
#include "file/BufferBinary.h"
#include "threads/GetAddrInfoThread.h"
#include "threads/Socket.h"
#include "tumblix/scores/SendAndReceiveThread.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <sys/select.h>

#ifndef TUMBLIX_SCORE_SERVER_HOST
#define TUMBLIX_SCORE_SERVER_HOST "localhost"
#endif

namespace {

// Main thread only.
String &hostName() {
  // Made on the first call from the build's host macro; setServer overwrites it.
  static String host(TUMBLIX_SCORE_SERVER_HOST);
  return host;
}
int g_port = Server::DefaultPort;
// Made by getAddrInfoThread and deleted only by destroyAddrInfoThread.
GetAddrInfoThread *g_lookup = nullptr;
// Counts every start in the run; nothing resets it.
uint32_t g_lookupsStarted = 0;

// Shared with the request threads. A request holds the list for as long as
// it connects, so the main thread replacing or forgetting it (a new server,
// the end of the program) only lets go of its own hold: the last holder
// frees it.
std::mutex g_addressLock;
std::shared_ptr<addrinfo> g_addrInfo;
std::atomic<bool> g_restartRequest{false};
std::atomic<int> g_lastError{Server::NONE};
std::atomic<uint32_t> g_timeoutMs{Server::DefaultTimeoutMs};

// Indexed by the Server::Error value, so the order must match the enum and ErrorCount.
const wchar_t *const ErrorNames[Server::ErrorCount] = {
    L"none",
    L"noAddrInfo",
    L"connectionFailed",
    L"connectionTimedOut",
    L"sendFailed",
    L"sendTimedOut",
    L"receiveFailed",
    L"receiveTimedOut",
    L"failedToReceiveOK",
    L"shutdownFailedAfterKill",
    L"closeConnectionFailed",
};

// How often a request waiting for the address looks again.
const uint32_t AddressPollMs = 500;

// Waits up to the time for the wake socket to become readable: true when it
// did (the request was killed).
bool wokenWithin(Socket &wake, uint32_t ms) {
  int fd = wake.descriptor();
  // A descriptor select cannot watch (negative, or at or past FD_SETSIZE) falls back to a plain
  // sleep, which a kill cannot cut short.
  if (fd < 0 || fd >= FD_SETSIZE) {
    sleepMilliseconds(ms);
    return false;
  }
  fd_set readSet;
  FD_ZERO(&readSet);
  FD_SET(fd, &readSet);
  timeval timeout;
  timeout.tv_sec = ms / 1000;
  // Example: 1500 ms gives 1 s and 500000 µs.
  timeout.tv_usec = (ms % 1000) * 1000;
  // A return of 0 is the timeout and -1 an error; neither counts as woken.
  return select(fd + 1, &readSet, nullptr, nullptr, &timeout) > 0;
}

std::shared_ptr<addrinfo> heldAddressList() {
  std::lock_guard<std::mutex> lock(g_addressLock);
  // Copying the shared_ptr under the lock gives the caller its own hold, so the list outlives a
  // deleteAddrInfo made meanwhile.
  return g_addrInfo;
}

bool stopRequested(const SendAndReceiveThread &thread) {
  return thread.isKillRequested() || thread.isTerminated();
}

// The request was stopped after the socket opened: the sending side is shut
// (its failure is the one error a killed request records) and the socket closed.
int endKilled(Socket &socket) {
  int error = Server::NONE;
  if (!socket.shutdownWrite())
    error = Server::setError(Server::SHUTDOWN_FAILED_AFTER_KILL);
  socket.close();
  return error;
}

} // namespace

const String &Server::host() { return hostName(); }

int Server::port() { return g_port; }

void Server::setServer(const String &host, int port) {
  // The look-up was made with the old host and port, so it goes first; the next getAddrInfoThread
  // makes one with the new ones.
  if (g_lookup)
    destroyAddrInfoThread();
  deleteAddrInfo();
  hostName() = host;
  g_port = port;
}

bool Server::setServer(const char *hostAndPort) {
  // strrchr takes the last colon: "a:b:8080" gives host "a:b" and port 8080.
  const char *colon = hostAndPort ? strrchr(hostAndPort, ':') : nullptr;
  // Refuses no colon, an empty host (":80") and an empty port ("host:").
  if (!colon || colon == hostAndPort || !colon[1])
    return false;
  char *end = nullptr;
  long port = strtol(colon + 1, &end, 10);
  // strtol would accept a sign, so "+80" and "-1" are refused by the check on colon[1]; "80x"
  // fails on *end and "70000" on the range.
  if (*end || port < 1 || port > 65535 || colon[1] == '-' || colon[1] == '+')
    return false;
  String host = String::fromUtf8(std::string(hostAndPort, colon).c_str());
  setServer(host, int(port));
  return true;
}

void Server::setTimeoutMs(uint32_t timeoutMs) { g_timeoutMs = timeoutMs; }

uint32_t Server::timeoutMs() { return g_timeoutMs; }

void Server::update() {
  // With a list in hand update returns at once and leaves g_restartRequest as it is.
  if (addressList())
    return;
  GetAddrInfoThread *lookup = getAddrInfoThread();
  if (lookup->isFinished() && lookup->result()) {
    // The shared_ptr frees the taken list through Socket::freeAddressInfo when its last holder
    // lets go.
    std::shared_ptr<addrinfo> list(lookup->takeResult(), Socket::freeAddressInfo);
    {
      std::lock_guard<std::mutex> lock(g_addressLock);
      // The old value, if any, leaves in list and is released after the lock.
      g_addrInfo.swap(list);
    }
    g_restartRequest = false;
    return;
  }
  // Only a request starts a look-up; one that finished with no result waits here until asked
  // again.
  if (g_restartRequest) {
    if (lookup->isKillRequested() || lookup->isTerminated() || lookup->isFinished()) {
      logLine(L"Server restarting addrInfoThread on request\n");
      // A killed, terminated or finished look-up is deleted, so getAddrInfoThread below makes a
      // fresh one.
      destroyAddrInfoThread();
    }
    lookup = getAddrInfoThread();
    // A look-up already running is left to go on.
    if (!lookup->isStarted() && !lookup->isFinished()) {
      lookup->start();
      ++g_lookupsStarted;
    }
  }
  // Each request is served by one poll; request threads waiting for the address ask again on every
  // round of their wait.
  g_restartRequest = false;
}

void Server::requestAddressLookup() { g_restartRequest = true; }

bool Server::addressLookupRequested() { return g_restartRequest; }

GetAddrInfoThread *Server::getAddrInfoThread() {
  if (!g_lookup)
    g_lookup = new GetAddrInfoThread(hostName(), g_port, false, g_timeoutMs);
  return g_lookup;
}

uint32_t Server::lookupsStarted() { return g_lookupsStarted; }

addrinfo *Server::addressList() {
  std::lock_guard<std::mutex> lock(g_addressLock);
  return g_addrInfo.get();
}

void Server::destroyAddrInfoThread() {
  logFormat(L"Server::destroyAddrInfoThread() begin, line %d", __LINE__);
  if (g_lookup) {
    // Kill first, then half a second's grace, then terminate if it has still not finished; a
    // finished or terminated look-up is deleted at once.
    if (!g_lookup->isFinished() && !g_lookup->isTerminated()) {
      g_lookup->kill();
      logFormat(L"Server::destroyAddrInfoThread() waiting for addrInfoThread to expire, line %d",
                __LINE__);
      sleepMilliseconds(500);
      if (!g_lookup->isFinished()) {
        logFormat(L"Server::destroyAddrInfoThread() terminating addrInfoThread, line %d", __LINE__);
        g_lookup->terminate();
      }
    }
    logFormat(L"Server::destroyAddrInfoThread() deleting addrInfoThread, line %d", __LINE__);
    delete g_lookup;
    g_lookup = nullptr;
    logFormat(L"Server::destroyAddrInfoThread() deleted addrInfoThread, line %d", __LINE__);
  }
  logFormat(L"Server::destroyAddrInfoThread() end, line %d", __LINE__);
}

void Server::deleteAddrInfo() {
  std::shared_ptr<addrinfo> list;
  {
    std::lock_guard<std::mutex> lock(g_addressLock);
    list.swap(g_addrInfo);
  }
  if (!list)
    return;
  logLine(L"Server deleting addrInfo");
  // Freed here, or by the last request still connecting through it.
  list.reset();
}

int Server::sendAndReceive(SendAndReceiveThread &thread, Socket &wake,
                           const container::Vector<unsigned char> &request,
                           file::BufferBinary &answer) {
  // Read once, so a change during the exchange does not apply. Each of the address wait, the
  // connect, the send and the receive gets the full timeout; it is not a total.
  const uint32_t timeout = g_timeoutMs;
  const uint32_t began = currentTimeMilliseconds();

  // Wait for the main thread's look-up, in select on the wake socket so a
  // kill ends the wait at once. The list is held until the exchange ends.
  std::shared_ptr<addrinfo> list = heldAddressList();
  if (!list) {
    if (stopRequested(thread))
      return NONE;
    for (;;) {
      // Unsigned subtraction survives the millisecond clock wrapping: began 4294967000 and now 200
      // give 496.
      if (uint32_t(currentTimeMilliseconds() - began) > timeout)
        return NONE;
      // Asked again every round, because each update clears the request.
      g_restartRequest = true;
      // Waits the smaller of the timeout and AddressPollMs: a 200 ms timeout waits 200 ms.
      if (wokenWithin(wake, timeout < AddressPollMs ? timeout : AddressPollMs))
        return NONE;
      list = heldAddressList();
      if (list)
        break;
      if (stopRequested(thread))
        return NONE;
    }
  }

  Socket socket;
  switch (socket.connect(list.get(), wake, timeout)) {
  case Socket::Done:
    break;
  case Socket::TimedOut:
    return setError(CONNECTION_TIMED_OUT);
  case Socket::Woken:
    socket.close();
    return NONE;
  default:
    return setError(CONNECTION_FAILED);
  }
  // A kill that came during the connect without waking the socket.
  if (thread.isKillRequested()) {
    socket.close();
    return NONE;
  }

  int sent = socket.sendWithTimeout(request, wake, timeout);
  // A send that completed after a kill still ends as killed.
  if (sent == Socket::Woken || (sent == Socket::Done && thread.isKillRequested())) {
    return endKilled(socket);
  }
  if (sent != Socket::Done) {
    // The shutdown's own result is not recorded; the send failure is.
    socket.shutdownWrite();
    socket.close();
    return setError(sent == Socket::TimedOut ? SEND_TIMED_OUT : SEND_FAILED);
  }

  int received = socket.exchange(answer, wake, timeout, AnswerLimit);
  if (received == Socket::Woken) {
    return endKilled(socket);
  }
  // Closed, the server closing after the whole answer, is the only way on.
  if (received != Socket::Closed) {
    // Done here means the limit was reached: more than any answer may be.
    socket.close();
    return setError(received == Socket::TimedOut ? RECEIVE_TIMED_OUT : RECEIVE_FAILED);
  }
  // The answer is complete, but a killed request drops it.
  if (thread.isKillRequested()) {
    return endKilled(socket);
  }
  if (!socket.closeGracefully()) {
    socket.close();
    return setError(CLOSE_CONNECTION_FAILED);
  }
  return NONE;
}

int Server::setError(int code) {
  if (code != NONE)
    logFormat(L"Server communication failed, error: %S", errorText(code));
  // A code of 0 clears the last error without logging.
  g_lastError = code;
  return code;
}

int Server::lastError() { return g_lastError; }

Symbol Server::errorName(int code) {
  static Symbol names[ErrorCount];
  static bool made = false;
  // Interned on the first call, then reused.
  if (!made) {
    for (int i = 0; i < ErrorCount; ++i)
      names[i] = Symbol::intern(ErrorNames[i]);
    made = true;
  }
  // An out-of-range code gives the empty symbol, as errorText gives "".
  return code >= 0 && code < ErrorCount ? names[code] : Symbol::emptySymbol();
}

const wchar_t *Server::errorText(int code) {
  return code >= 0 && code < ErrorCount ? ErrorNames[code] : L"";
}

bool Server::findResponseStart(const String &answer, uint32_t &start) {
  static const wchar_t Marker[] = L"BEGIN_RESPONSE:";
  int found = answer.find(Marker);
  if (found < 0)
    return false;
  // Example: the marker found at 10 is 15 characters long, so reading starts at 25.
  uint32_t at = uint32_t(found) + uint32_t(wcslen(Marker));
  // Skips any run of CR and LF, not just one pair.
  while (at < answer.length() && (answer[at] == L'\r' || answer[at] == L'\n'))
    ++at;
  start = at;
  return true;
}

String Server::traceLine(const char *path, int line, const char *function,
                         const SendAndReceiveThread &thread, const wchar_t *message) {
  String slashed = String::fromUtf8(path);
  String forward;
  for (uint32_t i = 0; i < slashed.length(); ++i)
    forward.append(slashed[i] == L'\\' ? L'/' : slashed[i]);
  String directory, name, extension;
  splitPath(forward, directory, name, extension);
  return String::format(L"%S.%S(%d) %S() %S %S.", name.c_str(), extension.c_str(), line,
                        String::fromUtf8(function).c_str(), thread.name().c_str(), message);
}

void Server::trace(const char *path, int line, const char *function,
                   const SendAndReceiveThread &thread, const wchar_t *message) {
  logLine(traceLine(path, line, function, thread, message));
}

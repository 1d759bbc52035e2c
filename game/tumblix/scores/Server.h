#pragma once
// The score server as the whole process shares it: the resolved address, the
// one thread that looks it up, and the last error of any exchange. The main
// thread alone creates, starts, replaces and deletes the look-up thread and
// takes its result; request threads hold the address while they use it, ask
// for a look-up and record errors, so the address is shared under a lock and
// the other two are atomics.

#include "container/Vector.h"
#include "xstring/String.h"
#include "xstring/Symbol.h"

#include <cstdint>

struct addrinfo;
class GetAddrInfoThread;
class Socket;
class SendAndReceiveThread;

namespace file {
class BufferBinary;
}

class Server {
public:
  enum Error {
    NONE = 0,
    NO_ADDR_INFO = 1,
    CONNECTION_FAILED = 2,
    CONNECTION_TIMED_OUT = 3,
    SEND_FAILED = 4,
    SEND_TIMED_OUT = 5,
    RECEIVE_FAILED = 6,
    RECEIVE_TIMED_OUT = 7,
    FAILED_TO_RECEIVE_OK = 8,
    SHUTDOWN_FAILED_AFTER_KILL = 9,
    CLOSE_CONNECTION_FAILED = 10,
  };
  static const int ErrorCount = 11;
  // The service of the real server.
  static const int DefaultPort = 80;
  // Every wait of a look-up or an exchange.
  static const uint32_t DefaultTimeoutMs = 60000;
  // More of an answer than this is refused (error 6): no answer of the six
  // requests comes near it.
  static const int AnswerLimit = 256 * 1024;

  // Where the requests go: the build's host on port 80 unless set. Setting
  // either forgets the address and the look-up; a request already past its
  // wait for the address goes on with the one it had.
  static const String &host();
  static int port();
  static void setServer(const String &host, int port);
  // Reads "HOST:PORT" (the port 1-65535); false, nothing changed, otherwise.
  static bool setServer(const char *hostAndPort);
  // Shortens every 60000 ms wait (tests).
  static void setTimeoutMs(uint32_t timeoutMs);
  static uint32_t timeoutMs();

  // The per-frame poll of the address look-up (main thread).
  static void update();
  // Asks the next poll to (re)start the look-up.
  static void requestAddressLookup();
  static bool addressLookupRequested();
  // The look-up thread, made (not started) on first use.
  static GetAddrInfoThread *getAddrInfoThread();
  // How many look-up threads were started in this run.
  static uint32_t lookupsStarted();
  // The address once the look-up has given it, else null.
  static addrinfo *addressList();
  // Stops and deletes the look-up thread.
  static void destroyAddrInfoThread();
  // Lets go of the address list ("Server deleting addrInfo") when there is
  // one; a request still connecting through it frees it when done.
  static void deleteAddrInfo();

  // One exchange on the calling request thread: the request's bytes out,
  // the whole answer into the buffer. A failure sets the last error and is
  // the code returned (the answer is then not to be read); 0 otherwise, also
  // when a kill or the address wait ended it.
  static int sendAndReceive(SendAndReceiveThread &thread, Socket &wake,
                            const container::Vector<unsigned char> &request,
                            file::BufferBinary &answer);

  // Logs "Server communication failed, error: <name>" unless the code is 0;
  // returns the code.
  static int setError(int code);
  static int lastError();
  // The code's name ("none", "noAddrInfo", ...); main thread only.
  static Symbol errorName(int code);
  static const wchar_t *errorText(int code);

  // The body's start: just past "BEGIN_RESPONSE:" and the CR and LF after it.
  static bool findResponseStart(const String &answer, uint32_t &start);

  // "File.cpp(line) function() ThreadName message." from a source path.
  static String traceLine(const char *path, int line, const char *function,
                          const SendAndReceiveThread &thread, const wchar_t *message);
  static void trace(const char *path, int line, const char *function,
                    const SendAndReceiveThread &thread, const wchar_t *message);
};

#define SERVER_TRACE(thread, message) Server::trace(__FILE__, __LINE__, __func__, thread, message)

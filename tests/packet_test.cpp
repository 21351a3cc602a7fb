// Reading one packet of a connection whose client sends and closes while
// the server reads: the packet must never come out as an empty message.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

#include "../platform/dos.h"

// The client sends its packet and closes at the moment the server is busy
// reading the connection without waiting, which is when a receive that
// checks the queue before the peer's shutdown can see the end of the stream
// with the packet already queued. A few tens of such straddles happen in
// this many rounds.
TEST(ReadPacket, PacketSentWhileReadingIsNeverEmpty) {
  const int nRounds = 60000;
  int nEmpty = 0, nWrong = 0;
  std::atomic<int> iGo{-1}, iDone{-1};
  int afd[2] = {-1, -1};
  std::atomic<int> fdClient{-1};
  std::thread client([&] {
    for (int i = 0; i < nRounds; i++) {
      while (iGo.load(std::memory_order_acquire) != i) {
      }
      int fd = fdClient.load();
      std::string str = "line " + std::to_string(i);
      EXPECT_EQ(send(fd, str.data(), str.size(), MSG_NOSIGNAL), (ssize_t)str.size());
      close(fd);
      iDone.store(i, std::memory_order_release);
    }
  });
  char sz[64];
  for (int i = 0; i < nRounds; i++) {
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, afd), 0);
    fdClient = afd[1];
    iGo.store(i, std::memory_order_release);
    ULONG cb = 0;
    APIRET rc;
    while ((rc = TolReadPacket(afd[0], sz, sizeof sz - 1, &cb)) == ERROR_NO_DATA) {
    }
    ASSERT_EQ(rc, (APIRET)NO_ERROR);
    sz[cb] = 0;
    if (cb == 0)
      nEmpty++;
    else if (std::string(sz) != "line " + std::to_string(i))
      nWrong++;
    while (iDone.load(std::memory_order_acquire) != i) {
    }
    close(afd[0]);
  }
  client.join();
  EXPECT_EQ(nEmpty, 0) << "packets read as empty messages out of " << nRounds;
  EXPECT_EQ(nWrong, 0);
}

// An empty packet, no packet at all, a packet too long, and a packet that
// has not come yet, each as the reader must report it. An empty packet
// cannot be told from the end of the stream, which must be read once more
// to be sure of: a client that sends a packet after an empty one has it
// read as its message, with the client gone or not.
TEST(ReadPacket, EdgesOfOneConnection) {
  struct Case {
    const char* pszName;
    std::string strSent;  // what the client writes before it closes
    bool fSend, fClose;
    APIRET rc;
    ULONG cb;
    std::string strThen = std::string();  // a second packet, sent after the first
    bool fThen = false;
  } aCases[] = {
      {"empty packet", "", true, true, NO_ERROR, 0},
      {"closed without a packet", "", false, true, NO_ERROR, 0},
      {"too long", std::string(100, 'x'), true, true, ERROR_MORE_DATA, 32},
      {"nothing yet", "", false, false, ERROR_NO_DATA, 0},
      {"a packet, client still there", "abc", true, false, NO_ERROR, 3},
      {"empty packet, client still there", "", true, false, NO_ERROR, 0},
      {"empty packet, then another, closed", "", true, true, NO_ERROR, 4, "next", true},
      {"empty packet, then another", "", true, false, NO_ERROR, 4, "next", true},
  };
  for (const Case& c : aCases) {
    int afd[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET, 0, afd), 0);
    if (c.fSend) {
      ASSERT_EQ(send(afd[1], c.strSent.data(), c.strSent.size(), 0), (ssize_t)c.strSent.size());
    }
    if (c.fThen) {
      ASSERT_EQ(send(afd[1], c.strThen.data(), c.strThen.size(), 0), (ssize_t)c.strThen.size());
    }
    if (c.fClose) close(afd[1]);
    char sz[32];
    ULONG cb = 99;
    EXPECT_EQ(TolReadPacket(afd[0], sz, sizeof sz, &cb), c.rc) << c.pszName;
    EXPECT_EQ(cb, c.cb) << c.pszName;
    close(afd[0]);
    if (!c.fClose) close(afd[1]);
  }
}

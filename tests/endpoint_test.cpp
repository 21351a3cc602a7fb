// The endpoint's event loop on its own, without the monitor: the order in
// which it hands out the messages of one client's connections.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "../platform/dos.h"
#include "support/endpoint.h"
#include "support/harness.h"

namespace {

bool Send(int fd, const std::string& str) {
  return send(fd, str.data(), str.size(), MSG_NOSIGNAL) == (ssize_t)str.size();
}

// The next message the loop hands out, its connection closed at once.
std::string NextMessage(HPIPE hpipe) {
  std::vector<char> buf(1024);
  PIPEEVENT ev{};
  if (DosWaitNPipeEvent(hpipe, &ev, buf.data(), (ULONG)buf.size()) != NO_ERROR)
    return "(endpoint failed)";
  if (ev.ulEvent != NPE_MESSAGE) return "(event " + std::to_string(ev.ulEvent) + ")";
  DosDisConnectNPipeConn(hpipe, ev.hconn, 0);
  return std::string(buf.data(), ev.cbMessage);
}

}  // namespace

// A client connects and is slow to write; the loop takes the connection and
// finds nothing on it yet while it hands out another client's message. Then
// the slow client writes, closes and sends its next message on a new
// connection: its first message must still come first, although the loop
// found the first connection empty and the second one new.
TEST(Endpoint, OneClientsMessagesComeInTheOrderItSentThem) {
  HarnessPrepare();
  HPIPE hpipe = 0;
  ASSERT_EQ(DosCreateNPipe("\\pipe\\ordertest", &hpipe, NP_ACCESS_DUPLEX,
                           NP_WAIT | NP_TYPE_MESSAGE | NP_READMODE_MESSAGE | 1, 256, 256, 0),
            (APIRET)NO_ERROR);
  std::string strPath = HarnessDirs_().strRuntime + "/pipe/ordertest";

  int fdOther = ConnectTo(strPath);
  int fdSlow = ConnectTo(strPath);
  ASSERT_GE(fdOther, 0);
  ASSERT_GE(fdSlow, 0);
  ASSERT_TRUE(Send(fdOther, "other"));
  close(fdOther);
  // Both connections are taken in one pass: the slow one has nothing yet.
  EXPECT_EQ(NextMessage(hpipe), "other");

  ASSERT_TRUE(Send(fdSlow, "slow 1"));
  close(fdSlow);
  for (int i = 2; i <= 3; i++) {
    int fd = ConnectTo(strPath);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(Send(fd, "slow " + std::to_string(i)));
    close(fd);
  }
  EXPECT_EQ(NextMessage(hpipe), "slow 1");
  EXPECT_EQ(NextMessage(hpipe), "slow 2");
  EXPECT_EQ(NextMessage(hpipe), "slow 3");
  DosClose(hpipe);
}

// Messages and other events found in one pass come out in the order of
// their connections, whether a message goes out in the read buffer itself
// (the first of a pass, while nothing else waits) or is kept for later
// behind an event; each whole and its own.
TEST(Endpoint, EventsAndMessagesOfOnePassKeepTheOrderOfTheirConnections) {
  HarnessPrepare();
  HPIPE hpipe = 0;
  ASSERT_EQ(DosCreateNPipe("\\pipe\\passtest", &hpipe, NP_ACCESS_DUPLEX,
                           NP_WAIT | NP_TYPE_MESSAGE | NP_READMODE_MESSAGE | 1, 256, 256, 0),
            (APIRET)NO_ERROR);
  std::string strPath = HarnessDirs_().strRuntime + "/pipe/passtest";
  // Too long for NextMessage's buffer: a read error for its connection.
  const std::vector<std::string> vSent = {"first",  std::string(2000, 'x'), "third",
                                          "fourth", std::string(3000, 'y'), "sixth"};
  for (const std::string& str : vSent) ASSERT_TRUE(SendOnce(strPath, str));
  std::vector<std::string> vGot;
  for (size_t i = 0; i < vSent.size(); i++) vGot.push_back(NextMessage(hpipe));
  EXPECT_EQ(vGot, (std::vector<std::string>{"first", "(event 5)", "third", "fourth", "(event 5)",
                                            "sixth"}));
  DosClose(hpipe);
}

// Clients side by side, each sending its numbered lines one connection
// after the other while the loop serves: every line comes once, and each
// client's in the order it sent them.
TEST(Endpoint, ManyClientsEachInTheirOwnOrder) {
  HarnessPrepare();
  HPIPE hpipe = 0;
  ASSERT_EQ(DosCreateNPipe("\\pipe\\manytest", &hpipe, NP_ACCESS_DUPLEX,
                           NP_WAIT | NP_TYPE_MESSAGE | NP_READMODE_MESSAGE | 1, 256, 256, 0),
            (APIRET)NO_ERROR);
  std::string strPath = HarnessDirs_().strRuntime + "/pipe/manytest";
  const int nClients = 8, nLines = 300;
  std::vector<std::thread> vth;
  std::atomic<int> nFailed{0};
  for (int c = 0; c < nClients; c++)
    vth.emplace_back([&, c] {
      for (int i = 0; i < nLines; i++)
        if (!SendOnce(strPath, std::to_string(c) + " " + std::to_string(i))) nFailed++;
    });
  std::vector<int> viNext(nClients, 0);
  int nOutOfOrder = 0, nOther = 0;
  for (int n = 0; n < nClients * nLines; n++) {
    std::string str = NextMessage(hpipe);
    int c = -1, i = -1;
    if (std::sscanf(str.c_str(), "%d %d", &c, &i) != 2 || c < 0 || c >= nClients) {
      nOther++;
      continue;
    }
    if (i != viNext[c]) nOutOfOrder++;
    viNext[c] = i + 1;
  }
  for (std::thread& th : vth) th.join();
  EXPECT_EQ(nFailed, 0);
  EXPECT_EQ(nOther, 0);
  EXPECT_EQ(nOutOfOrder, 0);
  for (int c = 0; c < nClients; c++) EXPECT_EQ(viNext[c], nLines) << "client " << c;
  DosClose(hpipe);
}

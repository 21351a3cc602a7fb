// The endpoint's event loop on its own, without the monitor: the order in
// which it hands out the messages of one client's connections.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>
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

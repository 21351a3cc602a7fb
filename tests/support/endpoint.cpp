// Raw connections to an endpoint (see endpoint.h).
#include "endpoint.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "harness.h"

std::string EndpointPath() { return HarnessDirs_().strRuntime + "/pipe/tolvane"; }

int ConnectTo(const std::string& strPath) {
  sockaddr_un sa{};
  sa.sun_family = AF_UNIX;
  if (strPath.size() >= sizeof sa.sun_path) return -1;
  std::memcpy(sa.sun_path, strPath.c_str(), strPath.size() + 1);
  int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (connect(fd, (sockaddr*)&sa, sizeof sa) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

bool SendOnce(const std::string& strPath, const std::string& strBytes, bool fSend) {
  int fd = ConnectTo(strPath);
  if (fd < 0) return false;
  // A long message must fit the socket's buffer whole to go as one packet.
  if (strBytes.size() > 30000) {
    int cbBuf = (int)strBytes.size() + 4096;
    setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &cbBuf, sizeof cbBuf);
  }
  bool f = !fSend ||
           send(fd, strBytes.data(), strBytes.size(), MSG_NOSIGNAL) == (ssize_t)strBytes.size();
  close(fd);
  return f;
}

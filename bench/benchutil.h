// What the benchmarks share: clock figures, the monitor started inside the
// program, clients that log as scripts do, and the bare socket server that
// the endpoint is measured against.
#pragma once

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "../displaymonitor/tolutil/handles.h"
#include "../platform/pm.h"
#include "../tests/support/endpoint.h"
#include "../tests/support/harness.h"

using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }
inline double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The value below which the share p of the figures lies (p = 0.5: the median).
inline double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, (size_t)(p * (double)(v.size() - 1) + 0.5))];
}

// The window manager, the main queue and the monitor, in the order the
// program itself starts them; false, said on standard error, when the
// monitor did not start.
inline bool BenchStartMonitor(const char* pszBench, const std::vector<std::string>& vArgs = {}) {
  HarnessPrepare();
  hab = WinInitialize(0);
  hmq = WinCreateMsgQueue(hab, 1000);
  if (HarnessStartMonitor(vArgs)) return true;
  std::fprintf(stderr, "%s: the monitor did not start\n", pszBench);
  return false;
}

// Clients that each send "bench line N" for their share of the numbers,
// all at once, as scripts logging side by side do.
inline void RunClients(int nClients, int nMessages,
                       const std::function<void(const std::string&)>& fnSend) {
  std::vector<std::thread> v;
  for (int c = 0; c < nClients; c++)
    v.emplace_back([&, c] {
      for (int i = c; i < nMessages; i += nClients) fnSend("bench line " + std::to_string(i));
    });
  for (std::thread& t : v) t.join();
}

// The name of a log rate's row.
inline std::string LogRateName(int nClients) {
  return "log messages/s, " + std::to_string(nClients) + (nClients > 1 ? " clients" : " client");
}

// The floor of the log rates: the same traffic, one line a connection,
// into a bare SOCK_SEQPACKET server that only accepts, reads and closes;
// messages per second. strTail lengthens each line as the measured traffic does.
inline double BareRate(int nClients, int nMessages, const std::string& strTail = "") {
  std::string strPath = HarnessDirs_().strRoot + "/bare.sock";
  unlink(strPath.c_str());
  int fdListen = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
  sockaddr_un sa{};
  sa.sun_family = AF_UNIX;
  std::memcpy(sa.sun_path, strPath.c_str(), strPath.size() + 1);
  if (bind(fdListen, (sockaddr*)&sa, sizeof sa) != 0 || listen(fdListen, SOMAXCONN) != 0)
    std::perror("bare server");
  std::atomic<int> nServed{0};
  std::thread thServer([&] {
    static char buf[60001];
    while (nServed < nMessages) {
      int fd = accept4(fdListen, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      ssize_t n = recv(fd, buf, sizeof buf, 0);
      (void)n;
      close(fd);
      nServed++;
    }
  });
  auto t0 = Clock::now();
  RunClients(nClients, nMessages, [&](const std::string& s) { SendOnce(strPath, s + strTail); });
  thServer.join();
  double dt = Seconds(Clock::now() - t0);
  close(fdListen);
  unlink(strPath.c_str());
  return nMessages / dt;
}

// Raw connections to an endpoint, for tests and benchmarks that need what
// the client library does not offer: a connection that never writes, a
// message the library would refuse, a server of their own to compare with.
#pragma once

#include <string>

// The endpoint of the harness's monitor.
std::string EndpointPath();
// A SOCK_SEQPACKET connection to the socket at strPath; -1 on failure.
int ConnectTo(const std::string& strPath);
// One connection that sends strBytes as one message (nothing when fSend is
// false) and closes; FALSE when connecting or sending failed.
bool SendOnce(const std::string& strPath, const std::string& strBytes, bool fSend = true);

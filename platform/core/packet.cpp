// Reading one packet of a SOCK_SEQPACKET connection without blocking.
//
// A receive on such a socket looks at its queue first and at the peer's
// shutdown after: when the client's send and close both land between those
// two looks, the receive reports the end of the stream although the packet
// is queued. A pending ECONNRESET (the client closed with unread data of its
// own) is likewise reported before queued packets, and taken by that call.
// Either report means the client has closed, so everything it sent is in the
// queue by then: one more receive after such a report is definitive. A
// packet, or "nothing yet", is definitive at once, so a message costs one
// receive.
#include <sys/socket.h>

#include <cerrno>

#include "../dos.h"

static ssize_t Receive(int fd, PVOID pBuffer, ULONG cbRead, int flFlags) {
  ssize_t cb;
  do {
    cb = recv(fd, pBuffer, cbRead, flFlags | MSG_DONTWAIT | MSG_TRUNC);
  } while (cb < 0 && errno == EINTR);
  return cb;
}

APIRET TolReadPacket(int fd, PVOID pBuffer, ULONG cbRead, ULONG* pcbActual) {
  *pcbActual = 0;
  ssize_t cb = Receive(fd, pBuffer, cbRead, 0);
  if (cb < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return ERROR_NO_DATA;
  if (cb < 0 && errno != ECONNRESET) return (APIRET)(10000 + errno);
  if (cb <= 0) cb = Receive(fd, pBuffer, cbRead, 0);
  // A client that closed without a packet reads as no bytes, as it always has.
  if (cb < 0 && (errno == ECONNRESET || errno == EAGAIN || errno == EWOULDBLOCK)) return NO_ERROR;
  if (cb < 0) return (APIRET)(10000 + errno);
  if ((size_t)cb > cbRead) {
    *pcbActual = cbRead;
    return ERROR_MORE_DATA;
  }
  *pcbActual = (ULONG)cb;
  return NO_ERROR;
}

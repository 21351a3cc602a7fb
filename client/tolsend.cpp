// tolsend: send one message to the display monitor from a shell or a script.
//
//   tolsend [-w] [-t SECONDS] TEXT [FIELD...]
//
// TEXT and the FIELDs are joined with line feeds into one message. With -w,
// tolsend then waits for the user's answer and prints it on standard output.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tolclient.h"

static int Usage() {
  std::fprintf(stderr,
               "usage: tolsend [-w] [-t SECONDS] TEXT [FIELD...]\n"
               "  sends TEXT and the FIELDs, joined by line feeds, as one message\n"
               "  -w          wait for the answer (\"dc=\") and print it\n"
               "  -t SECONDS  give up waiting after SECONDS (default: wait forever)\n");
  return 2;
}

int main(int argc, char* argv[]) {
  bool fWait = false;
  unsigned ulTimeoutMs = 0;
  int i = 1;
  for (; i < argc && argv[i][0] == '-' && argv[i][1]; i++) {
    if (std::strcmp(argv[i], "--") == 0) {
      i++;
      break;
    }
    if (std::strcmp(argv[i], "-w") == 0) fWait = true;
    else if (std::strcmp(argv[i], "-t") == 0 && i + 1 < argc) ulTimeoutMs = (unsigned)(std::atof(argv[++i]) * 1000);
    else return Usage();
  }
  if (i >= argc) return Usage();
  std::string strMsg = argv[i++];
  for (; i < argc; i++) strMsg += std::string("\n") + argv[i];
  int rc = TolClientSend(strMsg.data(), strMsg.size(), nullptr, 0, nullptr);
  if (rc != TOLC_OK) {
    std::fprintf(stderr, "tolsend: %s\n", TolClientError(rc));
    return 1;
  }
  if (!fWait) return 0;
  char* pszAnswer = nullptr;
  size_t cbAnswer = 0;
  rc = TolClientWaitAnswer(&pszAnswer, &cbAnswer, 100, ulTimeoutMs);
  if (rc != TOLC_OK) {
    std::fprintf(stderr, "tolsend: %s\n", TolClientError(rc));
    return 1;
  }
  std::fwrite(pszAnswer, 1, cbAnswer, stdout);
  std::fputc('\n', stdout);
  std::free(pszAnswer);
  return 0;
}

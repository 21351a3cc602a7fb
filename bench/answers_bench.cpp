// Answers files against the titles scripts send: the lookup of a page's
// entry among 21 entries whose patterns are 20 KB long, against a 59 KB
// title that none of them takes (the worst case of matching that backs up
// over the title), beside the floor of one pass of memchr over the title
// per entry; and the reading of a file of 16 MiB. Interleaved runs; the
// median and the range of each.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "../displaymonitor/unattended/tolunattended.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct FIGURES {
  const char* pszName;
  std::vector<double> v;
};

void Print(const FIGURES& f) {
  std::vector<double> v = f.v;
  std::sort(v.begin(), v.end());
  std::printf("%-44s median %9.3f ms  range %9.3f to %9.3f ms\n", f.pszName, v[v.size() / 2],
              v.front(), v.back());
}

std::vector<TOLANSWER> Entries(const std::string& strPattern) {
  std::vector<TOLANSWER> v;
  for (int i = 0; i < 21; i++) v.push_back(TOLANSWER{TPK_QUERY, strPattern, i + 1, "x", i + 1});
  return v;
}

}  // namespace

int main() {
  const std::string strTitle(59 * 1024, 'a');
  // Each pattern nearly matches at every place of the title.
  std::vector<TOLANSWER> aLiteral = Entries("*" + std::string(20 * 1024, 'a') + "b*");
  std::vector<TOLANSWER> aWild = Entries("*" + std::string(63, '?') + "b*");
  std::vector<TOLANSWER> aTail = Entries("*" + std::string(20 * 1024, 'a') + "b");

  std::string strFile;
  while (strFile.size() < (16u << 20) - 64)
    strFile += "[query]\ntitle = Install " + std::to_string(strFile.size()) + "*\nanswer = /opt\n";
  int fd = memfd_create("answers", 0);
  if (fd < 0 || write(fd, strFile.data(), strFile.size()) != (ssize_t)strFile.size()) return 1;
  std::string strPath = "/proc/self/fd/" + std::to_string(fd);

  FIGURES aFig[] = {{"floor: memchr over the title, 21 times", {}},
                    {"21 entries *20KB-literal*, no match", {}},
                    {"21 entries *63 x ?*, no match", {}},
                    {"21 entries *20KB-literal (at the end)", {}},
                    {"reading a file of 16 MiB", {}}};
  volatile size_t nSink = 0;
  for (int iRun = 0; iRun < 7; iRun++) {
    Clock::time_point t0 = Clock::now();
    for (int i = 0; i < 21; i++)
      nSink = nSink + (memchr(strTitle.data(), 'b', strTitle.size()) != nullptr);
    aFig[0].v.push_back(Ms(Clock::now() - t0));
    const std::vector<TOLANSWER>* apSets[] = {&aLiteral, &aWild, &aTail};
    for (int k = 0; k < 3; k++) {
      t0 = Clock::now();
      nSink = nSink + (TolFindAnswer(*apSets[k], TPK_QUERY, strTitle, 1) != nullptr);
      aFig[k + 1].v.push_back(Ms(Clock::now() - t0));
    }
    t0 = Clock::now();
    std::vector<TOLANSWER> v;
    std::string strError;
    nSink = nSink + TolReadAnswersFile(strPath.c_str(), &v, &strError);
    aFig[4].v.push_back(Ms(Clock::now() - t0));
  }
  std::printf("answers: a 59 KB title against 21 patterns of 20 KB; 7 interleaved runs\n");
  for (const FIGURES& f : aFig) Print(f);
  return 0;
}

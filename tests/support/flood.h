// What the flood test and the flood benchmark share: the long lines they
// send and the process's resident size.
#pragma once

#include <cstdio>
#include <fstream>
#include <string>

// A long line of words of about cbLine bytes, led by its client and number.
inline std::string FloodLine(int k, int n, size_t cbLine) {
  char szTag[48];
  std::snprintf(szTag, sizeof szTag, "flood k=%02d n=%06d", k, n);
  std::string s = szTag;
  while (s.size() + 12 < cbLine) s += " lorem ipsum";
  return s;
}

// The resident size of this process in MB.
inline double RssMb() {
  std::ifstream f("/proc/self/status");
  std::string strKey;
  while (f >> strKey) {
    if (strKey == "VmRSS:") {
      double kb = 0;
      f >> kb;
      return kb / 1024.0;
    }
    f.ignore(4096, '\n');
  }
  return 0;
}

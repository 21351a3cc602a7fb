// The monitor's command line, parsed as a run would parse it.
#pragma once

#include <string>
#include <vector>

#include "../../displaymonitor/tolinit.h"
#include "../../displaymonitor/unattended/tolunattended.h"

// The options as the command line gives them; -1 when the run may go on.
inline int Configure(const std::vector<std::string>& vArgs) {
  TolResetUnattended();
  std::vector<std::string> vKeep = vArgs;
  std::vector<char*> argv;
  static std::string strName = "tolvane";
  argv.push_back(strName.data());
  for (std::string& s : vKeep) argv.push_back(s.data());
  argv.push_back(nullptr);
  return TolParseOptions((int)argv.size() - 1, argv.data());
}

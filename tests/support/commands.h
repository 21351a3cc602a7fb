// Every command word the monitor knows, as a script writes it, in the order
// the dispatcher tries them.
#pragma once

#include <string>
#include <vector>

#include "../../displaymonitor/tolcom.h"

inline const std::vector<std::string>& CommandKeywords() {
  static const std::vector<std::string> v = TolCommandKeywords(FALSE);
  return v;
}

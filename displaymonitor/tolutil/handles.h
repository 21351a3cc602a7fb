// The main thread's anchor block and queue, and the instance guard's
// semaphore.
#pragma once

#include "../../platform/os2def.h"

extern HAB hab;
extern HMQ hmq;
extern HEV hev;

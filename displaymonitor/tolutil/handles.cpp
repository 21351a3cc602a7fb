// The handles every thread reaches the main thread through: its anchor
// block and queue (set up by TolMain), and the event semaphore that is also
// the instance guard (TolCheckSem).
#include "handles.h"

HAB hab = 0;
HMQ hmq = 0;
HEV hev = 0;

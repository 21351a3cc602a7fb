// The timer thread: the timed Message page.
#pragma once

#include <atomic>
#include <ctime>

#include "../platform/os2def.h"

extern std::atomic<time_t> tCloseMessageTime;

void StartTolvaneTimer(void);
void StopTolvaneTimer(void);
void ThreadTimerProc(ULONG ulArg);
void TimerProc(void);

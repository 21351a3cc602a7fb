// Shared set-up of the fuzz targets: a monitor with private directories on
// the offscreen platform, and the main loop's dispatch run until the queue
// is empty.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Private directories and environment, the window manager, the notebook with
// its standing pages and the reply slot; message boxes and file dialogs are
// answered at once. Runs once per process. Without fShown the frame is
// hidden: every handler runs as before, only nothing is painted.
void FuzzStartMonitor(bool fShown = true);
// Hands every post waiting in the main queue to the main loop's dispatch,
// including what the handlers post in turn.
void FuzzDrainQueue();
// The same after a moment in the toolkit's own event loop; once per input.
// Ends with FuzzCheckLeaks.
void FuzzSettle();
// Looks for leaked blocks, at most once a second over the whole run; a leak
// aborts with the sanitizer's report.
void FuzzCheckLeaks();
// Splits the input at NUL bytes: each piece is one message as the endpoint
// would deliver it (at most TOL_MSGMAX bytes, NUL-terminated).
std::vector<std::string> FuzzSplitMessages(const uint8_t* pData, size_t cbData);

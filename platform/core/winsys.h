// What the two window systems share, without a toolkit: the main queue with
// its blocking sends, and the table of window handles with the links and
// ids of the windows. A window system registers its own part once, in its
// WinInitialize: how its main loop is woken, and what only it can do to a
// window (draw it, give it a text, hide it).
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "../pm.h"

namespace pmcore {

enum class Kind { Frame, Notebook, Dialog, Control };

// The part of a window that is the same in both window systems; each one's
// own record of a window begins with it.
struct WndCore {
  HWND hwnd = 0;
  Kind kind = Kind::Control;
  ULONG id = 0;
  ULONG flStyle = 0;
  HWND hwndParent = 0;  // controls: their dialog; notebook: its frame
  HWND hwndOwner = 0;
  PFNWP pfn = nullptr;             // dialog or frame procedure
  std::map<ULONG, HWND> children;  // dialogs: controls by id
  // A control's English template text while its text is still the
  // template's (shown translated); null once the text is set.
  const char* pszTemplateText = nullptr;
  virtual ~WndCore() = default;
};

struct WindowSystem {
  // The main loop is woken for a post (called on any thread) and for a
  // blocking send from another thread.
  void (*pfnWakeForPost)(void);
  void (*pfnWakeForSend)(void);
  // After the main thread has run a send or dispatched a post; may be null.
  void (*pfnAfterWork)(void);
  // The main loop's steps (WinGetMsg, WinWaitMsg): what is due before each
  // look at the queue (the toolkit's or the terminal's own work); what to do
  // when the queue is empty, before the wait (may be null); the wait itself,
  // until something comes or msTimeout passes (-1: no limit).
  void (*pfnServeDue)(void);
  void (*pfnQueueEmpty)(void);
  void (*pfnWaitForWork)(LONG msTimeout);
  // When the main thread's queue is destroyed, the main loop having ended;
  // may be null.
  void (*pfnMainQueueDestroyed)(void);
  // Whether an entry of the table stands for a window yet (or still); null
  // when every entry does.
  bool (*pfnAlive)(const WndCore* pwnd);
  // Messages to a notebook or a control; true when handled, with *pmr set.
  bool (*pfnMessage)(WndCore* pwnd, ULONG msg, MPARAM mp1, MPARAM mp2, MRESULT* pmr);
  BOOL (*pfnSetText)(WndCore* pwnd, const char* pszText);
  std::string (*pfnText)(WndCore* pwnd);
  // Shows or hides the window itself; its style is the caller's business.
  void (*pfnSetVisible)(WndCore* pwnd, bool fVisible);
  // A dialog from a template, not shown yet and as large as the template
  // says, in the table; then each of its controls, 0 for one of a class
  // the window system does not know.
  WndCore* (*pfnNewDialog)(const DLGTEMPLATE* pt);
  HWND (*pfnNewControl)(WndCore* pwndDlg, const DLGCONTROL* pc);
};

// A window system's table with what only it can do to a window, in the
// order of the table (each hook's type differs from the others', so a
// misplaced one does not compile); the main loop's part (the wake-ups and
// the steps) is left to its WinInitialize.
inline WindowSystem WindowSystemOf(decltype(WindowSystem::pfnMessage) pfnMessage,
                                   decltype(WindowSystem::pfnSetText) pfnSetText,
                                   decltype(WindowSystem::pfnText) pfnText,
                                   decltype(WindowSystem::pfnSetVisible) pfnSetVisible,
                                   decltype(WindowSystem::pfnNewDialog) pfnNewDialog,
                                   decltype(WindowSystem::pfnNewControl) pfnNewControl,
                                   decltype(WindowSystem::pfnAlive) pfnAlive = nullptr) {
  WindowSystem ws{};
  ws.pfnAlive = pfnAlive;
  ws.pfnMessage = pfnMessage;
  ws.pfnSetText = pfnSetText;
  ws.pfnText = pfnText;
  ws.pfnSetVisible = pfnSetVisible;
  ws.pfnNewDialog = pfnNewDialog;
  ws.pfnNewControl = pfnNewControl;
  return ws;
}

// ---------------------------------------------------------------- main queue (queue.cpp)
// On the main thread, once, before any post: the calling thread becomes the
// one that empties the queue. Before it, work meant for the main thread runs
// where it is asked for and posts fail.
void StartMainQueue(const WindowSystem* pws);
bool IsMainQueueStarted(void);
const WindowSystem* CurrentWindowSystem(void);
// cb: the heap bytes the post carries, counted against the queue's bound.
BOOL PostQueue(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, ULONG cb = 0);
// The oldest post, on the main thread; false when none waits.
bool PopQueue(QMSG* pqmsg);
// Runs the blocking sends other threads wait in, on the main thread.
void RunSends(void);
// Runs fn on the main thread and waits for it.
void RunOnGui(const std::function<void()>& fn);
// The main queue's bound: posts no longer wait for room once it has ended.
void EndQueueBound(void);
ULONG NowMs(void);
// Called after each post (tests).
extern std::atomic<void (*)(ULONG)> pfnTestPostHook;

// ---------------------------------------------------------------- window table (windows.cpp)
// Takes the record into the table under a new handle.
HWND AddWnd(std::unique_ptr<WndCore> pwnd, Kind kind);
// Every entry, also one whose window is not there yet.
WndCore* RawWnd(HWND hwnd);
// Entries that stand for a window.
WndCore* LiveWnd(HWND hwnd);
void RemoveWnd(HWND hwnd);
WndCore* DialogOf(WndCore* pwnd);
// What a dialog and each of its controls take from the template.
void TakeDialogTemplate(WndCore* pd, const DLGTEMPLATE* pt, HWND hwndOwner, PFNWP pfnDlgProc);
void TakeControlTemplate(WndCore* pn, const DLGCONTROL* pc, HWND hwndDlg);
// The table seen as a front end's own records W (each begins with WndCore):
// both front ends make, find and climb to a window's dialog the same way.
template <class W>
HWND AddWndOf(Kind kind) {
  return pmcore::AddWnd(std::make_unique<W>(), kind);
}
template <class W>
W* RawWndOf(HWND hwnd) {
  return static_cast<W*>(pmcore::RawWnd(hwnd));
}
template <class W>
W* LiveWndOf(HWND hwnd) {
  return static_cast<W*>(pmcore::LiveWnd(hwnd));
}
template <class W>
W* DialogOfWnd(W* pwnd) {
  return static_cast<W*>(pmcore::DialogOf(pwnd));
}
// Calls a window's procedure, or its notebook or control, on the main thread.
MRESULT SendOnGui(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Runs fn on the main thread with the window behind hwnd, as the front
// end's record W; FALSE when there is no such window, else what fn says.
template <class W, class Fn>
BOOL OnWindow(HWND hwnd, Fn fn) {
  BOOL f = FALSE;
  RunOnGui([&] {
    if (WndCore* p = LiveWnd(hwnd)) f = fn(static_cast<W*>(p));
  });
  return f;
}

// The bytes of a registered bitmap resource (core/resources.cpp).
bool BitmapResource(ULONG id, const void** ppb, ULONG* pcb);

}  // namespace pmcore

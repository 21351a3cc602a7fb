// The Qt window system's part of the main queue (platform/core/queue.cpp,
// which runs the main loops): the GUI thread waits in the toolkit's event
// loop, and a post or a blocking send from another thread wakes it with an
// event of its own.
#include <cstdio>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>

#include "../toltr.h"
#include "pmint.h"

namespace {

using pmcore::NowMs;

class Waker : public QObject {
 public:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::User) {
      pmcore::RunSends();
      return true;
    }
    return QObject::event(e);
  }
};
QApplication* pApp = nullptr;
Waker* pWaker = nullptr;
int argcApp = 1;
char szAppName[] = "tolvane";
char* argvApp[] = {szAppName, nullptr};

// The toolkit's loop is woken by an event to the waker, which serves the
// blocking sends; the posts are taken by WinGetMsg once the loop runs.
void WakeLoop() { QCoreApplication::postEvent(pWaker, new QEvent(QEvent::User)); }

// Deletions are delivered by hand: the loops below are not the toolkit's
// own, which would deliver them. Between the messages of a burst only when
// the window system has deleted something (a delivery costs a scan of the
// toolkit's posted events and, while any are waiting, a system call); the
// toolkit's own ones wait until the queue is empty.
bool fDeletesPending = false;

void FlushDeferredDeletes(bool fAll) {
  if (!fDeletesPending && !fAll) return;
  fDeletesPending = false;
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// While posts keep coming the queue is never empty, and the loops below
// would never reach the toolkit's own events: painting and layout would
// stop, and the toolkit's posted events would pile up until every scan of
// them cost more than the post itself. So they are handled every few
// milliseconds even while posts are waiting.
constexpr ULONG kToolkitEveryMs = 20;
ULONG ulToolkitServed = 0;

void ServeToolkitIfDue() {
  ULONG ulNow = NowMs();
  if ((LONG)(ulNow - ulToolkitServed) < (LONG)kToolkitEveryMs) return;
  ulToolkitServed = ulNow;
  pApp->processEvents(QEventLoop::AllEvents);
}

void ServeDue() {
  ServeToolkitIfDue();
  FlushDeferredDeletes(false);
}

void WaitForWork(LONG msTimeout) {
  if (msTimeout >= 0) QTimer::singleShot((int)msTimeout, pWaker, [] {});
  pApp->processEvents(QEventLoop::WaitForMoreEvents);
}

// A run without a desktop session (headless, from cron, Ansible or a rescue
// shell) has no XDG_RUNTIME_DIR, and the toolkit would say so on standard
// error of every such run. Nothing of the monitor depends on it (its own
// runtime directory has a default of its own), so the offscreen platform
// stays quiet about it.
QtMessageHandler pfnOtherMessages = nullptr;

void QuietMessages(QtMsgType type, const QMessageLogContext& context, const QString& strText) {
  if (type == QtWarningMsg && strText.startsWith("QStandardPaths: XDG_RUNTIME_DIR not set")) return;
  if (pfnOtherMessages) {
    pfnOtherMessages(type, context, strText);
    return;
  }
  std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, strText)));
}

// The monitor's own texts come from its catalogue (TolTr), in both front
// ends; the toolkit's own (the file dialogs' buttons and columns) from the
// toolkit's catalogue of the same language. A right-to-left language turns
// the window's layout around.
void FollowLanguage(void) {
  QString strLanguage = QString::fromUtf8(TolTrLanguage());
  if (!strLanguage.isEmpty()) {
    auto* pTranslator = new QTranslator(pApp);
    if (pTranslator->load("qtbase_" + strLanguage,
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
      QCoreApplication::installTranslator(pTranslator);
    else
      delete pTranslator;
  }
  QGuiApplication::setLayoutDirection(TolTrRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
}

}  // namespace

void pmint::DeleteLater(QObject* o) {
  o->deleteLater();
  fDeletesPending = true;
}

HAB WinInitialize(ULONG) {
  if (!pApp) {
    if (QCoreApplication::instance()) {
      pApp = qobject_cast<QApplication*>(QCoreApplication::instance());
    } else {
      if (qgetenv("QT_QPA_PLATFORM") == "offscreen")
        pfnOtherMessages = qInstallMessageHandler(QuietMessages);
      pApp = new QApplication(argcApp, argvApp);
    }
    pApp->setQuitOnLastWindowClosed(false);
    FollowLanguage();
    pmint::FollowDesktopColorScheme();
    pWaker = new Waker;
    static pmcore::WindowSystem ws = pmint::WindowHooks();
    ws.pfnWakeForPost = WakeLoop;
    ws.pfnWakeForSend = WakeLoop;
    ws.pfnServeDue = ServeDue;
    ws.pfnQueueEmpty = [] { FlushDeferredDeletes(true); };
    ws.pfnWaitForWork = WaitForWork;
    pmcore::StartMainQueue(&ws);
  }
  return (HAB)1;
}

BOOL WinTerminate(HAB) { return TRUE; }

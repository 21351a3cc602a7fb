// How often the window is painted to show a requested page: the paint
// passes (one pass paints every widget that waits to be painted, at once)
// from the request until the page has settled, and how many of them paint
// the whole window, for the Message and OK/Cancel pages, beside the floor
// of the same round: a bare window of the toolkit with a text and two
// buttons, shown once. Rounds are interleaved; each figure is the median of
// the rounds, with the lowest and highest in brackets, and the time of each
// pass after the request is listed for the last round.
// Run: build/paint_bench [ROUNDS]   (no display needed: offscreen platform)
#include <QApplication>
#include <QLabel>
#include <QPaintEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "../displaymonitor/toldlg/pages.h"
#include "../displaymonitor/tolid.h"
#include "../displaymonitor/tolwin.h"
#include "../platform/qt/pmint.h"
#include "benchutil.h"

namespace {

// Paint events of one top-level window, grouped into passes: the paint
// events the toolkit delivers one after another without returning to its
// event loop in between belong to one pass.
class PaintProbe : public QObject {
 public:
  struct Pass {
    double ms = 0;        // after the probe started
    bool fWhole = false;  // the top-level window itself painted whole
    int nWidgets = 0;
  };

  explicit PaintProbe(QWidget* pwTop) : pwTop_(pwTop) { qApp->installEventFilter(this); }
  ~PaintProbe() override { qApp->removeEventFilter(this); }
  PaintProbe(const PaintProbe&) = delete;
  PaintProbe& operator=(const PaintProbe&) = delete;

  void Start() {
    aPasses_.clear();
    tp0_ = Clock::now();
    fInPass_ = false;
  }
  const std::vector<Pass>& Passes() const { return aPasses_; }
  int Whole() const {
    int n = 0;
    for (const Pass& p : aPasses_) n += p.fWhole;
    return n;
  }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Paint) {
      auto* w = qobject_cast<QWidget*>(o);
      if (w && w->window() == pwTop_) {
        if (!fInPass_) {
          aPasses_.push_back(Pass{Ms(Clock::now() - tp0_), false, 0});
          fInPass_ = true;
        }
        aPasses_.back().nWidgets++;
        // The window's own widget painted over most of it: its frame and
        // everything within (the frame's margin is not repainted).
        QRect rc = static_cast<QPaintEvent*>(e)->region().boundingRect();
        if (w == pwTop_ && rc.width() * rc.height() * 10 >= w->width() * w->height() * 9)
          aPasses_.back().fWhole = true;
      }
    } else if (o != pwTop_ && e->type() != QEvent::Paint) {
      // Any other event between paints ends the pass.
      fInPass_ = false;
    }
    return false;
  }

 private:
  QWidget* pwTop_;
  std::vector<Pass> aPasses_;
  Clock::time_point tp0_;
  bool fInPass_ = false;
};

// The page settles when nothing has been painted for this long.
constexpr ULONG ulQuietMs = 250;

void WaitQuiet(const PaintProbe& probe) {
  size_t n = probe.Passes().size();
  auto tpLast = Clock::now();
  while (Ms(Clock::now() - tpLast) < ulQuietMs) {
    Pump(10);
    if (probe.Passes().size() != n) {
      n = probe.Passes().size();
      tpLast = Clock::now();
    }
  }
}

struct PageKind {
  const char* pszName;
  const char* pszRequest;
  const std::atomic<HWND>* phwnd;
};

const PageKind aKinds[] = {
    {"!message", "!message Note\nThe files are copied now.", &hwndMessage},
    {"!okcancel", "!okcancel Go on\nThe files are copied now. Go on?", &hwndMessage},
};

// One request: passes until the page is up and nothing paints any more.
bool Show(PaintProbe& probe, const PageKind& k, std::vector<PaintProbe::Pass>* pv) {
  WaitQuiet(probe);
  probe.Start();
  SendMessage(k.pszRequest);
  if (!PumpUntil([&] { return *k.phwnd != 0; }, 10000)) return false;
  WaitQuiet(probe);
  *pv = probe.Passes();
  WinPostMsg(*k.phwnd, WM_COMMAND, MPFROMSHORT(IDC_OK), 0);
  PumpUntil([&] { return *k.phwnd == 0; }, 5000);
  DrainAnswer();
  return true;
}

// The floor: a bare window with a text and two buttons, shown.
std::vector<PaintProbe::Pass> ShowBare(QWidget* pwFrame) {
  QWidget w;
  w.resize(pwFrame->size());
  auto* pl = new QVBoxLayout(&w);
  pl->addWidget(new QLabel("The files are copied now. Go on?"));
  pl->addWidget(new QPushButton("OK"));
  pl->addWidget(new QPushButton("Cancel"));
  PaintProbe probe(&w);
  probe.Start();
  w.show();
  WaitQuiet(probe);
  return probe.Passes();
}

std::string Figure(std::vector<double> v) {
  char sz[64];
  std::snprintf(sz, sizeof sz, "%.0f (%.0f-%.0f)", Percentile(v, 0.5), Percentile(v, 0),
                Percentile(v, 1));
  return sz;
}

std::string Times(const std::vector<PaintProbe::Pass>& v) {
  std::string str;
  for (const PaintProbe::Pass& p : v) {
    char sz[48];
    std::snprintf(sz, sizeof sz, "%s%.1f ms%s", str.empty() ? "" : ", ", p.ms,
                  p.fWhole ? " (whole)" : "");
    str += sz;
  }
  return str.empty() ? "none" : str;
}

}  // namespace

int main(int argc, char** argv) {
  int nRounds = argc > 1 ? std::atoi(argv[1]) : 9;
  if (nRounds < 1) nRounds = 1;
  if (!BenchStartMonitor("paint_bench")) return 1;
  Pump(500);
  QWidget* pwFrame = pmint::FromHwnd(hwndFrame)->w;
  const size_t cKinds = sizeof aKinds / sizeof aKinds[0];
  std::vector<std::vector<double>> aPasses(cKinds + 1), aWhole(cKinds + 1);
  std::vector<std::vector<PaintProbe::Pass>> aLast(cKinds + 1);
  PaintProbe probe(pwFrame);
  for (int r = 0; r < nRounds; r++) {
    for (size_t k = 0; k < cKinds; k++) {
      std::vector<PaintProbe::Pass> v;
      if (!Show(probe, aKinds[k], &v)) {
        std::fprintf(stderr, "paint_bench: %s showed no page\n", aKinds[k].pszName);
        std::fflush(nullptr);
        _exit(1);
      }
      int nWhole = 0;
      for (const auto& p : v) nWhole += p.fWhole;
      aPasses[k].push_back((double)v.size());
      aWhole[k].push_back(nWhole);
      aLast[k] = v;
    }
    std::vector<PaintProbe::Pass> v = ShowBare(pwFrame);
    int nWhole = 0;
    for (const auto& p : v) nWhole += p.fWhole;
    aPasses[cKinds].push_back((double)v.size());
    aWhole[cKinds].push_back(nWhole);
    aLast[cKinds] = v;
  }
  for (size_t k = 0; k <= cKinds; k++) {
    const char* pszName = k < cKinds ? aKinds[k].pszName : "bare window (floor)";
    std::printf("%-20s paint passes %s, of them whole-window %s; last round: %s\n", pszName,
                Figure(aPasses[k]).c_str(), Figure(aWhole[k]).c_str(), Times(aLast[k]).c_str());
  }
  std::fflush(nullptr);
  _exit(0);
}

// Pages answered without a user: the answer of an entry is given through
// the page itself (these items ticked, this choice picked, this path set,
// then the page's own OK composes the reply), so that an answer the page
// could never give is refused instead of passed on. Also the recording of
// every answer a page gives.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <tuple>
#include <utility>

#include "../../platform/dos.h"
#include "../../platform/pm.h"
#include "../tolbound.h"
#include "../toldlg/pages.h"
#include "../tolid.h"
#include "../tolutil/handles.h"
#include "../tolutil/identity.h"
#include "../tolutil/post.h"
#include "../tolwin.h"
#include "tolunattended.h"
#include "../../platform/toltr.h"

namespace {
// The page of a slot while it is up: what it was asked as.
struct OPENPAGE {
  BOOL fOpen = FALSE;
  TOLPAGEKIND kind = TPK_QUERY;
  std::string strTitle;
  int iOccurrence = 0;
  ULONG ulSerial = 0;      // tells this request from a later one on the same page
  BOOL fSwallow = FALSE;   // being removed unanswered: the page gives no reply
  std::string strDefault;  // a Query page's entry as it came
};

// A queued answer: an entry, the untouched page's OK, or none at all.
enum JOBKIND { JOB_ENTRY, JOB_DEFAULT, JOB_FAIL };
struct ANSWERJOB {
  TOLPAGESLOT slot;
  ULONG ulSerial;
  JOBKIND job;
  TOLANSWER entry;
};
}  // namespace

static OPENPAGE aOpen[TPS_COUNT];
static ULONG ulSerialNext = 1;
static std::map<std::pair<int, std::string>, int> mapAsked;  // requests so far per kind and title
static std::vector<TOLANSWER> aRecorded;

#define SHOW_ANSWERED_MS 1500  // how long --show-answered leaves a page in sight

// With --show-answered the page shows the answer for a moment before its
// button is pressed; a user may still press one first.
static BOOL fPressLater = FALSE;

namespace {
struct LATERPRESS {
  HWND hwnd;
  USHORT usId;
};
}  // namespace

static void PressLaterProc(ULONG ulArg) {
  LATERPRESS* p = (LATERPRESS*)(uintptr_t)ulArg;
  DosSleep(SHOW_ANSWERED_MS);
  // A page already gone ignores the command.
  WinPostMsg(p->hwnd, WM_COMMAND, MPFROMSHORT(p->usId), 0);
  delete p;
}

// The log line that says how a page was answered, written as its button is
// pressed: before the answer reaches the script, so that the script's own
// lines about it come after it in the log.
static std::string strAnsweredLine;

static void Press(TOLPAGESLOT slot, USHORT usId) {
  if (!strAnsweredLine.empty()) LogMessage(strAnsweredLine.c_str());
  strAnsweredLine.clear();
  HWND hwnd = TolPageWindow(slot);
  if (!hwnd) return;
  TID tid;
  LATERPRESS* p = fPressLater ? new LATERPRESS{hwnd, usId} : nullptr;
  if (p &&
      DosCreateThread(&tid, PressLaterProc, (ULONG)(uintptr_t)p, 0, TOL_THREADSTACK) == NO_ERROR)
    return;
  delete p;
  WinSendMsg(hwnd, WM_COMMAND, MPFROMSHORT(usId), 0);
}

// What OK on the untouched page does, and how a page is closed when it is
// to give no answer.
static USHORT DefaultCommand(TOLPAGESLOT slot) { return TolPageSlotRow(slot)->idDefault; }
static USHORT CloseCommand(TOLPAGESLOT slot) { return TolPageSlotRow(slot)->idClose; }

static std::string PageName(const OPENPAGE& page) {
  return std::string(TolPageKindName(page.kind)) + " " + page.strTitle;
}

static std::vector<std::string> ListTexts(HWND hwndLb) {
  std::vector<std::string> v;
  LONG n = LONGFROMMR(WinSendMsg(hwndLb, LM_QUERYITEMCOUNT, 0, 0));
  for (LONG i = 0; i < n; i++) {
    std::string str;
    TolQueryItemText(hwndLb, i, &str);
    v.push_back(str);
  }
  return v;
}

// ---------------------------------------------------------------- the kinds

// A reason an answer is refused, in English as it goes to the log and to
// the asker: its text, marked so that the client shows it translated, with
// the values in place of its "%s".
static std::string Reason(const char* pszText, const std::string& str1 = "",
                          const std::string& str2 = "") {
  std::string str = pszText;
  size_t i = str.find("%s");
  if (i == std::string::npos) return str;
  str.replace(i, 2, str1);
  i = str.find("%s", i + str1.size());
  if (i != std::string::npos) str.replace(i, 2, str2);
  return str;
}

BOOL TolAnswerEntry(const TOLPAGEKINDROW* prow, HWND hwnd, const std::string& strAnswer,
                    std::string* pstrWhy) {
  HWND hwndEntry = WinWindowFromID(hwnd, prow->idInput);
  WinSetWindowText(hwndEntry, strAnswer.c_str());
  std::string strHeld((size_t)strAnswer.size() + 8, '\0');
  WinQueryWindowText(hwndEntry, (LONG)strHeld.size(), strHeld.data());
  strHeld.resize(std::strlen(strHeld.c_str()));
  if (strHeld != strAnswer) {
    *pstrWhy = TolTrNoop("Refusal", "the entry field holds at most 250 characters");
    return FALSE;
  }
  Press(prow->slot, prow->idDefault);
  return TRUE;
}

BOOL TolAnswerChoice(const TOLPAGEKINDROW* prow, HWND hwnd, const std::string& strAnswer,
                     std::string* pstrWhy) {
  std::string strOffered;
  BOOL fAny = FALSE;
  for (int n = 1; n <= 5; n++) {
    if (!aszChoice[n]) continue;
    fAny = TRUE;
    if (strAnswer == aszChoice[n].get()) {
      WinSendDlgItemMsg(hwnd, IDC_CHOICE1 + n - 1, BM_SETCHECK, MPFROMSHORT(TRUE), 0);
      Press(prow->slot, prow->idDefault);
      return TRUE;
    }
    strOffered += std::string(strOffered.empty() ? "" : ", ") + "\"" + aszChoice[n].get() + "\"";
  }
  if (!fAny && strAnswer.empty()) {
    Press(prow->slot, prow->idDefault);
    return TRUE;
  }
  *pstrWhy =
      Reason(TolTrNoop("Refusal", "\"%s\" is not one of the choices (%s)"), strAnswer, strOffered);
  return FALSE;
}

BOOL TolAnswerMessage(const TOLPAGEKINDROW* prow, HWND, const std::string& strAnswer,
                      std::string* pstrWhy) {
  TOLPAGEKIND kind = prow->kind;
  if (strAnswer == "OK") {
    Press(prow->slot, IDC_OK);
    return TRUE;
  }
  if (kind == TPK_OKCANCEL && strAnswer == "Cancel") {
    Press(prow->slot, IDC_CANCEL);
    return TRUE;
  }
  *pstrWhy = kind == TPK_OKCANCEL ? TolTrNoop("Refusal", "the page answers OK or Cancel")
                                  : TolTrNoop("Refusal", "the page answers OK");
  return FALSE;
}

// Items taken in list order whose texts, joined with cSeparator, give the
// target from pos on. With fAll every item is taken, each in one of the
// forms that pfnForms offers. Failed states are remembered, so a long list
// of alike items costs no more than one pass per position.
namespace {
struct JOINSEARCH {
  const std::vector<std::vector<std::string>>* pForms;  // the forms of each item; empty: skip only
  BOOL fAll;
  char cSeparator;
  const std::string* pTarget;
  std::set<std::tuple<size_t, size_t, BOOL>> setFailed;
  std::vector<int> aChoice;  // per item: the form taken, -1 none
};
}  // namespace

static BOOL JoinFrom(JOINSEARCH* ps, size_t i, size_t pos, BOOL fFirst) {
  const std::string& t = *ps->pTarget;
  const auto& forms = *ps->pForms;
  if (i == forms.size()) return pos == t.size() && !(fFirst && !t.empty());
  std::tuple<size_t, size_t, BOOL> key{i, pos, fFirst};
  if (ps->setFailed.count(key)) return FALSE;
  size_t p = pos;
  BOOL fSep = fFirst || (p < t.size() && t[p] == ps->cSeparator);
  if (!fFirst) p++;
  if (fSep) {
    for (size_t k = 0; k < forms[i].size(); k++) {
      const std::string& f = forms[i][k];
      if (p + f.size() > t.size() || t.compare(p, f.size(), f) != 0) continue;
      ps->aChoice[i] = (int)k;
      if (JoinFrom(ps, i + 1, p + f.size(), FALSE)) return TRUE;
      ps->aChoice[i] = -1;
    }
  }
  if (!ps->fAll && JoinFrom(ps, i + 1, pos, fFirst)) return TRUE;
  ps->setFailed.insert(key);
  return FALSE;
}

static BOOL FindJoin(const std::vector<std::vector<std::string>>& forms, BOOL fAll, char cSeparator,
                     const std::string& strTarget, std::vector<int>* paChoice) {
  JOINSEARCH s{&forms, fAll, cSeparator, &strTarget, {}, std::vector<int>(forms.size(), -1)};
  if (!JoinFrom(&s, 0, 0, TRUE)) return FALSE;
  *paChoice = s.aChoice;
  return TRUE;
}

BOOL TolAnswerTicks(const TOLPAGEKINDROW* prow, HWND hwnd, const std::string& strAnswer,
                    std::string* pstrWhy) {
  HWND hwndLb = WinWindowFromID(hwnd, prow->idInput);
  std::vector<std::string> v = ListTexts(hwndLb);
  std::vector<std::vector<std::string>> forms;
  for (const std::string& s : v) forms.push_back({s});
  std::vector<int> aChoice(v.size(), -1);
  BOOL fFound = strAnswer.empty();  // nothing ticked
  if (strAnswer == ";") {
    // What selected items that add nothing give: one empty item ticked.
    for (size_t i = 0; i < v.size() && !fFound; i++)
      if (v[i].empty()) fFound = (aChoice[i] = 0, TRUE);
  }
  if (!fFound) fFound = FindJoin(forms, FALSE, ';', strAnswer, &aChoice);
  if (!fFound) {
    *pstrWhy = Reason(
        TolTrNoop("Refusal", "\"%s\" is not items of this list joined with \";\" in list order"),
        strAnswer);
    return FALSE;
  }
  for (size_t i = 0; i < v.size(); i++)
    WinSendMsg(hwndLb, LM_SELECTITEM, MPFROMSHORT((SHORT)i), MPFROMSHORT(aChoice[i] >= 0));
  Press(prow->slot, prow->idDefault);
  return TRUE;
}

// An item written with a leading "!" is the one chosen first; its answer
// is the text without it.
static std::string ItemGiven(const std::string& str) {
  return !str.empty() && str[0] == '!' ? str.substr(1) : str;
}

BOOL TolAnswerOneItem(const TOLPAGEKINDROW* prow, HWND hwnd, const std::string& strAnswer,
                      std::string* pstrWhy) {
  HWND hwndLb = WinWindowFromID(hwnd, prow->idInput);
  std::vector<std::string> v = ListTexts(hwndLb);
  for (size_t i = 0; i < v.size(); i++) {
    if (ItemGiven(v[i]) != strAnswer) continue;
    WinSendMsg(hwndLb, LM_SELECTITEM, MPFROMSHORT((SHORT)i), MPFROMSHORT(TRUE));
    Press(prow->slot, prow->idDefault);
    return TRUE;
  }
  if (v.empty() && strAnswer.empty()) {
    Press(prow->slot, prow->idDefault);
    return TRUE;
  }
  *pstrWhy = Reason(TolTrNoop("Refusal", "\"%s\" is not an item of this list"), strAnswer);
  return FALSE;
}

// Every item in list order, "#"-separated: a heading as it stands, a checked
// item as it stands, an unchecked one after a "!". The states are changed as
// a user changes them, by a double click on the item.
BOOL TolAnswerTwoPanel(const TOLPAGEKINDROW* prow, HWND hwnd, const std::string& strAnswer,
                       std::string* pstrWhy) {
  HWND hwndLb = WinWindowFromID(hwnd, prow->idInput);
  std::vector<std::string> v = ListTexts(hwndLb);
  if (strAnswer.empty() && !v.empty()) {
    Press(prow->slot, prow->idClose);
    return TRUE;
  }
  std::vector<std::vector<std::string>> forms;
  for (size_t i = 0; i < v.size(); i++) {
    if (TolTwoPanelState((LONG)i) == 2)
      forms.push_back({v[i]});
    else
      forms.push_back({v[i], "!" + v[i]});  // checked, unchecked
  }
  std::vector<int> aChoice;
  if (!FindJoin(forms, TRUE, '#', strAnswer, &aChoice)) {
    *pstrWhy = Reason(TolTrNoop("Refusal",
                                "\"%s\" is not every item of this list in order, \"#\"-separated, "
                                "unchecked ones after \"!\" (or empty for Cancel)"),
                      strAnswer);
    return FALSE;
  }
  for (size_t i = 0; i < v.size(); i++) {
    LONG f = TolTwoPanelState((LONG)i);
    if (f == 2 || f == (aChoice[i] == 0 ? 1 : 0)) continue;
    WinSendMsg(hwndLb, LM_SELECTITEM, MPFROMSHORT((SHORT)i), MPFROMSHORT(TRUE));
    WinSendMsg(hwnd, WM_CONTROL, MPFROM2SHORT(prow->idInput, LN_ENTER), MPFROMHWND(hwndLb));
  }
  Press(prow->slot, prow->idDefault);
  return TRUE;
}

// Discard gives the path as it came; Save every entry followed by ";".
BOOL TolAnswerEditPath(const TOLPAGEKINDROW* prow, HWND hwnd, const std::string& strAnswer,
                       std::string* pstrWhy) {
  const char* pszOriginal = TolEditPathOriginal();
  if (pszOriginal && strAnswer == pszOriginal) {
    Press(prow->slot, prow->idClose);
    return TRUE;
  }
  if (strAnswer.size() > TOL_ANSWERMAX) {
    *pstrWhy =
        Reason(TolTrNoop("Refusal", "the path is longer than the %s characters a reply holds"),
               std::to_string(TOL_ANSWERMAX));
    return FALSE;
  }
  BOOL fSaveForm = strAnswer.empty() || (strAnswer.back() == ';' && strAnswer[0] != ';' &&
                                         strAnswer.find(";;") == std::string::npos);
  if (!fSaveForm) {
    *pstrWhy = TolTrNoop("Refusal",
                         "Save gives every entry followed by \";\", Discard the path as it came");
    return FALSE;
  }
  HWND hwndLb = WinWindowFromID(hwnd, prow->idInput);
  WinSendMsg(hwndLb, LM_DELETEALL, 0, 0);
  size_t b = 0;
  while (b < strAnswer.size()) {
    size_t e = strAnswer.find(';', b);
    std::string strEntry = strAnswer.substr(b, e - b);
    WinSendMsg(hwndLb, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(strEntry.c_str()));
    b = e + 1;
  }
  Press(prow->slot, prow->idDefault);
  return TRUE;
}

BOOL TolAnswerClose(const TOLPAGEKINDROW* prow, HWND, const std::string& strAnswer,
                    std::string* pstrWhy) {
  if (strAnswer != "Close") {
    *pstrWhy = TolTrNoop("Refusal", "a List page gives no answer; its entry is \"Close\"");
    return FALSE;
  }
  Press(prow->slot, prow->idClose);
  return TRUE;
}

static BOOL AnswerPage(TOLPAGEKIND kind, HWND hwnd, const std::string& strAnswer,
                       std::string* pstrWhy) {
  const TOLPAGEKINDROW* prow = TolPageKindRow(kind);
  return prow->pfnAnswer(prow, hwnd, strAnswer, pstrWhy);
}

// ---------------------------------------------------------------- what a page asks

#define DESCRIBE_LINES_MAX 40   // of a page's text
#define DESCRIBE_ITEMS_MAX 100  // of its list
#define DESCRIBE_LINE_MAX 500   // bytes of one line

// As the English run shows it: the recording does not change with the
// user's language.
static std::string WindowText(HWND hwnd, ULONG id) {
  HWND hwndText = WinWindowFromID(hwnd, id);
  return hwndText ? TolUntranslatedText(hwndText) : "";
}

static void AddLine(std::vector<std::string>* pv, const std::string& str) {
  std::string s = str.size() > DESCRIBE_LINE_MAX ? str.substr(0, DESCRIBE_LINE_MAX) + "..." : str;
  pv->push_back(s);
}

static void AddText(std::vector<std::string>* pv, const std::string& strText) {
  size_t b = 0, nLines = 0;
  while (b < strText.size()) {
    size_t e = strText.find('\n', b);
    if (e == std::string::npos) e = strText.size();
    std::string strLine = strText.substr(b, e - b);
    if (!strLine.empty() && strLine.back() == '\r') strLine.pop_back();
    if (++nLines > DESCRIBE_LINES_MAX) {
      pv->push_back("...");
      return;
    }
    AddLine(pv, strLine);
    b = e + 1;
  }
}

static void AddItems(std::vector<std::string>* pv, const char* pszLabel,
                     const std::vector<std::string>& v) {
  for (size_t i = 0; i < v.size(); i++) {
    if (i == DESCRIBE_ITEMS_MAX) {
      pv->push_back(std::string(pszLabel) + " ... and " + std::to_string(v.size() - i) + " more");
      return;
    }
    AddLine(pv, pszLabel + v[i]);
  }
}

void TolDescribeEntry(const TOLPAGEKINDROW*, HWND, const std::string& strDefault,
                      std::vector<std::string>* pv) {
  AddLine(pv, "default: " + strDefault);
  pv->push_back("answer: a line of text of at most 250 characters");
}

void TolDescribeChoice(const TOLPAGEKINDROW*, HWND, const std::string&,
                       std::vector<std::string>* pv) {
  std::vector<std::string> aItems;
  for (int n = 1; n <= 5; n++)
    if (aszChoice[n]) aItems.push_back(aszChoice[n].get());
  AddItems(pv, "choice: ", aItems);
}

void TolDescribeMessage(const TOLPAGEKINDROW* prow, HWND, const std::string&,
                        std::vector<std::string>* pv) {
  pv->push_back("choice: OK");
  if (prow->kind == TPK_OKCANCEL) pv->push_back("choice: Cancel");
}

void TolDescribeTicks(const TOLPAGEKINDROW* prow, HWND hwnd, const std::string&,
                      std::vector<std::string>* pv) {
  AddItems(pv, "item: ", ListTexts(WinWindowFromID(hwnd, prow->idInput)));
  pv->push_back("answer: the ticked items joined with \";\" in list order");
}

void TolDescribeOneItem(const TOLPAGEKINDROW* prow, HWND hwnd, const std::string&,
                        std::vector<std::string>* pv) {
  std::vector<std::string> aItems;
  for (const std::string& str : ListTexts(WinWindowFromID(hwnd, prow->idInput)))
    aItems.push_back(ItemGiven(str));
  AddItems(pv, "choice: ", aItems);
}

void TolDescribeTwoPanel(const TOLPAGEKINDROW* prow, HWND hwnd, const std::string&,
                         std::vector<std::string>* pv) {
  AddItems(pv, "item: ", ListTexts(WinWindowFromID(hwnd, prow->idInput)));
  pv->push_back(
      "answer: every item in list order, \"#\"-separated, unchecked ones after "
      "\"!\"; empty for Cancel");
}

void TolDescribeEditPath(const TOLPAGEKINDROW*, HWND, const std::string&,
                         std::vector<std::string>* pv) {
  AddLine(pv, std::string("path: ") + (TolEditPathOriginal() ? TolEditPathOriginal() : ""));
  pv->push_back(
      "answer: the path as it came (Discard), or every entry followed by \";\" "
      "(Save)");
}

void TolDescribeClose(const TOLPAGEKINDROW*, HWND, const std::string&,
                      std::vector<std::string>* pv) {
  pv->push_back("choice: Close");
}

// The page's text, then its answers: "choice: " each answer of a closed set,
// else "item: " each item and "answer: " the rule the answer follows.
static std::vector<std::string> DescribePage(TOLPAGESLOT slot, const OPENPAGE& page) {
  std::vector<std::string> v;
  HWND hwnd = TolPageWindow(slot);
  if (!hwnd) return v;
  const TOLPAGEKINDROW* prow = TolPageKindRow(page.kind);
  for (ULONG id : prow->aidText)
    if (id) AddText(&v, WindowText(hwnd, id));
  prow->pfnDescribe(prow, hwnd, page.strDefault, &v);
  for (std::string& str : v) str = TolVisibleText(str);
  return v;
}

static std::string JoinLines(const std::vector<std::string>& v) {
  std::string str;
  for (const std::string& s : v) str += (str.empty() ? "" : "\n") + s;
  return str;
}

static void LogWaiting(const OPENPAGE& page) {
  std::string strId = std::to_string(page.ulSerial);
  LogMessage(("waiting for an answer: " + std::string(TolPageKindName(page.kind)) + " \"" +
              TolVisibleText(page.strTitle) + "\" (id " + strId +
              "; tolsend --pending shows it, tolsend --answer " + strId + " ANSWER gives it)")
                 .c_str());
}

// ---------------------------------------------------------------- the hooks

// Behind the items the page has posted to itself.
static void QueueAnswer(ANSWERJOB* pJob) {
  if (!WinPostQueueMsg(hmq, UM_ANSWERPAGE, MPFROMP(pJob), 0)) delete pJob;
}

void TolPageShown(TOLPAGEKIND kind, const char* pszTitle) {
  TOLPAGESLOT slot = TolPageSlot(kind);
  OPENPAGE& page = aOpen[slot];
  page.fOpen = TRUE;
  page.kind = kind;
  page.strTitle = pszTitle ? pszTitle : "";
  page.iOccurrence = ++mapAsked[{kind, page.strTitle}];
  page.ulSerial = ulSerialNext++;
  page.fSwallow = FALSE;
  page.strDefault = kind == TPK_QUERY ? WindowText(TolPageWindow(slot), IDC_QUERYENTRY) : "";
  const TOLANSWER* pEntry = TolFindAnswer(aTolAnswers, kind, page.strTitle, page.iOccurrence);
  JOBKIND job = JOB_ENTRY;
  if (!pEntry) {
    if (tolUnanswered == TUA_ASK) return;
    if (tolUnanswered == TUA_WAIT) return LogWaiting(page);
    job = tolUnanswered == TUA_DEFAULT ? JOB_DEFAULT : JOB_FAIL;
  }
  QueueAnswer(new ANSWERJOB{slot, page.ulSerial, job, pEntry ? *pEntry : TOLANSWER{}});
}

void TolApplyAnswer(void* pvAnswer) {
  ANSWERJOB* pJob = (ANSWERJOB*)pvAnswer;
  if (!pJob) return;
  OPENPAGE& page = aOpen[pJob->slot];
  HWND hwnd = TolPageWindow(pJob->slot);
  // The page may have been answered meanwhile, or asked anew.
  if (!hwnd || !page.fOpen || page.ulSerial != pJob->ulSerial) {
    delete pJob;
    return;
  }
  std::string strName = PageName(page);
  fPressLater = fTolShowAnswered && !fTolHeadless;
  if (pJob->job == JOB_FAIL) {
    TolLeaveUnanswered(pJob->slot,
                       TolTrNoop("Refusal", "unanswered in an unattended run (no entry)"));
  } else if (pJob->job == JOB_DEFAULT) {
    LogMessage(("answered by default: " + strName).c_str());
    Press(pJob->slot, DefaultCommand(pJob->slot));
  } else {
    std::string strWhy;
    std::string strWhere = strTolAnswersFile + ":" + std::to_string(pJob->entry.iLine);
    strAnsweredLine = "answered from " + strTolAnswersFile + ": " + strName;
    if (!AnswerPage(page.kind, hwnd, pJob->entry.strAnswer, &strWhy)) {
      strAnsweredLine.clear();
      LogMessage(("refused the entry at " + strWhere + " for " + strName + ": " + strWhy).c_str());
      // Asked for, a person can still answer; otherwise the run must not go
      // on with an answer that nobody gave.
      if (tolUnanswered == TUA_WAIT)
        LogWaiting(page);
      else if (tolUnanswered != TUA_ASK)
        TolLeaveUnanswered(
            pJob->slot,
            TolTrNoop("Refusal", "unanswered in an unattended run (its entry was refused)"));
    }
  }
  fPressLater = FALSE;
  delete pJob;
}

void TolLeaveUnanswered(TOLPAGESLOT slot, const char* pszReason) {
  OPENPAGE& page = aOpen[slot];
  LogMessage((std::string(pszReason) + ": " + PageName(page)).c_str());
  TolFailRun(TOL_EXIT_UNANSWERED);
  // A script that asked bound hears so at once and can stop; one that asked
  // the old way waits for an answer that will not come.
  TolDetachPage(TolPageWindow(slot), TOL_RC_UNANSWERED, pszReason);
  page.fSwallow = TRUE;
  fPressLater = FALSE;
  Press(slot, CloseCommand(slot));
  page.fSwallow = FALSE;
  page.fOpen = FALSE;
  if (fTolExitWhenDone) TolvaneQuit();
}

BOOL TolPageAnswered(TOLPAGESLOT slot, const char* pszAnswer) {
  OPENPAGE& page = aOpen[slot];
  if (!page.fOpen) return TRUE;
  page.fOpen = FALSE;
  if (page.fSwallow) return FALSE;
  if (!strTolRecordFile.empty()) {
    // What the page asked and could answer, for whoever reads or edits the
    // recording.
    aRecorded.push_back(TOLANSWER{
        page.kind, TolLiteralTitle(page.strTitle), page.iOccurrence > 1 ? page.iOccurrence : 0,
        pszAnswer ? pszAnswer : "", 0, JoinLines(DescribePage(slot, page))});
    std::string strWhy;
    if (!TolReplaceFile(strTolRecordFile.c_str(), TolRecordHeader() + TolFormatAnswers(aRecorded),
                        &strWhy))
      LogMessage(
          ("The recording " + strTolRecordFile + " could not be written: " + strWhy).c_str());
  }
  return TRUE;
}

void TolResetAnswerPages(void) {
  for (OPENPAGE& page : aOpen) page = OPENPAGE{};
  mapAsked.clear();
  aRecorded.clear();
}

// ---------------------------------------------------------------- answered from elsewhere

static std::string PendingList(void) {
  std::vector<const OPENPAGE*> v;
  for (int slot = 0; slot < TPS_COUNT; slot++)
    if (aOpen[slot].fOpen && !aOpen[slot].fSwallow && TolPageWindow((TOLPAGESLOT)slot))
      v.push_back(&aOpen[slot]);
  std::sort(v.begin(), v.end(),
            [](const OPENPAGE* a, const OPENPAGE* b) { return a->ulSerial < b->ulSerial; });
  std::string str;
  for (const OPENPAGE* p : v) {
    str += std::to_string(p->ulSerial) + "\t" + TolPageKindName(p->kind) + "\t" +
           TolVisibleText(p->strTitle) + "\n";
    for (const std::string& strLine : DescribePage(TolPageSlot(p->kind), *p))
      str += "  " + strLine + "\n";
  }
  return str;
}

static std::string Refusal(ULONG ulCode, const std::string& strWhy) {
  return "no=" + std::to_string(ulCode) + " " + strWhy;
}

// "ID\nANSWER": the page of that id, answered as an entry of a file would
// answer it.
static std::string AnswerPending(const std::string& strArg) {
  size_t iLf = strArg.find('\n');
  std::string strId = strArg.substr(0, iLf);
  std::string strAnswer = iLf == std::string::npos ? "" : strArg.substr(iLf + 1);
  char* pEnd = nullptr;
  unsigned long ulId = std::strtoul(strId.c_str(), &pEnd, 10);
  OPENPAGE* pPage = nullptr;
  for (OPENPAGE& page : aOpen)
    if (page.fOpen && !page.fSwallow && page.ulSerial == ulId) pPage = &page;
  if (strId.empty() || *pEnd || !pPage || !TolPageWindow(TolPageSlot(pPage->kind)))
    return Refusal(TOL_RC_NOPAGE,
                   Reason(TolTrNoop("Refusal", "no page waits for an answer with the id %s"),
                          TolVisibleText(strId)));
  std::string strName = PageName(*pPage), strWhy;
  TOLPAGESLOT slot = TolPageSlot(pPage->kind);
  fPressLater = FALSE;
  strAnsweredLine = "answered with tolsend --answer: " + strName;
  if (!TolCheckAnswer(pPage->kind, strAnswer, &strWhy) ||
      !AnswerPage(pPage->kind, TolPageWindow(slot), strAnswer, &strWhy)) {
    strAnsweredLine.clear();
    LogMessage(
        ("refused the answer given with tolsend --answer for " + strName + ": " + strWhy).c_str());
    return Refusal(TOL_RC_REFUSED, strWhy);
  }
  return "ok";
}

void TolServePageControl(char* pszRequest, HCONN hconn) {
  TOLTEXT pRequest(pszRequest);  // the posted request is this handler's
  std::string strRequest = pszRequest ? pszRequest : "";
  pRequest.reset();
  static const char szAnswer[] = "!answer ";
  std::string strReply = strRequest.rfind(szAnswer, 0) == 0
                             ? AnswerPending(strRequest.substr(sizeof szAnswer - 1))
                             : "ok\n" + PendingList();
  TolReplyAndClose(hconn, strReply);
}

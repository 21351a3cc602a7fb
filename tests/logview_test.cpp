// The log view: the store of lines behind both front ends (blocks, line
// starts, transfers in pieces, held-back breaks, edits), and the Qt view on
// the Log page (what is in sight at the ends, keys, selection and copy, a
// very long line at the end).
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "../displaymonitor/log/logstore.h"
#include "../displaymonitor/toldlg/pages.h"
#include "../displaymonitor/tolid.h"
#include "../displaymonitor/tolutil/post.h"
#include "../displaymonitor/tolwin.h"
#include "../platform/core/mletext.h"
#include "../platform/pm.h"
#include "../platform/qt/pmint.h"
#include "support/harness.h"

namespace {

// ---------------------------------------------------------------- the store

MRESULT Send(MleText* pt, ULONG msg, MPARAM mp1 = 0, MPARAM mp2 = 0) {
  MRESULT mr = 0;
  EXPECT_TRUE(MleTextMessage(pt, msg, mp1, mp2, &mr)) << msg;
  return mr;
}

// Imports bytes in the transfer format at the end, in pieces of cbPiece.
void ImportAll(MleText* pt, const std::string& str, size_t cbPiece, ULONG ulFormat = MLFIE_CFTEXT) {
  Send(pt, MLM_FORMAT, MPFROMSHORT(ulFormat));
  LONG lOffset = (LONG)pt->cbText;
  for (size_t i = 0; i < str.size(); i += cbPiece) {
    size_t cb = std::min(cbPiece, str.size() - i);
    Send(pt, MLM_SETIMPORTEXPORT, MPFROMP(str.data() + i), MPFROMLONG(cb));
    EXPECT_EQ(LONGFROMMR(Send(pt, MLM_IMPORT, MPFROMP(&lOffset), MPFROMLONG(cb))), (LONG)cb);
  }
}

// Exports the whole text in pieces of at most cbPiece bytes, as Save As
// does; each piece is kept to look at its ends.
std::vector<std::string> ExportAll(MleText* pt, size_t cbPiece, ULONG ulFormat = MLFIE_CFTEXT) {
  std::vector<char> buf(cbPiece);
  Send(pt, MLM_FORMAT, MPFROMSHORT(ulFormat));
  Send(pt, MLM_SETIMPORTEXPORT, MPFROMP(buf.data()), MPFROMLONG(cbPiece));
  LONG lOffset = 0;
  ULONG cb = LONGFROMMR(Send(pt, MLM_QUERYFORMATTEXTLENGTH, 0, MPFROMLONG(-1)));
  std::vector<std::string> v;
  while (cb > 0) {
    ULONG n = LONGFROMMR(Send(pt, MLM_EXPORT, MPFROMP(&lOffset), MPFROMP(&cb)));
    if (n == 0) break;
    v.emplace_back(buf.data(), n);
  }
  return v;
}

std::string Joined(const std::vector<std::string>& v) {
  std::string s;
  for (const std::string& str : v) s += str;
  return s;
}

std::string CrLf(const std::string& strLf) {
  std::string s;
  s.reserve(strLf.size() * 2);
  for (char c : strLf) {
    if (c == '\n') s += '\r';
    s += c;
  }
  return s;
}

// Lines of the given lengths, each of its own letter, "\n" between them.
std::string LinesOf(const std::vector<size_t>& vcb) {
  std::string s;
  for (size_t i = 0; i < vcb.size(); i++) {
    if (i) s += '\n';
    s.append(vcb[i], (char)('a' + i % 26));
  }
  return s;
}

// Every way of reading the store agrees with the text it was given.
void ExpectHolds(MleText* pt, const std::string& strLf) {
  ASSERT_EQ(pt->cbText, strLf.size());
  EXPECT_EQ(MleTextBytes(pt, 0, pt->cbText), strLf);
  size_t cLines = 1 + (size_t)std::count(strLf.begin(), strLf.end(), '\n');
  ASSERT_EQ(LONGFROMMR(Send(pt, MLM_QUERYLINECOUNT)), (LONG)cLines);
  size_t iStart = 0;
  for (size_t i = 0; i < cLines; i++) {
    size_t iEnd = strLf.find('\n', iStart);
    if (iEnd == std::string::npos) iEnd = strLf.size();
    ASSERT_EQ(LONGFROMMR(Send(pt, MLM_CHARFROMLINE, MPFROMLONG(i))), (LONG)iStart) << i;
    MleLineView lv = MleTextLine(pt, i);
    ASSERT_EQ(std::string(lv.pch ? lv.pch : "", lv.cb), strLf.substr(iStart, iEnd - iStart)) << i;
    EXPECT_EQ(LONGFROMMR(Send(pt, MLM_LINEFROMCHAR, MPFROMLONG(iEnd))), (LONG)i);
    iStart = iEnd + 1;
  }
  EXPECT_EQ(LONGFROMMR(Send(pt, MLM_QUERYFORMATTEXTLENGTH, 0, MPFROMLONG(-1))),
            (LONG)CrLf(strLf).size());
}

TEST(LineStore, HoldsLinesAcrossBlocksWhateverTheirLengthsAndThePiecesTheyCameIn) {
  const size_t cbBlock = MLE_BLOCKBYTES;
  struct Case {
    const char* pszWhat;
    std::vector<size_t> vcbLines;
    size_t cbPiece;
  } aCases[] = {
      {"empty", {0}, 100},
      {"short lines in small pieces", std::vector<size_t>(3000, 70), 97},
      {"lines that fill a block exactly", {cbBlock - 1, cbBlock - 1, 5}, 65535},
      {"a line longer than a block between short ones", {10, 3 * cbBlock + 17, 10, 20}, 65535},
      {"lines ending with empty ones", {cbBlock / 2, cbBlock / 2, 0, 0}, 4096},
      {"many lines of a third of a block", std::vector<size_t>(10, cbBlock / 3 + 1), 65535},
  };
  for (const Case& c : aCases) {
    SCOPED_TRACE(c.pszWhat);
    MleText t;
    std::string strLf = LinesOf(c.vcbLines);
    ImportAll(&t, CrLf(strLf), c.cbPiece);
    ExpectHolds(&t, strLf);
    // The text and one start per line, with the blocks' slack bounded.
    EXPECT_LE(MleTextMemory(&t), 2 * strLf.size() + 16 * c.vcbLines.size() + 2 * cbBlock)
        << MleTextMemory(&t);
  }
}

// Lines of cbLine bytes up to the group's last, whose start is cbToLast
// from the group's first; then lines that go on into the next group.
std::vector<size_t> GroupSpanning(size_t cbToLast, size_t cbLine, size_t cAfter) {
  std::vector<size_t> vcb(MLE_GROUPLINES - 2, cbLine - 1);
  vcb.push_back(cbToLast - (MLE_GROUPLINES - 2) * cbLine - 1);
  vcb.insert(vcb.end(), cAfter, 20);
  return vcb;
}

TEST(LineStore, PackedStartsHoldWhereAGroupsSpanOutgrowsTwoBytes) {
  struct Case {
    const char* pszWhat;
    std::vector<size_t> vcbLines;
  } aCases[] = {
      {"a group's last start at the most two bytes count", GroupSpanning(65535, 1040, 100)},
      {"a group's last start one beyond", GroupSpanning(65536, 1040, 100)},
      {"a group wide from its second line on", {70000, 5, 5, 5}},
      {"a line longer than a block at a group's end",
       [] {
         std::vector<size_t> v(MLE_GROUPLINES - 1, 20);
         v.push_back(MLE_BLOCKBYTES + 3);
         v.insert(v.end(), 3 * MLE_GROUPLINES, 20);
         return v;
       }()},
      {"lines of 2,000 bytes: every group wide", std::vector<size_t>(5 * MLE_GROUPLINES, 2000)},
  };
  for (const Case& c : aCases) {
    SCOPED_TRACE(c.pszWhat);
    MleText t;
    std::string strLf = LinesOf(c.vcbLines);
    ImportAll(&t, CrLf(strLf), 65535);
    ExpectHolds(&t, strLf);
    // Cut back into the first group and grown again with short lines: the
    // group's starts stay right whichever form it took.
    uint64_t iCutLine = std::min<uint64_t>(MLE_GROUPLINES / 2, t.cLines - 1);
    uint64_t ichCut = MleTextLineStart(&t, iCutLine) + 1;
    MleTextReplace(&t, ichCut, t.cbText, "\nshort\nlines");
    strLf.replace(ichCut, std::string::npos, "\nshort\nlines");
    ExpectHolds(&t, strLf);
  }
}

TEST(LineStore, TenMillionLinesCostTheirTextAndTwoBytesAndABitEach) {
  const uint64_t cLines = 10000000;
  std::string strLine = "0123456789abcdefghi\r\n";  // 20 bytes a line in the store
  std::string strPiece;
  for (int i = 0; i < 3000; i++) strPiece += strLine;
  MleText t;
  for (uint64_t i = 0; i + 3000 <= cLines; i += 3000) ImportAll(&t, strPiece, strPiece.size());
  for (uint64_t i = cLines / 3000 * 3000; i < cLines; i++) ImportAll(&t, strLine, strLine.size());
  const uint64_t cbLine = strLine.size() - 1;
  ASSERT_EQ(t.cLines, cLines + 1);
  ASSERT_EQ(t.cbText, cLines * cbLine);
  // Around every chunk's and every 64th group's border, and the ends.
  std::vector<uint64_t> viLines = {0, 1, cLines - 1, cLines};
  for (uint64_t i = MLE_INDEXCHUNK; i < cLines; i += MLE_INDEXCHUNK) viLines.push_back(i);
  for (uint64_t i = MLE_GROUPLINES; i < cLines; i += 64 * MLE_GROUPLINES + 1) viLines.push_back(i);
  for (uint64_t iLine : std::vector<uint64_t>(viLines)) {
    for (uint64_t i : {iLine - 1, iLine, iLine + 1}) {
      if (i > cLines) continue;
      ASSERT_EQ(MleTextLineStart(&t, i), i * cbLine) << i;
      ASSERT_EQ(MleTextLineFromChar(&t, i * cbLine), i) << i;
      ASSERT_EQ(MleTextLineFromChar(&t, i * cbLine + cbLine - 1), i) << i;
      MleLineView lv = MleTextLine(&t, i);
      ASSERT_EQ(std::string(lv.pch ? lv.pch : "", lv.cb), i < cLines ? "0123456789abcdefghi" : "")
          << i;
    }
  }
  // The text, an index of two bytes and a bit a line, one block's slack.
  EXPECT_LE(MleTextMemory(&t), t.cbText + cLines * 5 / 2 + MLE_BLOCKBYTES) << MleTextMemory(&t);
}

TEST(LineStore, ExportsInPiecesWithoutCuttingABreakOrACharacter) {
  MleText t;
  // Two-, three- and four-byte characters on every piece border, a line of
  // another code page, empty lines and a lone CR that is part of a line.
  std::string strLf;
  for (int i = 0; i < 400; i++)
    strLf += "line " + std::to_string(i) + " \xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80 caf\xE9\r!\n\n";
  strLf += "last";
  ImportAll(&t, CrLf(strLf), 1000);
  ExpectHolds(&t, strLf);
  for (size_t cbPiece : {512, 7, 4, 65535}) {
    SCOPED_TRACE(cbPiece);
    std::vector<std::string> v = ExportAll(&t, cbPiece);
    EXPECT_EQ(Joined(v), CrLf(strLf));
    for (const std::string& s : v) {
      ASSERT_FALSE(s.empty());
      EXPECT_NE(s.back(), '\r') << "a break cut in two";
      if (cbPiece >= 4) {
        EXPECT_NE((unsigned char)s.back() & 0xC0, 0xC0u) << "a character cut";
      }
    }
  }
  // Without translation a break is one byte.
  EXPECT_EQ(Joined(ExportAll(&t, 512, MLFIE_NOTRANS)), strLf);
}

TEST(LineStore, LengthsOfRangesCountBreaksInTheFormat) {
  MleText t;
  std::string strLf = "ab\n\ncde\nf";
  ImportAll(&t, CrLf(strLf), 3);
  for (LONG iStart = 0; iStart <= (LONG)strLf.size(); iStart++)
    for (LONG cch : {0, 1, 2, 3, 5, 100, -1}) {
      std::string strRange =
          strLf.substr((size_t)iStart, cch < 0 ? std::string::npos : (size_t)cch);
      EXPECT_EQ(
          LONGFROMMR(Send(&t, MLM_QUERYFORMATTEXTLENGTH, MPFROMLONG(iStart), MPFROMLONG(cch))),
          (LONG)CrLf(strRange).size())
          << iStart << " " << cch;
    }
}

TEST(LineStore, ACrHeldBackJoinsOnlyTheImportThatContinuesIt) {
  struct Case {
    const char* pszWhat;
    std::vector<std::string> vPieces;
    bool fClearBetween;
    std::string strLf;
  } aCases[] = {
      {"CR LF cut between two imports", {"one\r", "\ntwo"}, false, "one\ntwo"},
      {"a CR that no LF follows stays", {"one\r", "two"}, false, "one\rtwo"},
      {"a CR before a clear is forgotten", {"Hello\r", "World"}, true, "World"},
      {"a lone CR inside a line stays", {"50%\r100%\r\n"}, false, "50%\r100%\n"},
  };
  for (const Case& c : aCases) {
    SCOPED_TRACE(c.pszWhat);
    MleText t;
    for (const std::string& s : c.vPieces) {
      if (c.fClearBetween) {
        Send(&t, MLM_SETSEL, MPFROMLONG(0), MPFROMLONG(1 << 30));
        Send(&t, MLM_CLEAR);
      }
      ImportAll(&t, s, s.size());
    }
    ExpectHolds(&t, c.strLf);
  }
}

TEST(LineStore, EditsAwayFromTheEndKeepEveryLineInPlace) {
  MleText t;
  std::string strLf = LinesOf(std::vector<size_t>(50, 30));
  ImportAll(&t, CrLf(strLf), 65535);
  // A selection cleared in the middle, across lines.
  Send(&t, MLM_SETSEL, MPFROMLONG(40), MPFROMLONG(100));
  EXPECT_EQ(LONGFROMMR(Send(&t, MLM_CLEAR)), 60);
  strLf.erase(40, 60);
  ExpectHolds(&t, strLf);
  // Text inserted in the middle replaces the selection.
  Send(&t, MLM_SETSEL, MPFROMLONG(5), MPFROMLONG(7));
  Send(&t, MLM_INSERT, MPFROMP("X\r\nY"));
  strLf.replace(5, 2, "X\nY");
  ExpectHolds(&t, strLf);
  // An import in the middle goes where it is asked to and moves the offset.
  LONG lOffset = 3;
  Send(&t, MLM_FORMAT, MPFROMSHORT(MLFIE_CFTEXT));
  Send(&t, MLM_SETIMPORTEXPORT, MPFROMP("in\r\n"), MPFROMLONG(4));
  Send(&t, MLM_IMPORT, MPFROMP(&lOffset), MPFROMLONG(4));
  EXPECT_EQ(lOffset, 6);
  strLf.insert(3, "in\n");
  ExpectHolds(&t, strLf);
}

TEST(LineStore, EditsAcrossBlocksKeepTheTextBeforeAndAfter) {
  const size_t cbBlock = MLE_BLOCKBYTES;
  struct Case {
    const char* pszWhat;
    size_t iStart, iEnd;
    std::string strIn;
  } aCases[] = {
      {"a range over a block's border cleared", cbBlock - 500, cbBlock + 500, ""},
      {"lines put into the first block", 1000, 1000, "new\nlines\n"},
      {"a block's worth replaced by one line", 10, cbBlock + 10, "one"},
      {"the last line cut", 3 * cbBlock - 5, 3 * cbBlock, ""},
  };
  for (const Case& c : aCases) {
    SCOPED_TRACE(c.pszWhat);
    MleText t;
    std::string strLf = LinesOf(std::vector<size_t>(3 * cbBlock / 70, 69));
    strLf.resize(3 * cbBlock, 'z');
    ImportAll(&t, CrLf(strLf), 65535);
    MleTextReplace(&t, c.iStart, c.iEnd, c.strIn);
    strLf.replace(c.iStart, c.iEnd - c.iStart, c.strIn);
    ExpectHolds(&t, strLf);
    // And it goes on growing at the end as before.
    ImportAll(&t, "\r\nmore", 65535);
    ExpectHolds(&t, strLf + "\nmore");
  }
}

TEST(LineStore, LongImportsInRandomPiecesMatchTheText) {
  std::mt19937 rng(7);
  std::string strLf;
  // Mostly short lines, now and then one longer than a block.
  for (int i = 0; i < 2000; i++) {
    size_t cb = rng() % 50 == 0 ? rng() % (3 * MLE_BLOCKBYTES) : rng() % 120;
    strLf.append(cb, (char)('a' + i % 26));
    strLf += '\n';
  }
  MleText t;
  std::string strIn = CrLf(strLf);
  LONG lOffset = 0;
  Send(&t, MLM_FORMAT, MPFROMSHORT(MLFIE_CFTEXT));
  for (size_t i = 0; i < strIn.size();) {
    size_t cb = std::min<size_t>(1 + rng() % 65535, strIn.size() - i);
    Send(&t, MLM_SETIMPORTEXPORT, MPFROMP(strIn.data() + i), MPFROMLONG(cb));
    Send(&t, MLM_IMPORT, MPFROMP(&lOffset), MPFROMLONG(cb));
    i += cb;
  }
  ExpectHolds(&t, strLf);
  EXPECT_EQ(Joined(ExportAll(&t, 512)), strIn);
}

// ---------------------------------------------------------------- the view

HWND ViewHwnd() { return WinWindowFromID(hwndLog, IDC_LOGTEXT); }

QAbstractScrollArea* ViewWidget() {
  return qobject_cast<QAbstractScrollArea*>(pmint::FromHwnd(ViewHwnd())->w.data());
}

std::string LineAtRow(bool fBottom) {
  QAbstractScrollArea* pv = ViewWidget();
  int y = fBottom ? pv->viewport()->height() - 4 : 4;
  return pmint::MleLineTextAt(pmint::FromHwnd(ViewHwnd()), QPoint(4, y)).toStdString();
}

// A view of nLines numbered lines, loaded the way the stored log is.
void FillView(int nLines, const std::string& strLast = "") {
  HWND hwndMle = ViewHwnd();
  WinSendMsg(hwndMle, MLM_SETSEL, MPFROMLONG(0), MPFROMLONG(1 << 30));
  WinSendMsg(hwndMle, MLM_CLEAR, 0, 0);
  nLogSize = 0;
  FirstUse = TRUE;
  std::string s;
  for (int i = 0; i < nLines; i++) s += "line " + std::to_string(i) + "\r\n";
  s += strLast.empty() ? "line " + std::to_string(nLines) : strLast;
  LONG lOffset = 0;
  for (size_t i = 0; i < s.size(); i += 32768) {
    ULONG cb = (ULONG)std::min<size_t>(32768, s.size() - i);
    CreateLogFileBuffer(s.data() + i, (USHORT)cb);
    ImportLogFile(&lOffset, &cb);
  }
  nLogSize = (LONG)s.size();
  FirstUse = FALSE;  // lines logged from now on start with a break
  SetLogCursor();
  Pump(30);
}

class LogViewOnPage : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    static bool fStarted = false;
    if (!fStarted) {
      ASSERT_TRUE(HarnessStartMonitor({"/n"}));
      fStarted = true;
    }
    WinSendMsg(hwndNotebook, BKM_TURNTOPAGE, MPFROMLONG(ulLogPageId), 0);
    ASSERT_TRUE(PumpUntil([] { return !LogLoading(); }));
    Pump(50);
  }
  void SetUp() override { WinSetFocus(HWND_DESKTOP, ViewHwnd()); }
};

TEST_F(LogViewOnPage, KeysScrollByLinesPagesAndToBothEnds) {
  FillView(200000);
  EXPECT_EQ(LineAtRow(true), "line 200000");
  EXPECT_EQ(StatusLineText(ulLogPageId), "200001 lines");
  WinTestKey(ViewHwnd(), "Ctrl+Home");
  Pump(20);
  EXPECT_EQ(LineAtRow(false), "line 0");
  EXPECT_EQ(LONGFROMMR(WinSendMsg(ViewHwnd(), MLM_QUERYFIRSTCHAR, 0, 0)), 0);
  WinTestKey(ViewHwnd(), "Down");
  Pump(20);
  EXPECT_EQ(LineAtRow(false), "line 1");
  WinTestKey(ViewHwnd(), "PgDown");
  Pump(20);
  std::string strTop = LineAtRow(false);
  EXPECT_GT(std::stoi(strTop.substr(5)), 5) << strTop;
  WinTestKey(ViewHwnd(), "Ctrl+End");
  Pump(20);
  EXPECT_EQ(LineAtRow(true), "line 200000");
  // Lines logged while the view is at the end stay in sight.
  LogMessage("after the jump");
  PumpUntil([] { return LineAtRow(true) == "after the jump"; });
  EXPECT_EQ(LineAtRow(true), "after the jump");
}

TEST_F(LogViewOnPage, AVeryLongLineAtTheEndLeavesItsEndAtTheBottom) {
  std::string strWords;
  while (strWords.size() < 200000) strWords += "unpacking ";
  for (const std::string& strLong : {strWords, std::string(200000, 'x')}) {
    FillView(100, strLong + " the end");
    LogMessage("newest");
    PumpUntil([] { return LineAtRow(true) == "newest"; });
    EXPECT_EQ(LineAtRow(true), "newest");
    // The row above it belongs to the long line.
    QAbstractScrollArea* pv = ViewWidget();
    int cyRow = pv->fontMetrics().lineSpacing();
    std::string strAbove = pmint::MleLineTextAt(pmint::FromHwnd(ViewHwnd()),
                                                QPoint(4, pv->viewport()->height() - 4 - 2 * cyRow))
                               .toStdString();
    EXPECT_EQ(strAbove.size(), strLong.size() + 8);
  }
}

TEST_F(LogViewOnPage, SelectionByMouseAndKeysIsCopiedAsText) {
  FillView(10, "caf\xE9 last");  // a line of another code page is copied as shown
  WinSendMsg(ViewHwnd(), MLM_SETFIRSTCHAR, MPFROMLONG(0), 0);
  Pump(20);
  QApplication::clipboard()->setText("untouched");
  WinTestKey(ViewHwnd(), "Ctrl+C");
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "untouched");  // nothing selected
  WinTestKey(ViewHwnd(), "Ctrl+A");
  WinTestKey(ViewHwnd(), "Ctrl+C");
  std::string strAll;
  for (int i = 0; i < 10; i++) strAll += "line " + std::to_string(i) + "\n";
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), strAll + "caf\xC3\xA9 last");
  // A press at the start of the first row, Shift with the arrows extends.
  QWidget* pvp = ViewWidget()->viewport();
  QTest::mouseClick(pvp, Qt::LeftButton, Qt::NoModifier, QPoint(1, 4));
  for (const char* pszKey : {"Shift+Down", "Shift+Right", "Shift+Right"})
    WinTestKey(ViewHwnd(), pszKey);
  WinSendMsg(ViewHwnd(), MLM_COPY, 0, 0);
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "line 0\nli");
  // Dragging from the first row to the third selects what lies between.
  int cyRow = ViewWidget()->fontMetrics().lineSpacing();
  QTest::mousePress(pvp, Qt::LeftButton, Qt::NoModifier, QPoint(1, 4));
  QMouseEvent move(QEvent::MouseMove, QPointF(1, 4 + 2 * cyRow),
                   pvp->mapToGlobal(QPointF(1, 4 + 2 * cyRow)), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(pvp, &move);
  QTest::mouseRelease(pvp, Qt::LeftButton, Qt::NoModifier, QPoint(1, 4 + 2 * cyRow));
  WinSendMsg(ViewHwnd(), MLM_COPY, 0, 0);
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "line 0\nline 1\n");
}

}  // namespace

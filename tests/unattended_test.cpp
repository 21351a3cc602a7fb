// Pages answered from an answers file, the policies for pages without an
// entry, refused entries, and a recording replayed: on the real monitor,
// through its real endpoint and pages, with the options read as the
// command line gives them.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>

#include "../displaymonitor/tolcom.h"
#include "../displaymonitor/toldlg/pages.h"
#include "../displaymonitor/tolid.h"
#include "../displaymonitor/tolutil/identity.h"
#include "../displaymonitor/unattended/tolunattended.h"
#include "../platform/pm.h"
#include "listpages.h"
#include "support/options.h"

namespace {

// Builds test text from strings longer than one character, which the std::string count constructor
// cannot repeat. The UTF-8 case passes a two-byte character 250 times and so gets 500 bytes. A
// count of zero or less gives an empty string.
std::string Repeat(const std::string& s, int n) {
  std::string str;
  for (int i = 0; i < n; i++) str += s;
  return str;
}

// Only puts the path together under the harness's root directory. The file need not exist, and
// several option cases count on that to name one that is missing.
std::string TestFile(const std::string& strName) { return HarnessDirs_().strRoot + "/" + strName; }

// An entry as written in a file, without the reader's checks.
TOLANSWER EntryOf(const std::string& strEntry, int iLine) {
  // The members in order are the kind, the title, the occurrence, the answer and the line in the
  // file. Occurrence 0 stands for an entry without an occurrence line, and TPK_QUERY is a
  // placeholder until a [kind] line replaces it.
  TOLANSWER a{TPK_QUERY, "", 0, "", iLine};
  size_t b = 0, e;
  // Only lines that end in a newline are taken, so a last line without one is dropped. The entries
  // passed in have to end with a newline for their answer to be seen.
  while ((e = strEntry.find('\n', b)) != std::string::npos) {
    std::string strLine = strEntry.substr(b, e - b);
    b = e + 1;
    // An empty line is no problem here, because index 0 of an empty std::string reads as the
    // terminating null. It then matches none of the three forms and is skipped.
    if (strLine[0] == '[')
      a.kind = (TOLPAGEKIND)TolFindPageKind(strLine.substr(1, strLine.size() - 2).c_str());
    else if (strLine.rfind("title = ", 0) == 0)
      a.strTitle = strLine.substr(8);
    else if (strLine.rfind("answer = ", 0) == 0)
      a.strAnswer = strLine.substr(9);
  }
  return a;
}

// Gives 0 while no page is open in the slot, and the tests use that to see that a page has gone. A
// slot is not a kind: message, okcancel and timedmsg pages share TPS_MESSAGE.
HWND PageWindow(TOLPAGESLOT slot) { return TolPageWindow(slot); }

BOOL AnyPage() {
  for (int s = 0; s < TPS_COUNT; s++)
    if (PageWindow((TOLPAGESLOT)s)) return TRUE;
  return FALSE;
}

// Looks for the part anywhere within a logged line. The caller takes the number of lines before it
// sends its request and passes it as iFirst, so that a line from an earlier case cannot satisfy
// the check.
bool LoggedSinceHas(size_t iFirst, const std::string& strPart) {
  for (const std::string& s : LoggedSince(iFirst))
    if (s.find(strPart) != std::string::npos) return true;
  return false;
}

// The tests of this fixture share one running monitor. What a test leaves behind, whether an open
// page, a pending reply or its options, would be met by the next one, so TearDown clears up and a
// test sets its own options with Configure.
class Unattended : public ::testing::Test {
 protected:
  // Runs once for the whole suite, before its first test. An assertion that fails here marks the
  // suite as failed.
  static void SetUpTestSuite() { ASSERT_TRUE(HarnessStartMonitor({"/n"})); }

  void SetUp() override { WinTestAnswerMessageBoxes(TRUE); }

  // The order matters. The options are reset first, then the open pages are told to close, then
  // messages are pumped until they are gone, and last the replies those buttons produced are
  // thrown away. Without the last step the next test's WaitAnswer could pick up an old reply.
  void TearDown() override {
    // A page left open by a failed check goes the way a user would close it.
    TolResetUnattended();
    for (int s = 0; s < TPS_COUNT; s++) {
      // Indexed by TOLPAGESLOT, so the buttons must stand in the order of that enum. A slot added
      // at the end without a button here would get 0, and its page would not be closed by this
      // loop.
      static const ULONG aid[TPS_COUNT] = {IDC_OK,      IDC_OK,   IDC_OK,     IDC_CHECKOK,
                                           IDC_RADIOOK, IDC_TPOK, IDC_EPSAVE, IDC_LISTCLOSE};
      HWND hwnd = PageWindow((TOLPAGESLOT)s);
      if (hwnd) WinPostMsg(hwnd, WM_COMMAND, MPFROMSHORT(aid[s]), 0);
    }
    // The button messages were posted and not sent, so they take effect only while messages are
    // pumped. The result is not looked at, as this is clearing up and not a check.
    PumpUntil([] { return !AnyPage(); });
    DrainAnswer();
  }

  static void WriteAnswers(const std::string& strFile, const std::string& strText) {
    WriteFile(strFile, strText);
  }
};

// ---------------------------------------------------------------- the file format

TEST(AnswersFormat, UnusableFilesNameTheLineAndWhatIsWrong) {
  struct CASE {
    const char* pszText;
    const char* pszError;  // after "NAME:"
  } aCase[] = {
      {"[query]\ntitle = A\n", "1: [query] has no answer"},
      {"[query]\nanswer = x\n", "1: [query] has no title"},
      {"# c\n[quiz]\ntitle = A\nanswer = x\n", "2: unknown page kind \"quiz\""},
      {"title = A\n", "1: \"title\" outside an entry"},
      {"[query]\ntitle A\n", "2: expected \"[kind]\" or \"key = value\""},
      {"[query]\ntitle = A\ncolour = red\n", "3: unknown key \"colour\""},
      {"[query]\ntitle = A\ntitle = B\nanswer = x\n", "3: title is given twice in this entry"},
      {"[query]\ntitle = A\noccurrence = 0\nanswer = x\n", "3: occurrence must be a whole number"},
      {"[query]\ntitle = A\noccurrence = two\nanswer = x\n", "3: occurrence must be"},
      {"[query]\ntitle = A\nanswer = \"open\n", "3: answer: the closing quote is missing"},
      {"[query]\ntitle = A\nanswer = \"a\\qb\"\n", "3: answer: unknown escape \\q"},
      {"[query]\ntitle = A\nanswer = \"a\" b\n", "3: answer: text after the closing quote"},
      {"[query\ntitle = A\n", "1: \"[\" without \"]\""},
      {"[query]\ntitle = A\nanswer = x\n\n[query]\ntitle = A\nanswer = y\n",
       "5: [query] \"A\" is given twice (first at line 1)"},
      {"[okcancel]\ntitle = Go*\nanswer = OK\n[okcancel]\ntitle = Go*\noccurrence = 2\nanswer = "
       "Cancel\n[okcancel]\ntitle = Go*\noccurrence = 2\nanswer = OK\n",
       "8: [okcancel] \"Go*\" is given twice (first at line 4)"},
  };
  // rfind with position 0 returns 0 only when the text starts with the expected part. A case may
  // therefore give just the beginning of a message, as the one for "occurrence = two" does.
  for (const CASE& c : aCase) {
    std::vector<TOLANSWER> v;
    std::string strError;
    EXPECT_FALSE(TolParseAnswers("a.ini", c.pszText, &v, &strError)) << c.pszText;
    EXPECT_EQ(strError.rfind(std::string("a.ini:") + c.pszError, 0), 0u)
        << "got: " << strError << "\nfor: " << c.pszText;
  }
}

// Every problem is said, each on a line of its own, in the order of the
// lines; an entry with a problem says nothing more about itself.
TEST(AnswersFormat, EveryProblemOfAFileIsOneLine) {
  // The fourth entry in this text is good. It is there to show that v stays empty as soon as
  // another entry has a problem, so a caller cannot run with half a file.
  std::vector<TOLANSWER> v;
  std::string strError;
  EXPECT_FALSE(TolParseAnswers("m.ini",
                               "[quiz]\ntitle = A\nanswer = x\n"
                               "[query]\ntitle = B\nanswer = \"open\n"
                               "[okcancel]\ntitle = C\nanswer = Yes\n"
                               "[query]\ntitle = D\nanswer = fine\n",
                               &v, &strError));
  // Compared whole and not by its start, which also fixes the order, the single newline between
  // problems and the absence of one at the end.
  EXPECT_EQ(strError,
            "m.ini:1: unknown page kind \"quiz\" (query, choice, message, okcancel, timedmsg, "
            "checklist, radiolist, twopanel, editpath, listpanel)\n"
            "m.ini:6: answer: the closing quote is missing\n"
            "m.ini:7: [okcancel] \"C\": the page answers OK or Cancel, not \"Yes\"");
  EXPECT_TRUE(v.empty()) << "entries taken from a file that cannot be used";
  // A flood of problems is cut short with a count.
  std::string strMany;
  // A stray line is one problem, so this makes 200. The first 50 are spelled out and one closing
  // line counts the other 150. That is 51 lines with 50 newlines between them, which is the number
  // checked below.
  for (int i = 0; i < 200; i++) strMany += "stray line\n";
  EXPECT_FALSE(TolParseAnswers("f.ini", strMany, &v, &strError));
  EXPECT_EQ(std::count(strError.begin(), strError.end(), '\n'), 50);
  EXPECT_NE(strError.find("f.ini: and 150 more problems"), std::string::npos);
}

// What the file holds apart from its entries: limits of size and line,
// the byte-order mark, text that is not UTF-8, and title patterns whose
// matching would cost more than one pass.
TEST(AnswersFormat, TheTextItselfIsCheckedBeforeAnEntryIsTaken) {
  const std::string strEntry = "[query]\ntitle = A\nanswer = x\n";
  // Limits are tried on both sides. "# " and 65534 more bytes make exactly 65536, which is
  // accepted. In the '?' cases 63 letters and the "?" make 64 bytes, which pass, and 64 letters
  // make 65, which do not. The query limit counts characters and not bytes, so 250 two-byte
  // characters still fit. Columns count from 1: "title = Caf" is 11 bytes, so the bad byte is in
  // column 12.
  struct CASE {
    const char* pszName;
    std::string strText;
    const char* pszError;  // after "NAME", empty when the text is good
  } aCase[] = {
      {"BOM skipped", "\xef\xbb\xbf" + strEntry, ""},
      {"BOM only at the start", strEntry + "\xef\xbb\xbf# x\n", ":4: expected"},
      {"BOM before a stray key", "\xef\xbb\xbftitle = A\n", ":1: \"title\" outside an entry"},
      {"UTF-8 kept", "[query]\ntitle = Caf\xc3\xa9 \xe2\x82\xac\nanswer = \xf0\x9f\x98\x80\n", ""},
      {"Latin-1 byte", "[query]\ntitle = Caf\xe9\nanswer = x\n",
       ":2: not UTF-8 (byte 0xE9 in column 12)"},
      {"overlong form", "[query]\ntitle = A\nanswer = \xc0\xaf\n", ":3: not UTF-8 (byte 0xC0"},
      {"surrogate", "[query]\ntitle = A\nanswer = \xed\xa0\x80\n", ":3: not UTF-8 (byte 0xED"},
      {"cut sequence", "[query]\ntitle = A\nanswer = \xe2\x82\n", ":3: not UTF-8 (byte 0xE2"},
      {"past U+10FFFF", "# \xf4\x90\x80\x80\n" + strEntry, ":1: not UTF-8 (byte 0xF4"},
      {"escaped bytes", "[query]\ntitle = A\nanswer = \"Caf\\xe9\"\n", ""},
      {"line of 64 KiB", "# " + std::string(65536 - 2, 'x') + "\n" + strEntry, ""},
      {"longer line", strEntry + "# " + std::string(65536, 'x') + "\n",
       ":4: a line longer than 64 KiB"},
      {"no line end at all", std::string(200000, 'z'), ":1: a line longer than 64 KiB"},
      {"16 MiB and a byte", std::string((16u << 20) + 1, '\n'), ": larger than 16 MiB"},
      {"'?' part of 64", "[query]\ntitle = *" + std::string(63, 'a') + "?*\nanswer = x\n", ""},
      {"'?' part of 65", "[query]\ntitle = *" + std::string(64, 'a') + "?*\nanswer = x\n",
       ":2: title: a part between two \"*\" that holds \"?\" may be at most 64 bytes"},
      {"long '?' part anchored", "[query]\ntitle = " + std::string(5000, '?') + "*\nanswer = x\n",
       ""},
      {"long part without '?'", "[query]\ntitle = *" + std::string(20000, 'a') + "*\nanswer = x\n",
       ""},
      {"okcancel", "[okcancel]\ntitle = Go\nanswer = Yes\n",
       ":1: [okcancel] \"Go\": the page answers OK or Cancel, not \"Yes\""},
      {"message", "[message]\ntitle = N\nanswer = Cancel\n",
       ":1: [message] \"N\": the page answers OK"},
      {"timedmsg", "[timedmsg]\ntitle = N\nanswer = ok\n",
       ":1: [timedmsg] \"N\": the page answers OK"},
      {"listpanel", "[listpanel]\ntitle = L\nanswer = x\n", ":1: [listpanel] \"L\": a List page"},
      {"query of 250", "[query]\ntitle = Q\nanswer = " + std::string(250, 'q') + "\n", ""},
      {"query of 250 characters in 500 bytes",
       "[query]\ntitle = Q\nanswer = " + Repeat("\xc3\xa9", 250) + "\n", ""},
      {"query of 251", "[query]\ntitle = Q\nanswer = " + std::string(251, 'q') + "\n",
       ":1: [query] \"Q\": the entry field holds at most 250 characters"},
  };
  for (const CASE& c : aCase) {
    std::vector<TOLANSWER> v;
    std::string strError;
    BOOL fOk = TolParseAnswers("t.ini", c.strText, &v, &strError);
    // An empty expected error means the text has to be accepted, and there is then no message to
    // compare.
    if (!*c.pszError) {
      EXPECT_TRUE(fOk) << c.pszName << ": " << strError;
      continue;
    }
    EXPECT_FALSE(fOk) << c.pszName;
    // The message is cut to 200 bytes in the output, since some of these texts are very long and a
    // failure should stay readable.
    EXPECT_EQ(strError.rfind(std::string("t.ini") + c.pszError, 0), 0u)
        << c.pszName << ": got " << strError.substr(0, 200);
  }
}

// The file itself: only a regular file is read, and only so much of it.
TEST(AnswersFormat, OnlyARegularFileOfBoundedSizeIsRead) {
  std::string strDir = HarnessDirs_().strRoot + "/answers-files";
  // The results of mkdir, mkfifo and symlink are not looked at, so a directory, FIFO or link that
  // is already there is simply used again.
  mkdir(strDir.c_str(), 0700);
  std::string strFifo = strDir + "/fifo.ini", strBig = strDir + "/big.ini";
  std::string strLink = strDir + "/link.ini", strGood = strDir + "/good.ini";
  // Nothing ever writes to this FIFO. A plain blocking open for reading would wait for a writer
  // and hang the test, so the reader has to find out what it is dealing with first.
  mkfifo(strFifo.c_str(), 0600);
  // Also carries a byte-order mark and CRLF line ends. The values are compared with "Go" and "OK"
  // below, so a carriage return left at the end of a value would show up.
  WriteFile(strGood, "\xef\xbb\xbf[okcancel]\r\ntitle = Go\r\nanswer = OK\r\n");
  symlink(strGood.c_str(), strLink.c_str());
  {
    // Sparse: a file past the limit without writing it.
    int fd = open(strBig.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    // Extends the empty file to one byte past 16 MiB, the smallest size that has to be refused.
    // The added range reads as zero bytes.
    ASSERT_EQ(ftruncate(fd, (16 << 20) + 1), 0);
    close(fd);
  }
  // These messages start with the path and have no line number, because the problem lies with the
  // file and not with its text. The link to the good file counts as a regular file. /dev/zero has
  // no end, so reading it until the end of the file would not finish.
  struct CASE {
    std::string strFile;
    std::string strError;  // empty: read
  } aCase[] = {
      {strGood, ""},
      {strLink, ""},
      {strDir, strDir + ": is a directory, not a regular file"},
      {"/dev/zero", "/dev/zero: is a character device, not a regular file"},
      {strFifo, strFifo + ": is a FIFO, not a regular file"},
      {strBig, strBig + ": larger than 16 MiB"},
      {strDir + "/missing.ini", strDir + "/missing.ini: cannot be read: No such file"},
  };
  for (const CASE& c : aCase) {
    std::vector<TOLANSWER> v;
    std::string strError;
    BOOL fOk = TolReadAnswersFile(c.strFile.c_str(), &v, &strError);
    // Both files that can be read lead to the same text, one directly and one through the link, so
    // the same single entry is expected from either.
    if (c.strError.empty()) {
      EXPECT_TRUE(fOk) << c.strFile << ": " << strError;
      ASSERT_EQ(v.size(), 1u) << c.strFile;
      EXPECT_EQ(v[0].strTitle, "Go");
      EXPECT_EQ(v[0].strAnswer, "OK");
      continue;
    }
    EXPECT_FALSE(fOk) << c.strFile;
    EXPECT_EQ(strError.rfind(c.strError, 0), 0u) << "got: " << strError;
  }
}

TEST(AnswersFormat, ValuesComeBackAsWrittenWhateverTheyHold) {
  // Each value holds something that would be lost or misread if written plainly: blanks at the
  // ends, quotes, a carriage return, a tab, a byte that is not UTF-8, an empty answer,
  // backslashes. The last member, the line, is 0 here and is not compared. The TPK_TWOPANEL entry
  // must stay the sixth, as the title checks at the end use index 5.
  std::vector<TOLANSWER> v = {
      {TPK_QUERY, "Plain", 0, "/opt/apps", 0},
      {TPK_QUERY, "Blanks", 2, "  around  ", 0},
      {TPK_CHOICE, "Quote\"d", 0, "\"quoted\"", 0},
      {TPK_CHECKLIST, "Bytes", 0, "caf\xe9;\r;tab\there", 0},
      {TPK_CHOICE, "Empty", 0, "", 0},
      {TPK_TWOPANEL, TolLiteralTitle("Star * and ? and \\"), 0, "a#!b", 0},
      {TPK_EDITPATH, "Back\\slash", 3, "C:\\A;\\\\srv\\x;", 0},
  };
  // The text goes back through the same parser that refuses bytes that are not UTF-8, so the
  // formatter has to write such a byte as an escape for the entry to return at all.
  std::string strText = TolFormatAnswers(v);
  std::vector<TOLANSWER> vBack;
  std::string strError;
  ASSERT_TRUE(TolParseAnswers("r.ini", strText, &vBack, &strError)) << strError << "\n" << strText;
  ASSERT_EQ(vBack.size(), v.size());
  for (size_t i = 0; i < v.size(); i++) {
    EXPECT_EQ(vBack[i].kind, v[i].kind);
    EXPECT_EQ(vBack[i].strTitle, v[i].strTitle);
    EXPECT_EQ(vBack[i].iOccurrence, v[i].iOccurrence);
    EXPECT_EQ(vBack[i].strAnswer, v[i].strAnswer) << strText;
  }
  // A literal title matches itself and nothing else.
  EXPECT_TRUE(TolTitleMatches(vBack[5].strTitle, "Star * and ? and \\"));
  // This title has other characters where the literal has "*" and "?". It would match if either
  // were still taken as a wildcard.
  EXPECT_FALSE(TolTitleMatches(vBack[5].strTitle, "Star x and y and \\"));
}

TEST(AnswersFormat, TitlesMatchExactlyOrByWildcard) {
  // Matching is by byte and case, over the whole title. "ab*bc" does not match "abc", because one
  // "b" cannot serve both sides of the star. For "*x?y*z" and "x1x2y3z" the first "x" leads
  // nowhere, since "1" is followed by "x", so the search must go on to "x2y". A backslash takes
  // the meaning from the wildcard after it, and one at the very end stands for itself.
  struct CASE {
    const char* pszPattern;
    const char* pszTitle;
    bool fMatch;
  } aCase[] = {
      {"Install", "Install", true},
      {"Install", "install", false},
      {"Install", "Install x", false},
      {"Install*", "Install Pad Writer", true},
      {"Install*", "Install", true},
      {"*Writer", "Install Pad Writer", true},
      {"I?stall", "Install", true},
      {"I?stall", "Istall", false},
      {"*a*b*", "xxaxxbxx", true},
      {"*a*b", "xxaxxbxx", false},
      {"\\*", "*", true},
      {"\\*", "x", false},
      {"", "", true},
      {"*", "", true},
      {"a*a", "a", false},
      {"ab*bc", "abc", false},
      {"ab*bc", "abbc", true},
      {"*?x?*", "axb", true},
      {"*?x?*", "xb", false},
      {"*x?y*z", "x1x2y3z", true},
      {"*x?y*z", "x1x2y3", false},
      {"a*b?c*d", "a-b-cb1cd", true},
      {"*\\?*", "a?b", true},
      {"*\\?*", "abc", false},
      {"*\\**", "a*b", true},
      {"**a**", "bab", true},
      {"trail\\", "trail\\", true},
      {"*\xc3\xa9*", "caf\xc3\xa9!", true},
  };
  for (const CASE& c : aCase)
    EXPECT_EQ(TolTitleMatches(c.pszPattern, c.pszTitle), c.fMatch)
        << c.pszPattern << " / " << c.pszTitle;
}

// Among entries without an occurrence the first in the file wins, even if a later one has the
// exact title. For "Go on" the first and third time find "Go*" and give "Fast", and the entry
// answering "never" is not reached. The second time finds the entry with occurrence = 2, though it
// stands after "Go*". No match gives a null pointer.
TEST(AnswersFormat, AnEntryForTheOccurrenceComesBeforeOneForAny) {
  std::vector<TOLANSWER> v;
  std::string strError;
  ASSERT_TRUE(TolParseAnswers("o.ini",
                              "[choice]\ntitle = Go*\nanswer = Fast\n"
                              "[choice]\ntitle = Go on\noccurrence = 2\nanswer = Slow\n"
                              "[choice]\ntitle = Go on\nanswer = never\n",
                              &v, &strError))
      << strError;
  EXPECT_EQ(TolFindAnswer(v, TPK_CHOICE, "Go on", 1)->strAnswer, "Fast");
  EXPECT_EQ(TolFindAnswer(v, TPK_CHOICE, "Go on", 2)->strAnswer, "Slow");
  EXPECT_EQ(TolFindAnswer(v, TPK_CHOICE, "Go on", 3)->strAnswer, "Fast");
  EXPECT_EQ(TolFindAnswer(v, TPK_QUERY, "Go on", 1), nullptr);
  EXPECT_EQ(TolFindAnswer(v, TPK_CHOICE, "Stop", 1), nullptr);
}

// ---------------------------------------------------------------- the options

TEST_F(Unattended, OptionsThatCannotWorkTogetherAreRefusedBeforeAnythingRuns) {
  // Has to exist before the loop, because the cases that name it expect it to be read and
  // accepted.
  std::string strGood = TestFile("good.ini");
  WriteAnswers(strGood, "[query]\ntitle = A\nanswer = x\n");
  // Configure gives -1 when the options are accepted and the run may go on. Other values are exit
  // codes: 0 after --check-answers found a good file, 2 for options or files that cannot be used.
  // Some options depend on another, as --exit-when-done is refused alone but accepted together
  // with --sequence.
  struct CASE {
    std::vector<std::string> vArgs;
    int iExit;
  } aCase[] = {
      {{"--answers", strGood}, -1},
      {{"--answers=" + strGood, "--unanswered", "fail"}, -1},
      {{"--unanswered", "sometimes"}, 2},
      {{"--headless", "--unanswered", "ask"}, 2},
      {{"--headless", "--unanswered", "wait"}, -1},
      {{"--answers", "--sequence", "X"}, 2},
      {{"--check-answers", strGood}, 0},
      {{"--check-answers", TestFile("missing.ini")}, 2},
      {{"--exit-when-done"}, 2},
      {{"--sequence", "Sample Viewer", "--exit-when-done"}, -1},
      {{"--sequence", "../up"}, 2},
      {{"--answers", TestFile("missing.ini")}, 2},
      {{"--record", TestFile("no/such/dir/rec.ini")}, 2},
      {{"--answers"}, 2},
  };
  for (const CASE& c : aCase) {
    std::string strJoined;
    for (const std::string& s : c.vArgs) strJoined += s + " ";
    EXPECT_EQ(Configure(c.vArgs), c.iExit) << strJoined;
  }
  // Headless without a policy leaves nothing to a user who is not there.
  ASSERT_EQ(Configure({"--headless"}), -1);
  EXPECT_EQ(tolUnanswered, TUA_FAIL);
}

// ---------------------------------------------------------------- every kind from a file

struct KINDCASE {
  const char* pszName;
  // The first line is "!", the kind and the title. The lines after it are what the page shows and
  // offers, and their meaning depends on the kind.
  std::string strRequest;
  TOLPAGESLOT slot;
  std::string strEntry;  // [kind] and title lines
  // Written into the file as it stands, so quotes and escapes belong to it. The reply has them
  // undone: the answer "\"Jos\\xe9 \"" comes back as the four bytes of the name and a blank.
  std::string strAnswer;
  std::string strReply;  // what the script gets
};

// The answers differ from what the untouched page would give wherever that can be told apart, so a
// page closed by its default is noticed: the radio list starts at medium and is answered with
// large. The title "Install*" is matched by the pattern "Install\*", where the star is literal.
// For an edited path both forms are tried, the saved one with ";" after each entry and the
// discarded one equal to the path that came.
std::vector<KINDCASE> KindCases() {
  return {
      {"query", "!query Target\n/tmp/default\nWhere?\nD", TPS_QUERY, "[query]\ntitle = Target\n",
       "/opt/apps", "/opt/apps"},
      {"query keeps bytes", "!query Name\nx\nName?", TPS_QUERY, "[query]\ntitle = Name\n",
       "\"Jos\\xe9 \"", "Jos\xe9 "},
      {"choice", "!choice Mode\nWhich?\nFast\nFast\nSlow\nSafe", TPS_CHOICE,
       "[choice]\ntitle = Mode\n", "Safe", "Safe"},
      {"message", "!message Note\nAll done.", TPS_MESSAGE, "[message]\ntitle = Note\n", "OK", "OK"},
      {"okcancel", "!okcancel Install*\nGo?", TPS_MESSAGE, "[okcancel]\ntitle = Install\\*\n",
       "Cancel", "Cancel"},
      {"timedmsg", "!timedmsg Wait\nA moment.", TPS_MESSAGE, "[timedmsg]\ntitle = Wait\n", "OK",
       "OK"},
      {"checklist", "!checklist Parts\nTick\nP\na\n!b\nc\nd", TPS_CHECKLIST,
       "[checklist]\ntitle = Par*\n", "b;d", "b;d"},
      {"checklist none", "!checklist Parts\nTick\nP\na\nb", TPS_CHECKLIST,
       "[checklist]\ntitle = Parts\n", "\"\"", ""},
      {"checklist items with ;", "!checklist Parts\nTick\nP\na;b\na\nb", TPS_CHECKLIST,
       "[checklist]\ntitle = Parts\n", "a;b", "a;b"},
      {"radiolist", "!radiolist Size\nPick\nP\nsmall\n!medium\nlarge", TPS_RADIOLIST,
       "[radiolist]\ntitle = Size\n", "large", "large"},
      {"twopanel", "!twopanel Fruit\nPick\nNoSuchDescribe.cmd\nApple\n!Pear\n;Tropical\nMango",
       TPS_TWOPANEL, "[twopanel]\ntitle = Fruit\n", "!Apple#Pear#;Tropical#Mango",
       "!Apple#Pear#;Tropical#Mango"},
      {"twopanel cancel", "!twopanel Fruit\nPick\nNoSuchDescribe.cmd\nApple", TPS_TWOPANEL,
       "[twopanel]\ntitle = Fruit\n", "\"\"", ""},
      {"editpath save", "!editpath Path\n/a;;/b;\nEdit", TPS_EDITPATH, "[editpath]\ntitle = Path\n",
       "/b;/c;/a;", "/b;/c;/a;"},
      {"editpath discard", "!editpath Path\n/a;;/b\nEdit", TPS_EDITPATH,
       "[editpath]\ntitle = Path\n", "/a;;/b", "/a;;/b"},
  };
}

// One file is written again for each case and Configure is called again, so that the entries read
// from it are those of the current case. The policy is "fail" so that a page whose entry does not
// match ends at once and does not wait for a user.
TEST_F(Unattended, EveryKindIsAnsweredFromTheFileThroughThePage) {
  for (const KINDCASE& c : KindCases()) {
    SCOPED_TRACE(c.pszName);
    std::string strFile = TestFile("kind.ini");
    WriteAnswers(strFile, c.strEntry + "answer = " + c.strAnswer + "\n");
    ASSERT_EQ(Configure({"--answers", strFile, "--unanswered", "fail"}), -1);
    // Taken before the request is sent, so that the log line belongs to this case. The cases use
    // the same file name and their log lines start alike.
    size_t iLog = LoggedLines().size();
    SendMessage(c.strRequest);
    // WaitAnswer gives no value when no reply comes. The replacement text keeps that apart from a
    // reply that is empty, which two of the cases expect.
    EXPECT_EQ(WaitAnswer().value_or("<no answer>"), c.strReply);
    EXPECT_TRUE(PumpUntil([&] { return !PageWindow(c.slot); })) << "the page stayed";
    EXPECT_TRUE(PumpUntil([&] { return LoggedSinceHas(iLog, "answered from " + strFile + ": "); }))
        << "not logged";
    EXPECT_EQ(TolRunStatus(), TOL_EXIT_OK);
  }
}

TEST_F(Unattended, AListPageIsClosedFromTheFileAndGivesNoReply) {
  std::string strFile = TestFile("list.ini");
  WriteAnswers(strFile, "[listpanel]\ntitle = Settings\nanswer = Close\n");
  ASSERT_EQ(Configure({"--answers", strFile}), -1);
  size_t iLog = LoggedLines().size();
  SendMessage("!listpanel Settings\nPick\nNoSel.cmd\nNoEnter.cmd\nChange\nno\nalpha\nbeta");
  // There is no reply to wait for, so the log line and the closed window are what shows that the
  // entry was used.
  EXPECT_TRUE(PumpUntil([&] { return LoggedSinceHas(iLog, ": listpanel Settings"); }));
  EXPECT_TRUE(PumpUntil([] { return hwndList == 0; }));
  char szReply[64];
  // FALSE means that no reply is pending, which is the expected result for a List page.
  EXPECT_FALSE(TolQueryPendingReply(szReply, sizeof szReply));
}

// ---------------------------------------------------------------- refused entries

TEST_F(Unattended, AnAnswerThePageCouldNeverGiveIsRefusedNamingTheEntry) {
  // These answers are close to valid ones. "c;a" names two real items but not in list order,
  // "Apple#!;Head#Pear" marks a heading, and "/a;/c" is neither the path as it came nor a saved
  // one, as it lacks the last ";".
  struct CASE {
    std::string strRequest;
    TOLPAGESLOT slot;
    std::string strEntry;
    std::string strWhy;
  } aCase[] = {
      {"!query Target\nx\nWhere?", TPS_QUERY,
       "[query]\ntitle = Target\nanswer = " + std::string(251, 'p') + "\n",
       "the entry field holds at most 250 characters"},
      {"!choice Mode\nWhich?\nFast\nFast\nSlow", TPS_CHOICE,
       "[choice]\ntitle = Mode\nanswer = Turbo\n", "\"Turbo\" is not one of the choices"},
      {"!message Note\nText", TPS_MESSAGE, "[message]\ntitle = Note\nanswer = Cancel\n",
       "the page answers OK"},
      {"!okcancel Go\nText", TPS_MESSAGE, "[okcancel]\ntitle = Go\nanswer = Yes\n",
       "the page answers OK or Cancel"},
      {"!checklist Parts\nTick\nP\na\nb\nc", TPS_CHECKLIST,
       "[checklist]\ntitle = Parts\nanswer = c;a\n", "not items of this list"},
      {"!radiolist Size\nPick\nP\nsmall\nlarge", TPS_RADIOLIST,
       "[radiolist]\ntitle = Size\nanswer = huge\n", "not an item of this list"},
      {"!twopanel Fruit\nPick\nNoSuch.cmd\nApple\n;Head\nPear", TPS_TWOPANEL,
       "[twopanel]\ntitle = Fruit\nanswer = Apple#!;Head#Pear\n", "not every item"},
      {"!twopanel Fruit\nPick\nNoSuch.cmd\nApple\nPear", TPS_TWOPANEL,
       "[twopanel]\ntitle = Fruit\nanswer = Apple\n", "not every item"},
      {"!editpath Path\n/a;/b\nEdit", TPS_EDITPATH, "[editpath]\ntitle = Path\nanswer = /a;/c\n",
       "Save gives every entry followed by"},
      {"!editpath Path\n/a\nEdit", TPS_EDITPATH,
       "[editpath]\ntitle = Path\nanswer = " + std::string(TOL_ANSWERMAX, 'q') + ";\n",
       "longer than the"},
      {"!listpanel L\nm\ns.cmd\ne.cmd\nB\nno\nx", TPS_LIST, "[listpanel]\ntitle = L\nanswer = x\n",
       "its entry is \"Close\""},
  };
  std::string strFile = TestFile("refused.ini");
  for (const CASE& c : aCase) {
    SCOPED_TRACE(c.strEntry.substr(0, 40));
    WriteAnswers(strFile, "# refused\n" + c.strEntry);
    std::vector<TOLANSWER> v;
    std::string strError;
    // Some answers are refused while the file is read, such as 251 characters for a query, and
    // others only once the page with its items is there, such as "Turbo". Both ways lead to the
    // same checks below, so a case need not say which one it takes.
    if (TolReadAnswersFile(strFile.c_str(), &v, &strError)) {
      ASSERT_EQ(Configure({"--answers", strFile, "--unanswered", "fail"}), -1);
    } else {
      // What the reader can tell without the page it refuses already; the
      // page still refuses such an answer when it comes from elsewhere.
      EXPECT_NE(strError.find(strFile + ":2: "), std::string::npos) << strError;
      // The reader has to give the same reason as the page does, since both are compared with
      // strWhy.
      EXPECT_NE(strError.find(c.strWhy), std::string::npos) << strError;
      ASSERT_EQ(Configure({"--unanswered", "fail"}), -1);
      strTolAnswersFile = strFile;
      aTolAnswers = {EntryOf(c.strEntry, 2)};
    }
    size_t iLog = LoggedLines().size();
    SendMessage(c.strRequest);
    EXPECT_TRUE(PumpUntil([&] { return LoggedSinceHas(iLog, "unanswered in an unattended run"); }));
    EXPECT_TRUE(LoggedSinceHas(iLog, "refused the entry at " + strFile + ":2 for "))
        << "no FILE:LINE";
    EXPECT_TRUE(LoggedSinceHas(iLog, c.strWhy)) << "reason missing: " << c.strWhy;
    // Nothing is answered, the page is gone, and the run has failed.
    EXPECT_TRUE(PumpUntil([&] { return !PageWindow(c.slot); }));
    // Gives a reply that comes late a chance to arrive, so that finding none below means
    // something.
    Pump(20);
    char szReply[64];
    EXPECT_FALSE(TolQueryPendingReply(szReply, sizeof szReply)) << szReply;
    EXPECT_EQ(TolRunStatus(), TOL_EXIT_UNANSWERED);
  }
}

// With wait, a page without an entry, or whose entry is refused, stays and
// says so; the user (or tolsend --answer) can still answer it.
TEST_F(Unattended, WaitLeavesThePageOpenAndSaysHowToAnswerIt) {
  std::string strFile = TestFile("wait.ini");
  WriteAnswers(strFile, "[choice]\ntitle = Mode\nanswer = Turbo\n");
  // The first request has an entry whose answer is not among the choices, and the second has no
  // entry at all. Both have to end in the same waiting state.
  struct CASE {
    std::string strRequest;
    TOLPAGESLOT slot;
    const char* pszWaiting;
  } aCase[] = {
      {"!choice Mode\nWhich?\nFast\nFast\nSlow", TPS_CHOICE, "choice \"Mode\" (id "},
      {"!okcancel Other\nSure?", TPS_MESSAGE, "okcancel \"Other\" (id "},
  };
  for (const CASE& c : aCase) {
    SCOPED_TRACE(c.strRequest);
    ASSERT_EQ(Configure({"--answers", strFile, "--unanswered", "wait"}), -1);
    size_t iLog = LoggedLines().size();
    SendMessage(c.strRequest);
    ASSERT_TRUE(PumpUntil([&] {
      return LoggedSinceHas(iLog, std::string("waiting for an answer: ") + c.pszWaiting);
    }));
    // The page must still be there after more messages have been handled, not only at the moment
    // the log line appears.
    Pump(100);
    HWND hwnd = PageWindow(c.slot);
    ASSERT_TRUE(hwnd != 0) << "the page went";
    char szReply[64];
    EXPECT_FALSE(TolQueryPendingReply(szReply, sizeof szReply)) << szReply;
    WinTestClick(hwnd, IDC_OK);
    // The line after the question in a choice request is the choice selected at first. OK pressed
    // without another click therefore gives "Fast". On the okcancel page the same button gives
    // "OK".
    EXPECT_EQ(WaitAnswer().value_or("<none>"), c.slot == TPS_CHOICE ? "Fast" : "OK");
    EXPECT_EQ(TolRunStatus(), TOL_EXIT_OK);
  }
}

TEST_F(Unattended, ARefusedEntryLeavesThePageToTheUserWhenAsked) {
  // The entry answers "Turbo", which the page does not offer. Under "ask" that refusal must
  // neither close the page nor fail the run.
  std::string strFile = TestFile("ask.ini");
  WriteAnswers(strFile, "[choice]\ntitle = Mode\nanswer = Turbo\n");
  ASSERT_EQ(Configure({"--answers", strFile, "--unanswered", "ask"}), -1);
  SendMessage("!choice Mode\nWhich?\nFast\nFast\nSlow");
  ASSERT_TRUE(PumpUntil([] { return hwndChoice != 0; }));
  Pump(100);
  ASSERT_TRUE(hwndChoice != 0);
  // The buttons are numbered from IDC_CHOICE1, so adding 1 picks the second choice, "Slow". It
  // differs from the one selected at first, which shows that the reply comes from this click.
  WinTestClick(hwndChoice, IDC_CHOICE1 + 1);
  WinTestClick(hwndChoice, IDC_OK);
  EXPECT_EQ(WaitAnswer().value_or("<none>"), "Slow");
  EXPECT_EQ(TolRunStatus(), TOL_EXIT_OK);
}

// ---------------------------------------------------------------- pages without an entry

TEST_F(Unattended, WithoutAnEntryDefaultAnswersWhatOkOnTheUntouchedPageGives) {
  // The "!" differs by kind: in a checklist it leaves an item unticked, so a, !b, c gives "a;c",
  // while in a radio list it selects the item, so y is the reply. The default for a path is what
  // Save gives and not Discard, so "/a;;/b" loses its empty entry and becomes "/a;/b;".
  struct CASE {
    std::string strRequest;
    TOLPAGESLOT slot;
    std::string strReply;
  } aCase[] = {
      {"!query T\n/opt/default\nWhere?", TPS_QUERY, "/opt/default"},
      {"!choice C\nWhich?\nSlow\nFast\nSlow", TPS_CHOICE, "Slow"},
      {"!okcancel O\nSure?", TPS_MESSAGE, "OK"},
      {"!checklist K\ni\np\na\n!b\nc", TPS_CHECKLIST, "a;c"},
      {"!radiolist R\ni\np\nx\n!y\nz", TPS_RADIOLIST, "y"},
      {"!twopanel W\nm\nNoSuch.cmd\nA\n!B", TPS_TWOPANEL, "A#!B"},
      {"!editpath E\n/a;;/b\ni", TPS_EDITPATH, "/a;/b;"},
  };
  for (const CASE& c : aCase) {
    SCOPED_TRACE(c.strRequest);
    ASSERT_EQ(Configure({"--unanswered", "default"}), -1);
    size_t iLog = LoggedLines().size();
    SendMessage(c.strRequest);
    EXPECT_EQ(WaitAnswer().value_or("<no answer>"), c.strReply);
    EXPECT_TRUE(PumpUntil([&] { return !PageWindow(c.slot); }));
    EXPECT_TRUE(PumpUntil([&] { return LoggedSinceHas(iLog, "answered by default: "); }));
  }
}

TEST_F(Unattended, WithoutAnEntryFailLeavesThePageUnansweredAndFailsTheRun) {
  std::string strFile = TestFile("other.ini");
  // The file has an entry, but for another title. The first request finds none and is left
  // unanswered, and the second one uses it.
  WriteAnswers(strFile, "[query]\ntitle = Other\nanswer = x\n");
  ASSERT_EQ(Configure({"--answers", strFile, "--unanswered", "fail"}), -1);
  size_t iLog = LoggedLines().size();
  SendMessage("!query Target\n/opt\nWhere?");
  EXPECT_TRUE(PumpUntil([&] {
    return LoggedSinceHas(iLog, "unanswered in an unattended run (no entry): query Target");
  }));
  // The window has to close although nobody answered, or the page would stay in the way of the
  // next request.
  EXPECT_TRUE(PumpUntil([] { return hwndQuery == 0; }));
  Pump(20);
  char szReply[64];
  EXPECT_FALSE(TolQueryPendingReply(szReply, sizeof szReply));
  EXPECT_EQ(TolRunStatus(), TOL_EXIT_UNANSWERED);
  // The next page asked for is a page like any other.
  SendMessage("!query Other\n/opt\nWhere?");
  EXPECT_EQ(WaitAnswer().value_or("<no answer>"), "x");
}

// The page is left open at the end on purpose. TearDown presses its OK and throws the reply away.
TEST_F(Unattended, WithoutOptionsPagesWaitForTheUser) {
  ASSERT_EQ(Configure({}), -1);
  SendMessage("!okcancel Plain\nSure?");
  ASSERT_TRUE(PumpUntil([] { return hwndMessage != 0; }));
  Pump(100);
  EXPECT_TRUE(hwndMessage != 0);
  char szReply[64];
  EXPECT_FALSE(TolQueryPendingReply(szReply, sizeof szReply));
}

TEST_F(Unattended, ATitleAskedAgainTakesTheEntryForItsOccurrence) {
  std::string strFile = TestFile("occ.ini");
  WriteAnswers(strFile,
               "[okcancel]\ntitle = Again\nanswer = OK\n\n"
               "[okcancel]\ntitle = Again\noccurrence = 2\nanswer = Cancel\n");
  ASSERT_EQ(Configure({"--answers", strFile}), -1);
  std::vector<std::string> v;
  // The count goes up with each page of the same title. The first and third find the entry without
  // an occurrence and give "OK", and the second finds occurrence = 2 and gives "Cancel".
  for (int i = 0; i < 3; i++) {
    SendMessage("!okcancel Again\nSure?");
    v.push_back(WaitAnswer().value_or("<none>"));
    // Waits for the window to go, so that the next round does not start while the previous page is
    // still open.
    PumpUntil([] { return hwndMessage == 0; });
  }
  EXPECT_EQ(v, (std::vector<std::string>{"OK", "Cancel", "OK"}));
}

// ---------------------------------------------------------------- recorded, then replayed

struct USERCASE {
  const char* pszName;
  std::string strRequest;
  TOLPAGESLOT slot;
  ULONG idReady;  // a list that must have its items before the user acts; 0 none
  LONG nItems;
  // Does to the page what a user would, and has to end with a button that closes it. It is called
  // while recording and not during the replay.
  std::function<void(HWND)> fnUser;
  // The reply expected from the user's actions. It is empty for the List page, which gives none.
  std::string strReply;
};

// The user clicks (or double clicks) these items of a page's list in turn,
// then presses the button.
void ClickItemsAndPress(HWND h, ULONG idList, std::initializer_list<LONG> aiItems, ULONG idButton,
                        bool fDouble = false) {
  // This local hwndList is the list inside the page. It hides the name that other tests use for
  // the window of the List page.
  HWND hwndList = WinWindowFromID(h, idList);
  for (LONG i : aiItems)
    fDouble ? WinTestDoubleClickItem(hwndList, i) : WinTestClickItem(hwndList, i);
  WinTestClick(h, idButton);
}

std::vector<USERCASE> UserCases() {
  return {
      {"query typed", "!query Folder\n/opt/a\nWhere?", TPS_QUERY, 0, 0,
       [](HWND h) {
         // The field starts with the default "/opt/a", so it is emptied first. Otherwise the typed
         // text would be added to or mixed with it.
         WinSetDlgItemText(h, IDC_QUERYENTRY, "");
         WinTestType(WinWindowFromID(h, IDC_QUERYENTRY), "/srv/x y");
         WinTestClick(h, IDC_OK);
       },
       "/srv/x y"},
      {"query untouched bytes", "!query Folder\n/opt/caf\xe9\nWhere?", TPS_QUERY, 0, 0,
       [](HWND h) { WinTestClick(h, IDC_OK); }, "/opt/caf\xe9"},
      {"choice", "!choice Mode\nWhich?\nA\nA\nB\nC", TPS_CHOICE, 0, 0,
       [](HWND h) {
         // Counted from IDC_CHOICE1, this is the third choice, "C", while "A" is selected at
         // first.
         WinTestClick(h, IDC_CHOICE1 + 2);
         WinTestClick(h, IDC_OK);
       },
       "C"},
      {"message", "!message Note\nDone", TPS_MESSAGE, 0, 0, [](HWND h) { WinTestClick(h, IDC_OK); },
       "OK"},
      {"okcancel", "!okcancel Sure\nGo?", TPS_MESSAGE, 0, 0,
       [](HWND h) { WinTestClick(h, IDC_CANCEL); }, "Cancel"},
      {"timedmsg", "!timedmsg Wait\nSoon", TPS_MESSAGE, 0, 0,
       [](HWND h) { WinTestClick(h, IDC_OK); }, "OK"},
      {"checklist", "!checklist Parts\nTick\nP\na\n!b\nc\n\xe9t\xe9", TPS_CHECKLIST, IDC_CHECKLIST,
       4,
       [](HWND h) {
         // A click turns a tick over. The list starts with all but "b" ticked, so clicking items 0
         // and 1 unticks "a" and ticks "b", which leaves "b;c;" and the last item.
         ClickItemsAndPress(h, IDC_CHECKLIST, {0, 1}, IDC_CHECKOK);
       },
       "b;c;\xe9t\xe9"},
      {"radiolist", "!radiolist Size\nPick\nP\n!!small\nlarge", TPS_RADIOLIST, IDC_RADIOLIST, 2,
       [](HWND h) { ClickItemsAndPress(h, IDC_RADIOLIST, {0}, IDC_RADIOOK); }, "small"},
      {"twopanel", "!twopanel Fruit\nPick\nNoSuch.cmd\nApple\n!Pear\n;Tropical\nMango",
       TPS_TWOPANEL, IDC_TPLIST, 4,
       [](HWND h) {
         // A double click turns the "!" mark over. Pear at 1 loses its mark and Mango at 3 gets
         // one. The heading "Tropical" counts as item 2, so Mango is not at 2.
         ClickItemsAndPress(h, IDC_TPLIST, {1, 3}, IDC_TPOK, true);
       },
       "Apple#Pear#;Tropical#!Mango"},
      {"editpath", "!editpath Path\n/a;/b;/c\nEdit", TPS_EDITPATH, IDC_EPLIST, 3,
       [](HWND h) {
         // Promote moves the selected entry up by one, so the third entry "/c" has to be selected
         // first. The order becomes /a, /c, /b, and Save writes ";" after each.
         WinTestClickItem(WinWindowFromID(h, IDC_EPLIST), 2);
         WinTestClick(h, IDC_EPPROMOTE);
         WinTestClick(h, IDC_EPSAVE);
       },
       "/a;/c;/b;"},
      {"editpath discard", "!editpath Path\n;/a;;/b\nEdit", TPS_EDITPATH, IDC_EPLIST, 2,
       [](HWND h) { WinTestClick(h, IDC_EPDISCARD); }, ";/a;;/b"},
      {"listpanel", "!listpanel Browse\nm\nNoSel.cmd\nNoEnter.cmd\nB\nno\nx\ny", TPS_LIST,
       IDC_LISTLIST, 2, [](HWND h) { WinTestClick(h, IDC_LISTCLOSE); }, ""},
  };
}

std::string RunUserCase(const USERCASE& c, BOOL fUser) {
  size_t iLog = LoggedLines().size();
  SendMessage(c.strRequest);
  if (fUser) {
    // The window can be there before its list has all its items, and a click on an item that is
    // not in yet would be lost. Pages without such a list have idReady 0 and need just the window.
    EXPECT_TRUE(PumpUntil([&] {
      HWND h = PageWindow(c.slot);
      return h && (!c.idReady || ItemCount(h, c.idReady) == c.nItems);
    })) << "no page";
    Pump(30);
    c.fnUser(PageWindow(c.slot));
  }
  std::string strReply;
  if (c.slot == TPS_LIST) {
    // The List page gives no reply: it is closed, from the file too.
    if (!fUser) {
      // In a replay nobody closes the page, so the log has to show that the file did. Without this
      // a window that has not opened yet would pass for one that has closed.
      EXPECT_TRUE(PumpUntil([&] { return LoggedSinceHas(iLog, "answered from"); }));
    }
    EXPECT_TRUE(PumpUntil([&] { return !PageWindow(c.slot); }));
  } else {
    strReply = WaitAnswer().value_or("<no answer>");
  }
  // The next case may use the same slot, so the old window has to be gone before this returns.
  PumpUntil([&] { return !PageWindow(c.slot); });
  return strReply;
}

TEST_F(Unattended, ARecordingReplaysTheSameAnswersByteForByte) {
  std::string strRecord = TestFile("recorded.ini");
  // The checks below need a file that holds this run's entries alone, so one left from before is
  // removed. It does not matter if there is none.
  std::remove(strRecord.c_str());
  ASSERT_EQ(Configure({"--record", strRecord}), -1);
  std::vector<std::string> vGiven;
  for (const USERCASE& c : UserCases()) {
    SCOPED_TRACE(c.pszName);
    vGiven.push_back(RunUserCase(c, TRUE));
    EXPECT_EQ(vGiven.back(), c.strReply);
    // Written as the run goes: every answer so far is in the file already.
    std::vector<TOLANSWER> v;
    std::string strError;
    // Read with the normal reader while the recording still goes on, so the file has to be
    // complete and valid after each page. The titles Folder and Path come twice, and the reader
    // refuses the same title twice, so the recorded entries need an occurrence to tell them apart.
    ASSERT_TRUE(TolReadAnswersFile(strRecord.c_str(), &v, &strError)) << strError;
    ASSERT_EQ(v.size(), vGiven.size());
    // A List page is recorded with the answer "Close", although RunUserCase gives an empty string
    // for it.
    EXPECT_EQ(v.back().strAnswer, c.slot == TPS_LIST ? "Close" : vGiven.back());
  }
  // Each entry has what its page asked above it, as comments: the text and
  // the answers of a closed set, the items of a list.
  std::string strText = ReadFile(strRecord);
  // Looked for as parts of the file, with the newlines that tie a comment to the entry under it.
  // Bytes that are not UTF-8 are written as \xe9 in comments as well, since the reader checks
  // those lines too.
  for (const char* psz :
       {"\n# Which?\n# choice: A\n# choice: B\n# choice: C\n[choice]\ntitle = Mode\nanswer = C\n",
        "\n# Go?\n# choice: OK\n# choice: Cancel\n[okcancel]\n",
        "\n# Done\n# choice: OK\n[message]\n",
        "\n# Tick\n# P\n# item: a\n# item: b\n# item: c\n# item: \\xe9t\\xe9\n"
        "# answer: the ticked items joined with \";\" in list order\n[checklist]\n"
        "title = Parts\nanswer = \"b;c;\\xe9t\\xe9\"\n",
        "# choice: small\n# choice: large\n[radiolist]\n",
        "# path: /a;/b;/c\n# answer: the path as it came (Discard), or every entry followed by",
        "\n# Where?\n# default: /opt/a\n# answer: a line of text of at most 250 characters\n"
        "[query]\n"})
    EXPECT_NE(strText.find(psz), std::string::npos) << "no " << psz << " in\n" << strText;
  // The same requests, answered from the recording alone, and recorded
  // again: the same answers, and the same file byte for byte.
  std::string strAgain = TestFile("recorded-again.ini");
  // Records to a second file, so the one being replayed stays as it is. With "fail", a page that
  // finds no recorded entry shows up as a missing answer and in the run status.
  ASSERT_EQ(Configure({"--answers", strRecord, "--unanswered", "fail", "--record", strAgain}), -1);
  std::vector<std::string> vReplayed;
  for (const USERCASE& c : UserCases()) {
    SCOPED_TRACE(c.pszName);
    // FALSE leaves the page alone, so the user actions in the cases are not run and the answers
    // can come only from the recording.
    vReplayed.push_back(RunUserCase(c, FALSE));
  }
  EXPECT_EQ(vReplayed, vGiven);
  EXPECT_EQ(TolRunStatus(), TOL_EXIT_OK);
  // Takes in the comments and the occurrence lines as well as the answers, so replaying a
  // recording gives one that can be replayed in turn.
  EXPECT_EQ(ReadFile(strAgain), strText);
}

}  // namespace

namespace {

TEST_F(Unattended, ShowAnsweredLeavesTheAnswerInSightBeforeThePageGoes) {
  std::string strFile = TestFile("show.ini");
  WriteAnswers(strFile, "[checklist]\ntitle = Show\nanswer = b\n");
  ASSERT_EQ(Configure({"--answers", strFile, "--show-answered"}), -1);
  SendMessage("!checklist Show\nTick\nP\na\nb\nc");
  // All three items start ticked, as none has a "!". Only item 1, "b", may be left, so this state
  // cannot be the page before it was answered.
  ASSERT_TRUE(PumpUntil([] {
    return hwndChecklist && SelectedItems(hwndChecklist, IDC_CHECKLIST) == std::vector<LONG>{1};
  })) << "the answer is not shown on the page";
  // The answer must stay in sight for a while. A page that closes as soon as it is filled in would
  // be gone after this.
  Pump(500);
  EXPECT_TRUE(hwndChecklist != 0) << "the page went at once";
  // The reply comes after the answer has been shown, so the wait for it is given a limit of its
  // own here.
  EXPECT_EQ(WaitAnswer(5000).value_or("<no answer>"), "b");
  EXPECT_TRUE(PumpUntil([] { return hwndChecklist == 0; }));
}

}  // namespace

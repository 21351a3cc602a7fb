// The script runner with the real interpreter: results and return codes,
// the "Tolvane" environment, script threads, script lookup, and the
// external functions in process and in the standalone interpreter.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "../displaymonitor/toldlg/pages.h"
#include "../displaymonitor/tolid.h"
#include "../displaymonitor/tolrexx.h"
#include "../displaymonitor/tolutil/dirs.h"
#include "../displaymonitor/tolutil/identity.h"
#include "support/harness.h"

static std::string ProgramPath(const std::string& strName) {
  return HarnessDirs_().strProgram + "/" + strName;
}
static std::string StartPath(const std::string& strName) {
  return HarnessDirs_().strStart + "/" + strName;
}

static bool Logged(const std::string& strLine) {
  for (const std::string& s : LoggedLines())
    if (s == strLine) return true;
  return false;
}

// Scripts log through the monitor's own endpoint, so what they saw comes
// back as log lines.
static const char szHeader[] =
    "if RxFuncQuery('TolSend') then do; call RxFuncAdd 'TolLoadFuncs', 'rxtolvane', "
    "'TolLoadFuncs'; call TolLoadFuncs; end\n";

TEST(TolRexx, ResultTextAndReturnCode) {
  ASSERT_TRUE(HarnessStartMonitor());
  WriteFile(ProgramPath("result.cmd"),
            "parse arg kind n\n"
            "select\n"
            "  when kind = 'text' then return copies('r', n)\n"
            "  when kind = 'exit' then exit n\n"
            "  otherwise exit\n"
            "end\n");
  struct Case {
    const char* pszArg;
    int cbBuf;
    LONG lRc;
    std::string strResult;
  } aCases[] = {
      {"text 300", 260, 0, std::string(259, 'r')},  // cut to the buffer less one
      {"text 260", 260, 0, std::string(259, 'r')},  // fits, but leaves no room for the NUL
      {"text 259", 260, 0, std::string(259, 'r')},
      {"text 10", 260, 0, std::string(10, 'r')},
      {"text 1000", 1, 0, ""},
      {"exit 5", 256, 5, "5"},
      {"exit 0", 256, 0, "0"},
      {"exit -2", 256, -2, "-2"},
      {"exit 70000", 256, 70000 - 65536, "70000"},  // the return code has 16 bits
      {"none", 256, 0, ""},                         // ran, but gave no result
  };
  for (const Case& c : aCases) {
    std::string strBuf(c.cbBuf + 8, '#');
    LONG lRc = TolRexx("result.cmd", c.pszArg, strBuf.data(), c.cbBuf);
    EXPECT_EQ(lRc, c.lRc) << c.pszArg;
    EXPECT_EQ(std::string(strBuf.c_str()), c.strResult) << c.pszArg;
    EXPECT_EQ(strBuf.substr(c.cbBuf), std::string(8, '#')) << c.pszArg << ": written past the end";
  }
}

TEST(TolRexx, MissingScriptIsLoggedAndLeavesTheBuffer) {
  ASSERT_TRUE(HarnessStartMonitor());
  char szBuf[8];
  std::memcpy(szBuf, "previous", 8);  // no NUL: the runner supplies one at the end
  EXPECT_EQ(TolRexx("NoSuchScript.cmd", "", szBuf, sizeof szBuf), 0);
  EXPECT_STREQ(szBuf, "previou");
  EXPECT_TRUE(WaitForLogLine("RexxStart error for NoSuchScript.cmd: return code = -3"));

  char szOwn[256] = "untouched";
  EXPECT_TRUE(StartRexx("AlsoMissing.cmd", "x", szOwn, sizeof szOwn));
  EXPECT_TRUE(WaitForLogLine("RexxStart error for AlsoMissing.cmd: return code = -3"));
  EXPECT_STREQ(szOwn, "untouched");
}

// A script that fails says why and where on the Log page, as the
// interpreter says it on standard error, after the lines the script sent
// before it failed; a script's trace output stays out of the log.
TEST(TolRexx, AFailingScriptLogsTheInterpretersMessageWithFileAndLine) {
  ASSERT_TRUE(HarnessStartMonitor());
  char szProgramDir[TOL_PATHMAX];
  ASSERT_TRUE(GetProgramDir(szProgramDir));
  struct Case {
    const char* pszName;
    std::string strText;
    std::vector<std::string> vLines;  // "@" stands for: Error NN running "FILE", line
  } aCases[] = {
      {"Arith.cmd",
       "call TolLog 'before'\nx = 1\nsay x + 'a'\nreturn 'never'\n",
       {"before", "@41 3: Bad arithmetic conversion",
        "RexxStart error for Arith.cmd: return code = -41"}},
      {"Quote.cmd",
       "/* a quote that never ends */\nsay \"hello\n",
       {"@6 2: Unmatched \"/*\" or quote", "Error 6.3: Unmatched double quote (\")",
        "RexxStart error for Quote.cmd: return code = -6"}},
      {"Argument.cmd",
       "call TolLog 'one'\ncall TolLog 'two'\nsay substr('abc', -1)\n",
       {"one", "two", "@40 3: Incorrect call to routine",
        "Error 40.14: SUBSTR argument 2 must be positive; found \"-1\"",
        "RexxStart error for Argument.cmd: return code = -40"}},
      {"Unended.cmd",
       "do i = 1 to 3\n  call TolLog i\n",
       {"@14 2: Incomplete DO/SELECT/IF", "RexxStart error for Unended.cmd: return code = -14"}},
      // An error that ends a script it called is the called one's, and the
      // caller goes on.
      {"Caller.cmd",
       "call '" + ProgramPath("Arith.cmd") + "'\ncall TolLog 'caller goes on with rc' rc\n",
       {"before",
        std::string("Error 41 running \"") + szProgramDir +
            "/Arith.cmd\", line 3: Bad arithmetic conversion",
        "caller goes on with rc 41"}},
      // A called script is parsed while its caller runs; its errors are
      // logged once.
      {"CallsUnended.cmd",
       "call '" + ProgramPath("Unended.cmd") + "'\ncall TolLog 'caller goes on with rc' rc\n",
       {std::string("Error 14 running \"") + szProgramDir +
            "/Unended.cmd\", line 2: Incomplete DO/SELECT/IF",
        "caller goes on with rc 14"}},
      // What a running script writes to standard error is its own output.
      {"Stderr.cmd",
       "call lineout 'STDERR:', 'Error 99 running nothing'\ncall TolLog 'wrote'\n",
       {"wrote"}},
      {"Traced.cmd", "trace r\ncall TolLog 'traced'\nreturn 0\n", {"traced"}},
      {"Trapped.cmd",
       "signal on syntax\nsay 1 + 'a'\nsyntax: call TolLog 'trapped in line' sigl\nreturn 0\n",
       {"trapped in line 2"}},
  };
  for (const Case& c : aCases) {
    WriteFile(ProgramPath(c.pszName), c.strText);
    std::vector<std::string> vWant;
    for (const std::string& str : c.vLines) {
      if (str[0] != '@') {
        vWant.push_back(str);
        continue;
      }
      // "@41 3: text" -> Error 41 running "FILE", line 3: text
      size_t iBlank = str.find(' '), iColon = str.find(':');
      vWant.push_back("Error " + str.substr(1, iBlank - 1) + " running \"" + szProgramDir + "/" +
                      c.pszName + "\", line " + str.substr(iBlank + 1, iColon - iBlank - 1) +
                      str.substr(iColon));
    }
    size_t iFirst = LoggedLines().size();
    // From a thread of its own, as the Sequence page's scripts run; it
    // returns once everything it logged has been dispatched.
    std::atomic<bool> fDone{false};
    std::thread th([&] {
      char szBuf[64];
      TolRexx(c.pszName, "", szBuf, sizeof szBuf);
      fDone = true;
    });
    EXPECT_TRUE(PumpUntil([&] { return fDone.load(); }, 20000)) << c.pszName;
    th.join();
    const std::string strEnd = std::string("end of ") + c.pszName;
    SendMessage(strEnd);
    ASSERT_TRUE(WaitForLogLine(strEnd)) << c.pszName;
    vWant.push_back(strEnd);
    EXPECT_EQ(LoggedSince(iFirst), vWant) << c.pszName;
  }
}

TEST(TolRexx, FindsScriptsWhateverTheirLetterCase) {
  ASSERT_TRUE(HarnessStartMonitor());
  WriteFile(ProgramPath("TolBatch.cmd"), "return 'program' arg(1)\n");
  WriteFile(ProgramPath("Both.cmd"), "return 'program'\n");
  WriteFile(StartPath("both.CMD"), "return 'start'\n");
  WriteFile(ProgramPath("Twin.cmd"), "return 'Twin'\n");
  WriteFile(ProgramPath("twin.cmd"), "return 'twin'\n");
  WriteFile(ProgramPath("sub/Inner.cmd"), "return 'inner'\n");
  struct Case {
    const char* pszName;
    const char* pszResult;
  } aCases[] = {
      {"TolBatch.cmd", "program a"}, {"tolbatch.cmd", "program a"},
      {"TOLBATCH.CMD", "program a"}, {"both.cmd", "start"},  // the start directory comes first
      {"Twin.cmd", "Twin"},          {"twin.cmd", "twin"},   // an exact spelling wins
      {"sub/inner.cmd", "inner"},
  };
  for (const Case& c : aCases) {
    char szBuf[64] = "";
    TolRexx(c.pszName, "a", szBuf, sizeof szBuf);
    EXPECT_STREQ(szBuf, c.pszResult) << c.pszName;
  }
  // An absolute name is taken as it stands, letter case of its file aside.
  char szBuf[64] = "";
  TolRexx(ProgramPath("TOLBATCH.cmd").c_str(), "b", szBuf, sizeof szBuf);
  EXPECT_STREQ(szBuf, "program b");
}

TEST(TolvaneEnvironment, CommandsSetRcToTheShellStatus) {
  ASSERT_TRUE(HarnessStartMonitor());
  WriteFile(ProgramPath("command.cmd"),
            "parse arg cmd\n"
            "cmd\n"
            "return rc address()\n");
  const std::string strProgramTest =
      "test \"$TOLVANE_PROGRAM_DIR\" = '" + HarnessDirs_().strProgram + "'";
  // Longer than the system takes for one argument: the shell cannot start.
  const std::string strTooLong = ": " + std::string(200000, 'x');
  struct Case {
    std::string strCommand;
    const char* pszResult;
  } aCases[] = {
      {"exit 0", "0 Tolvane"},
      {"true", "0 Tolvane"},
      {"false", "1 Tolvane"},
      {"exit 3", "3 Tolvane"},
      {"", "0 Tolvane"},
      {"kill -TERM $$", "143 Tolvane"},  // ended by a signal: 128 + the signal
      {"test -t 0", "1 Tolvane"},        // no terminal input
      {"read line", "1 Tolvane"},        // input is at its end at once
      {strProgramTest, "0 Tolvane"},
      {"echo one | grep -q one && exit 7", "7 Tolvane"},
      {strTooLong, "-1 Tolvane"},  // not run is not success
  };
  WinTestAnswerMessageBoxes(TRUE);
  ULONG nBoxes = WinTestLastMessageBox(nullptr, 0);
  for (const Case& c : aCases) {
    char szBuf[256] = "";
    TolRexx("command.cmd", c.strCommand.c_str(), szBuf, sizeof szBuf);
    EXPECT_STREQ(szBuf, c.pszResult) << c.strCommand.substr(0, 60);
  }
  // Only the start that failed was shown to the user (the Application page exists).
  char szText[128] = "";
  EXPECT_EQ(WinTestLastMessageBox(szText, sizeof szText), nBoxes + 1);
  EXPECT_STREQ(szText, "DosStartSession returned 7");  // E2BIG
  WinTestAnswerMessageBoxes(FALSE);
}

TEST(StartRexx, ReturnsAtOnceAndNeverWritesTheCallersBuffer) {
  ASSERT_TRUE(HarnessStartMonitor());
  const std::string strGate = HarnessDirs_().strRoot + "/gate";
  WriteFile(ProgramPath("gated.cmd"),
            std::string(szHeader) +
                "parse arg gate\n"
                "do i = 1 to 400 while stream(gate, 'c', 'query exists') = ''\n"
                "  'sleep 0.025'\n"
                "end\n"
                "if stream(gate, 'c', 'query exists') = '' then call TolSend 'gated: no gate'\n"
                "else call TolSend 'gated: through'\n"
                "return copies('w', 300)\n");
  char szBuf[256];
  std::memset(szBuf, 'u', sizeof szBuf);
  ASSERT_TRUE(StartRexx("gated.cmd", strGate.c_str(), szBuf, sizeof szBuf));
  // Had the call waited for the script, the gate would have timed out.
  WriteFile(strGate, "");
  ASSERT_TRUE(WaitForLogLine("gated: through", 15000));
  Pump(300);
  EXPECT_FALSE(Logged("gated: no gate"));
  EXPECT_EQ(std::string(szBuf, sizeof szBuf), std::string(sizeof szBuf, 'u'));
}

TEST(StartRexx, EightScriptsAtOnceEachGetTheirOwnResults) {
  ASSERT_TRUE(HarnessStartMonitor());
  WriteFile(ProgramPath("worker.cmd"), std::string(szHeader) +
                                           "parse arg n\n"
                                           "bad = 0\n"
                                           "do k = 1 to 6\n"
                                           "  want = n * 10 + k\n"
                                           "  'sleep 0.01; exit' want\n"
                                           "  if rc <> want then bad = bad + 1\n"
                                           "end\n"
                                           "call TolSend 'worker' n 'bad' bad 'in' directory()\n");
  // The scan of the Sequence page leaves the program directory current;
  // every script starts in the monitor's start directory all the same.
  ASSERT_EQ(chdir(HarnessDirs_().strProgram.c_str()), 0);
  for (int n = 1; n <= 8; n++) {
    char szBuf[256];
    ASSERT_TRUE(StartRexx("Worker.cmd", std::to_string(n).c_str(), szBuf, sizeof szBuf));
  }
  for (int n = 1; n <= 8; n++)
    EXPECT_TRUE(WaitForLogLine(
        "worker " + std::to_string(n) + " bad 0 in " + HarnessDirs_().strStart, 20000))
        << n;
  // The interpreter's signal handlers do not outlive its first call in a thread.
  for (int iSig : {SIGHUP, SIGINT, SIGTERM}) {
    struct sigaction sa;
    sigaction(iSig, nullptr, &sa);
    EXPECT_EQ(sa.sa_handler, SIG_DFL) << iSig;
  }
}

TEST(StartRexx, DeepRecursionFitsTheScriptThreadStack) {
  ASSERT_TRUE(HarnessStartMonitor());
  WriteFile(ProgramPath("deep.cmd"), std::string(szHeader) +
                                         "parse arg n\n"
                                         "call TolSend 'depth' f(n)\n"
                                         "exit\n"
                                         "f: procedure\n"
                                         "  if arg(1) = 0 then return 0\n"
                                         "  return 1 + f(arg(1) - 1)\n");
  char szBuf[256];
  ASSERT_TRUE(StartRexx("deep.cmd", "4000", szBuf, sizeof szBuf));
  EXPECT_TRUE(WaitForLogLine("depth 4000", 30000));
}

TEST(ExternalFunctions, ScriptTalksToTheMonitor) {
  ASSERT_TRUE(HarnessStartMonitor());
  DrainAnswer();
  WriteFile(ProgramPath("talk.cmd"), std::string(szHeader) +
                                         "call TolSend 'talk: loaded' RxFuncQuery('TolAsk')\n"
                                         "a = TolWait(0.3)\n"
                                         "call TolSend 'talk: waited [' || a || '] rc' rc\n"
                                         "a = TolAsk('!okcancel Question' || '0a'x || 'Go on?')\n"
                                         "call TolSend 'talk: answer [' || a || '] rc' rc\n"
                                         "signal on syntax\n"
                                         "a = TolAsk()\n"
                                         "call TolSend 'talk: no error'\n"
                                         "exit\n"
                                         "syntax: call TolSend 'talk: syntax' rc\n");
  char szBuf[256];
  ASSERT_TRUE(StartRexx("talk.cmd", "", szBuf, sizeof szBuf));
  EXPECT_TRUE(WaitForLogLine("talk: loaded 0"));
  EXPECT_TRUE(WaitForLogLine("talk: waited [] rc 3"));
  ASSERT_TRUE(PumpUntil([] { return hwndMessage != 0; }));
  EXPECT_EQ(TopTabText(), "Question");
  Pump(200);  // the script keeps asking meanwhile
  ASSERT_TRUE(WinTestClick(hwndMessage, IDC_CANCEL));
  EXPECT_TRUE(WaitForLogLine("talk: answer [Cancel] rc 0"));
  EXPECT_TRUE(WaitForLogLine("talk: syntax 40"));
  EXPECT_FALSE(Logged("talk: no error"));
}

// The same functions from the function package, in the standalone
// interpreter a user runs from a terminal.
TEST(ExternalFunctions, PackageInTheStandaloneInterpreter) {
  ASSERT_TRUE(HarnessStartMonitor());
  const char* pszBinary = std::getenv("TOLVANE_BINARY_DIR");
  if (!pszBinary) GTEST_SKIP() << "TOLVANE_BINARY_DIR is not set";
  DrainAnswer();
  const std::string strScript = HarnessDirs_().strRoot + "/terminal.rexx";
  WriteFile(strScript, std::string(szHeader) +
                           "rc0 = TolSend('terminal: hello')\n"
                           "a = TolAsk('!message From a terminal' || '0a'x || 'Hello', 30)\n"
                           "call TolSend 'terminal: answer [' || a || '] rc' rc 'first' rc0\n"
                           "exit 3\n");
  std::atomic<int> iStatus{-1};
  std::thread th([&] {
    std::string strCommand =
        std::string("LD_LIBRARY_PATH='") + pszBinary + "' regina '" + strScript + "' </dev/null";
    iStatus = std::system(strCommand.c_str());
  });
  EXPECT_TRUE(WaitForLogLine("terminal: hello", 15000));
  if (PumpUntil([] { return hwndMessage != 0; }, 15000)) {
    EXPECT_EQ(TopTabText(), "From a terminal");
    WinTestClick(hwndMessage, IDC_OK);
  } else {
    ADD_FAILURE() << "no Message page";
  }
  EXPECT_TRUE(WaitForLogLine("terminal: answer [OK] rc 0 first 0", 15000));
  PumpUntil([&] { return iStatus != -1; }, 15000);
  th.join();
  ASSERT_TRUE(WIFEXITED(iStatus.load()));
  EXPECT_EQ(WEXITSTATUS(iStatus.load()), 3);
}

// The built monitor run as a user runs it: what start-up says and its exit
// code in every case that ends it early, and the run log of a monitor that
// is killed outright.
#include <gtest/gtest.h>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/harness.h"
#include "tolclient.h"

extern char** environ;

namespace {

std::string Program() { return std::string(std::getenv("TOLVANE_BINARY_DIR")) + "/tolvane"; }

// The test's environment with changes: "NAME=VALUE" sets, "NAME" removes.
std::vector<std::string> ChildEnv(const std::vector<std::string>& vChanges) {
  std::vector<std::string> v;
  for (char** pp = environ; *pp; pp++) v.emplace_back(*pp);
  for (const std::string& strChange : vChanges) {
    std::string strName = strChange.substr(0, strChange.find('='));
    std::erase_if(v, [&](const std::string& s) { return s.rfind(strName + "=", 0) == 0; });
    if (strChange.find('=') != std::string::npos) v.push_back(strChange);
  }
  return v;
}

struct Child {
  pid_t pid = -1;
  int fdOut = -1;  // stdout and stderr together
};

Child Start(const std::vector<std::string>& vArgs, const std::vector<std::string>& vEnv) {
  std::vector<std::string> vArgv = {Program()};
  vArgv.insert(vArgv.end(), vArgs.begin(), vArgs.end());
  std::vector<std::string> vEnvp = ChildEnv(vEnv);
  std::vector<char*> argv, envp;
  for (std::string& s : vArgv) argv.push_back(s.data());
  for (std::string& s : vEnvp) envp.push_back(s.data());
  argv.push_back(nullptr);
  envp.push_back(nullptr);
  int afd[2];
  if (pipe2(afd, O_CLOEXEC) != 0) return {};
  Child child;
  child.pid = fork();
  if (child.pid == 0) {
    dup2(afd[1], 1);
    dup2(afd[1], 2);
    int fdNull = open("/dev/null", O_RDONLY);
    dup2(fdNull, 0);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  close(afd[1]);
  child.fdOut = afd[0];
  return child;
}

// Reads what the child says until it ends; its exit code, or 128 + the
// signal that ended it, or -1 when it outlived the time-out.
int Finish(Child* pchild, std::string* pstrOut, int msTimeout = 20000) {
  auto tpEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(msTimeout);
  char ach[4096];
  for (;;) {
    int msLeft = (int)std::chrono::duration_cast<std::chrono::milliseconds>(
                     tpEnd - std::chrono::steady_clock::now())
                     .count();
    if (msLeft <= 0) break;
    pollfd pfd{pchild->fdOut, POLLIN, 0};
    if (poll(&pfd, 1, msLeft) <= 0) break;
    ssize_t n = read(pchild->fdOut, ach, sizeof ach);
    if (n <= 0) break;
    pstrOut->append(ach, (size_t)n);
  }
  close(pchild->fdOut);
  int iStatus = 0;
  while (waitpid(pchild->pid, &iStatus, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= tpEnd) {
      kill(pchild->pid, SIGKILL);
      waitpid(pchild->pid, &iStatus, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : 128 + WTERMSIG(iStatus);
}

int RunProgram(const std::vector<std::string>& vArgs, const std::vector<std::string>& vEnv,
               std::string* pstrOut) {
  Child child = Start(vArgs, vEnv);
  return Finish(&child, pstrOut);
}

std::string Send(const std::string& strMsg) {
  char ach[TOLC_MSGMAX + 1];
  size_t cb = 0;
  if (TolClientSend(strMsg.data(), strMsg.size(), ach, sizeof ach, &cb) != TOLC_OK) return "\x01";
  return std::string(ach, cb);
}

bool WaitServed(int msTimeout = 10000) {
  auto tpEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(msTimeout);
  while (Send("!dialogwait") == "\x01") {
    if (std::chrono::steady_clock::now() >= tpEnd) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

int CountLines(const std::string& s) {
  int n = 0;
  for (char ch : s) n += ch == '\n';
  return n;
}

// A monitor that runs, headless, in the harness's runtime directory, with
// the session's runtime directory that a desktop gives.
std::vector<std::string> Headless(const std::vector<std::string>& vMore = {}) {
  std::vector<std::string> v = {"QT_QPA_PLATFORM=offscreen",
                                "XDG_RUNTIME_DIR=" + HarnessDirs_().strRuntime};
  v.insert(v.end(), vMore.begin(), vMore.end());
  return v;
}

TEST(StartUp, EachCaseThatEndsTheRunEarlySaysWhyWithItsExitCode) {
  std::string strRuntime = HarnessDirs_().strRuntime;
  struct {
    const char* pszWhat;
    std::vector<std::string> vArgs;
    std::vector<std::string> vEnv;
    bool fFirstRuns;  // another monitor runs for the same runtime directory
    int rc;
    std::string strSaid;
    int nLines;  // how many lines it says; 0 for any number
  } aCases[] = {
      {"--help", {"--help"}, Headless(), false, 0, "Usage: tolvane [/n] [OPTION]...", 0},
      {"the help names the run log's option",
       {"--help"},
       Headless(),
       false,
       0,
       "--log-file PATH",
       0},
      {"--version", {"--version"}, Headless(), false, 0, "Tolvane Special v0.67\n", 1},
      {"an unknown option",
       {"/n", "--bogus"},
       Headless(),
       false,
       2,
       "tolvane: unknown option --bogus\n",
       2},
      {"--log-file without its value",
       {"--log-file"},
       Headless(),
       false,
       2,
       "tolvane: option --log-file needs a value\n",
       2},
      {"--log-file with an empty value",
       {"--log-file="},
       Headless(),
       false,
       2,
       "tolvane: bad value for --log-file=\n",
       2},
      {"no display set",
       {"/n"},
       {"DISPLAY", "QT_QPA_PLATFORM", "WAYLAND_DISPLAY"},
       false,
       1,
       "tolvane: no X display found (DISPLAY is not set); ",
       1},
      {"a display that does not answer",
       {"/n"},
       {"DISPLAY=:4711", "QT_QPA_PLATFORM"},
       false,
       1,
       "tolvane: no X display found (cannot open display :4711); ",
       1},
      {"a second instance",
       {"/n"},
       Headless(),
       true,
       1,
       "tolvane: a monitor already runs for the runtime directory " + strRuntime + "\n",
       1},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.pszWhat);
    Child first;
    if (c.fFirstRuns) {
      first = Start({"/n"}, Headless());
      ASSERT_TRUE(WaitServed());
    }
    std::string strOut;
    EXPECT_EQ(RunProgram(c.vArgs, c.vEnv, &strOut), c.rc) << strOut;
    EXPECT_NE(strOut.find(c.strSaid), std::string::npos) << strOut;
    if (c.nLines) {
      EXPECT_EQ(CountLines(strOut), c.nLines) << strOut;
    }
    if (c.fFirstRuns) {
      EXPECT_EQ(Send("first still serves"), "") << "the running monitor was disturbed";
      Send("!quit");
      std::string strFirst;
      EXPECT_EQ(Finish(&first, &strFirst), 0) << strFirst;
    }
  }
}

// A monitor killed with SIGKILL runs no code at all at its end: its run log
// holds what the writer had written by then, which must be every line that
// came a second or more before. One that is told to quit writes everything.
TEST(RunLogFile, AKilledMonitorLeavesEveryLineLoggedUpToTheLastSecondAndAnEndedOneAll) {
  std::string strRoot = HarnessDirs_().strRoot;
  std::string strStateHome = strRoot + "/killed-state";
  std::string strCut = strRoot + "/killed-cut.log";
  WriteFile(strCut, "whole\r\ncut off by a kil");  // as a killed writer may leave it
  auto fnStateFile = [&] {
    std::string strDir = strStateHome + "/tolvane", strFound;
    if (DIR* pd = opendir(strDir.c_str())) {
      while (dirent* pe = readdir(pd))
        if (pe->d_name[0] != '.') strFound = strDir + "/" + pe->d_name;
      closedir(pd);
    }
    return strFound;
  };
  struct {
    const char* pszWhat;
    std::vector<std::string> vArgs;
    std::vector<std::string> vEnv;
    std::function<std::string()> fnFile;
    std::string strBefore;  // what the file holds before this run's lines
    bool fQuit = false;     // ended at once by "!quit" instead of killed
  } aCases[] = {
      {"--log-file",
       {"/n", "--log-file", strRoot + "/killed-option.log"},
       Headless(),
       [&] { return strRoot + "/killed-option.log"; },
       ""},
      {"the setting",
       {"/n"},
       Headless({"TOLVANE_LOG_FILE=" + strRoot + "/killed-setting.log"}),
       [&] { return strRoot + "/killed-setting.log"; },
       ""},
      {"the default place",
       {"/n"},
       Headless({"TOLVANE_LOG_FILE", "XDG_STATE_HOME=" + strStateHome}),
       fnStateFile,
       ""},
      {"a file whose last line was cut off",
       {"/n", "--log-file", strCut},
       Headless(),
       [&] { return strCut; },
       "whole\r\ncut off by a kil\r\n"},
      {"ended by !quit right after the lines",
       {"/n", "--log-file", strRoot + "/quit.log"},
       Headless(),
       [&] { return strRoot + "/quit.log"; },
       "",
       true},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.pszWhat);
    Child child = Start(c.vArgs, c.vEnv);
    ASSERT_TRUE(WaitServed());
    std::string strExpected = c.strBefore;
    for (int i = 0; i < 500; i++) {
      std::string strLine = std::string(c.pszWhat) + ": line " + std::to_string(i);
      ASSERT_EQ(Send(strLine), "");
      strExpected += strLine + "\r\n";
    }
    std::string strOut;
    if (c.fQuit) {
      Send("!quit");
      EXPECT_EQ(Finish(&child, &strOut), 0);
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(1000));
      kill(child.pid, SIGKILL);
      EXPECT_EQ(Finish(&child, &strOut), 128 + SIGKILL);
    }
    EXPECT_EQ(ReadFile(c.fnFile()), strExpected) << c.fnFile() << "\n" << strOut;
  }
}

}  // namespace

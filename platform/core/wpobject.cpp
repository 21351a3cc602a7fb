// Desktop objects (see wpobject.h). Plain POSIX and the C++ library only.
#include "../wpobject.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

const char szDesktopId[] = "<WP_DESKTOP>";

// ---------------------------------------------------------------- places

std::string EnvPath(const char* pszName) {
  const char* psz = std::getenv(pszName);
  // A relative path counts as unset, so the callers fall back to their defaults instead of
  // depending on the current directory.
  return (psz && psz[0] == '/') ? std::string(psz) : std::string();
}

// Handles are matched by the text of their path, so "/a/" has to become "/a" to be the same
// object. The root "/" keeps its slash.
std::string StripSlashes(std::string s) {
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

std::string HomeDir() {
  std::string s = EnvPath("HOME");
  if (!s.empty()) return StripSlashes(s);
  struct passwd pw;
  struct passwd* ppw = nullptr;
  char achBuf[4096];
  // Reached when HOME is unset or relative: the user database is asked next, and "/" is the last
  // resort.
  if (getpwuid_r(getuid(), &pw, achBuf, sizeof achBuf, &ppw) == 0 && ppw && ppw->pw_dir)
    return StripSlashes(ppw->pw_dir);
  return "/";
}

std::string ConfigHome() {
  std::string s = EnvPath("XDG_CONFIG_HOME");
  return s.empty() ? HomeDir() + "/.config" : StripSlashes(s);
}

std::string DataHome() {
  std::string s = EnvPath("XDG_DATA_HOME");
  return s.empty() ? HomeDir() + "/.local/share" : StripSlashes(s);
}

// The desktop named in the user-dirs file: XDG_DESKTOP_DIR="$HOME/..." or
// an absolute path; anything else is not a valid entry.
std::string DesktopFromUserDirs() {
  std::ifstream f(ConfigHome() + "/user-dirs.dirs");
  std::string strLine;
  std::string strFound;
  while (std::getline(f, strLine)) {
    size_t i = strLine.find_first_not_of(" \t");
    // 16 is the length of the key with its equals sign. A line starting with "#" does not match
    // and is skipped.
    if (i == std::string::npos || strLine.compare(i, 16, "XDG_DESKTOP_DIR=") != 0) continue;
    std::string v = strLine.substr(i + 16);
    if (v.size() < 2 || v.front() != '"') continue;
    size_t iEnd = v.find('"', 1);
    if (iEnd == std::string::npos) continue;
    v = v.substr(1, iEnd - 1);
    // Asking for "$HOME" alone or "$HOME/" keeps out names such as "$HOMEX". Cutting 5 characters
    // turns "$HOME/Work" into the home directory plus "/Work". A later valid line replaces an
    // earlier one.
    if (v == "$HOME" || v.rfind("$HOME/", 0) == 0)
      strFound = HomeDir() + v.substr(5);
    else if (!v.empty() && v[0] == '/')
      strFound = v;
  }
  return strFound.empty() ? strFound : StripSlashes(strFound);
}

// The environment comes before the user-dirs file, and that before the default. The folder
// returned may not exist yet; callers that need it pass it to MakeDirs.
std::string DesktopDir() {
  std::string s = EnvPath("XDG_DESKTOP_DIR");
  if (!s.empty()) return StripSlashes(s);
  s = DesktopFromUserDirs();
  if (!s.empty()) return s;
  return HomeDir() + "/Desktop";
}

bool Exists(const std::string& strPath) {
  struct stat st;
  // lstat does not follow links, so a dangling symbolic link still counts as existing and FreeName
  // will not pick its name.
  return lstat(strPath.c_str(), &st) == 0;
}

bool IsDir(const std::string& strPath) {
  struct stat st;
  // stat follows links, so a symbolic link to a folder counts as a folder here, unlike in Exists.
  return stat(strPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool MakeDirs(const std::string& strPath, mode_t mode) {
  // Makes each leading part in turn: "/a/b" gives "/a" at i = 2 and "/a/b" at i = 4. Parts that
  // exist are passed over; the closing IsDir catches a last part that is a file. An empty path
  // gives false.
  for (size_t i = 1; i <= strPath.size(); i++) {
    if (i < strPath.size() && strPath[i] != '/') continue;
    std::string strPart = strPath.substr(0, i);
    if (mkdir(strPart.c_str(), mode) != 0 && errno != EEXIST) return false;
  }
  return IsDir(strPath);
}

// Writes a file beside its target and renames it over the target.
bool WriteFileAtomic(const std::string& strPath, const std::string& strText, mode_t mode) {
  // The temporary file lies in the target's own folder because rename cannot cross file systems. A
  // reader sees either the old text or the whole new one.
  std::string strTemp = strPath + ".XXXXXX";
  int fd = mkostemp(strTemp.data(), O_CLOEXEC);
  if (fd < 0) return false;
  // mkostemp creates the file with mode 0600; fchmod sets the wanted mode whatever the umask is.
  bool fOk = fchmod(fd, mode) == 0;
  const char* pch = strText.data();
  size_t cb = strText.size();
  while (fOk && cb > 0) {
    // write may take only part of the text, so the loop goes on from where it stopped. A result of
    // 0 counts as failure, or the loop might never end.
    ssize_t n = write(fd, pch, cb);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0)
      fOk = false;
    else {
      pch += n;
      cb -= (size_t)n;
    }
  }
  // Some file systems report a write error only at close, so this comes before the rename, while
  // the old target is still in place.
  if (close(fd) != 0) fOk = false;
  if (fOk) fOk = rename(strTemp.c_str(), strPath.c_str()) == 0;
  if (!fOk) unlink(strTemp.c_str());
  return fOk;
}

// ---------------------------------------------------------------- the record

// One line per object: its id, a tab, its path.
std::string RecordPath() { return DataHome() + "/tolvane/objects"; }

// The shortest id is "<a>". Control characters are refused because a tab or newline would break up
// the lines of the record, and a newline those of the link file.
bool ValidId(const std::string& strId) {
  if (strId.size() < 3 || strId.front() != '<' || strId.back() != '>') return false;
  for (unsigned char c : strId)
    if (c < 0x20 || c == 0x7F) return false;
  return true;
}

// A missing file gives an empty map. Lines without a tab, a valid id or an absolute path are
// skipped, and the next WriteRecord drops them. The last line for an id wins.
std::map<std::string, std::string> ReadRecord() {
  std::map<std::string, std::string> m;
  std::ifstream f(RecordPath());
  std::string strLine;
  while (std::getline(f, strLine)) {
    size_t iTab = strLine.find('\t');
    if (iTab == std::string::npos) continue;
    std::string strId = strLine.substr(0, iTab);
    std::string strPath = strLine.substr(iTab + 1);
    if (ValidId(strId) && !strPath.empty() && strPath[0] == '/') m[strId] = strPath;
  }
  return m;
}

// Read-modify-write of the record, one process at a time.
class RecordLock {
 public:
  RecordLock() {
    std::string strDir = DataHome() + "/tolvane";
    if (!MakeDirs(strDir, 0700)) return;
    // The lock has a file of its own because WriteRecord renames a new file over the record, and a
    // lock on the record would stay with the file replaced. O_CLOEXEC keeps a started program from
    // holding the lock on.
    fd = open((strDir + "/objects.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) flock(fd, LOCK_EX);
  }
  ~RecordLock() {
    // Closing the descriptor releases the lock.
    if (fd >= 0) close(fd);
  }
  bool Held() const { return fd >= 0; }

 private:
  int fd = -1;
};

bool WriteRecord(const std::map<std::string, std::string>& m) {
  std::string strText;
  for (const auto& [strId, strPath] : m) strText += strId + "\t" + strPath + "\n";
  return WriteFileAtomic(RecordPath(), strText, 0600);
}

// The recorded path of an id while that path still exists.
std::string RecordedPath(const std::string& strId) {
  std::map<std::string, std::string> m = ReadRecord();
  auto it = m.find(strId);
  if (it == m.end() || !Exists(it->second)) return "";
  return it->second;
}

// ---------------------------------------------------------------- handles

std::mutex mtxHandles;
// Entries are added but not removed or moved, so a handle keeps its path for the life of the
// process. Handles have no meaning in another process.
std::vector<std::string> vHandlePaths;  // handle n is entry n - 1

// The same path gives the same handle each time. Nothing is checked on disk here, so whoever uses
// the handle later has to see whether the path still exists.
HOBJECT HandleFor(const std::string& strPath) {
  std::lock_guard<std::mutex> lock(mtxHandles);
  for (size_t i = 0; i < vHandlePaths.size(); i++)
    if (vHandlePaths[i] == strPath) return (HOBJECT)(i + 1);
  vHandlePaths.push_back(strPath);
  return (HOBJECT)vHandlePaths.size();
}

std::string PathOf(HOBJECT h) {
  std::lock_guard<std::mutex> lock(mtxHandles);
  // 0 and numbers not handed out yet give "", which the callers take as no object.
  if (h == 0 || h > vHandlePaths.size()) return "";
  return vHandlePaths[h - 1];
}

// ---------------------------------------------------------------- settings

std::map<std::string, std::string> ParseSetup(const char* pszSetup) {
  std::map<std::string, std::string> m;
  std::stringstream ss(pszSetup ? pszSetup : "");
  std::string strItem;
  while (std::getline(ss, strItem, ';')) {
    size_t iEq = strItem.find('=');
    // The first equals sign splits the item, so "url=x:a=b" gives key URL with the value "x:a=b".
    // Items without a key are ignored; a repeated key keeps its last value.
    if (iEq == std::string::npos || iEq == 0) continue;
    std::string strKey = strItem.substr(0, iEq);
    for (char& c : strKey) c = (char)std::toupper((unsigned char)c);
    m[strKey] = strItem.substr(iEq + 1);
  }
  return m;
}

bool HasControlChars(const std::string& s) {
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7F) return true;
  return false;
}

// A title becomes one file name.
std::string FileNameOf(const std::string& strTitle) {
  std::string s = strTitle;
  for (char& c : s)
    if (c == '/') c = '-';
  if (s.empty() || s == "." || s == ".." || HasControlChars(s)) return "";
  return s;
}

// An address with a scheme: it cannot be mistaken for an option or a file.
bool ValidUrl(const std::string& strUrl) {
  if (strUrl.empty() || !std::isalpha((unsigned char)strUrl[0]) || HasControlChars(strUrl))
    return false;
  size_t i = 1;
  while (i < strUrl.size() && (std::isalnum((unsigned char)strUrl[i]) || strUrl[i] == '+' ||
                               strUrl[i] == '.' || strUrl[i] == '-'))
    i++;
  // The scheme must be followed by a colon and at least one more character: "x:y" passes, "x:"
  // does not.
  return i < strUrl.size() && strUrl[i] == ':' && i + 1 < strUrl.size();
}

// Newlines need no escape here, since WinCreateObject has already refused titles and addresses
// with control characters.
std::string EscapeEntryValue(const std::string& s) {
  std::string r;
  for (char c : s) {
    if (c == '\\')
      r += "\\\\";
    else
      r += c;
  }
  return r;
}

std::string UnescapeEntryValue(const std::string& s) {
  std::string r;
  for (size_t i = 0; i < s.size(); i++) {
    // A lone backslash at the end is kept as it stands. After any other backslash an unknown
    // letter stands for itself, which also turns a doubled backslash back into one.
    if (s[i] != '\\' || i + 1 == s.size()) {
      r += s[i];
      continue;
    }
    char c = s[++i];
    r += c == 's' ? ' ' : c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
  }
  return r;
}

std::string LinkFileText(const std::string& strTitle, const std::string& strUrl,
                         const std::string& strId) {
  std::string s = "[Desktop Entry]\nVersion=1.0\nType=Link\n";
  s += "Name=" + EscapeEntryValue(strTitle) + "\n";
  s += "URL=" + EscapeEntryValue(strUrl) + "\n";
  s += "Icon=text-html\n";
  if (!strId.empty()) s += "X-Tolvane-ObjectId=" + strId + "\n";
  return s;
}

// The address of a link file, or "" when the file is no link.
std::string LinkUrl(const std::string& strPath) {
  std::ifstream f(strPath);
  std::string strLine;
  bool fEntry = false, fLink = false;
  std::string strUrl;
  while (std::getline(f, strLine)) {
    if (!strLine.empty() && strLine[0] == '[') {
      // Keys count only inside this group; other groups of the file may have a URL of their own.
      // Type and URL may come in either order, so both are judged at the end.
      fEntry = strLine == "[Desktop Entry]";
      continue;
    }
    if (!fEntry) continue;
    if (strLine == "Type=Link")
      fLink = true;
    else if (strLine.rfind("URL=", 0) == 0)
      strUrl = UnescapeEntryValue(strLine.substr(4));
  }
  return fLink ? strUrl : "";
}

// A name in the folder that nothing has yet: "name", "name 2", ...
std::string FreeName(const std::string& strDir, const std::string& strName,
                     const std::string& strExt) {
  std::string strPath = strDir + "/" + strName + strExt;
  // The last name tried is "name 999"; when that is taken too, the result is "" and no object is
  // made.
  for (int n = 2; Exists(strPath) && n < 1000; n++)
    strPath = strDir + "/" + strName + " " + std::to_string(n) + strExt;
  return Exists(strPath) ? "" : strPath;
}

// Where a new object goes: its location must be a folder; the desktop is
// made when it is missing.
std::string LocationDir(const char* pszLocation) {
  if (!pszLocation) return "";
  std::string strLocation = pszLocation;
  if (strLocation == szDesktopId) {
    std::string strDesktop = DesktopDir();
    return MakeDirs(strDesktop, 0755) ? strDesktop : "";
  }
  // Any other location may be a recorded id or an absolute path. An unknown one gives handle 0,
  // then an empty path, which IsDir refuses.
  HOBJECT h = WinQueryObject(pszLocation);
  std::string strPath = PathOf(h);
  return IsDir(strPath) ? strPath : "";
}

// Makes or refreshes the object at strPath; FALSE when that fails.
bool MakeObject(bool fFolder, const std::string& strPath, const std::string& strTitle,
                const std::string& strUrl, const std::string& strId) {
  if (fFolder) {
    // An existing folder is taken as it is. EEXIST also comes back for a file of that name, which
    // the IsDir below refuses.
    if (mkdir(strPath.c_str(), 0755) != 0 && errno != EEXIST) return false;
    return IsDir(strPath);
  }
  struct stat st;
  // Only a regular file may be replaced. The rename would otherwise put the new file in the place
  // of a symbolic link or a device.
  if (lstat(strPath.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return false;
  return WriteFileAtomic(strPath, LinkFileText(strTitle, strUrl, strId), 0644);
}

}  // namespace

// ---------------------------------------------------------------- interface

HOBJECT WinQueryObject(const char* pszObjectID) {
  if (!pszObjectID || !*pszObjectID) return 0;
  std::string strId = pszObjectID;
  if (strId == szDesktopId) {
    // The desktop named by the XDG rules is made where it is missing, as
    // the desktop itself would; where it cannot be, there is no object.
    std::string strDesktop = DesktopDir();
    return MakeDirs(strDesktop, 0755) ? HandleFor(strDesktop) : 0;
  }
  // An absolute path needs no entry in the record; it is enough that it exists.
  if (strId[0] == '/') return Exists(strId) ? HandleFor(StripSlashes(strId)) : 0;
  if (!ValidId(strId)) return 0;
  std::string strPath = RecordedPath(strId);
  return strPath.empty() ? 0 : HandleFor(strPath);
}

// Checks the arguments before anything on disk changes, then under the lock reads the record,
// settles the path, makes the object and records its id. 0 means refused or failed.
HOBJECT WinCreateObject(const char* pszClassName, const char* pszTitle, const char* pszSetupString,
                        const char* pszLocation, ULONG ulFlags) {
  if (!pszClassName || !pszTitle) return 0;
  std::string strClass = pszClassName;
  bool fFolder = strClass == "WPFolder";
  if (!fFolder && strClass != "WPUrl") return 0;
  std::map<std::string, std::string> mSetup = ParseSetup(pszSetupString);
  std::string strTitle = pszTitle;
  std::string strName = FileNameOf(strTitle);
  std::string strId = mSetup.count("OBJECTID") ? mSetup["OBJECTID"] : "";
  std::string strUrl = mSetup.count("URL") ? mSetup["URL"] : "";
  // The desktop's id is refused because WinQueryObject answers it from DesktopDir and would not
  // look at a recorded path.
  if (strName.empty() || (!strId.empty() && !ValidId(strId)) || strId == szDesktopId) return 0;
  if (!fFolder && !ValidUrl(strUrl)) return 0;

  // Held until the function returns, so no other process can change the record between reading and
  // writing it. An object without an id goes on without the lock, since it writes no record.
  RecordLock lock;
  if (!strId.empty() && !lock.Held()) return 0;
  std::map<std::string, std::string> mRecord = ReadRecord();
  std::string strPath;
  // An id whose recorded path has gone is treated as new and gets a place from pszLocation.
  if (!strId.empty() && mRecord.count(strId) && Exists(mRecord[strId])) {
    if (ulFlags == CO_FAILIFEXISTS) return 0;
    if (ulFlags == CO_UPDATEIFEXISTS)
      strPath = mRecord[strId];  // same id, same place
    else if (!fFolder)
      unlink(mRecord[strId].c_str());  // a folder is never removed
  }
  if (strPath.empty()) {
    std::string strDir = LocationDir(pszLocation);
    if (strDir.empty()) return 0;
    // A folder keeps its plain name, so one that is already there is taken over by MakeObject. A
    // link must not overwrite a stranger's file and gets a free name.
    strPath = fFolder ? strDir + "/" + strName : FreeName(strDir, strName, ".desktop");
    if (strPath.empty()) return 0;
  }
  if (!MakeObject(fFolder, strPath, strTitle, strUrl, strId)) return 0;
  // Looking up a new id here adds it with an empty path, which differs from strPath, so it is
  // written. An update in place leaves the record file alone.
  if (!strId.empty() && mRecord[strId] != strPath) {
    mRecord[strId] = strPath;
    if (!WriteRecord(mRecord)) return 0;
  }
  HOBJECT h = HandleFor(strPath);
  // The key's value is not looked at, and a failure to open does not change the result.
  if (mSetup.count("OPEN")) WinOpenObject(h, OPEN_DEFAULT, TRUE);
  return h;
}

BOOL WinOpenObject(HOBJECT hObject, ULONG, BOOL) {
  std::string strPath = PathOf(hObject);
  if (strPath.empty() || !Exists(strPath)) return FALSE;
  std::string strWhat = strPath;
  if (!IsDir(strPath) && strPath.size() > 8 &&
      strPath.compare(strPath.size() - 8, 8, ".desktop") == 0) {
    std::string strUrl = LinkUrl(strPath);
    if (!strUrl.empty()) {
      // The link file may have been edited since it was made, so its address is checked again
      // before it becomes an argument of the opener.
      if (!ValidUrl(strUrl)) return FALSE;
      strWhat = strUrl;
    }
  }
  return TolStartCommand(TolQueryOpener(), strWhat.c_str()) == 0;
}

BOOL WinQueryObjectPath(HOBJECT hObject, char* pszPathName, ULONG ulSize) {
  std::string strPath = PathOf(hObject);
  // The closing zero needs room too: a path of 10 bytes needs ulSize 11. A path that does not fit
  // is refused, not cut.
  if (strPath.empty() || !pszPathName || strPath.size() >= ulSize) return FALSE;
  std::memcpy(pszPathName, strPath.c_str(), strPath.size() + 1);
  return TRUE;
}

const char* TolQueryOpener(void) {
  const char* psz = std::getenv("TOLVANE_OPENER");
  // May be several words, as TolStartCommand splits the command at white space.
  return (psz && *psz) ? psz : "xdg-open";
}

BOOL (*pfnTolShowFile)(const char* pszPath) = nullptr;

APIRET TolStartCommand(const char* pszCommand, const char* pszArg) {
  // Without a display no viewer can show a file: a front end that can show
  // it itself does.
  if (pfnTolShowFile && !std::getenv("DISPLAY") && pszArg && Exists(pszArg) && !IsDir(pszArg))
    return pfnTolShowFile(pszArg) ? 0 : ENOENT;
  // No shell is involved, so quotes in the command have no effect. The argument is added whole:
  // "prog -x" with "/a b" gives the three words "prog", "-x" and "/a b".
  std::vector<std::string> vWords;
  std::stringstream ss(pszCommand ? pszCommand : "");
  for (std::string strWord; ss >> strWord;) vWords.push_back(strWord);
  if (vWords.empty()) return ENOENT;
  if (pszArg) vWords.push_back(pszArg);
  std::vector<char*> argv;
  // The pointers lead into the strings of vWords, so they are taken once the last word is in; a
  // later push_back could move the strings.
  for (std::string& s : vWords) argv.push_back(s.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t fa;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&fa);
  posix_spawnattr_init(&attr);
  // The program gets no input from the monitor and none of its descriptors.
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  // Closes everything from 3 up; standard output and error stay those of this process.
  posix_spawn_file_actions_addclosefrom_np(&fa, 3);
  sigset_t sigEmpty, sigDefault;
  sigemptyset(&sigEmpty);
  sigemptyset(&sigDefault);
  sigaddset(&sigDefault, SIGPIPE);
  // A signal mask and ignored signals survive exec, so the program is given an empty mask and the
  // default SIGPIPE instead of what this process has set.
  posix_spawnattr_setsigmask(&attr, &sigEmpty);
  posix_spawnattr_setsigdefault(&attr, &sigDefault);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = 0;
  int iErr = posix_spawnp(&pid, argv[0], &fa, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  posix_spawnattr_destroy(&attr);
  // posix_spawnp returns the error number itself and does not rely on errno. 0 says that the
  // program was started, not that it succeeded.
  if (iErr != 0) return (APIRET)iErr;
  // Waits for the program so that it does not stay behind as a zombie, while the caller goes on at
  // once. pid is captured by value because this function returns before the thread is done.
  std::thread([pid] {
    int iStatus = 0;
    while (waitpid(pid, &iStatus, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return 0;
}

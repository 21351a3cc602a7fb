// The installed sample kit and the user's copy of it.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "../progdir.h"
#include "tolpaths.h"

namespace fs = std::filesystem;

// Finds the sample kit beside the running program and gives the user a private, writable copy of
// it. The installed kit is located from the executable's own path, and the copy lives under the
// user's data directory, where it is made on first use and then reused. Paths go back through the
// caller's buffer, and failures of the user's copy are explained in a second one.
static BOOL CopyOut(const std::string& str, char* pszDir, ULONG cbDir) {
  // The extra byte is for the closing null: a path of 9 characters needs cbDir to be 10, and with
  // 9 the buffer is left untouched.
  if (str.size() + 1 > cbDir) return FALSE;
  std::memcpy(pszDir, str.c_str(), str.size() + 1);
  return TRUE;
}

static BOOL Why(char* pszWhy, ULONG cbWhy, const std::string& strWhat, const std::error_code& ec) {
  std::snprintf(pszWhy, cbWhy, "%s: %s", strWhat.c_str(), ec.message().c_str());
  return FALSE;
}

// The copy is the user's alone whatever the umask or the installed modes:
// its directories 0700, its files 0644 (the installed ones are read-only;
// the copy is the user's to change).
static void MakeOwn(const fs::path& pathTop) {
  std::error_code ec;
  const fs::perms permsDir = fs::perms::owner_all;
  const fs::perms permsFile = fs::perms::owner_read | fs::perms::owner_write |
                              fs::perms::group_read | fs::perms::others_read;
  fs::permissions(pathTop, permsDir, fs::perm_options::replace, ec);
  fs::recursive_directory_iterator it(pathTop, ec), itEnd;
  for (; !ec && it != itEnd; it.increment(ec)) {
    fs::file_status st = it->symlink_status(ec);
    if (ec) break;
    if (fs::is_directory(st))
      fs::permissions(it->path(), permsDir, fs::perm_options::replace, ec);
    else if (fs::is_regular_file(st))
      fs::permissions(it->path(), permsFile, fs::perm_options::replace, ec);
  }
}

// Makes the missing directories of the path, each 0700 whatever the umask.
static bool MakeOwnDirs(const fs::path& path, std::error_code& ec) {
  fs::path pathPart;
  for (const fs::path& part : path) {
    pathPart /= part;
    if (mkdir(pathPart.c_str(), 0700) == 0) {
      chmod(pathPart.c_str(), 0700);
    } else if (errno != EEXIST) {
      ec.assign(errno, std::generic_category());
      return false;
    }
  }
  if (fs::is_directory(path, ec)) return true;
  if (!ec) ec = std::make_error_code(std::errc::not_a_directory);
  return false;
}

BOOL TolInstalledKitDir(char* pszDir, ULONG cbDir) {
  std::error_code ec;
  fs::path pathExe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return FALSE;
  fs::path pathKit = fs::weakly_canonical(pathExe.parent_path() / TOL_KIT_FROM_BIN, ec);
  if (ec || !fs::is_directory(pathKit, ec)) return FALSE;
  return CopyOut(pathKit.string(), pszDir, cbDir);
}

static std::string UserDataDir(void) {
  // A relative XDG_DATA_HOME is passed over in favour of HOME.
  if (const char* p = std::getenv("XDG_DATA_HOME"); p && *p == '/') return p;
  const char* pszHome = std::getenv("HOME");
  if (!pszHome || !*pszHome) return "";
  return std::string(pszHome) + "/.local/share";
}

BOOL TolUserKitDir(const char* pszKit, char* pszDir, ULONG cbDir, char* pszWhy, ULONG cbWhy) {
  std::string strData = UserDataDir();
  if (strData.empty()) {
    std::snprintf(pszWhy, cbWhy, "neither XDG_DATA_HOME nor HOME is set");
    return FALSE;
  }
  fs::path pathCopy = fs::path(strData) / "tolvane" / "kit";
  std::error_code ec;
  if (!fs::is_directory(pathCopy, ec)) {
    if (!MakeOwnDirs(pathCopy.parent_path(), ec))
      return Why(pszWhy, cbWhy, pathCopy.parent_path().string(), ec);
    // Copied under a name of its own and renamed when complete, so that an
    // interrupted copy is never taken for the kit.
    fs::path pathPart = pathCopy.string() + ".part-" + std::to_string((long)getpid());
    fs::remove_all(pathPart, ec);
    fs::copy(pszKit, pathPart, fs::copy_options::recursive, ec);
    if (ec) {
      std::error_code ecIgnored;
      fs::remove_all(pathPart, ecIgnored);
      return Why(pszWhy, cbWhy, "copying " + std::string(pszKit), ec);
    }
    MakeOwn(pathPart);
    fs::rename(pathPart, pathCopy, ec);
    if (ec) {
      std::error_code ecIgnored;
      fs::remove_all(pathPart, ecIgnored);
      // Another start may have finished its copy first; that one is used.
      if (!fs::is_directory(pathCopy, ecIgnored)) return Why(pszWhy, cbWhy, pathCopy.string(), ec);
    }
  }
  if (!CopyOut(pathCopy.string(), pszDir, cbDir)) {
    std::snprintf(pszWhy, cbWhy, "%s: path too long", pathCopy.c_str());
    return FALSE;
  }
  return TRUE;
}

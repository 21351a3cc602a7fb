// The catalogue of the monitor's own texts: the .qm files that lrelease
// writes, read without the toolkit, so that the terminal front end, the
// headless runs and the command-line programs translate as the desktop
// window does and load no toolkit library for it.
//
// A .qm file is a magic number and tagged sections; the messages section
// holds one record per message, each a run of tagged fields: the context
// and the source text in UTF-8, the translation in UTF-16 (big-endian).
#include "../toltr.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "tolpaths.h"

namespace {

const unsigned char abQmMagic[16] = {0x3c, 0xb8, 0x64, 0x18, 0xca, 0xef, 0x9c, 0x95,
                                     0xcd, 0x21, 0x1c, 0xbf, 0x60, 0xa1, 0xbd, 0xdd};
enum : unsigned char { SECTION_MESSAGES = 0x69 };
enum : unsigned char {
  FIELD_END = 1,
  FIELD_SOURCE16 = 2,
  FIELD_TRANSLATION = 3,
  FIELD_CONTEXT16 = 4,
  FIELD_OBSOLETE1 = 5,
  FIELD_SOURCE = 6,
  FIELD_CONTEXT = 7,
  FIELD_COMMENT = 8,
  FIELD_OBSOLETE2 = 9
};

struct Catalog {
  std::string strLanguage;
  // "context\x04source" -> translation; the strings never move once loaded.
  std::unordered_map<std::string, std::string> map;
};

std::once_flag onceDefault;
std::atomic<const Catalog*> pCatalog{nullptr};

uint32_t Be32(const unsigned char* pb) {
  return (uint32_t)pb[0] << 24 | (uint32_t)pb[1] << 16 | (uint32_t)pb[2] << 8 | pb[3];
}

void AppendUtf8(std::string* pstr, uint32_t c) {
  if (c < 0x80) {
    *pstr += (char)c;
  } else if (c < 0x800) {
    *pstr += (char)(0xc0 | c >> 6);
    *pstr += (char)(0x80 | (c & 0x3f));
  } else if (c < 0x10000) {
    *pstr += (char)(0xe0 | c >> 12);
    *pstr += (char)(0x80 | (c >> 6 & 0x3f));
    *pstr += (char)(0x80 | (c & 0x3f));
  } else {
    *pstr += (char)(0xf0 | c >> 18);
    *pstr += (char)(0x80 | (c >> 12 & 0x3f));
    *pstr += (char)(0x80 | (c >> 6 & 0x3f));
    *pstr += (char)(0x80 | (c & 0x3f));
  }
}

// UTF-16 big-endian to UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(const unsigned char* pb, size_t cb) {
  std::string str;
  for (size_t i = 0; i + 1 < cb; i += 2) {
    uint32_t c = (uint32_t)pb[i] << 8 | pb[i + 1];
    if (c >= 0xd800 && c < 0xdc00 && i + 3 < cb) {
      uint32_t c2 = (uint32_t)pb[i + 2] << 8 | pb[i + 3];
      if (c2 >= 0xdc00 && c2 < 0xe000) {
        c = 0x10000 + ((c - 0xd800) << 10) + (c2 - 0xdc00);
        i += 2;
      } else {
        c = 0xfffd;
      }
    } else if (c >= 0xd800 && c < 0xe000) {
      c = 0xfffd;
    }
    AppendUtf8(&str, c);
  }
  return str;
}

// The printf conversions of a text, in order ("%s%d"): a translation that
// asks for other arguments than the English text would read what was never
// passed.
std::string Conversions(const std::string& str) {
  std::string strConv;
  for (size_t i = 0; i < str.size(); i++) {
    if (str[i] != '%') continue;
    size_t j = i + 1;
    while (j < str.size() && std::strchr("0123456789.-+ #*lhzjtL'", str[j])) j++;
    if (j >= str.size()) {
      strConv += "%?";
      break;
    }
    strConv += '%';
    strConv.append(str, i + 1, j - i);
    i = j;
  }
  return strConv;
}

// One message record from pb; false when it is cut off or malformed.
bool ReadMessage(const unsigned char** ppb, const unsigned char* pbEnd, Catalog* pcat) {
  const unsigned char* pb = *ppb;
  std::string strContext, strSource, strTranslation;
  bool fTranslation = false;
  for (;;) {
    if (pb >= pbEnd) return false;
    unsigned char tag = *pb++;
    if (tag == FIELD_END) break;
    if (tag == FIELD_OBSOLETE1) {
      if (pbEnd - pb < 4) return false;
      pb += 4;
      continue;
    }
    if (tag == FIELD_OBSOLETE2) continue;
    if (tag < FIELD_SOURCE16 || tag > FIELD_COMMENT) return false;
    if (pbEnd - pb < 4) return false;
    uint32_t cb = Be32(pb);
    pb += 4;
    if (tag == FIELD_TRANSLATION && cb == 0xffffffffu) continue;  // no translation
    if ((uint64_t)cb > (uint64_t)(pbEnd - pb)) return false;
    std::string strBytes((const char*)pb, cb);
    switch (tag) {
      case FIELD_TRANSLATION:
        strTranslation = Utf16ToUtf8(pb, cb);
        fTranslation = true;
        break;
      case FIELD_SOURCE: strSource = strBytes; break;
      case FIELD_CONTEXT: strContext = strBytes; break;
      case FIELD_SOURCE16: strSource = Utf16ToUtf8(pb, cb); break;
      case FIELD_CONTEXT16: strContext = Utf16ToUtf8(pb, cb); break;
      default: break;  // the comment tells two messages of one text apart
    }
    pb += cb;
  }
  *ppb = pb;
  if (!fTranslation || strTranslation.empty() || strSource.empty()) return true;
  if (Conversions(strSource) != Conversions(strTranslation)) return true;
  pcat->map.emplace(strContext + '\x04' + strSource, std::move(strTranslation));
  return true;
}

// The messages of a .qm file; false when it is none or is damaged, and is
// not used at all: a catalogue cut short is no catalogue.
bool ReadCatalog(const std::string& strPath, Catalog* pcat) {
  std::ifstream in(strPath, std::ios::binary);
  if (!in) return false;
  std::vector<unsigned char> ab((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
  if (ab.size() < sizeof abQmMagic || std::memcmp(ab.data(), abQmMagic, sizeof abQmMagic) != 0)
    return false;
  const unsigned char* pb = ab.data() + sizeof abQmMagic;
  const unsigned char* pbEnd = ab.data() + ab.size();
  while (pbEnd - pb >= 5) {
    unsigned char tag = *pb;
    uint32_t cb = Be32(pb + 1);
    pb += 5;
    if ((uint64_t)cb > (uint64_t)(pbEnd - pb)) return false;
    if (tag == SECTION_MESSAGES) {
      const unsigned char* pbMsg = pb;
      while (pbMsg < pb + cb)
        if (!ReadMessage(&pbMsg, pb + cb, pcat)) return false;
    }
    pb += cb;
  }
  return true;
}

// The language part of a locale name: "de_DE.UTF-8@euro" -> "de_DE"; ""
// for the C locale, which is English.
std::string LocaleLanguage(const char* pszLocale) {
  std::string str = pszLocale ? pszLocale : "";
  str = str.substr(0, str.find_first_of(".@"));
  if (str == "C" || str == "POSIX") return "";
  return str;
}

// The language the environment names, as the C library reads it for
// messages.
const char* EnvironmentLocale(void) {
  for (const char* pszVar : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* psz = std::getenv(pszVar);
    if (psz && *psz) return psz;
  }
  return "";
}

// A build tree keeps the catalogues beside the program; an installed
// program finds them in the package's data directory.
std::string DefaultDirectory(void) {
  std::error_code ec;
  std::filesystem::path pathExe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return "";
  std::filesystem::path pathDir = pathExe.parent_path();
  std::filesystem::path pathBeside = pathDir / "translations";
  if (std::filesystem::is_directory(pathBeside, ec)) return pathBeside.string();
  return (pathDir / TOL_TRANSLATIONS_FROM_BIN).lexically_normal().string();
}

// The catalogue of "de_DE" is tolvane_de_DE.qm, else tolvane_de.qm.
const Catalog* LoadCatalog(const std::string& strDir, const std::string& strLanguage) {
  auto* pcat = new Catalog;  // lives as long as the program: lookups hand out its texts
  if (strLanguage.empty() || strDir.empty()) return pcat;
  std::vector<std::string> aCandidates{strLanguage};
  size_t iUnderscore = strLanguage.find('_');
  if (iUnderscore != std::string::npos) aCandidates.push_back(strLanguage.substr(0, iUnderscore));
  for (const std::string& str : aCandidates) {
    Catalog cat;
    std::string strPath = strDir;
    strPath.append("/tolvane_").append(str).append(".qm");
    if (!ReadCatalog(strPath, &cat)) continue;
    cat.strLanguage = str;
    *pcat = std::move(cat);
    break;
  }
  return pcat;
}

const Catalog* Current(void) {
  std::call_once(onceDefault, [] {
    if (!pCatalog.load())
      pCatalog.store(LoadCatalog(DefaultDirectory(), LocaleLanguage(EnvironmentLocale())));
  });
  return pCatalog.load();
}

}  // namespace

void TolTrLoad(const char* pszDir, const char* pszLocale) {
  std::call_once(onceDefault, [] {});
  pCatalog.store(LoadCatalog(pszDir ? pszDir : "", LocaleLanguage(pszLocale)));
}

const char* TolTr(const char* pszContext, const char* pszText) {
  if (!pszText || !*pszText) return pszText;
  const Catalog* pcat = Current();
  if (pcat->map.empty()) return pszText;
  auto it = pcat->map.find(std::string(pszContext ? pszContext : "") + '\x04' + pszText);
  return it == pcat->map.end() ? pszText : it->second.c_str();
}

const char* TolTrTemplate(ULONG idTemplate, const char* pszText) {
  return TolTr(("dlg" + std::to_string(idTemplate)).c_str(), pszText);
}

const char* TolTrLanguage(void) { return Current()->strLanguage.c_str(); }

BOOL TolTrRightToLeft(void) {
  // A right-to-left language's translators write "RTL" here.
  return std::strcmp(TolTr("Layout", "LTR"), "RTL") == 0;
}

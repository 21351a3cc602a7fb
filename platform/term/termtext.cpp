// Texts in cells: bytes decoded as the Qt front end decodes them (UTF-8 when
// valid, else Latin-1), the columns a character takes, word wrap.
#include <cwchar>

#include "termint.h"

namespace tterm {

namespace {

// Length of the UTF-8 sequence at p, or 0 when it is not a valid one.
size_t Utf8Sequence(const unsigned char* p, size_t cbLeft, char32_t* pch) {
  unsigned char c = p[0];
  size_t n;
  char32_t ch;
  if (c < 0x80) {
    *pch = c;
    return 1;
  } else if ((c & 0xE0) == 0xC0) {
    n = 2;
    ch = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    n = 3;
    ch = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    n = 4;
    ch = c & 0x07;
  } else {
    return 0;
  }
  if (n > cbLeft) return 0;
  for (size_t i = 1; i < n; i++) {
    if ((p[i] & 0xC0) != 0x80) return 0;
    ch = (ch << 6) | (p[i] & 0x3F);
  }
  // Overlong forms, surrogates and values beyond the range are not UTF-8.
  static const char32_t achMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (ch < achMin[n] || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return 0;
  *pch = ch;
  return n;
}

}  // namespace

std::u32string Decode(const std::string& str) {
  std::u32string ustr;
  ustr.reserve(str.size());
  const unsigned char* p = (const unsigned char*)str.data();
  for (size_t i = 0; i < str.size();) {
    char32_t ch;
    size_t n = Utf8Sequence(p + i, str.size() - i, &ch);
    if (n == 0) {
      ustr.clear();
      for (unsigned char c : str) ustr.push_back(c);
      return ustr;
    }
    ustr.push_back(ch);
    i += n;
  }
  return ustr;
}

std::string EncodeUtf8(const std::u32string& ustr) {
  std::string str;
  for (char32_t u : ustr) {
    if (u < 0x80) {
      str.push_back((char)u);
    } else if (u < 0x800) {
      str.push_back((char)(0xC0 | (u >> 6)));
      str.push_back((char)(0x80 | (u & 0x3F)));
    } else if (u < 0x10000) {
      str.push_back((char)(0xE0 | (u >> 12)));
      str.push_back((char)(0x80 | ((u >> 6) & 0x3F)));
      str.push_back((char)(0x80 | (u & 0x3F)));
    } else {
      str.push_back((char)(0xF0 | (u >> 18)));
      str.push_back((char)(0x80 | ((u >> 12) & 0x3F)));
      str.push_back((char)(0x80 | ((u >> 6) & 0x3F)));
      str.push_back((char)(0x80 | (u & 0x3F)));
    }
  }
  return str;
}

// Control characters take one cell (they are drawn as a replacement).
int CharWidth(char32_t ch) {
  if (ch < 0x20 || ch == 0x7F) return 1;
  int n = wcwidth((wchar_t)ch);
  return n < 0 ? 1 : n;
}

int TextWidth(const std::u32string& ustr) {
  int n = 0;
  for (char32_t ch : ustr) n += CharWidth(ch);
  return n;
}

std::vector<std::u32string> WrapText(const std::u32string& ustr, int cCols) {
  std::vector<std::u32string> lines;
  if (cCols < 1) cCols = 1;
  size_t i = 0;
  while (i <= ustr.size()) {
    size_t iNl = ustr.find(U'\n', i);
    std::u32string para =
        ustr.substr(i, iNl == std::u32string::npos ? std::u32string::npos : iNl - i);
    if (!para.empty() && para.back() == U'\r') para.pop_back();
    // Greedy: as many words as fit, a word longer than a line cut.
    size_t k = 0;
    do {
      int w = 0;
      size_t iBreak = std::u32string::npos, j = k;
      while (j < para.size() && w + CharWidth(para[j]) <= cCols) {
        if (para[j] == U' ') iBreak = j;
        w += CharWidth(para[j]);
        j++;
      }
      if (j < para.size() && iBreak != std::u32string::npos && iBreak > k) j = iBreak;
      if (j == k && j < para.size()) j = k + 1;  // a character wider than the line
      lines.push_back(para.substr(k, j - k));
      k = j;
      while (k < para.size() && para[k] == U' ') k++;
    } while (k < para.size());
    if (iNl == std::u32string::npos) break;
    i = iNl + 1;
  }
  return lines;
}

}  // namespace tterm

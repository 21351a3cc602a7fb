// Buttons, static texts, entry fields and the progress slider in cells, and
// the messages and keys every control class shares.
#include <cstring>
#include <cwctype>

// Gives the dialog controls their text, their reaction to keys and messages, and their picture in
// character cells. CreateControl turns a template's class and style into pwnd->ctl, and the later
// calls switch on that field, handing list boxes and multi-line fields on to their own functions.
// Keys and BM_CLICK meet in ClickControl, which changes the check state first and tells the owner
// afterwards. The state lives in the Wnd, so DrawControl can repaint from it whenever the screen
// is redrawn. An entry field holds two texts, strText as last set and ustrEdit as edited, and
// ControlText chooses between them.
#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

#include "../toltr.h"
#include "termint.h"

namespace tterm {

namespace {

// The primary style is a number inside a bit field, not a set of flags, so it is masked out and
// compared whole.
bool IsPrimary(ULONG fl, ULONG ul) { return (fl & BS_PRIMARYSTYLES) == ul; }

// Collects the radio buttons that exclude one another with pwnd, in the parent's order. A group is
// a run of neighbouring radio buttons: another kind of control ends it, and a button with
// fGroupStart begins the next. With R1 (start), R2, R3 (start), R4, asking for R4 gathers R1 and
// R2, drops them at R3 and returns R3 and R4. The result is empty when pwnd has no parent or is
// not a radio button in its order, so callers must not count on finding pwnd in it.
std::vector<Wnd*> GroupOf(Wnd* pwnd) {
  std::vector<Wnd*> v;
  Wnd* pd = FromHwnd(pwnd->hwndParent);
  if (!pd) return v;
  for (HWND h : pd->order) {
    Wnd* p = FromHwnd(h);
    if (!p || p->ctl != Ctl::Radio) {
      // The run ends here: it is the answer if it holds pwnd, else it is dropped and the search
      // goes on.
      if (!v.empty() && std::find(v.begin(), v.end(), pwnd) != v.end()) break;
      v.clear();
      continue;
    }
    if (p->fGroupStart) {
      if (std::find(v.begin(), v.end(), pwnd) != v.end()) break;
      v.clear();
    }
    v.push_back(p);
  }
  // The last run reaches the end of the order without having been tested for pwnd.
  if (std::find(v.begin(), v.end(), pwnd) == v.end()) v.clear();
  return v;
}

// A text with its "~" marks taken out; *piMnemonic is the position of the
// character after the first one (or npos).
std::u32string Label(const std::string& str, size_t* piMnemonic = nullptr) {
  std::u32string u = Decode(str), out;
  if (piMnemonic) *piMnemonic = std::u32string::npos;
  for (size_t i = 0; i < u.size(); i++) {
    // A "~" at the very end marks nothing and stays in the text. The position is counted in the
    // output, so "Sa~ve" gives "Save" and 2.
    if (u[i] == U'~' && i + 1 < u.size()) {
      if (piMnemonic && *piMnemonic == std::u32string::npos) *piMnemonic = out.size();
      continue;
    }
    out.push_back(u[i]);
  }
  return out;
}

// Draws a label with its mnemonic letter underlined (with the marks that
// share its cell).
int PutLabel(int row, int col, int colEnd, const std::string& str, int attr) {
  size_t iMn;
  std::u32string u = Label(str, &iMn);
  // npos is larger than any size, so a label without a mark is drawn here too.
  if (iMn >= u.size()) return PutText(row, col, colEnd, u, attr);
  // Characters of width 0 belong to the cell of the letter before them, so they go out in the same
  // piece as the underlined letter.
  size_t iAfter = iMn + 1;
  while (iAfter < u.size() && CharWidth(u[iAfter]) == 0) iAfter++;
  col = PutText(row, col, colEnd, u.substr(0, iMn), attr);
  col = PutText(row, col, colEnd, u.substr(iMn, iAfter - iMn), attr | UnderlineAttr());
  return PutText(row, col, colEnd, u.substr(iAfter), attr);
}

// The marker left of a focused control that has no brackets of its own to
// mark it with, where the cell before it is free.
void FocusMark(int row, int col) {
  if (col > 0) PutText(row, col - 1, col, std::u32string(U">"), BoldAttr() | ReverseAttr());
}

// Puts a new text in the field with the caret at its end. strText keeps the whole text while
// ustrEdit is cut to cchLimit, and ControlText later compares the two. EN_CHANGE goes out last,
// when an owner that reads the field back finds the new text, and not at all if the edited text is
// the same as before.
void SetEntryText(Wnd* pwnd, const char* psz) {
  pwnd->strText = psz ? psz : "";
  std::u32string u = Decode(pwnd->strText);
  // A text longer than the limit is cut, as the window manager does.
  if (u.size() > pwnd->cchLimit) u.resize(pwnd->cchLimit);
  bool fChanged = u != pwnd->ustrEdit;
  pwnd->ustrEdit = u;
  pwnd->iCaret = u.size();
  if (fChanged) NotifyOwner(pwnd, EN_CHANGE, MPFROMHWND(pwnd->hwnd));
}

// Returns true for a key that belongs to the field even if it changes nothing, such as Backspace
// at the start or typing into a read-only field; false leaves the key to the caller.
bool EntryKey(Wnd* pwnd, int key) {
  std::u32string& u = pwnd->ustrEdit;
  size_t& i = pwnd->iCaret;
  // EM_SETTEXTLIMIT can shorten the text without moving the caret, so the caret is brought back
  // into range before it is used as an index.
  i = std::min(i, u.size());
  bool fReadOnly = (pwnd->flStyle & ES_READONLY) != 0;
  bool fEdited = false;
  if (key == TERM_FKEY + KEY_LEFT) {
    if (i > 0) i--;
  } else if (key == TERM_FKEY + KEY_RIGHT) {
    if (i < u.size()) i++;
  } else if (key == TERM_FKEY + KEY_HOME || key == 1) {
    i = 0;
  } else if (key == TERM_FKEY + KEY_END || key == 5) {
    i = u.size();
  } else if (key == TERM_FKEY + KEY_BACKSPACE || key == 127 || key == 8) {
    if (fReadOnly || i == 0) return true;
    u.erase(--i, 1);
    fEdited = true;
  } else if (key == TERM_FKEY + KEY_DC) {
    if (fReadOnly || i >= u.size()) return true;
    u.erase(i, 1);
    fEdited = true;
  } else if (key == 21) {  // Ctrl+U empties the field
    if (fReadOnly) return true;
    u.clear();
    i = 0;
    fEdited = true;
  } else if (key >= 0x20 && key < 0x110000 && key != 0x7F) {
    // The limit counts characters, not UTF-8 bytes. A full field swallows the key.
    if (fReadOnly || u.size() >= pwnd->cchLimit) return true;
    u.insert(i++, 1, (char32_t)key);
    fEdited = true;
  } else {
    return false;
  }
  if (fEdited) NotifyOwner(pwnd, EN_CHANGE, MPFROMHWND(pwnd->hwnd));
  return true;
}

// The first character shown is moved on until the text before the caret is narrower than the
// field, which leaves a cell for the cursor. With 10 columns and the caret after 12 narrow
// characters, iFirst becomes 3, and the 9 cells before the caret put the cursor in the last
// column. Widths are measured in cells, since a character may take more than one.
void DrawEntry(Wnd* pwnd, int row, int col, int cCols, bool fFocus) {
  const std::u32string& u = pwnd->ustrEdit;
  size_t iCaret = std::min(pwnd->iCaret, u.size());
  // The text scrolls so that the caret stays in the field.
  size_t iFirst = 0;
  while (iFirst < iCaret && TextWidth(u.substr(iFirst, iCaret - iFirst)) >= cCols) iFirst++;
  int attr = UnderlineAttr() | (pwnd->fEnabled ? 0 : DimAttr());
  FillCells(row, col, cCols, U'_', 0);
  int colEnd = PutText(row, col, col + cCols, u.substr(iFirst), attr);
  (void)colEnd;
  if (!fFocus) return;
  // The focus marked beside the field as well as by the cursor, which a
  // copy of the screen's text does not show.
  FocusMark(row, col);
  PlaceCursor(row, col + TextWidth(u.substr(iFirst, iCaret - iFirst)));
}

void DrawStatic(Wnd* pwnd, int row, int col, int cRows, int cCols) {
  int attr = ColorAttr(pwnd->lColor) | (pwnd->fEnabled ? 0 : DimAttr());
  std::u32string u = Decode(pwnd->strText);
  std::vector<std::u32string> lines;
  // Without DT_WORDBREAK the width passed is so large that a line is not broken for its length;
  // PutText then cuts it at the right edge.
  if (pwnd->flStyle & DT_WORDBREAK)
    lines = WrapText(u, cCols);
  else
    lines = WrapText(u, 1 << 20);
  // Lines that do not fit are dropped from the end. As cShown is at most cRows, the vertical
  // offsets below cannot be negative: 2 lines in 5 rows start 1 row down when centred.
  int cShown = std::min<int>((int)lines.size(), cRows);
  int rowFirst = row;
  if (pwnd->flStyle & DT_VCENTER)
    rowFirst = row + (cRows - cShown) / 2;
  else if (pwnd->flStyle & DT_BOTTOM)
    rowFirst = row + cRows - cShown;
  for (int k = 0; k < cShown; k++) {
    int w = TextWidth(lines[(size_t)k]);
    int c = col;
    // A line wider than the control starts at its left edge, so its beginning is what stays
    // visible.
    if (pwnd->flStyle & DT_CENTER)
      c = col + std::max(0, (cCols - w) / 2);
    else if (pwnd->flStyle & DT_RIGHT)
      c = col + std::max(0, cCols - w);
    PutText(rowFirst + k, c, col + cCols, lines[(size_t)k], attr);
  }
}

// The title is drawn after the top edge and over it, with a space on either side to part it from
// the line. The inside is left alone, because the controls in the box share those cells.
void DrawGroup(Wnd* pwnd, int row, int col, int cRows, int cCols) {
  bool fWide = WideLocale();
  char32_t chH = fWide ? U'─' : U'-', chV = fWide ? U'│' : U'|';
  FillCells(row, col, cCols, chH, 0);
  // A box too low for a frame shows only its top edge and title.
  if (cRows >= 3) FillCells(row + cRows - 1, col, cCols, chH, 0);
  for (int r = row + 1; cRows >= 3 && r < row + cRows - 1; r++) {
    PutText(r, col, col + 1, std::u32string(1, chV), 0);
    PutText(r, col + cCols - 1, col + cCols, std::u32string(1, chV), 0);
  }
  if (!pwnd->strText.empty())
    PutLabel(row, col + 1, col + cCols - 1, " " + pwnd->strText + " ", BoldAttr());
}

// iArm runs from 0 to 99, so one is added to let 99 fill the bar completely. With 22 columns there
// are 20 cells between the brackets, and iArm 49 fills 50 * 20 / 100 = 10 of them.
void DrawSlider(Wnd* pwnd, int row, int col, int cRows, int cCols) {
  bool fWide = WideLocale();
  int r = row + (cRows - 1) / 2;
  int cInner = std::max(0, cCols - 2);
  int cFilled = (int)((pwnd->iArm + 1) * cInner / 100);
  // In a bar of 100 or more inner cells the added one would fill a cell at position 0.
  if (pwnd->iArm <= 0) cFilled = 0;
  PutText(r, col, col + cCols, std::u32string(U"["), 0);
  FillCells(r, col + 1, cFilled, fWide ? U'█' : U'#', 0);
  FillCells(r, col + 1 + cFilled, cInner - cFilled, fWide ? U'░' : U'-', DimAttr());
  PutText(r, col + cCols - 1, col + cCols, std::u32string(U"]"), 0);
}

// Draws push buttons with brackets that turn round under the focus, and check boxes and radio
// buttons with a box before the label. The focus shows in the characters as well as in reverse
// video, so it can be seen where attributes are lost.
void DrawButton(Wnd* pwnd, int row, int col, int cRows, int cCols, bool fFocus) {
  int r = row + (cRows - 1) / 2;
  int attr = pwnd->fEnabled ? 0 : DimAttr();
  if (fFocus) attr |= ReverseAttr();
  if (IsPrimary(pwnd->flStyle, BS_PUSHBUTTON)) {
    std::string str = PushButtonText(pwnd);
    std::u32string u = Label(str);
    // "< OK >", "> OK <" with the focus; "<Settings>" where the spaces
    // would run into the next control.
    bool fRoomy = TextWidth(u) + 4 <= cCols;
    std::u32string uOpen = fFocus ? U">" : U"<", uClose = fFocus ? U"<" : U">";
    if (fRoomy) {
      uOpen += U" ";
      uClose = U" " + uClose;
    }
    // "OK" in 10 columns is roomy: 2 + 4 = 6 cells, starting 2 columns in. "Settings" would need
    // 12, so it takes the tight form of 8 + 2 = 10.
    int w = TextWidth(u) + (fRoomy ? 4 : 2);
    int c = col + std::max(0, (cCols - w) / 2);
    // A caption wider than the button runs past its right edge instead of losing its end and the
    // closing bracket.
    int colEnd = col + std::max(cCols, w);
    c = PutText(r, c, colEnd, uOpen, attr);
    if (fFocus) PlaceCursor(r, c);
    c = PutLabel(r, c, colEnd, str, attr | ((pwnd->flStyle & BS_DEFAULT) ? BoldAttr() : 0));
    PutText(r, c, colEnd, uClose, attr);
    return;
  }
  bool fRadio = pwnd->ctl == Ctl::Radio;
  std::u32string box =
      fRadio ? (pwnd->fChecked ? U"(*)" : U"( )") : (pwnd->fChecked ? U"[X]" : U"[ ]");
  int c = PutText(r, col, col + cCols, box, attr);
  c = PutText(r, c, col + cCols, std::u32string(U" "), attr);
  PutLabel(r, c, col + cCols, pwnd->strText, attr);
  if (fFocus) {
    FocusMark(r, col);
    // The cursor goes between the brackets, where the mark changes.
    PlaceCursor(r, col + 1);
  }
}

}  // namespace

// Finds the member of pwnd's group that is checked and can take the focus. With none, or when the
// checked one is hidden or disabled, pwnd itself is returned, so the result is not null for a
// valid pwnd.
Wnd* CheckedRadioOf(Wnd* pwnd) {
  for (Wnd* p : GroupOf(pwnd))
    if (p->fChecked && IsFocusable(p)) return p;
  return pwnd;
}

// A button that shows a bitmap has no usable caption in cells, so a translated word takes its
// place.
std::string PushButtonText(const Wnd* pwnd) {
  return (pwnd->flStyle & BS_BITMAP) ? std::string(TolTr("Terminal", "Picture")) : pwnd->strText;
}

// Returns the letter in lower case, so the caller has to lower the typed key before comparing.
// Zero means that the text has no mark; a "~" at the end does not count, as in Label.
char32_t MnemonicOf(const std::string& str) {
  std::u32string u = Decode(str);
  for (size_t i = 0; i + 1 < u.size(); i++)
    if (u[i] == U'~') return (char32_t)std::towlower((wint_t)u[i + 1]);
  return 0;
}

// Chooses the kind of control and stores its first text. cchLimit must already be set, as an entry
// field is cut to it here. No owner is notified for entry fields, whose text is stored directly
// and not through SetEntryText. A class that matches none of these leaves ctl as it was.
void CreateControl(Wnd* pwnd, const DLGCONTROL* pc, Wnd*) {
  const char* pszClass = pc->pszClass ? pc->pszClass : "";
  pwnd->strText = pc->pszText ? pc->pszText : "";
  if (std::strcmp(pszClass, WC_BUTTON) == 0) {
    ULONG ul = pc->flStyle & BS_PRIMARYSTYLES;
    pwnd->ctl = (ul == BS_AUTORADIOBUTTON || ul == BS_RADIOBUTTON) ? Ctl::Radio
                : (ul == BS_AUTOCHECKBOX || ul == BS_CHECKBOX)     ? Ctl::Check
                                                                   : Ctl::Push;
  } else if (std::strcmp(pszClass, WC_STATIC) == 0) {
    ULONG ul = pc->flStyle & SS_PRIMARYSTYLES;
    pwnd->ctl = ul == SS_GROUPBOX ? Ctl::Group : ul == SS_BITMAP ? Ctl::Bitmap : Ctl::Static;
  } else if (std::strcmp(pszClass, WC_ENTRYFIELD) == 0) {
    pwnd->ctl = Ctl::Entry;
    pwnd->ustrEdit = Decode(pwnd->strText);
    if (pwnd->ustrEdit.size() > pwnd->cchLimit) pwnd->ustrEdit.resize(pwnd->cchLimit);
    pwnd->iCaret = pwnd->ustrEdit.size();
  } else if (std::strcmp(pszClass, WC_LISTBOX) == 0) {
    pwnd->ctl = Ctl::List;
    pwnd->strText.clear();
  } else if (std::strcmp(pszClass, WC_MLE) == 0) {
    pwnd->ctl = Ctl::Mle;
    // The text is copied because strText is emptied before it is used. ctl has to be set by now,
    // since SetControlText switches on it.
    std::string str = pwnd->strText;
    pwnd->strText.clear();
    SetControlText(pwnd, str.c_str());
  } else if (std::strcmp(pszClass, WC_SLIDER) == 0) {
    pwnd->ctl = Ctl::Slider;
  }
}

void SetControlText(Wnd* pwnd, const char* psz) {
  switch (pwnd->ctl) {
    case Ctl::Entry: SetEntryText(pwnd, psz); break;
    case Ctl::List: break;
    case Ctl::Mle: SetMleText(pwnd, psz); break;
    default: pwnd->strText = psz ? psz : ""; break;
  }
  Invalidate();
}

// An entry field gives back strText itself while decoding it still yields the edited text, so
// bytes that would not survive decoding and encoding are kept. Once the user has typed, or the
// limit has cut the text, the edited text is encoded instead.
std::string ControlText(Wnd* pwnd) {
  switch (pwnd->ctl) {
    case Ctl::Entry: {
      // The bytes that were set, while the user has not changed the text.
      std::u32string uSet = Decode(pwnd->strText);
      if (uSet == pwnd->ustrEdit) return pwnd->strText;
      return EncodeUtf8(pwnd->ustrEdit);
    }
    case Ctl::List: return std::string();
    case Ctl::Mle: return MleTextBytes(&pwnd->mletext, 0, pwnd->mletext.cbText);
    default: return pwnd->strText;
  }
}

// The common path for the space bar, the arrows in a radio group and BM_CLICK. A disabled or
// hidden control ignores it.
void ClickControl(Wnd* pwnd) {
  if (!pwnd->fEnabled || !pwnd->fVisible) return;
  Invalidate();
  switch (pwnd->ctl) {
    case Ctl::Push:
      // Push buttons post their command, so the page's procedure runs from
      // the main loop and may destroy the page.
      PostQueue(pwnd->hwndParent, WM_COMMAND, MPFROMSHORT(pwnd->id),
                MPFROM2SHORT(CMDSRC_PUSHBUTTON, 0));
      break;
    case Ctl::Check:
      // The new state is stored before BN_CLICKED goes out, so an owner that asks for it in its
      // handler gets the new value.
      pwnd->fChecked = !pwnd->fChecked;
      NotifyOwner(pwnd, BN_CLICKED, MPFROMHWND(pwnd->hwnd));
      break;
    case Ctl::Radio:
      for (Wnd* p : GroupOf(pwnd)) p->fChecked = p == pwnd;
      // GroupOf is empty for a button without a parent, and the loop then touches nothing; the
      // button is still checked.
      pwnd->fChecked = true;
      NotifyOwner(pwnd, BN_CLICKED, MPFROMHWND(pwnd->hwnd));
      break;
    default: break;
  }
}

// Returns whether the control used the key. Enter works a push button but not a check box or radio
// button, where it goes back to the caller unused.
bool ControlKey(Wnd* pwnd, int key) {
  switch (pwnd->ctl) {
    case Ctl::Push:
      if (key == ' ' || key == '\r' || key == '\n' || key == TERM_FKEY + KEY_ENTER) {
        ClickControl(pwnd);
        return true;
      }
      return false;
    case Ctl::Check:
      if (key == ' ') {
        ClickControl(pwnd);
        return true;
      }
      return false;
    case Ctl::Radio: {
      if (key == ' ') {
        ClickControl(pwnd);
        return true;
      }
      // The arrows move along the group and choose, as radio buttons do.
      int iStep = (key == TERM_FKEY + KEY_DOWN || key == TERM_FKEY + KEY_RIGHT) ? 1
                  : (key == TERM_FKEY + KEY_UP || key == TERM_FKEY + KEY_LEFT)  ? -1
                                                                                : 0;
      if (!iStep) return false;
      std::vector<Wnd*> v = GroupOf(pwnd);
      auto it = std::find(v.begin(), v.end(), pwnd);
      if (it == v.end()) return false;
      // Buttons a page has hidden or disabled are passed over.
      long i = (it - v.begin()) + iStep;
      while (i >= 0 && i < (long)v.size() && !IsFocusable(v[(size_t)i])) i += iStep;
      // Past either end the key is reported as unused, and the choice does not wrap round. With
      // three buttons and the middle one disabled, Down on the first steps over index 1 and takes
      // index 2.
      if (i < 0 || i >= (long)v.size()) return false;
      Wnd* p = v[(size_t)i];
      // The focus moves before the click, so an owner notified by ClickControl already finds it on
      // the chosen button.
      if (Wnd* pd = FromHwnd(pwnd->hwndParent)) pd->hwndFocus = p->hwnd;
      ClickControl(p);
      return true;
    }
    case Ctl::Entry: return EntryKey(pwnd, key);
    case Ctl::List: return ListKey(pwnd, key);
    case Ctl::Mle: return MleKey(pwnd, key);
    default: return false;
  }
}

// Answers the messages of the simple controls, with the result in *pmr; false means the message
// was not handled here. Some branches, such as BM_CLICK, leave *pmr untouched, so the caller must
// have given it a value.
bool ControlMessage(Wnd* pwnd, ULONG msg, MPARAM mp1, MPARAM mp2, MRESULT* pmr) {
  if (pwnd->ctl == Ctl::List) return ListMessage(pwnd, msg, mp1, mp2, pmr);
  if (pwnd->ctl == Ctl::Mle) return MleMessage(pwnd, msg, mp1, mp2, pmr);
  Invalidate();
  switch (msg) {
    case BM_SETCHECK: {
      // The earlier state is the reply. Checking a radio button clears the rest of its group,
      // while unchecking one leaves the others alone. Unlike a click, this sends no BN_CLICKED.
      bool fWas = pwnd->fChecked;
      pwnd->fChecked = SHORT1FROMMP(mp1) != 0;
      if (pwnd->fChecked && pwnd->ctl == Ctl::Radio)
        for (Wnd* p : GroupOf(pwnd)) p->fChecked = p == pwnd;
      *pmr = MRFROMLONG(fWas);
      return true;
    }
    case BM_QUERYCHECK: *pmr = MRFROMLONG(pwnd->fChecked ? 1 : 0); return true;
    case BM_QUERYCHECKINDEX: {
      // The index counts from 0 within the group, and -1 means that none is checked.
      LONG n = -1, i = 0;
      for (Wnd* p : GroupOf(pwnd)) {
        if (p->fChecked) n = i;
        i++;
      }
      *pmr = MRFROMLONG(n);
      return true;
    }
    case BM_CLICK: ClickControl(pwnd); return true;
    case BM_SETDEFAULT:
      pwnd->flStyle =
          SHORT1FROMMP(mp1) ? (pwnd->flStyle | BS_DEFAULT) : (pwnd->flStyle & ~BS_DEFAULT);
      return true;
    case EM_SETTEXTLIMIT:
      // A text that is already longer is cut without EN_CHANGE. The caret may then lie past the
      // end, which EntryKey and DrawEntry allow for.
      pwnd->cchLimit = SHORT1FROMMP(mp1);
      if (pwnd->ustrEdit.size() > pwnd->cchLimit) pwnd->ustrEdit.resize(pwnd->cchLimit);
      *pmr = MRFROMLONG(TRUE);
      return true;
    case EM_SETSEL:
      // No selection is kept: the second value becomes the caret, held within the text.
      pwnd->iCaret = std::min<size_t>(SHORT2FROMMP(mp1), pwnd->ustrEdit.size());
      return true;
    case SLM_SETSLIDERINFO: {
      if (SHORT1FROMMP(mp1) != SMA_SLIDERARMPOSITION) {
        *pmr = MRFROMLONG(FALSE);
        return true;
      }
      // The value is read as signed, so a negative position is clamped to 0 below instead of
      // turning into a large one.
      LONG i = (LONG)(SHORT)SHORT1FROMMP(mp2);
      // Positions in window units travel over the control's width.
      if (SHORT2FROMMP(mp1) == SMA_RANGEVALUE)
        i = pwnd->cx > 0 ? i * 99 / std::max<LONG>(1, pwnd->cx) : 0;
      i = std::clamp<LONG>(i, 0, 99);
      // SLN_CHANGE is sent when the stored position really changes; setting the same one again is
      // silent.
      bool fMoved = i != pwnd->iArm;
      pwnd->iArm = i;
      *pmr = MRFROMLONG(TRUE);
      // The owner gets the position in window units, worked out from the stored step. With a width
      // of 200, a range value of 100 is stored as 100 * 99 / 200 = 49 and reported as 49 * 200 /
      // 99 = 98.
      if (fMoved) NotifyOwner(pwnd, SLN_CHANGE, MPFROMLONG(i * pwnd->cx / 99));
      return true;
    }
    case SLM_QUERYSLIDERINFO:
      if (SHORT1FROMMP(mp1) != SMA_SLIDERARMPOSITION)
        *pmr = 0;
      else if (SHORT2FROMMP(mp1) == SMA_RANGEVALUE)
        *pmr = MRFROMLONG(pwnd->iArm * pwnd->cx / 99);
      else
        *pmr = MRFROMLONG(pwnd->iArm);
      return true;
  }
  return false;
}

// Paints one control into its rectangle of cells. Because each control but a group box blanks its
// area first, a group box has to be drawn before the controls that lie in it.
void DrawControl(Wnd* pwnd, int row, int col, int cRows, int cCols, bool fFocus) {
  // A control covers what lies under it, group boxes included.
  if (pwnd->ctl != Ctl::Group)
    for (int r = row; r < row + cRows; r++) FillCells(r, col, cCols, U' ', 0);
  switch (pwnd->ctl) {
    case Ctl::Push:
    case Ctl::Check:
    case Ctl::Radio: DrawButton(pwnd, row, col, cRows, cCols, fFocus); break;
    case Ctl::Static: DrawStatic(pwnd, row, col, cRows, cCols); break;
    case Ctl::Group: DrawGroup(pwnd, row, col, cRows, cCols); break;
    case Ctl::Bitmap: break;
    // An entry field is one row high in cells, so a taller rectangle gets it in the middle row.
    case Ctl::Entry: DrawEntry(pwnd, row + (cRows - 1) / 2, col, cCols, fFocus); break;
    case Ctl::List: DrawList(pwnd, row, col, cRows, cCols, fFocus); break;
    case Ctl::Mle: DrawMle(pwnd, row, col, cRows, cCols, fFocus); break;
    case Ctl::Slider: DrawSlider(pwnd, row, col, cRows, cCols); break;
    case Ctl::None: break;
  }
}

}  // namespace tterm

// The monitor's own texts in the user's language. The scripts' texts are
// shown as they come; what the monitor writes itself is marked with TolTr,
// which the translation tools extract, and looked up in the catalogue of
// the language the environment names (LC_ALL, else LC_MESSAGES, else
// LANG). A text without a translation is shown in English.
//
// Answers, the run log, the answers files, the recording and the protocol
// never go through TolTr: they stay English whatever the user reads.
#pragma once

#include <string>

#include "os2def.h"

// Marks a text that is translated where it is shown (through TolTr with
// the same context): in a table, for instance.
#define TolTrNoop(context, text) text

// The translation of pszText in its context, or pszText itself. The result
// lives as long as the program. A translation whose printf conversions
// differ from the English text's is never used.
const char* TolTr(const char* pszContext, const char* pszText);

// A dialog template's text, looked up by its English text with the
// template's id as context ("dlg400" for template 400).
const char* TolTrTemplate(ULONG idTemplate, const char* pszText);

// A window's text as the English run would read it: a control's template
// text untranslated while the control still shows it, else its text.
std::string TolUntranslatedText(HWND hwnd);

// Sets a window's text to an own text of the monitor's, marked where it is
// written: the user reads its translation, TolUntranslatedText gives
// pszText, which lives as long as the program.
BOOL TolSetTranslatedText(HWND hwnd, const char* pszContext, const char* pszText);

// The language of the catalogue in use ("de", "en_XA"), "" for English.
const char* TolTrLanguage(void);

// Whether the language is written from right to left: its catalogue
// translates the layout marker to "RTL".
BOOL TolTrRightToLeft(void);

// The catalogue's directory and the language the environment names, found
// once; for a test that looks up a catalogue of its own.
void TolTrLoad(const char* pszDir, const char* pszLocale);

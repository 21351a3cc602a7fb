<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ar">
<context>
    <name>Answers</name>
    <message>
        <source>a part between two "*" that holds "?" may be at most %d bytes long</source>
        <translation>‫a part between two "*" that holds "?" may be at most %d bytes long‬</translation>
    </message>
    <message>
        <source>\x needs two hex digits (not 00)</source>
        <translation>‫\x needs two hex digits (not 00)‬</translation>
    </message>
    <message>
        <source>unknown escape \%c</source>
        <translation>‫unknown escape \%c‬</translation>
    </message>
    <message>
        <source>the closing quote is missing</source>
        <translation>‫the closing quote is missing‬</translation>
    </message>
    <message>
        <source>text after the closing quote</source>
        <translation>‫text after the closing quote‬</translation>
    </message>
    <message>
        <source>%s has no title</source>
        <translation>‫%s has no title‬</translation>
    </message>
    <message>
        <source>%s has no answer</source>
        <translation>‫%s has no answer‬</translation>
    </message>
    <message>
        <source>%s "%s" is given twice (first at line %d)</source>
        <translation>‫%s "%s" is given twice (first at line %d)‬</translation>
    </message>
    <message>
        <source>%s "%s": %s, not "%s"</source>
        <translation>‫%s "%s": %s, not "%s"‬</translation>
    </message>
    <message>
        <source>expected "[kind]" or "key = value"</source>
        <translation>‫expected "[kind]" or "key = value"‬</translation>
    </message>
    <message>
        <source>"%s" outside an entry</source>
        <translation>‫"%s" outside an entry‬</translation>
    </message>
    <message>
        <source>occurrence must be a whole number from 1</source>
        <translation>‫occurrence must be a whole number from 1‬</translation>
    </message>
    <message>
        <source>unknown key "%s" (title, occurrence, answer)</source>
        <translation>‫unknown key "%s" (title, occurrence, answer)‬</translation>
    </message>
    <message>
        <source>%s is given twice in this entry</source>
        <translation>‫%s is given twice in this entry‬</translation>
    </message>
    <message>
        <source>a NUL byte</source>
        <translation>‫a NUL byte‬</translation>
    </message>
    <message>
        <source>not UTF-8 (byte 0x%s in column %zu); other bytes are written as \x%s in a quoted value</source>
        <translation>‫not UTF-8 (byte 0x%s in column %zu); other bytes are written as \x%s in a quoted value‬</translation>
    </message>
    <message>
        <source>"[" without "]"</source>
        <translation>‫"[" without "]"‬</translation>
    </message>
    <message>
        <source>unknown page kind "%s" (%s)</source>
        <translation>‫unknown page kind "%s" (%s)‬</translation>
    </message>
    <message>
        <source>larger than 16 MiB; an answers file is a short text</source>
        <translation>‫larger than 16 MiB; an answers file is a short text‬</translation>
    </message>
    <message>
        <source>a line longer than 64 KiB</source>
        <translation>‫a line longer than 64 KiB‬</translation>
    </message>
    <message>
        <source>and %zu more problems</source>
        <translation>‫and %zu more problems‬</translation>
    </message>
    <message>
        <source>is a directory, not a regular file</source>
        <translation>‫is a directory, not a regular file‬</translation>
    </message>
    <message>
        <source>is a character device, not a regular file</source>
        <translation>‫is a character device, not a regular file‬</translation>
    </message>
    <message>
        <source>is a block device, not a regular file</source>
        <translation>‫is a block device, not a regular file‬</translation>
    </message>
    <message>
        <source>is a FIFO, not a regular file</source>
        <translation>‫is a FIFO, not a regular file‬</translation>
    </message>
    <message>
        <source>is a socket, not a regular file</source>
        <translation>‫is a socket, not a regular file‬</translation>
    </message>
    <message>
        <source>is not a regular file</source>
        <translation>‫is not a regular file‬</translation>
    </message>
    <message>
        <source>cannot be read: %s</source>
        <translation>‫cannot be read: %s‬</translation>
    </message>
</context>
<context>
    <name>Application</name>
    <message>
        <source>Ready</source>
        <translation>‫Ready‬</translation>
    </message>
    <message>
        <source>%d items</source>
        <translation>‫%d items‬</translation>
    </message>
</context>
<context>
    <name>Client</name>
    <message>
        <source>runtime directory refused: %s</source>
        <translation>‫runtime directory refused: %s‬</translation>
    </message>
    <message>
        <source>%s: path too long</source>
        <translation>‫%s: path too long‬</translation>
    </message>
    <message>
        <source>the monitor is busy and took no connection</source>
        <translation>‫the monitor is busy and took no connection‬</translation>
    </message>
    <message>
        <source>the monitor took no message in time</source>
        <translation>‫the monitor took no message in time‬</translation>
    </message>
    <message>
        <source>no answer from the display monitor in time</source>
        <translation>‫no answer from the display monitor in time‬</translation>
    </message>
    <message>
        <source>message longer than %d bytes</source>
        <translation>‫message longer than %d bytes‬</translation>
    </message>
    <message>
        <source>refused</source>
        <translation>‫refused‬</translation>
    </message>
    <message>
        <source>the display monitor does not understand bound requests (it is older than this client; ask the old way with --legacy)</source>
        <translation>‫the display monitor does not understand bound requests (it is older than this client; ask the old way with --legacy)‬</translation>
    </message>
    <message>
        <source>the page went away without an answer (the monitor has gone)</source>
        <translation>‫the page went away without an answer (the monitor has gone)‬</translation>
    </message>
    <message>
        <source>the display monitor answered a bound request with something else</source>
        <translation>‫the display monitor answered a bound request with something else‬</translation>
    </message>
    <message>
        <source>message longer than %d bytes, what a bound request leaves for it</source>
        <translation>‫message longer than %d bytes, what a bound request leaves for it‬</translation>
    </message>
    <message>
        <source>not a page request that has an answer</source>
        <translation>‫not a page request that has an answer‬</translation>
    </message>
    <message>
        <source>no display monitor is running for this runtime directory (%s)</source>
        <translation>‫no display monitor is running for this runtime directory (%s)‬</translation>
    </message>
    <message>
        <source>refused: %s</source>
        <translation>‫refused: %s‬</translation>
    </message>
    <message>
        <source>error %d: %s</source>
        <translation>‫error %d: %s‬</translation>
    </message>
</context>
<context>
    <name>EditPath</name>
    <message>
        <source>Pick a Directory</source>
        <translation>‫Pick a Directory‬</translation>
    </message>
    <message>
        <source>Find directory</source>
        <translation>‫Find directory‬</translation>
    </message>
</context>
<context>
    <name>Error</name>
    <message>
        <source>unknown option '%s'</source>
        <translation>‫unknown option '%s'‬</translation>
    </message>
    <message>
        <source>option '%s' takes no value</source>
        <translation>‫option '%s' takes no value‬</translation>
    </message>
    <message>
        <source>%s needs a number of seconds</source>
        <translation>‫%s needs a number of seconds‬</translation>
    </message>
    <message>
        <source>not a number of seconds: '%s'</source>
        <translation>‫not a number of seconds: '%s'‬</translation>
    </message>
    <message>
        <source>--pending takes no TEXT ('%s')</source>
        <translation>‫--pending takes no TEXT ('%s')‬</translation>
    </message>
    <message>
        <source>--answer needs an ID and an ANSWER%s</source>
        <translation>‫--answer needs an ID and an ANSWER%s‬</translation>
    </message>
    <message>
        <source>'-' reads the whole message; no FIELD may follow%s</source>
        <translation>‫'-' reads the whole message; no FIELD may follow%s‬</translation>
    </message>
    <message>
        <source>--log needs a TEXT%s</source>
        <translation>‫--log needs a TEXT%s‬</translation>
    </message>
    <message>
        <source>no TEXT to send%s</source>
        <translation>‫no TEXT to send%s‬</translation>
    </message>
    <message>
        <source>tolsend: cannot start %s: %s
</source>
        <translation>‫tolsend: cannot start %s: %s
‬</translation>
    </message>
    <message>
        <source>tolsend: %s started, but it did not serve this runtime directory in time
</source>
        <translation>‫tolsend: %s started, but it did not serve this runtime directory in time
‬</translation>
    </message>
    <message>
        <source>tolsend: the monitor does not list or answer waiting pages (an older monitor)
</source>
        <translation>‫tolsend: the monitor does not list or answer waiting pages (an older monitor)
‬</translation>
    </message>
    <message>
        <source>not a page id: '%s' (tolsend --pending lists them)</source>
        <translation>‫not a page id: '%s' (tolsend --pending lists them)‬</translation>
    </message>
    <message>
        <source>tolsend: the answer is longer than the monitor takes
</source>
        <translation>‫tolsend: the answer is longer than the monitor takes
‬</translation>
    </message>
    <message>
        <source>tolsend: cannot read standard input: %s
</source>
        <translation>‫tolsend: cannot read standard input: %s
‬</translation>
    </message>
    <message>
        <source>tolvane --help lists the options</source>
        <translation>‫tolvane --help lists the options‬</translation>
    </message>
    <message>
        <source>unknown option %s</source>
        <translation>‫unknown option %s‬</translation>
    </message>
    <message>
        <source>option %s needs a value</source>
        <translation>‫option %s needs a value‬</translation>
    </message>
    <message>
        <source>bad value for %s</source>
        <translation>‫bad value for %s‬</translation>
    </message>
    <message>
        <source>tolvane: no copy of the sample kit of your own (%s); using %s
</source>
        <translation>‫tolvane: no copy of the sample kit of your own (%s); using %s
‬</translation>
    </message>
    <message>
        <source>tolvane: a monitor already runs for the runtime directory %s
</source>
        <translation>‫tolvane: a monitor already runs for the runtime directory %s
‬</translation>
    </message>
    <message>
        <source>--unanswered ask needs a window, and --headless has none</source>
        <translation>‫--unanswered ask needs a window, and --headless has none‬</translation>
    </message>
    <message>
        <source>--exit-when-done needs --sequence or --install</source>
        <translation>‫--exit-when-done needs --sequence or --install‬</translation>
    </message>
    <message>
        <source>tolvane: runtime directory refused: %s
</source>
        <translation>‫tolvane: runtime directory refused: %s
‬</translation>
    </message>
    <message>
        <source>tolvane: no X display found (%s); start it in a desktop session, or in a terminal with --frontend terminal, or without either as: tolvane --headless
</source>
        <translation>‫tolvane: no X display found (%s); start it in a desktop session, or in a terminal with --frontend terminal, or without either as: tolvane --headless
‬</translation>
    </message>
    <message>
        <source>tolvane: no X display found (%s); no terminal either to show the monitor in: start it in a desktop session or a terminal, or without either as: tolvane --headless
</source>
        <translation>‫tolvane: no X display found (%s); no terminal either to show the monitor in: start it in a desktop session or a terminal, or without either as: tolvane --headless
‬</translation>
    </message>
    <message>
        <source>tolvane: the desktop front end is not installed (%s); install tolvane-qt, or start it in a terminal with --frontend terminal, or without either as: tolvane --headless
</source>
        <translation>‫tolvane: the desktop front end is not installed (%s); install tolvane-qt, or start it in a terminal with --frontend terminal, or without either as: tolvane --headless
‬</translation>
    </message>
    <message>
        <source>tolvane: the terminal front end cannot be loaded (%s)
</source>
        <translation>‫tolvane: the terminal front end cannot be loaded (%s)
‬</translation>
    </message>
    <message>
        <source>tolvane: standard output is not a terminal and there is no terminal to open instead (%s); start it in a terminal, or without one as: tolvane --headless
</source>
        <translation>‫tolvane: standard output is not a terminal and there is no terminal to open instead (%s); start it in a terminal, or without one as: tolvane --headless
‬</translation>
    </message>
    <message>
        <source>tolvane: standard input is not a terminal and there is no terminal to open instead (%s); start it in a terminal, or without one as: tolvane --headless
</source>
        <translation>‫tolvane: standard input is not a terminal and there is no terminal to open instead (%s); start it in a terminal, or without one as: tolvane --headless
‬</translation>
    </message>
    <message>
        <source>tolvane: the terminal (TERM=%s) is not known here; run the monitor without a screen as: tolvane --headless
</source>
        <translation>‫tolvane: the terminal (TERM=%s) is not known here; run the monitor without a screen as: tolvane --headless
‬</translation>
    </message>
    <message>
        <source>tolvane: the terminal (TERM=%s) cannot move its cursor to draw the pages; run the monitor without a screen as: tolvane --headless
</source>
        <translation>‫tolvane: the terminal (TERM=%s) cannot move its cursor to draw the pages; run the monitor without a screen as: tolvane --headless
‬</translation>
    </message>
    <message>
        <source>tolvane: the terminal (TERM=%s) cannot be used
</source>
        <translation>‫tolvane: the terminal (TERM=%s) cannot be used
‬</translation>
    </message>
    <message>
        <source>%s needs a value (%s), not the option %s</source>
        <translation>‫%s needs a value (%s), not the option %s‬</translation>
    </message>
    <message>
        <source>%s is not a directory</source>
        <translation>‫%s is not a directory‬</translation>
    </message>
    <message>
        <source>%s is owned by uid %u, not by this user</source>
        <translation>‫%s is owned by uid %u, not by this user‬</translation>
    </message>
    <message>
        <source>%s is open to other users (mode %03o)</source>
        <translation>‫%s is open to other users (mode %03o)‬</translation>
    </message>
    <message>
        <source>%s: path too long</source>
        <translation>‫%s: path too long‬</translation>
    </message>
    <message>
        <source>tolsend: refused: %s
</source>
        <translation>‫tolsend: refused: %s
‬</translation>
    </message>
    <message>
        <source>WpLocate: unknown option %s
</source>
        <translation>‫WpLocate: unknown option %s
‬</translation>
    </message>
    <message>
        <source>WpLocate: no object with the id %s
</source>
        <translation>‫WpLocate: no object with the id %s
‬</translation>
    </message>
    <message>
        <source>%s: cannot be written: %s</source>
        <translation>‫%s: cannot be written: %s‬</translation>
    </message>
</context>
<context>
    <name>FileDialog</name>
    <message>
        <source>Folder</source>
        <translation>‫Folder‬</translation>
    </message>
    <message>
        <source>Special file</source>
        <translation>‫Special file‬</translation>
    </message>
    <message>
        <source>File</source>
        <translation>‫File‬</translation>
    </message>
    <message>
        <source>%s File</source>
        <translation>‫%s File‬</translation>
    </message>
</context>
<context>
    <name>Help</name>
    <message>
        <source>print this help and exit</source>
        <translation>‫print this help and exit‬</translation>
    </message>
    <message>
        <source>print the version and exit</source>
        <translation>‫print the version and exit‬</translation>
    </message>
    <message>
        <source>append the run log to PATH</source>
        <translation>‫append the run log to PATH‬</translation>
    </message>
    <message>
        <source>take the scripts, sequences and log from DIR</source>
        <translation>‫take the scripts, sequences and log from DIR‬</translation>
    </message>
    <message>
        <source>show the monitor in a window, or in this terminal</source>
        <translation>‫show the monitor in a window, or in this terminal‬</translation>
    </message>
    <message>
        <source>The display monitor of the installer scripts.</source>
        <translation>‫The display monitor of the installer scripts.‬</translation>
    </message>
    <message>
        <source>do not start ApplicationEd.cmd INIT at start-up</source>
        <translation>‫do not start ApplicationEd.cmd INIT at start-up‬</translation>
    </message>
    <message>
        <source>Exit status:</source>
        <translation>‫Exit status:‬</translation>
    </message>
    <message>
        <source>the monitor ended normally or the run completed</source>
        <translation>‫the monitor ended normally or the run completed‬</translation>
    </message>
    <message>
        <source>start-up failed, or another monitor serves this runtime directory</source>
        <translation>‫start-up failed, or another monitor serves this runtime directory‬</translation>
    </message>
    <message>
        <source>a usage error, or an answers file that cannot be used</source>
        <translation>‫a usage error, or an answers file that cannot be used‬</translation>
    </message>
    <message>
        <source>the sequence or the install failed, or could not start</source>
        <translation>‫the sequence or the install failed, or could not start‬</translation>
    </message>
    <message>
        <source>the sequence was stopped, or the install cancelled</source>
        <translation>‫the sequence was stopped, or the install cancelled‬</translation>
    </message>
    <message>
        <source>a page went unanswered, or its entry was refused</source>
        <translation>‫a page went unanswered, or its entry was refused‬</translation>
    </message>
    <message>
        <source>Environment:</source>
        <translation>‫Environment:‬</translation>
    </message>
    <message>
        <source>the program directory, unless --program-dir is given</source>
        <translation>‫the program directory, unless --program-dir is given‬</translation>
    </message>
    <message>
        <source>where the endpoint and the instance lock live (default: $XDG_RUNTIME_DIR/tolvane, else /tmp/tolvane-UID)</source>
        <translation>‫where the endpoint and the instance lock live (default: $XDG_RUNTIME_DIR/tolvane, else /tmp/tolvane-UID)‬</translation>
    </message>
    <message>
        <source>append the run log to this file, as --log-file does</source>
        <translation>‫append the run log to this file, as --log-file does‬</translation>
    </message>
    <message>
        <source>the command that opens the manual (default: xdg-open)</source>
        <translation>‫the command that opens the manual (default: xdg-open)‬</translation>
    </message>
    <message>
        <source>answer pages from FILE</source>
        <translation>‫answer pages from FILE‬</translation>
    </message>
    <message>
        <source>check FILE as --answers reads it, then exit</source>
        <translation>‫check FILE as --answers reads it, then exit‬</translation>
    </message>
    <message>
        <source>a page without an entry: ask (shown), default (OK untouched), fail (exit 6), wait (for tolsend --answer)</source>
        <translation>‫a page without an entry: ask (shown), default (OK untouched), fail (exit 6), wait (for tolsend --answer)‬</translation>
    </message>
    <message>
        <source>write every answer given to FILE, as --answers reads it, with each page's text</source>
        <translation>‫write every answer given to FILE, as --answers reads it, with each page's text‬</translation>
    </message>
    <message>
        <source>leave pages answered from a file in sight a moment</source>
        <translation>‫leave pages answered from a file in sight a moment‬</translation>
    </message>
    <message>
        <source>no window; log lines also to standard output</source>
        <translation>‫no window; log lines also to standard output‬</translation>
    </message>
    <message>
        <source>start the sequence NAME once start-up is done</source>
        <translation>‫start the sequence NAME once start-up is done‬</translation>
    </message>
    <message>
        <source>install the application APP once start-up is done</source>
        <translation>‫install the application APP once start-up is done‬</translation>
    </message>
    <message>
        <source>end when that run has ended</source>
        <translation>‫end when that run has ended‬</translation>
    </message>
    <message>
        <source>wait for the answer of the page asked for and print it</source>
        <translation>‫wait for the answer of the page asked for and print it‬</translation>
    </message>
    <message>
        <source>give up after SECONDS (a fraction is fine; default: no limit, 10 s for --pending and --answer)</source>
        <translation>‫give up after SECONDS (a fraction is fine; default: no limit, 10 s for --pending and --answer)‬</translation>
    </message>
    <message>
        <source>with -w: ask the old way, through the monitor's single reply slot and "!dialogwait" (for monitors older than this client)</source>
        <translation>‫with -w: ask the old way, through the monitor's single reply slot and "!dialogwait" (for monitors older than this client)‬</translation>
    </message>
    <message>
        <source>start a monitor when none serves this runtime directory, and wait until it does</source>
        <translation>‫start a monitor when none serves this runtime directory, and wait until it does‬</translation>
    </message>
    <message>
        <source>send the TEXTs, joined by blanks, as a line for the run's log</source>
        <translation>‫send the TEXTs, joined by blanks, as a line for the run's log‬</translation>
    </message>
    <message>
        <source>list the pages that wait for an answer: ID, kind and title, their text and answers below</source>
        <translation>‫list the pages that wait for an answer: ID, kind and title, their text and answers below‬</translation>
    </message>
    <message>
        <source>answer the waiting page ID through its controls, as a user would</source>
        <translation>‫answer the waiting page ID through its controls, as a user would‬</translation>
    </message>
    <message>
        <source>read the message from standard input (one final line feed is dropped)</source>
        <translation>‫read the message from standard input (one final line feed is dropped)‬</translation>
    </message>
    <message>
        <source>the next argument is the TEXT, even if it begins with "-"</source>
        <translation>‫the next argument is the TEXT, even if it begins with "-"‬</translation>
    </message>
    <message>
        <source>show this help</source>
        <translation>‫show this help‬</translation>
    </message>
    <message>
        <source>show the version</source>
        <translation>‫show the version‬</translation>
    </message>
    <message>
        <source>sent; with -w: answered; with --answer: answered</source>
        <translation>‫sent; with -w: answered; with --answer: answered‬</translation>
    </message>
    <message>
        <source>no monitor serves this runtime directory</source>
        <translation>‫no monitor serves this runtime directory‬</translation>
    </message>
    <message>
        <source>usage error</source>
        <translation>‫usage error‬</translation>
    </message>
    <message>
        <source>time limit passed without an answer</source>
        <translation>‫time limit passed without an answer‬</translation>
    </message>
    <message>
        <source>message too long</source>
        <translation>‫message too long‬</translation>
    </message>
    <message>
        <source>refused: a page of its kind is already open</source>
        <translation>‫refused: a page of its kind is already open‬</translation>
    </message>
    <message>
        <source>unanswered: an unattended run refused to answer the page</source>
        <translation>‫unanswered: an unattended run refused to answer the page‬</translation>
    </message>
    <message>
        <source>the page went away unanswered (removed, monitor quit), or too many requests waited</source>
        <translation>‫the page went away unanswered (removed, monitor quit), or too many requests waited‬</translation>
    </message>
    <message>
        <source>the monitor does not understand the bound form (an older monitor; use --legacy)</source>
        <translation>‫the monitor does not understand the bound form (an older monitor; use --legacy)‬</translation>
    </message>
    <message>
        <source>--answer: refused, an answer that page could never give</source>
        <translation>‫--answer: refused, an answer that page could never give‬</translation>
    </message>
    <message>
        <source>--answer: no page waits for an answer with that ID</source>
        <translation>‫--answer: no page waits for an answer with that ID‬</translation>
    </message>
    <message>
        <source>Sends TEXT and the FIELDs, joined by line feeds, to the display monitor as one
message; lists and answers the pages that wait for an answer.

</source>
        <translation>‫Sends TEXT and the FIELDs, joined by line feeds, to the display monitor as one
message; lists and answers the pages that wait for an answer.

‬</translation>
    </message>
    <message>
        <source>where the monitor's endpoint is looked for (default: $XDG_RUNTIME_DIR/tolvane, else /tmp/tolvane-UID)</source>
        <translation>‫where the monitor's endpoint is looked for (default: $XDG_RUNTIME_DIR/tolvane, else /tmp/tolvane-UID)‬</translation>
    </message>
    <message>
        <source>Usage: tolvane [/n] [OPTION]...</source>
        <translation>‫Usage: tolvane [/n] [OPTION]...‬</translation>
    </message>
    <message>
        <source>Usage: tolsend [-w] [-t SECONDS] [-l] [-s] TEXT [FIELD...] | - | --log TEXT...
       tolsend [-t SECONDS] --pending | --answer ID ANSWER
</source>
        <translation>‫Usage: tolsend [-w] [-t SECONDS] [-l] [-s] TEXT [FIELD...] | - | --log TEXT...
       tolsend [-t SECONDS] --pending | --answer ID ANSWER
‬</translation>
    </message>
    <message>
        <source>usage: WpLocate &lt;object id&gt;
</source>
        <translation>‫usage: WpLocate &lt;object id&gt;
‬</translation>
    </message>
    <message>
        <source>the next argument is the object id, even if it begins with "-"</source>
        <translation>‫the next argument is the object id, even if it begins with "-"‬</translation>
    </message>
    <message>
        <source>Usage: WpLocate &lt;object id&gt;
</source>
        <translation>‫Usage: WpLocate &lt;object id&gt;
‬</translation>
    </message>
    <message>
        <source>Prints the file-system path of the desktop object with the given id,
for example WpLocate "&lt;WP_DESKTOP&gt;".

</source>
        <translation>‫Prints the file-system path of the desktop object with the given id,
for example WpLocate "&lt;WP_DESKTOP&gt;".

‬</translation>
    </message>
    <message>
        <source>the path was printed</source>
        <translation>‫the path was printed‬</translation>
    </message>
    <message>
        <source>no object with that id (nothing on standard output)</source>
        <translation>‫no object with that id (nothing on standard output)‬</translation>
    </message>
    <message>
        <source>a usage error: no argument, or an unknown option</source>
        <translation>‫a usage error: no argument, or an unknown option‬</translation>
    </message>
    <message>
        <source>the desktop directory (else the one of user-dirs.dirs, else ~/Desktop)</source>
        <translation>‫the desktop directory (else the one of user-dirs.dirs, else ~/Desktop)‬</translation>
    </message>
    <message>
        <source>where the record of created objects is kept (default: ~/.local/share)</source>
        <translation>‫where the record of created objects is kept (default: ~/.local/share)‬</translation>
    </message>
</context>
<context>
    <name>Layout</name>
    <message>
        <source>LTR</source>
        <translation>RTL</translation>
    </message>
</context>
<context>
    <name>Log</name>
    <message>
        <source>Save Log File As</source>
        <translation>‫Save Log File As‬</translation>
    </message>
    <message>
        <source>%d lines</source>
        <translation>‫%d lines‬</translation>
    </message>
</context>
<context>
    <name>Message</name>
    <message>
        <source>Internal Error: Attempted to make %s the default button, but no button with that name was found.</source>
        <translation>‫Internal Error: Attempted to make %s the default button, but no button with that name was found.‬</translation>
    </message>
    <message>
        <source>The edited path is longer than %d characters and cannot be passed on. Please shorten it.</source>
        <translation>‫The edited path is longer than %d characters and cannot be passed on. Please shorten it.‬</translation>
    </message>
    <message>
        <source>Error %i opening the user manual.</source>
        <translation>‫Error %i opening the user manual.‬</translation>
    </message>
    <message>
        <source>Rats! The url object could not be created!</source>
        <translation>‫Rats! The url object could not be created!‬</translation>
    </message>
    <message>
        <source>The log could not be saved as %s: %s.</source>
        <translation>‫The log could not be saved as %s: %s.‬</translation>
    </message>
    <message>
        <source>Error %i locating application groups in %s.</source>
        <translation>‫Error %i locating application groups in %s.‬</translation>
    </message>
    <message>
        <source>Error %i locating application groupsin %s.</source>
        <translation>‫Error %i locating application groupsin %s.‬</translation>
    </message>
    <message>
        <source>DosStartSession returned %d</source>
        <translation>‫DosStartSession returned %d‬</translation>
    </message>
    <message>
        <source>DosReadQueue Failed</source>
        <translation>‫DosReadQueue Failed‬</translation>
    </message>
    <message>
        <source>Error creating the display monitor window</source>
        <translation>‫Error creating the display monitor window‬</translation>
    </message>
</context>
<context>
    <name>Query</name>
    <message>
        <source>Open File</source>
        <translation>‫Open File‬</translation>
    </message>
</context>
<context>
    <name>Refusal</name>
    <message>
        <source>only a page request that has an answer can be bound</source>
        <translation>‫only a page request that has an answer can be bound‬</translation>
    </message>
    <message>
        <source>too many requests are waiting for their pages</source>
        <translation>‫too many requests are waiting for their pages‬</translation>
    </message>
    <message>
        <source>out of memory</source>
        <translation>‫out of memory‬</translation>
    </message>
    <message>
        <source>the monitor could not take the request</source>
        <translation>‫the monitor could not take the request‬</translation>
    </message>
    <message>
        <source>the page could not be built</source>
        <translation>‫the page could not be built‬</translation>
    </message>
    <message>
        <source>the monitor has quit</source>
        <translation>‫the monitor has quit‬</translation>
    </message>
    <message>
        <source>the message was replaced by another request</source>
        <translation>‫the message was replaced by another request‬</translation>
    </message>
    <message>
        <source>unanswered in an unattended run (no entry)</source>
        <translation>‫unanswered in an unattended run (no entry)‬</translation>
    </message>
    <message>
        <source>unanswered in an unattended run (its entry was refused)</source>
        <translation>‫unanswered in an unattended run (its entry was refused)‬</translation>
    </message>
    <message>
        <source>the entry field holds at most 250 characters</source>
        <translation>‫the entry field holds at most 250 characters‬</translation>
    </message>
    <message>
        <source>the page answers OK or Cancel</source>
        <translation>‫the page answers OK or Cancel‬</translation>
    </message>
    <message>
        <source>the page answers OK</source>
        <translation>‫the page answers OK‬</translation>
    </message>
    <message>
        <source>a List page gives no answer; its entry is "Close"</source>
        <translation>‫a List page gives no answer; its entry is "Close"‬</translation>
    </message>
    <message>
        <source>a %s page is already open</source>
        <translation>‫a %s page is already open‬</translation>
    </message>
    <message>
        <source>no page waits for an answer with the id %s</source>
        <translation>‫no page waits for an answer with the id %s‬</translation>
    </message>
    <message>
        <source>"%s" is not one of the choices (%s)</source>
        <translation>‫"%s" is not one of the choices (%s)‬</translation>
    </message>
    <message>
        <source>"%s" is not items of this list joined with ";" in list order</source>
        <translation>‫"%s" is not items of this list joined with ";" in list order‬</translation>
    </message>
    <message>
        <source>"%s" is not an item of this list</source>
        <translation>‫"%s" is not an item of this list‬</translation>
    </message>
    <message>
        <source>"%s" is not every item of this list in order, "#"-separated, unchecked ones after "!" (or empty for Cancel)</source>
        <translation>‫"%s" is not every item of this list in order, "#"-separated, unchecked ones after "!" (or empty for Cancel)‬</translation>
    </message>
    <message>
        <source>the path is longer than the %s characters a reply holds</source>
        <translation>‫the path is longer than the %s characters a reply holds‬</translation>
    </message>
    <message>
        <source>Save gives every entry followed by ";", Discard the path as it came</source>
        <translation>‫Save gives every entry followed by ";", Discard the path as it came‬</translation>
    </message>
</context>
<context>
    <name>Tab</name>
    <message>
        <source>Application</source>
        <translation>‫Application‬</translation>
    </message>
    <message>
        <source>Sequence</source>
        <translation>‫Sequence‬</translation>
    </message>
    <message>
        <source>Log</source>
        <translation>‫Log‬</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>‫Help‬</translation>
    </message>
</context>
<context>
    <name>Terminal</name>
    <message>
        <source>Picture</source>
        <translation>‫Picture‬</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>‫OK‬</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>‫Cancel‬</translation>
    </message>
    <message>
        <source>Not a directory</source>
        <translation>‫Not a directory‬</translation>
    </message>
    <message>
        <source>Give a file name</source>
        <translation>‫Give a file name‬</translation>
    </message>
    <message>
        <source>Directory: </source>
        <translation>‫Directory: ‬</translation>
    </message>
    <message>
        <source>File: </source>
        <translation>‫File: ‬</translation>
    </message>
    <message>
        <source>F6 next page</source>
        <translation>‫F6 next page‬</translation>
    </message>
    <message>
        <source>Esc 6 next page</source>
        <translation>‫Esc 6 next page‬</translation>
    </message>
    <message>
        <source>F10 quit</source>
        <translation>‫F10 quit‬</translation>
    </message>
    <message>
        <source>Esc 0 quit</source>
        <translation>‫Esc 0 quit‬</translation>
    </message>
    <message>
        <source>-- more --</source>
        <translation>‫-- more --‬</translation>
    </message>
</context>
<context>
    <name>Texts</name>
    <message>
        <source>Processing, please wait.</source>
        <translation>‫Processing, please wait.‬</translation>
    </message>
</context>
<context>
    <name>dlg200</name>
    <message>
        <source>~Copy</source>
        <translation>‫~Copy‬</translation>
    </message>
    <message>
        <source>Save ~As</source>
        <translation>‫Save ~As‬</translation>
    </message>
</context>
<context>
    <name>dlg250</name>
    <message>
        <source>~Open</source>
        <translation>‫~Open‬</translation>
    </message>
    <message>
        <source>User Manual</source>
        <translation>‫User Manual‬</translation>
    </message>
    <message>
        <source>Build Date</source>
        <translation>‫Build Date‬</translation>
    </message>
    <message>
        <source>Build Date: %s</source>
        <translation>‫Build Date: %s‬</translation>
    </message>
</context>
<context>
    <name>dlg300</name>
    <message>
        <source>O~K</source>
        <translation>‫O~K‬</translation>
    </message>
    <message>
        <source>~Browse</source>
        <translation>‫~Browse‬</translation>
    </message>
</context>
<context>
    <name>dlg350</name>
    <message>
        <source>O~K</source>
        <translation>‫O~K‬</translation>
    </message>
</context>
<context>
    <name>dlg400</name>
    <message>
        <source>O~K</source>
        <translation>‫O~K‬</translation>
    </message>
    <message>
        <source>~Cancel</source>
        <translation>‫~Cancel‬</translation>
    </message>
</context>
<context>
    <name>dlg450</name>
    <message>
        <source>Standard Catalog</source>
        <translation>‫Standard Catalog‬</translation>
    </message>
    <message>
        <source>Choose one or more items from this list.</source>
        <translation>‫Choose one or more items from this list.‬</translation>
    </message>
    <message>
        <source>O~K</source>
        <translation>‫O~K‬</translation>
    </message>
    <message>
        <source>~All</source>
        <translation>‫~All‬</translation>
    </message>
    <message>
        <source>~None</source>
        <translation>‫~None‬</translation>
    </message>
</context>
<context>
    <name>dlg500</name>
    <message>
        <source>Standard Catalog</source>
        <translation>‫Standard Catalog‬</translation>
    </message>
    <message>
        <source>Choose one item from this list.</source>
        <translation>‫Choose one item from this list.‬</translation>
    </message>
    <message>
        <source>O~K</source>
        <translation>‫O~K‬</translation>
    </message>
</context>
<context>
    <name>dlg550</name>
    <message>
        <source>Double click to choose item.</source>
        <translation>‫Double click to choose item.‬</translation>
    </message>
    <message>
        <source>Select an item from the list</source>
        <translation>‫Select an item from the list‬</translation>
    </message>
    <message>
        <source>O~K</source>
        <translation>‫O~K‬</translation>
    </message>
    <message>
        <source>~Cancel</source>
        <translation>‫~Cancel‬</translation>
    </message>
</context>
<context>
    <name>dlg600</name>
    <message>
        <source>Select an item from the list</source>
        <translation>‫Select an item from the list‬</translation>
    </message>
    <message>
        <source>~Close</source>
        <translation>‫~Close‬</translation>
    </message>
    <message>
        <source>~Edit</source>
        <translation>‫~Edit‬</translation>
    </message>
</context>
<context>
    <name>dlg700</name>
    <message>
        <source>Stop</source>
        <translation>‫Stop‬</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>‫Start‬</translation>
    </message>
    <message>
        <source>Message:</source>
        <translation>‫Message:‬</translation>
    </message>
    <message>
        <source>Progress:</source>
        <translation>‫Progress:‬</translation>
    </message>
    <message>
        <source>Application:</source>
        <translation>‫Application:‬</translation>
    </message>
    <message>
        <source>Line:</source>
        <translation>‫Line:‬</translation>
    </message>
    <message>
        <source>Sequence:</source>
        <translation>‫Sequence:‬</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>‫Delete‬</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>‫Import‬</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>‫Resume‬</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>‫Pause‬</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>‫Settings‬</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>‫Edit‬</translation>
    </message>
</context>
<context>
    <name>dlg720</name>
    <message>
        <source>Promote</source>
        <translation>‫Promote‬</translation>
    </message>
    <message>
        <source>Demote</source>
        <translation>‫Demote‬</translation>
    </message>
    <message>
        <source>New</source>
        <translation>‫New‬</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>‫Delete‬</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>‫Save‬</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>‫Discard‬</translation>
    </message>
    <message>
        <source>Edit PATH</source>
        <translation>‫Edit PATH‬</translation>
    </message>
</context>
<context>
    <name>dlg729</name>
    <message>
        <source>Message:</source>
        <translation>‫Message:‬</translation>
    </message>
    <message>
        <source>Status: Initializing</source>
        <translation>‫Status: Initializing‬</translation>
    </message>
    <message>
        <source>0 items</source>
        <translation>‫0 items‬</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>‫Settings‬</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>‫Refresh‬</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>‫Install‬</translation>
    </message>
    <message>
        <source>Applications to include</source>
        <translation>‫Applications to include‬</translation>
    </message>
    <message>
        <source>Local</source>
        <translation>‫Local‬</translation>
    </message>
    <message>
        <source>Web</source>
        <translation>‫Web‬</translation>
    </message>
    <message>
        <source>Up to Date</source>
        <translation>‫Up to Date‬</translation>
    </message>
    <message>
        <source>Update Available</source>
        <translation>‫Update Available‬</translation>
    </message>
    <message>
        <source>Not Installed</source>
        <translation>‫Not Installed‬</translation>
    </message>
    <message>
        <source>Welcome to Tolvane Special!</source>
        <translation>‫Welcome to Tolvane Special!‬</translation>
    </message>
</context>
</TS>

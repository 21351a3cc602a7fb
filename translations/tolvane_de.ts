<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>Answers</name>
    <message>
        <source>a part between two &quot;*&quot; that holds &quot;?&quot; may be at most %d bytes long</source>
        <translation>ein Teil zwischen zwei „*“, der „?“ enthält, darf höchstens %d Bytes lang sein</translation>
    </message>
    <message>
        <source>\x needs two hex digits (not 00)</source>
        <translation>\x braucht zwei Hexadezimalziffern (nicht 00)</translation>
    </message>
    <message>
        <source>unknown escape \%c</source>
        <translation>unbekannte Escape-Sequenz \%c</translation>
    </message>
    <message>
        <source>the closing quote is missing</source>
        <translation>das schließende Anführungszeichen fehlt</translation>
    </message>
    <message>
        <source>text after the closing quote</source>
        <translation>Text nach dem schließenden Anführungszeichen</translation>
    </message>
    <message>
        <source>%s has no title</source>
        <translation>%s hat keinen Titel</translation>
    </message>
    <message>
        <source>%s has no answer</source>
        <translation>%s hat keine Antwort</translation>
    </message>
    <message>
        <source>%s &quot;%s&quot; is given twice (first at line %d)</source>
        <translation>%s „%s“ ist doppelt angegeben (zuerst in Zeile %d)</translation>
    </message>
    <message>
        <source>%s &quot;%s&quot;: %s, not &quot;%s&quot;</source>
        <translation>%s „%s“: %s, nicht „%s“</translation>
    </message>
    <message>
        <source>expected &quot;[kind]&quot; or &quot;key = value&quot;</source>
        <translation>erwartet wird „[kind]“ oder „key = value“</translation>
    </message>
    <message>
        <source>&quot;%s&quot; outside an entry</source>
        <translation>„%s“ außerhalb eines Eintrags</translation>
    </message>
    <message>
        <source>occurrence must be a whole number from 1</source>
        <translation>occurrence muss eine ganze Zahl ab 1 sein</translation>
    </message>
    <message>
        <source>unknown key &quot;%s&quot; (title, occurrence, answer)</source>
        <translation>unbekannter Schlüssel „%s“ (title, occurrence, answer)</translation>
    </message>
    <message>
        <source>%s is given twice in this entry</source>
        <translation>%s ist in diesem Eintrag doppelt angegeben</translation>
    </message>
    <message>
        <source>a NUL byte</source>
        <translation>ein NUL-Byte</translation>
    </message>
    <message>
        <source>not UTF-8 (byte 0x%s in column %zu); other bytes are written as \x%s in a quoted value</source>
        <translation>kein UTF-8 (Byte 0x%s in Spalte %zu); andere Bytes werden in einem Wert in Anführungszeichen als \x%s geschrieben</translation>
    </message>
    <message>
        <source>&quot;[&quot; without &quot;]&quot;</source>
        <translation>„[“ ohne „]“</translation>
    </message>
    <message>
        <source>unknown page kind &quot;%s&quot; (%s)</source>
        <translation>unbekannte Seitenart „%s“ (%s)</translation>
    </message>
    <message>
        <source>larger than 16 MiB; an answers file is a short text</source>
        <translation>größer als 16 MiB; eine Antwortdatei ist ein kurzer Text</translation>
    </message>
    <message>
        <source>a line longer than 64 KiB</source>
        <translation>eine Zeile länger als 64 KiB</translation>
    </message>
    <message>
        <source>and %zu more problems</source>
        <translation>und %zu weitere Probleme</translation>
    </message>
    <message>
        <source>is a directory, not a regular file</source>
        <translation>ist ein Verzeichnis, keine reguläre Datei</translation>
    </message>
    <message>
        <source>is a character device, not a regular file</source>
        <translation>ist ein zeichenorientiertes Gerät, keine reguläre Datei</translation>
    </message>
    <message>
        <source>is a block device, not a regular file</source>
        <translation>ist ein blockorientiertes Gerät, keine reguläre Datei</translation>
    </message>
    <message>
        <source>is a FIFO, not a regular file</source>
        <translation>ist ein FIFO, keine reguläre Datei</translation>
    </message>
    <message>
        <source>is a socket, not a regular file</source>
        <translation>ist ein Socket, keine reguläre Datei</translation>
    </message>
    <message>
        <source>is not a regular file</source>
        <translation>ist keine reguläre Datei</translation>
    </message>
    <message>
        <source>cannot be read: %s</source>
        <translation>kann nicht gelesen werden: %s</translation>
    </message>
</context>
<context>
    <name>Application</name>
    <message>
        <source>Ready</source>
        <translation>Bereit</translation>
    </message>
    <message>
        <source>%d items</source>
        <translation>%d Einträge</translation>
    </message>
</context>
<context>
    <name>Client</name>
    <message>
        <source>runtime directory refused: %s</source>
        <translation>Laufzeitverzeichnis abgelehnt: %s</translation>
    </message>
    <message>
        <source>%s: path too long</source>
        <translation>%s: Pfad zu lang</translation>
    </message>
    <message>
        <source>the monitor is busy and took no connection</source>
        <translation>der Monitor ist beschäftigt und hat keine Verbindung angenommen</translation>
    </message>
    <message>
        <source>the monitor took no message in time</source>
        <translation>der Monitor hat die Nachricht nicht rechtzeitig angenommen</translation>
    </message>
    <message>
        <source>no answer from the display monitor in time</source>
        <translation>keine Antwort vom Anzeigemonitor in der vorgegebenen Zeit</translation>
    </message>
    <message>
        <source>message longer than %d bytes</source>
        <translation>Nachricht länger als %d Bytes</translation>
    </message>
    <message>
        <source>refused</source>
        <translation>abgelehnt</translation>
    </message>
    <message>
        <source>the display monitor does not understand bound requests (it is older than this client; ask the old way with --legacy)</source>
        <translation>der Anzeigemonitor versteht keine gebundenen Anfragen (er ist älter als dieser Client; fragen Sie mit --legacy auf die alte Art)</translation>
    </message>
    <message>
        <source>the page went away without an answer (the monitor has gone)</source>
        <translation>die Seite verschwand ohne Antwort (der Monitor ist nicht mehr da)</translation>
    </message>
    <message>
        <source>the display monitor answered a bound request with something else</source>
        <translation>der Anzeigemonitor hat auf eine gebundene Anfrage etwas anderes geantwortet</translation>
    </message>
    <message>
        <source>message longer than %d bytes, what a bound request leaves for it</source>
        <translation>Nachricht länger als die %d Bytes, die eine gebundene Anfrage ihr lässt</translation>
    </message>
    <message>
        <source>not a page request that has an answer</source>
        <translation>keine Seitenanfrage, die eine Antwort hat</translation>
    </message>
    <message>
        <source>no display monitor is running for this runtime directory (%s)</source>
        <translation>für dieses Laufzeitverzeichnis läuft kein Anzeigemonitor (%s)</translation>
    </message>
    <message>
        <source>refused: %s</source>
        <translation>abgelehnt: %s</translation>
    </message>
    <message>
        <source>error %d: %s</source>
        <translation>Fehler %d: %s</translation>
    </message>
</context>
<context>
    <name>EditPath</name>
    <message>
        <source>Pick a Directory</source>
        <translation>Ordner wählen</translation>
    </message>
    <message>
        <source>Find directory</source>
        <translation>Ordner suchen</translation>
    </message>
</context>
<context>
    <name>Error</name>
    <message>
        <source>unknown option &apos;%s&apos;</source>
        <translation>unbekannte Option „%s“</translation>
    </message>
    <message>
        <source>option &apos;%s&apos; takes no value</source>
        <translation>die Option „%s“ nimmt keinen Wert</translation>
    </message>
    <message>
        <source>%s needs a number of seconds</source>
        <translation>%s braucht eine Anzahl Sekunden</translation>
    </message>
    <message>
        <source>not a number of seconds: &apos;%s&apos;</source>
        <translation>keine Anzahl Sekunden: „%s“</translation>
    </message>
    <message>
        <source>--pending takes no TEXT (&apos;%s&apos;)</source>
        <translation>--pending nimmt keinen TEXT („%s“)</translation>
    </message>
    <message>
        <source>--answer needs an ID and an ANSWER%s</source>
        <translation>--answer braucht eine ID und eine ANSWER%s</translation>
    </message>
    <message>
        <source>&apos;-&apos; reads the whole message; no FIELD may follow%s</source>
        <translation>„-“ liest die ganze Nachricht; kein FIELD darf folgen%s</translation>
    </message>
    <message>
        <source>--log needs a TEXT%s</source>
        <translation>--log braucht einen TEXT%s</translation>
    </message>
    <message>
        <source>no TEXT to send%s</source>
        <translation>kein TEXT zum Senden%s</translation>
    </message>
    <message>
        <source>tolsend: cannot start %s: %s
</source>
        <translation>tolsend: %s kann nicht gestartet werden: %s
</translation>
    </message>
    <message>
        <source>tolsend: %s started, but it did not serve this runtime directory in time
</source>
        <translation>tolsend: %s wurde gestartet, hat dieses Laufzeitverzeichnis aber nicht rechtzeitig bedient
</translation>
    </message>
    <message>
        <source>tolsend: the monitor does not list or answer waiting pages (an older monitor)
</source>
        <translation>tolsend: der Monitor listet und beantwortet keine wartenden Seiten (ein älterer Monitor)
</translation>
    </message>
    <message>
        <source>not a page id: &apos;%s&apos; (tolsend --pending lists them)</source>
        <translation>keine Seiten-ID: „%s“ (tolsend --pending listet sie)</translation>
    </message>
    <message>
        <source>tolsend: the answer is longer than the monitor takes
</source>
        <translation>tolsend: die Antwort ist länger, als der Monitor annimmt
</translation>
    </message>
    <message>
        <source>tolsend: cannot read standard input: %s
</source>
        <translation>tolsend: die Standardeingabe kann nicht gelesen werden: %s
</translation>
    </message>
    <message>
        <source>tolvane --help lists the options</source>
        <translation>tolvane --help listet die Optionen</translation>
    </message>
    <message>
        <source>unknown option %s</source>
        <translation>unbekannte Option %s</translation>
    </message>
    <message>
        <source>option %s needs a value</source>
        <translation>die Option %s braucht einen Wert</translation>
    </message>
    <message>
        <source>bad value for %s</source>
        <translation>ungültiger Wert für %s</translation>
    </message>
    <message>
        <source>tolvane: no copy of the sample kit of your own (%s); using %s
</source>
        <translation>tolvane: keine eigene Kopie des Beispielkits (%s); %s wird verwendet
</translation>
    </message>
    <message>
        <source>tolvane: a monitor already runs for the runtime directory %s
</source>
        <translation>tolvane: für das Laufzeitverzeichnis %s läuft bereits ein Monitor
</translation>
    </message>
    <message>
        <source>--unanswered ask needs a window, and --headless has none</source>
        <translation>--unanswered ask braucht ein Fenster, und --headless hat keines</translation>
    </message>
    <message>
        <source>--exit-when-done needs --sequence or --install</source>
        <translation>--exit-when-done braucht --sequence oder --install</translation>
    </message>
    <message>
        <source>tolvane: runtime directory refused: %s
</source>
        <translation>tolvane: Laufzeitverzeichnis abgelehnt: %s
</translation>
    </message>
    <message>
        <source>tolvane: no X display found (%s); start it in a desktop session, or in a terminal with --frontend terminal, or without either as: tolvane --headless
</source>
        <translation>tolvane: keine X-Anzeige gefunden (%s); starten Sie es in einer Desktop-Sitzung, in einem Terminal mit --frontend terminal oder ohne beides mit: tolvane --headless
</translation>
    </message>
    <message>
        <source>tolvane: no X display found (%s); no terminal either to show the monitor in: start it in a desktop session or a terminal, or without either as: tolvane --headless
</source>
        <translation>tolvane: keine X-Anzeige gefunden (%s) und auch kein Terminal, in dem der Monitor erscheinen könnte: starten Sie es in einer Desktop-Sitzung oder einem Terminal oder ohne beides mit: tolvane --headless
</translation>
    </message>
    <message>
        <source>tolvane: the desktop front end is not installed (%s); install tolvane-qt, or start it in a terminal with --frontend terminal, or without either as: tolvane --headless
</source>
        <translation>tolvane: die Desktop-Oberfläche ist nicht installiert (%s); installieren Sie tolvane-qt, oder starten Sie es in einem Terminal mit --frontend terminal oder ohne beides mit: tolvane --headless
</translation>
    </message>
    <message>
        <source>tolvane: the terminal front end cannot be loaded (%s)
</source>
        <translation>tolvane: die Terminal-Oberfläche kann nicht geladen werden (%s)
</translation>
    </message>
    <message>
        <source>tolvane: standard output is not a terminal and there is no terminal to open instead (%s); start it in a terminal, or without one as: tolvane --headless
</source>
        <translation>tolvane: die Standardausgabe ist kein Terminal, und es gibt kein Terminal, das stattdessen geöffnet werden könnte (%s); starten Sie es in einem Terminal oder ohne eines mit: tolvane --headless
</translation>
    </message>
    <message>
        <source>tolvane: standard input is not a terminal and there is no terminal to open instead (%s); start it in a terminal, or without one as: tolvane --headless
</source>
        <translation>tolvane: die Standardeingabe ist kein Terminal, und es gibt kein Terminal, das stattdessen geöffnet werden könnte (%s); starten Sie es in einem Terminal oder ohne eines mit: tolvane --headless
</translation>
    </message>
    <message>
        <source>tolvane: the terminal (TERM=%s) is not known here; run the monitor without a screen as: tolvane --headless
</source>
        <translation>tolvane: das Terminal (TERM=%s) ist hier nicht bekannt; starten Sie den Monitor ohne Bildschirm mit: tolvane --headless
</translation>
    </message>
    <message>
        <source>tolvane: the terminal (TERM=%s) cannot move its cursor to draw the pages; run the monitor without a screen as: tolvane --headless
</source>
        <translation>tolvane: das Terminal (TERM=%s) kann den Cursor nicht setzen, um die Seiten zu zeichnen; starten Sie den Monitor ohne Bildschirm mit: tolvane --headless
</translation>
    </message>
    <message>
        <source>tolvane: the terminal (TERM=%s) cannot be used
</source>
        <translation>tolvane: das Terminal (TERM=%s) kann nicht verwendet werden
</translation>
    </message>
    <message>
        <source>%s needs a value (%s), not the option %s</source>
        <translation>%s braucht einen Wert (%s), nicht die Option %s</translation>
    </message>
    <message>
        <source>%s is not a directory</source>
        <translation>%s ist kein Verzeichnis</translation>
    </message>
    <message>
        <source>%s is owned by uid %u, not by this user</source>
        <translation>%s gehört der UID %u, nicht diesem Benutzer</translation>
    </message>
    <message>
        <source>%s is open to other users (mode %03o)</source>
        <translation>%s ist für andere Benutzer zugänglich (Modus %03o)</translation>
    </message>
    <message>
        <source>%s: path too long</source>
        <translation>%s: Pfad zu lang</translation>
    </message>
    <message>
        <source>tolsend: refused: %s
</source>
        <translation>tolsend: abgelehnt: %s
</translation>
    </message>
    <message>
        <source>WpLocate: unknown option %s
</source>
        <translation>WpLocate: unbekannte Option %s
</translation>
    </message>
    <message>
        <source>WpLocate: no object with the id %s
</source>
        <translation>WpLocate: kein Objekt mit der ID %s
</translation>
    </message>
    <message>
        <source>%s: cannot be written: %s</source>
        <translation>%s: kann nicht geschrieben werden: %s</translation>
    </message>
</context>
<context>
    <name>FileDialog</name>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Special file</source>
        <translation>Spezialdatei</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>%s File</source>
        <translation>%s-Datei</translation>
    </message>
</context>
<context>
    <name>Help</name>
    <message>
        <source>print this help and exit</source>
        <translation>diese Hilfe ausgeben und beenden</translation>
    </message>
    <message>
        <source>print the version and exit</source>
        <translation>die Version ausgeben und beenden</translation>
    </message>
    <message>
        <source>append the run log to PATH</source>
        <translation>das Ablaufprotokoll an PATH anhängen</translation>
    </message>
    <message>
        <source>take the scripts, sequences and log from DIR</source>
        <translation>Skripte, Abläufe und Protokoll aus DIR nehmen</translation>
    </message>
    <message>
        <source>show the monitor in a window, or in this terminal</source>
        <translation>den Monitor in einem Fenster oder in diesem Terminal zeigen</translation>
    </message>
    <message>
        <source>The display monitor of the installer scripts.</source>
        <translation>Der Anzeigemonitor der Installationsskripte.</translation>
    </message>
    <message>
        <source>do not start ApplicationEd.cmd INIT at start-up</source>
        <translation>ApplicationEd.cmd INIT beim Start nicht ausführen</translation>
    </message>
    <message>
        <source>Exit status:</source>
        <translation>Exit-Status:</translation>
    </message>
    <message>
        <source>the monitor ended normally or the run completed</source>
        <translation>der Monitor wurde normal beendet oder der Lauf ist abgeschlossen</translation>
    </message>
    <message>
        <source>start-up failed, or another monitor serves this runtime directory</source>
        <translation>der Start ist fehlgeschlagen, oder ein anderer Monitor bedient dieses Laufzeitverzeichnis</translation>
    </message>
    <message>
        <source>a usage error, or an answers file that cannot be used</source>
        <translation>ein Aufruffehler, oder eine Antwortdatei, die sich nicht verwenden lässt</translation>
    </message>
    <message>
        <source>the sequence or the install failed, or could not start</source>
        <translation>der Ablauf oder die Installation ist fehlgeschlagen oder konnte nicht starten</translation>
    </message>
    <message>
        <source>the sequence was stopped, or the install cancelled</source>
        <translation>der Ablauf wurde angehalten oder die Installation abgebrochen</translation>
    </message>
    <message>
        <source>a page went unanswered, or its entry was refused</source>
        <translation>eine Seite blieb unbeantwortet, oder ihr Eintrag wurde abgelehnt</translation>
    </message>
    <message>
        <source>Environment:</source>
        <translation>Umgebung:</translation>
    </message>
    <message>
        <source>the program directory, unless --program-dir is given</source>
        <translation>das Programmverzeichnis, sofern --program-dir nicht angegeben ist</translation>
    </message>
    <message>
        <source>where the endpoint and the instance lock live (default: $XDG_RUNTIME_DIR/tolvane, else /tmp/tolvane-UID)</source>
        <translation>wo der Endpunkt und die Instanzsperre liegen (Vorgabe: $XDG_RUNTIME_DIR/tolvane, sonst /tmp/tolvane-UID)</translation>
    </message>
    <message>
        <source>append the run log to this file, as --log-file does</source>
        <translation>das Ablaufprotokoll an diese Datei anhängen, wie --log-file</translation>
    </message>
    <message>
        <source>the command that opens the manual (default: xdg-open)</source>
        <translation>der Befehl, der das Handbuch öffnet (Vorgabe: xdg-open)</translation>
    </message>
    <message>
        <source>answer pages from FILE</source>
        <translation>Seiten aus FILE beantworten</translation>
    </message>
    <message>
        <source>check FILE as --answers reads it, then exit</source>
        <translation>FILE so prüfen, wie --answers sie liest, dann beenden</translation>
    </message>
    <message>
        <source>a page without an entry: ask (shown), default (OK untouched), fail (exit 6), wait (for tolsend --answer)</source>
        <translation>eine Seite ohne Eintrag: ask (zeigen), default (OK ohne Änderung), fail (Exit 6), wait (auf tolsend --answer warten)</translation>
    </message>
    <message>
        <source>write every answer given to FILE, as --answers reads it, with each page&apos;s text</source>
        <translation>jede gegebene Antwort so nach FILE schreiben, wie --answers sie liest, mit dem Text jeder Seite</translation>
    </message>
    <message>
        <source>leave pages answered from a file in sight a moment</source>
        <translation>aus einer Datei beantwortete Seiten einen Moment sichtbar lassen</translation>
    </message>
    <message>
        <source>no window; log lines also to standard output</source>
        <translation>kein Fenster; Protokollzeilen auch auf die Standardausgabe</translation>
    </message>
    <message>
        <source>start the sequence NAME once start-up is done</source>
        <translation>den Ablauf NAME starten, sobald der Start abgeschlossen ist</translation>
    </message>
    <message>
        <source>install the application APP once start-up is done</source>
        <translation>die Anwendung APP installieren, sobald der Start abgeschlossen ist</translation>
    </message>
    <message>
        <source>end when that run has ended</source>
        <translation>beenden, wenn dieser Lauf zu Ende ist</translation>
    </message>
    <message>
        <source>wait for the answer of the page asked for and print it</source>
        <translation>auf die Antwort der angefragten Seite warten und sie ausgeben</translation>
    </message>
    <message>
        <source>give up after SECONDS (a fraction is fine; default: no limit, 10 s for --pending and --answer)</source>
        <translation>nach SECONDS aufgeben (Bruchteile sind erlaubt; Vorgabe: keine Grenze, 10 s für --pending und --answer)</translation>
    </message>
    <message>
        <source>with -w: ask the old way, through the monitor&apos;s single reply slot and &quot;!dialogwait&quot; (for monitors older than this client)</source>
        <translation>mit -w: auf die alte Art fragen, über den einen Antwortplatz des Monitors und „!dialogwait“ (für Monitore, die älter sind als dieser Client)</translation>
    </message>
    <message>
        <source>start a monitor when none serves this runtime directory, and wait until it does</source>
        <translation>einen Monitor starten, wenn keiner dieses Laufzeitverzeichnis bedient, und warten, bis er es tut</translation>
    </message>
    <message>
        <source>send the TEXTs, joined by blanks, as a line for the run&apos;s log</source>
        <translation>die TEXTe, durch Leerzeichen verbunden, als Zeile für das Protokoll des Laufs senden</translation>
    </message>
    <message>
        <source>list the pages that wait for an answer: ID, kind and title, their text and answers below</source>
        <translation>die Seiten auflisten, die auf eine Antwort warten: ID, Art und Titel, darunter ihr Text und ihre Antworten</translation>
    </message>
    <message>
        <source>answer the waiting page ID through its controls, as a user would</source>
        <translation>die wartende Seite ID über ihre Bedienelemente beantworten, wie es ein Benutzer täte</translation>
    </message>
    <message>
        <source>read the message from standard input (one final line feed is dropped)</source>
        <translation>die Nachricht von der Standardeingabe lesen (ein abschließender Zeilenvorschub entfällt)</translation>
    </message>
    <message>
        <source>the next argument is the TEXT, even if it begins with &quot;-&quot;</source>
        <translation>das nächste Argument ist der TEXT, auch wenn es mit „-“ beginnt</translation>
    </message>
    <message>
        <source>show this help</source>
        <translation>diese Hilfe zeigen</translation>
    </message>
    <message>
        <source>show the version</source>
        <translation>die Version zeigen</translation>
    </message>
    <message>
        <source>sent; with -w: answered; with --answer: answered</source>
        <translation>gesendet; mit -w: beantwortet; mit --answer: beantwortet</translation>
    </message>
    <message>
        <source>no monitor serves this runtime directory</source>
        <translation>kein Monitor bedient dieses Laufzeitverzeichnis</translation>
    </message>
    <message>
        <source>usage error</source>
        <translation>Aufruffehler</translation>
    </message>
    <message>
        <source>time limit passed without an answer</source>
        <translation>Zeitlimit ohne Antwort abgelaufen</translation>
    </message>
    <message>
        <source>message too long</source>
        <translation>Nachricht zu lang</translation>
    </message>
    <message>
        <source>refused: a page of its kind is already open</source>
        <translation>abgelehnt: eine Seite dieser Art ist bereits offen</translation>
    </message>
    <message>
        <source>unanswered: an unattended run refused to answer the page</source>
        <translation>unbeantwortet: ein unbeaufsichtigter Lauf hat die Antwort auf die Seite verweigert</translation>
    </message>
    <message>
        <source>the page went away unanswered (removed, monitor quit), or too many requests waited</source>
        <translation>die Seite verschwand unbeantwortet (entfernt, Monitor beendet), oder zu viele Anfragen warteten</translation>
    </message>
    <message>
        <source>the monitor does not understand the bound form (an older monitor; use --legacy)</source>
        <translation>der Monitor versteht die gebundene Form nicht (ein älterer Monitor; --legacy verwenden)</translation>
    </message>
    <message>
        <source>--answer: refused, an answer that page could never give</source>
        <translation>--answer: abgelehnt, eine Antwort, die diese Seite nie geben könnte</translation>
    </message>
    <message>
        <source>--answer: no page waits for an answer with that ID</source>
        <translation>--answer: keine Seite mit dieser ID wartet auf eine Antwort</translation>
    </message>
    <message>
        <source>Sends TEXT and the FIELDs, joined by line feeds, to the display monitor as one
message; lists and answers the pages that wait for an answer.

</source>
        <translation>Sendet TEXT und die FIELDs, durch Zeilenvorschübe verbunden, als eine Nachricht
an den Anzeigemonitor; listet und beantwortet die Seiten, die auf eine Antwort
warten.

</translation>
    </message>
    <message>
        <source>where the monitor&apos;s endpoint is looked for (default: $XDG_RUNTIME_DIR/tolvane, else /tmp/tolvane-UID)</source>
        <translation>wo der Endpunkt des Monitors gesucht wird (Vorgabe: $XDG_RUNTIME_DIR/tolvane, sonst /tmp/tolvane-UID)</translation>
    </message>
    <message>
        <source>Usage: tolvane [/n] [OPTION]...</source>
        <translation>Aufruf: tolvane [/n] [OPTION]...</translation>
    </message>
    <message>
        <source>Usage: tolsend [-w] [-t SECONDS] [-l] [-s] TEXT [FIELD...] | - | --log TEXT...
       tolsend [-t SECONDS] --pending | --answer ID ANSWER
</source>
        <translation>Aufruf: tolsend [-w] [-t SECONDS] [-l] [-s] TEXT [FIELD...] | - | --log TEXT...
        tolsend [-t SECONDS] --pending | --answer ID ANSWER
</translation>
    </message>
    <message>
        <source>usage: WpLocate &lt;object id&gt;
</source>
        <translation>Aufruf: WpLocate &lt;Objekt-ID&gt;
</translation>
    </message>
    <message>
        <source>the next argument is the object id, even if it begins with &quot;-&quot;</source>
        <translation>das nächste Argument ist die Objekt-ID, auch wenn es mit „-“ beginnt</translation>
    </message>
    <message>
        <source>Usage: WpLocate &lt;object id&gt;
</source>
        <translation>Aufruf: WpLocate &lt;Objekt-ID&gt;
</translation>
    </message>
    <message>
        <source>Prints the file-system path of the desktop object with the given id,
for example WpLocate &quot;&lt;WP_DESKTOP&gt;&quot;.

</source>
        <translation>Gibt den Pfad des Desktop-Objekts mit der angegebenen ID im Dateisystem aus,
zum Beispiel WpLocate &quot;&lt;WP_DESKTOP&gt;&quot;.

</translation>
    </message>
    <message>
        <source>the path was printed</source>
        <translation>der Pfad wurde ausgegeben</translation>
    </message>
    <message>
        <source>no object with that id (nothing on standard output)</source>
        <translation>kein Objekt mit dieser ID (nichts auf der Standardausgabe)</translation>
    </message>
    <message>
        <source>a usage error: no argument, or an unknown option</source>
        <translation>ein Aufruffehler: kein Argument oder eine unbekannte Option</translation>
    </message>
    <message>
        <source>the desktop directory (else the one of user-dirs.dirs, else ~/Desktop)</source>
        <translation>das Desktop-Verzeichnis (sonst das aus user-dirs.dirs, sonst ~/Desktop)</translation>
    </message>
    <message>
        <source>where the record of created objects is kept (default: ~/.local/share)</source>
        <translation>wo die angelegten Objekte verzeichnet werden (Vorgabe: ~/.local/share)</translation>
    </message>
</context>
<context>
    <name>Layout</name>
    <message>
        <source>LTR</source>
        <translation>LTR</translation>
    </message>
</context>
<context>
    <name>Log</name>
    <message>
        <source>Save Log File As</source>
        <translation>Protokolldatei speichern unter</translation>
    </message>
    <message>
        <source>%d lines</source>
        <translation>%d Zeilen</translation>
    </message>
</context>
<context>
    <name>Message</name>
    <message>
        <source>Internal Error: Attempted to make %s the default button, but no button with that name was found.</source>
        <translation>Interner Fehler: %s sollte die Standardschaltfläche werden, aber es gibt keine Schaltfläche mit diesem Namen.</translation>
    </message>
    <message>
        <source>The edited path is longer than %d characters and cannot be passed on. Please shorten it.</source>
        <translation>Der bearbeitete Pfad ist länger als %d Zeichen und kann nicht weitergegeben werden. Bitte kürzen Sie ihn.</translation>
    </message>
    <message>
        <source>Error %i opening the user manual.</source>
        <translation>Fehler %i beim Öffnen des Benutzerhandbuchs.</translation>
    </message>
    <message>
        <source>Rats! The url object could not be created!</source>
        <translation>Mist! Das URL-Objekt konnte nicht angelegt werden!</translation>
    </message>
    <message>
        <source>The log could not be saved as %s: %s.</source>
        <translation>Das Protokoll konnte nicht als %s gespeichert werden: %s.</translation>
    </message>
    <message>
        <source>Error %i locating application groups in %s.</source>
        <translation>Fehler %i beim Suchen der Anwendungsgruppen in %s.</translation>
    </message>
    <message>
        <source>Error %i locating application groupsin %s.</source>
        <translation>Fehler %i beim Suchen der Anwendungsgruppen in %s.</translation>
    </message>
    <message>
        <source>DosStartSession returned %d</source>
        <translation>DosStartSession lieferte %d</translation>
    </message>
    <message>
        <source>DosReadQueue Failed</source>
        <translation>DosReadQueue fehlgeschlagen</translation>
    </message>
    <message>
        <source>Error creating the display monitor window</source>
        <translation>Fehler beim Anlegen des Monitorfensters</translation>
    </message>
</context>
<context>
    <name>Query</name>
    <message>
        <source>Open File</source>
        <translation>Datei öffnen</translation>
    </message>
</context>
<context>
    <name>Refusal</name>
    <message>
        <source>only a page request that has an answer can be bound</source>
        <translation>nur eine Seitenanfrage, die eine Antwort hat, kann gebunden werden</translation>
    </message>
    <message>
        <source>too many requests are waiting for their pages</source>
        <translation>zu viele Anfragen warten auf ihre Seiten</translation>
    </message>
    <message>
        <source>out of memory</source>
        <translation>kein Speicher mehr frei</translation>
    </message>
    <message>
        <source>the monitor could not take the request</source>
        <translation>der Monitor konnte die Anfrage nicht annehmen</translation>
    </message>
    <message>
        <source>the page could not be built</source>
        <translation>die Seite konnte nicht aufgebaut werden</translation>
    </message>
    <message>
        <source>the monitor has quit</source>
        <translation>der Monitor wurde beendet</translation>
    </message>
    <message>
        <source>the message was replaced by another request</source>
        <translation>die Meldung wurde durch eine andere Anfrage ersetzt</translation>
    </message>
    <message>
        <source>unanswered in an unattended run (no entry)</source>
        <translation>in einem unbeaufsichtigten Lauf unbeantwortet (kein Eintrag)</translation>
    </message>
    <message>
        <source>unanswered in an unattended run (its entry was refused)</source>
        <translation>in einem unbeaufsichtigten Lauf unbeantwortet (ihr Eintrag wurde abgelehnt)</translation>
    </message>
    <message>
        <source>the entry field holds at most 250 characters</source>
        <translation>das Eingabefeld fasst höchstens 250 Zeichen</translation>
    </message>
    <message>
        <source>the page answers OK or Cancel</source>
        <translation>die Seite antwortet OK oder Cancel</translation>
    </message>
    <message>
        <source>the page answers OK</source>
        <translation>die Seite antwortet OK</translation>
    </message>
    <message>
        <source>a List page gives no answer; its entry is &quot;Close&quot;</source>
        <translation>eine List-Seite gibt keine Antwort; ihr Eintrag ist „Close“</translation>
    </message>
    <message>
        <source>a %s page is already open</source>
        <translation>eine %s-Seite ist bereits offen</translation>
    </message>
    <message>
        <source>no page waits for an answer with the id %s</source>
        <translation>keine Seite mit der ID %s wartet auf eine Antwort</translation>
    </message>
    <message>
        <source>&quot;%s&quot; is not one of the choices (%s)</source>
        <translation>„%s“ ist keine der Auswahlmöglichkeiten (%s)</translation>
    </message>
    <message>
        <source>&quot;%s&quot; is not items of this list joined with &quot;;&quot; in list order</source>
        <translation>„%s“ sind keine Einträge dieser Liste, mit „;“ verbunden und in der Reihenfolge der Liste</translation>
    </message>
    <message>
        <source>&quot;%s&quot; is not an item of this list</source>
        <translation>„%s“ ist kein Eintrag dieser Liste</translation>
    </message>
    <message>
        <source>&quot;%s&quot; is not every item of this list in order, &quot;#&quot;-separated, unchecked ones after &quot;!&quot; (or empty for Cancel)</source>
        <translation>„%s“ sind nicht alle Einträge dieser Liste in ihrer Reihenfolge, durch „#“ getrennt, nicht angekreuzte nach „!“ (oder leer für Cancel)</translation>
    </message>
    <message>
        <source>the path is longer than the %s characters a reply holds</source>
        <translation>der Pfad ist länger als die %s Zeichen, die eine Antwort fasst</translation>
    </message>
    <message>
        <source>Save gives every entry followed by &quot;;&quot;, Discard the path as it came</source>
        <translation>Speichern (Save) gibt jeden Eintrag mit folgendem „;“, Verwerfen (Discard) den Pfad, wie er kam</translation>
    </message>
</context>
<context>
    <name>Tab</name>
    <message>
        <source>Application</source>
        <translation>Anwendungen</translation>
    </message>
    <message>
        <source>Sequence</source>
        <translation>Abläufe</translation>
    </message>
    <message>
        <source>Log</source>
        <translation>Protokoll</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
</context>
<context>
    <name>Terminal</name>
    <message>
        <source>Picture</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Not a directory</source>
        <translation>Kein Ordner</translation>
    </message>
    <message>
        <source>Give a file name</source>
        <translation>Bitte einen Dateinamen angeben</translation>
    </message>
    <message>
        <source>Directory: </source>
        <translation>Ordner: </translation>
    </message>
    <message>
        <source>File: </source>
        <translation>Datei: </translation>
    </message>
    <message>
        <source>F6 next page</source>
        <translation>F6 nächste Seite</translation>
    </message>
    <message>
        <source>Esc 6 next page</source>
        <translation>Esc 6 nächste Seite</translation>
    </message>
    <message>
        <source>F10 quit</source>
        <translation>F10 beenden</translation>
    </message>
    <message>
        <source>Esc 0 quit</source>
        <translation>Esc 0 beenden</translation>
    </message>
    <message>
        <source>-- more --</source>
        <translation>-- mehr --</translation>
    </message>
</context>
<context>
    <name>Texts</name>
    <message>
        <source>Processing, please wait.</source>
        <translation>Wird verarbeitet, bitte warten.</translation>
    </message>
</context>
<context>
    <name>dlg200</name>
    <message>
        <source>~Copy</source>
        <translation>~Kopieren</translation>
    </message>
    <message>
        <source>Save ~As</source>
        <translation>Speichern ~unter</translation>
    </message>
</context>
<context>
    <name>dlg250</name>
    <message>
        <source>~Open</source>
        <translation>Ö~ffnen</translation>
    </message>
    <message>
        <source>User Manual</source>
        <translation>Benutzerhandbuch</translation>
    </message>
    <message>
        <source>Build Date</source>
        <translation>Erstellungsdatum</translation>
    </message>
    <message>
        <source>Build Date: %s</source>
        <translation>Erstellt am: %s</translation>
    </message>
</context>
<context>
    <name>dlg300</name>
    <message>
        <source>O~K</source>
        <translation>O~K</translation>
    </message>
    <message>
        <source>~Browse</source>
        <translation>~Durchsuchen</translation>
    </message>
</context>
<context>
    <name>dlg350</name>
    <message>
        <source>O~K</source>
        <translation>O~K</translation>
    </message>
</context>
<context>
    <name>dlg400</name>
    <message>
        <source>O~K</source>
        <translation>O~K</translation>
    </message>
    <message>
        <source>~Cancel</source>
        <translation>~Abbrechen</translation>
    </message>
</context>
<context>
    <name>dlg450</name>
    <message>
        <source>Standard Catalog</source>
        <translation>Standardkatalog</translation>
    </message>
    <message>
        <source>Choose one or more items from this list.</source>
        <translation>Wählen Sie einen oder mehrere Einträge aus dieser Liste.</translation>
    </message>
    <message>
        <source>O~K</source>
        <translation>O~K</translation>
    </message>
    <message>
        <source>~All</source>
        <translation>~Alle</translation>
    </message>
    <message>
        <source>~None</source>
        <translation>Kei~ne</translation>
    </message>
</context>
<context>
    <name>dlg500</name>
    <message>
        <source>Standard Catalog</source>
        <translation>Standardkatalog</translation>
    </message>
    <message>
        <source>Choose one item from this list.</source>
        <translation>Wählen Sie einen Eintrag aus dieser Liste.</translation>
    </message>
    <message>
        <source>O~K</source>
        <translation>O~K</translation>
    </message>
</context>
<context>
    <name>dlg550</name>
    <message>
        <source>Double click to choose item.</source>
        <translation>Doppelklicken Sie, um einen Eintrag zu wählen.</translation>
    </message>
    <message>
        <source>Select an item from the list</source>
        <translation>Wählen Sie einen Eintrag aus der Liste</translation>
    </message>
    <message>
        <source>O~K</source>
        <translation>O~K</translation>
    </message>
    <message>
        <source>~Cancel</source>
        <translation>~Abbrechen</translation>
    </message>
</context>
<context>
    <name>dlg600</name>
    <message>
        <source>Select an item from the list</source>
        <translation>Wählen Sie einen Eintrag aus der Liste</translation>
    </message>
    <message>
        <source>~Close</source>
        <translation>~Schließen</translation>
    </message>
    <message>
        <source>~Edit</source>
        <translation>~Bearbeiten</translation>
    </message>
</context>
<context>
    <name>dlg700</name>
    <message>
        <source>Stop</source>
        <translation>Anhalten</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Starten</translation>
    </message>
    <message>
        <source>Message:</source>
        <translation>Meldung:</translation>
    </message>
    <message>
        <source>Progress:</source>
        <translation>Fortschritt:</translation>
    </message>
    <message>
        <source>Application:</source>
        <translation>Anwendung:</translation>
    </message>
    <message>
        <source>Line:</source>
        <translation>Zeile:</translation>
    </message>
    <message>
        <source>Sequence:</source>
        <translation>Ablauf:</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importieren</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Fortsetzen</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pausieren</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
</context>
<context>
    <name>dlg720</name>
    <message>
        <source>Promote</source>
        <translation>Nach oben</translation>
    </message>
    <message>
        <source>Demote</source>
        <translation>Nach unten</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Verwerfen</translation>
    </message>
    <message>
        <source>Edit PATH</source>
        <translation>PATH bearbeiten</translation>
    </message>
</context>
<context>
    <name>dlg729</name>
    <message>
        <source>Message:</source>
        <translation>Meldung:</translation>
    </message>
    <message>
        <source>Status: Initializing</source>
        <translation>Status: Wird initialisiert</translation>
    </message>
    <message>
        <source>0 items</source>
        <translation>0 Einträge</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>Installieren</translation>
    </message>
    <message>
        <source>Applications to include</source>
        <translation>Anzuzeigende Anwendungen</translation>
    </message>
    <message>
        <source>Local</source>
        <translation>Lokal</translation>
    </message>
    <message>
        <source>Web</source>
        <translation>Web</translation>
    </message>
    <message>
        <source>Up to Date</source>
        <translation>Aktuell</translation>
    </message>
    <message>
        <source>Update Available</source>
        <translation>Update verfügbar</translation>
    </message>
    <message>
        <source>Not Installed</source>
        <translation>Nicht installiert</translation>
    </message>
    <message>
        <source>Welcome to Tolvane Special!</source>
        <translation>Willkommen bei Tolvane Special!</translation>
    </message>
</context>
</TS>

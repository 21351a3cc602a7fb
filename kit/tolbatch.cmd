/* tolbatch.cmd: runs install sequences for the display monitor.
 *
 *   START name.seq   run the sequence in the program directory step by step;
 *                    returns how it ended: finished, stopped, failed, or
 *                    refused when it did not start
 *   STOP             end the running sequence after its current step
 *   PAUSE            hold the running sequence before its next step
 *   RESUME           let a paused sequence go on
 *
 * The monitor learns the run state from two markers in the program
 * directory: "context.dat" exists exactly while a sequence runs, and
 * "Pause.$$$" exactly while it is paused. A STOP request is the marker
 * "Stop.$$$", which the run takes away when it ends. The sequence file
 * format is described in README.md.
 *
 * File names, titles and LOG texts come from outside: every log line goes
 * through "!log", so none of them can turn into a command.
 *
 * The answers of ASK and CHOOSE steps are kept by name (ans.name, the
 * names in ansnames): IF makes a step depend on one, and %name% stands
 * for one in the texts of later steps.
 */
/* Failing commands are reported in the log, not traced. */
trace off
if RxFuncQuery('TolSend') then do
  call RxFuncAdd 'TolLoadFuncs', 'rxtolvane', 'TolLoadFuncs'
  call TolLoadFuncs
end

progdir = value('TOLVANE_PROGRAM_DIR', , 'ENVIRONMENT')
if progdir = '' then do
  parse source . . me
  progdir = left(me, lastpos('/', me) - 1)
end
ctx = progdir'/context.dat'
pausefile = progdir'/Pause.$$$'
stopfile = progdir'/Stop.$$$'
errfile = progdir'/tolbatch.err'
ownsrun = 0
lf = '0a'x

signal on syntax name Broken
signal on halt name Broken

request = arg(1)
verb = translate(word(request, 1))
outcome = 'refused'
select
  when verb = 'START' then do
    call Start substr(request, wordindex(request, 1) + 6)
    exit outcome
  end
  when verb = 'STOP' then call Stop
  when verb = 'PAUSE' then call Pause
  when verb = 'RESUME' then call Resume
  otherwise call Log 'tolbatch.cmd: unknown request "'request'".'
end
exit 0

/* ------------------------------------------------------------ START */
Start:
  parse arg seqname
  if seqname = '' | pos('/', seqname) > 0 | translate(right(seqname, 4)) <> '.SEQ' then do
    call Log 'tolbatch.cmd: "'seqname'" is not the name of a sequence file.'
    return
  end
  seqfile = progdir'/'seqname
  if \Exists(seqfile) then do
    call Log 'The sequence file "'seqname'" is not in 'progdir'.'
    return
  end
  if Exists(ctx) then do
    if RunnerAlive() then do
      call Log 'A sequence is already running; "'seqname'" was not started.'
      call TolSend '!seqbuttons'
      return
    end
    /* A monitor that ended in the middle of a run left its marker. */
    call Remove ctx
    call Log 'The run that left context.dat has ended; its markers were cleared.'
  end
  if \ReadSequence(seqfile) then return
  call ReadSettings
  if seqtarget = '' then seqtarget = settarget
  if left(seqtarget, 1) = '/' then target = seqtarget
  else target = progdir'/'seqtarget
  call Keep 'target', target

  /* A marker left by a run that ended without cleaning up would hold or
   * end this one at once. */
  call Remove pausefile
  call Remove stopfile
  done = 0
  ownsrun = 1
  call Remove ctx
  call lineout ctx, 'sequence='seqname
  call lineout ctx, 'started='date('S') time()
  call lineout ctx, 'pid='getpid()
  call lineout ctx, 'pidstart='StartTicks(getpid())
  call lineout ctx

  call TolSend '!seqbuttons'
  call TolSend '!sequence Sequence:' seqtitle
  call TolSend '!application Application:'
  call TolSend '!setseqbar 0'
  /* A sequence that asks for its folder makes the one it is given. */
  if askstarget then call Log 'Sequence "'seqtitle'" started: 'nsteps' steps.'
  else call Log 'Sequence "'seqtitle'" started: 'nsteps' steps into 'target'.'
  rc = 0
  if \askstarget then 'mkdir -p --' Q(target) '2>'Q(errfile)
  if rc <> 0 then do
    call Log 'The target folder 'target' could not be made: 'ErrorText()
    call Finish 'failed', 0
    return
  end

  outcome = 'finished'
  stepstopped = 0
  done = 0
  do i = 1 to nsteps
    if Exists(stopfile) then do; outcome = 'stopped'; leave; end
    if HoldWhilePaused(i) then do; outcome = 'stopped'; leave; end
    call TolSend '!line Line:' i 'of' nsteps
    if \Holds(stepif.i, stepitem.i) then do
      call Log 'Step 'i': skipped, since 'stepif.i' does not hold 'stepitem.i'.'
      done = i
      call TolSend '!setseqbar' (done * 99) % nsteps
      iterate
    end
    if \RunStep(i) then do
      outcome = 'failed'
      if stepstopped then outcome = 'stopped'
      leave
    end
    done = i
    call TolSend '!setseqbar' (done * 99) % nsteps
    if setdelay > 0 & i < nsteps then call Sleep setdelay
  end
  call Finish outcome, done
  return

/* Ends a run: the markers go, the page learns the new state. */
Finish:
  parse arg outcome, done
  call Remove pausefile
  call Remove stopfile
  call Remove errfile
  call Remove ctx
  ownsrun = 0
  call TolSend '!seqbuttons'
  call TolSend '!sequence Sequence:' seqtitle '('outcome')'
  call TolSend '!line Line:' done 'of' nsteps 'done'
  call Log 'Sequence "'seqtitle'" 'outcome' after 'done' of 'nsteps' steps.'
  return

/* Waits while the run is paused; 1 when a STOP came meanwhile. */
HoldWhilePaused:
  parse arg istep
  if \Exists(pausefile) then return 0
  call Log 'Paused before step 'istep' of 'nsteps'.'
  call TolSend '!seqbuttons'
  do while Exists(pausefile)
    if Exists(stopfile) then return 1
    call Sleep 0.2
  end
  call Log 'Resumed at step 'istep' of 'nsteps'.'
  call TolSend '!seqbuttons'
  return 0

/* ------------------------------------------------------------ STOP */
Stop:
  if \Exists(ctx) then do
    call Log 'No sequence is running; there is nothing to stop.'
    call TolSend '!seqbuttons'
    return
  end
  if \RunnerAlive() then do
    /* The run that made the marker is gone: nobody else will clear it. */
    call Remove pausefile
    call Remove stopfile
    call Remove ctx
    call Log 'The run that left context.dat has ended; its markers were cleared.'
    call TolSend '!seqbuttons'
    return
  end
  call lineout stopfile, 'stop'
  call lineout stopfile
  call Log 'Stopping the sequence after its current step.'
  do 300 while Exists(ctx)
    call Sleep 0.2
  end
  if Exists(ctx) then call Log 'The sequence has not stopped yet; it stops after its current step.'
  return

/* Whether the process that runs the sequence still exists: its number
 * names a process that started when the run's process did (a number is
 * given again to later processes). */
RunnerAlive:
  pid = ''
  pidstart = ''
  do while lines(ctx) > 0
    parse value linein(ctx) with key '=' val
    if key = 'pid' then pid = strip(val)
    if key = 'pidstart' then pidstart = strip(val)
  end
  call stream ctx, 'C', 'CLOSE'
  if \datatype(pid, 'W') then return 0
  'kill -0' pid '2>/dev/null'
  if rc <> 0 then return 0
  if pidstart <> '' & StartTicks(pid) <> pidstart then return 0
  return 1

/* When a process started, in clock ticks after the system's start (field
 * 22 of its stat file, counted after the name, which may hold blanks and
 * brackets); empty when it cannot be told. */
StartTicks: procedure
  parse arg spid
  sfile = '/proc/'spid'/stat'
  sline = linein(sfile)
  call stream sfile, 'C', 'CLOSE'
  p = lastpos(')', sline)
  if p = 0 then return ''
  return word(substr(sline, p + 1), 20)

/* ------------------------------------------------------------ PAUSE, RESUME */
Pause:
  if \Exists(ctx) then do
    call Log 'No sequence is running; there is nothing to pause.'
    call TolSend '!seqbuttons'
    return
  end
  if \Exists(pausefile) then do
    call lineout pausefile, 'paused'
    call lineout pausefile
  end
  call Log 'The sequence pauses before its next step.'
  call TolSend '!seqbuttons'
  return

Resume:
  if Exists(pausefile) then do
    call Remove pausefile
    call Log 'The sequence goes on.'
  end
  else call Log 'The sequence is not paused.'
  call TolSend '!seqbuttons'
  return

/* ------------------------------------------------------------ sequence files */

/* Reads and checks the whole file before anything is done: seqtitle,
 * seqtarget, and nsteps steps with their keywords stepkw.i and their
 * arguments steparg.i. */
ReadSequence:
  parse arg file
  seqtarget = ''
  nsteps = 0
  ansnames = 'target'
  ans. = ''
  askstarget = 0
  seqtitle = left(seqname, length(seqname) - 4)
  nline = 0
  ok = 1
  do while lines(file) > 0
    line = strip(translate(linein(file), '  ', '090d'x))
    nline = nline + 1
    if line = '' | left(line, 1) = '#' | left(line, 1) = '-' then iterate
    parse var line kw args
    kw = translate(kw)
    args = strip(args)
    select
      when kw = 'TITLE' then seqtitle = args
      when kw = 'TARGET' then do
        if args = '' | pos('..', args) > 0 then ok = Bad(nline, 'TARGET needs a folder without ".."')
        else seqtarget = args
      end
      otherwise do
        ifname = ''
        ifitem = ''
        problem = ''
        if kw = 'IF' then do
          parse var args ifname ifitem kw args
          kw = translate(kw)
          args = strip(args)
          select
            when ifitem = '' | kw = '' then problem = 'IF takes a name, an item and a step'
            when wordpos(ifname, ansnames) = 0 then
              problem = 'IF names "'ifname'", which no ASK or CHOOSE before it answers'
            when kw = 'IF' then problem = 'an IF step cannot depend on another IF'
            otherwise nop
          end
        end
        if problem = '' then problem = CheckStep(kw, args)
        if problem <> '' then ok = Bad(nline, problem)
        else do
          nsteps = nsteps + 1
          stepkw.nsteps = kw
          steparg.nsteps = args
          stepif.nsteps = ifname
          stepitem.nsteps = ifitem
          if wordpos(kw, 'ASK CHOOSE') > 0 then do
            if wordpos(word(args, 1), ansnames) = 0 then ansnames = ansnames word(args, 1)
          end
          if kw = 'ASK' & word(args, 1) = 'target' then askstarget = 1
        end
      end
    end
  end
  call stream file, 'C', 'CLOSE'
  if ok & nsteps = 0 then ok = Bad(nline, 'the sequence has no steps')
  return ok

Bad:
  parse arg nbad, why
  call Log seqname', line 'nbad': 'why'.'
  return 0

/* The empty text when the step is sound, else what is wrong with it. */
CheckStep:
  parse arg ckw, cargs
  select
    when ckw = 'APP' then return ''
    when ckw = 'LOG' then do
      if cargs = '' then return 'LOG needs a text'
      if left(cargs, 1) = '!' then return 'a LOG text must not begin with "!"'
      return ''
    end
    when ckw = 'CONFIRM' then do
      if cargs = '' then return 'CONFIRM needs a question'
      return ''
    end
    when ckw = 'ASK' then do
      parse var cargs cname ckind cdefault cprompt
      if \IsName(cname) then return 'ASK needs a name of letters, digits and "_" first'
      if wordpos(translate(ckind), 'FOLDER FILE TEXT') = 0 then
        return 'ASK takes FOLDER, FILE or TEXT after its name'
      if strip(cprompt) = '' then return 'ASK needs a default (or "-") and a question'
      return ''
    end
    when ckw = 'CHOOSE' then do
      parse var cargs cname cmode citems ctext
      if \IsName(cname) then return 'CHOOSE needs a name of letters, digits and "_" first'
      if wordpos(translate(cmode), 'ANY ONE') = 0 then
        return 'CHOOSE takes ANY or ONE after its name'
      if citems = '' | pos(',,', ','citems',') > 0 then
        return 'CHOOSE needs its items, separated by commas without blanks'
      if strip(ctext) = '' then return 'CHOOSE needs a question after its items'
      return ''
    end
    when ckw = 'RUN' then do
      parse var cargs cscript .
      if cscript = '' then return 'RUN needs a script'
      if verify(cscript, '"''%', 'M') > 0 then return 'the script "'cscript'" must not hold quotes or "%"'
      if wordpos(translate(Extension(cscript)), 'CMD REX REXX SH') = 0 then
        return 'RUN takes a .cmd, .rex, .rexx or .sh script'
      return CheckPaths(cscript, 1)
    end
    when ckw = 'MKDIR' then return CheckPaths(cargs, 1)
    when ckw = 'UNPACK' then return CheckPaths(cargs, 1, 2)
    when ckw = 'COPY' then return CheckPaths(cargs, 2)
    when ckw = 'WRITE' then do
      if words(cargs) < 1 then return 'WRITE needs a file'
      return CheckPaths(word(cargs, 1), 1)
    end
    when ckw = 'WAIT' then do
      if \datatype(cargs, 'N') then return 'WAIT needs a number of seconds'
      if cargs < 0 | cargs > 60 then return 'WAIT takes 0 to 60 seconds'
      return ''
    end
    otherwise return 'unknown step "'ckw'"'
  end

/* Paths are words, relative, and stay below their folder. */
CheckPaths:
  parse arg paths, nmin, nmax
  if nmax = '' then nmax = nmin
  if words(paths) < nmin | words(paths) > nmax then do
    if nmin = nmax then return ckw 'takes' nmin 'path(s)'
    return ckw 'takes' nmin 'to' nmax 'paths'
  end
  do k = 1 to words(paths)
    p = word(paths, k)
    if left(p, 1) = '/' then return 'the path "'p'" must be relative'
    if pos('/../', '/'p'/') > 0 then return 'the path "'p'" must not climb with ".."'
  end
  return ''

/* ------------------------------------------------------------ steps */

/* Runs step i; 1 when it worked. Sources are below the program directory,
 * everything written is below the target folder. */
RunStep:
  parse arg istep
  kw = stepkw.istep
  args = steparg.istep
  select
    when kw = 'APP' then do
      call TolSend '!application Application:' args
      call Log 'Step 'istep': working on 'args'.'
      return 1
    end
    when kw = 'LOG' then do
      /* A text the monitor did not take is a step that failed. */
      nrc = TolSend('!log' Expand(args))
      if nrc = 0 then return 1
      call Log 'Step 'istep' failed: its text of 'length(args)' characters was not logged (error 'nrc').'
      return 0
    end
    when kw = 'CONFIRM' then do
      /* Anything but OK ends the run as a STOP would. */
      answer = TolAsk('!okcancel' seqtitle || lf || Expand(args))
      if answer = 'OK' then return 1
      call Log 'Step 'istep': not confirmed; the sequence stops.'
      stepstopped = 1
      return 0
    end
    when kw = 'MKDIR' then do
      call Log 'Step 'istep': making the folder 'args'.'
      if \Below(target'/'args, target) then return 0
      return Shell('mkdir -p --' Q(target'/'args))
    end
    when kw = 'UNPACK' then do
      parse var args archive into
      dest = target
      if into <> '' then dest = target'/'into
      call Log 'Step 'istep': unpacking 'archive' into 'dest'.'
      if \Below(progdir'/'archive, progdir) then return 0
      if into <> '' then if \Below(dest, target) then return 0
      return Shell('mkdir -p --' Q(dest) '&& tar -xf' Q(progdir'/'archive) '-C' Q(dest))
    end
    when kw = 'COPY' then do
      parse var args from to
      dest = target'/'to
      call Log 'Step 'istep': copying 'from' to 'dest'.'
      if \Below(progdir'/'from, progdir) | \Below(dest, target) then return 0
      return Shell('mkdir -p --' Q(DirOf(dest)) '&& cp --remove-destination --' Q(progdir'/'from) Q(dest))
    end
    when kw = 'WRITE' then do
      parse var args file text
      text = Expand(text)
      dest = target'/'file
      call Log 'Step 'istep': writing 'dest'.'
      if \Below(dest, target) then return 0
      return Shell('mkdir -p --' Q(DirOf(dest)) '&& rm -f --' Q(dest) "&& printf '%s\n'" Q(text) '>' Q(dest))
    end
    when kw = 'ASK' then return AskStep(args)
    when kw = 'CHOOSE' then return ChooseStep(args)
    when kw = 'RUN' then return RunScript(args)
    when kw = 'WAIT' then do
      call Log 'Step 'istep': waiting 'args' second(s).'
      call Sleep args
      return 1
    end
  end
  return 0

/* ASK name FOLDER|FILE|TEXT default question: a Query page; its answer
 * is kept under the name. The answer to "target" is the folder the later
 * steps write into; none there stops the run. */
AskStep:
  parse arg aname akind adefault aprompt
  adefault = Expand(adefault)
  if adefault = '-' then adefault = ''
  abrowse = translate(left(akind, 2))
  abrowse = word('D F T', wordpos(abrowse, 'FO FI TE'))
  answer = TolAsk('!query' seqtitle || lf || adefault || lf || Expand(aprompt) || lf || abrowse)
  if rc <> 0 then do
    call Log 'Step 'istep': the question "'aname'" was not answered (error 'rc').'
    return 0
  end
  if aname <> 'target' then do
    call Keep aname, answer
    call Log 'Step 'istep': 'aname' is "'answer'".'
    return 1
  end
  if answer = '' then do
    call Log 'Step 'istep': no folder was given; the sequence stops.'
    stepstopped = 1
    return 0
  end
  if left(answer, 2) = '~/' then answer = value('HOME', , 'ENVIRONMENT')substr(answer, 2)
  if left(answer, 1) <> '/' then answer = progdir'/'answer
  if pos('/../', answer'/') > 0 then do
    call Log 'Step 'istep' failed: the folder "'answer'" must not climb with "..".'
    return 0
  end
  target = answer
  call Keep 'target', target
  call Log 'Step 'istep': installing into 'target'.'
  return Shell('mkdir -p --' Q(target))

/* CHOOSE name ANY|ONE item,item,... question: a Checklist page (ANY: the
 * ticked items, joined with ";") or a Radiolist page (ONE: the item
 * picked); an item written with "!" first starts unticked, or picked. */
ChooseStep:
  parse arg cname cmode citems ctext
  ccommand = '!checklist'
  if translate(cmode) = 'ONE' then ccommand = '!radiolist'
  answer = TolAsk(ccommand seqtitle || lf || Expand(ctext) || lf || lf || translate(citems, lf, ','))
  if rc <> 0 then do
    call Log 'Step 'istep': the choice "'cname'" was not answered (error 'rc').'
    return 0
  end
  call Keep cname, answer
  call Log 'Step 'istep': 'cname' is "'answer'".'
  return 1

/* RUN script [arguments]: a script of the kit, judged as the monitor
 * judges the scripts it runs. A REXX script runs in this interpreter with
 * the arguments as its one argument string and succeeds with no result or
 * 0; a shell script runs with /bin/sh, each argument a word of its own, and
 * succeeds with exit status 0. TOLVANE_TARGET holds the target folder. */
RunScript:
  parse arg rscript rargs
  rargs = Expand(strip(rargs))
  rpath = progdir'/'rscript
  call Log 'Step 'istep': running 'rscript'.'
  if \Exists(rpath) then do
    call Log 'Step 'istep' failed: there is no script 'rpath'.'
    return 0
  end
  if \Below(rpath, progdir) then return 0
  if pos('"', rpath) > 0 then do
    call Log 'Step 'istep' failed: the path 'rpath' holds a double quote.'
    return 0
  end
  why = Untrusted(rpath)
  if why <> '' then do
    call Log 'Step 'istep' failed: the script 'rpath' is refused: 'why'.'
    return 0
  end
  call value 'TOLVANE_TARGET', target, 'ENVIRONMENT'
  if translate(Extension(rscript)) = 'SH' then do
    rwords = ''
    do k = 1 to words(rargs)
      rwords = rwords Q(word(rargs, k))
    end
    return Shell('/bin/sh' Q(rpath) rwords)
  end
  /* A REXX error ends the called script alone (the monitor logs the
   * interpreter's message): this one goes on with the error's number in rc
   * and no result. */
  rc = 0
  drop result
  interpret 'call "'rpath'" rargs'
  if symbol('RESULT') <> 'VAR' & rc <> 0 then do
    call Log 'Step 'istep' failed: 'rscript' stopped with REXX error 'rc'.'
    return 0
  end
  if symbol('RESULT') <> 'VAR' then return 1
  if result = '' | result = 0 then return 1
  call Log 'Step 'istep' failed: 'rscript' returned "'result'".'
  return 0

/* Why a script may not run as the user: the empty text when it may. The
 * file it leads to must belong to the user or to root and be closed to
 * writing by group and others; so must its folder, unless the folder has
 * the sticky bit and the file is the user's own. */
Untrusted: procedure
  parse arg upath
  'real=$(realpath -e --' Q(upath)') || exit 2;',
    'me=$(id -u); dir=$(dirname -- "$real");',
    'set -- $(stat -c "%u %a" -- "$real") $(stat -c "%u %a" -- "$dir");',
    '[ "$1" = "$me" ] || [ "$1" = 0 ] || exit 3;',
    '[ $(( 0$2 & 022 )) -eq 0 ] || exit 4;',
    '[ "$3" = "$me" ] || [ "$3" = 0 ] || exit 5;',
    '[ $(( 0$4 & 022 )) -eq 0 ] && exit 0;',
    '[ $(( 0$4 & 01000 )) -ne 0 ] && [ "$1" = "$me" ] && exit 0; exit 6'
  select
    when rc = 0 then return ''
    when rc = 3 then return 'it belongs to another user'
    when rc = 4 then return 'group or others may write it'
    when rc = 5 then return 'its folder belongs to another user'
    when rc = 6 then return 'its folder is writable by group or others'
    otherwise return 'it cannot be read'
  end

/* Whether the answer kept under a name holds an item: the answer, or one
 * of its parts separated by ";". A step without a condition always runs. */
Holds: procedure expose ans.
  parse arg hname, hitem
  if hname = '' then return 1
  hvalue = ans.hname
  do while hvalue <> ''
    parse var hvalue hpart ';' hvalue
    if hpart = hitem then return 1
  end
  return 0

/* Keeps an answer under its name, for IF and %name%. */
Keep:
  parse arg kname, kvalue
  ans.kname = kvalue
  return

/* The text with %name% replaced by the answer kept under each name. */
Expand: procedure expose ans. ansnames
  parse arg etext
  do k = 1 to words(ansnames)
    ename = word(ansnames, k)
    etext = changestr('%'ename'%', etext, ans.ename)
  end
  return etext

IsName: procedure
  parse arg iname
  return iname <> '' & verify(iname, xrange('a', 'z')xrange('A', 'Z')'0123456789_') = 0

Extension: procedure
  parse arg xname
  if lastpos('.', xname) = 0 then return ''
  return substr(xname, lastpos('.', xname) + 1)

/* Whether a path, its symbolic links followed, stays below a folder; a
 * path that leaves it fails the step. */
Below:
  parse arg bpath, bbase
  'p=$(realpath -m --' Q(bpath)') && b=$(realpath -m --' Q(bbase)') &&',
    'case "$p" in "$b"/*) exit 0;; esac; exit 1'
  if rc = 0 then return 1
  call Log 'Step 'istep' failed: 'bpath' leads outside 'bbase'.'
  return 0

/* Runs a command; on failure its first error line goes to the log. */
Shell:
  parse arg command
  '{' command '; } 2>'Q(errfile)
  if rc = 0 then return 1
  call Log 'Step 'istep' failed (code 'rc'): 'ErrorText()
  return 0

ErrorText:
  text = ''
  if Exists(errfile) then do
    text = linein(errfile)
    call stream errfile, 'C', 'CLOSE'
  end
  return text

/* ------------------------------------------------------------ helpers */

ReadSettings:
  settarget = 'installed'
  setdelay = 0
  sfile = progdir'/settings.dat'
  do while lines(sfile) > 0
    sline = strip(linein(sfile))
    if sline = '' | left(sline, 1) = '#' then iterate
    parse var sline skey '=' sval
    skey = translate(strip(skey))
    sval = strip(sval)
    if skey = 'TARGET' & sval <> '' & pos('..', sval) = 0 then settarget = sval
    if skey = 'DELAY' & datatype(sval, 'N') then
      if sval >= 0 & sval <= 60 then setdelay = sval
  end
  call stream sfile, 'C', 'CLOSE'
  return

Log: procedure
  parse arg text
  call TolSend '!log' text
  return

Exists: procedure
  parse arg file
  return stream(file, 'C', 'QUERY EXISTS') <> ''

Remove: procedure
  parse arg file
  call stream file, 'C', 'CLOSE'
  'rm -f --' Q(file)
  return

Sleep: procedure
  parse arg seconds
  'sleep' seconds
  return

DirOf: procedure
  parse arg path
  return left(path, lastpos('/', path) - 1)

/* A word for the shell that stands for exactly the given text. */
Q: procedure
  parse arg text
  return "'"changestr("'", text, "'\''")"'"

/* An error in this script, or in a REXX script a RUN step called: a run
 * it started must not stay "running", and it ends as failed. */
Broken:
  call Log 'tolbatch.cmd: 'condition('C') 'in line 'sigl': 'condition('D')
  if ownsrun then do
    call Finish 'failed', done
    exit 'failed'
  end
  exit 1

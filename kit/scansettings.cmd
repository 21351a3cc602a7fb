/* scansettings.cmd name.seq: the settings of one sequence. The user picks
 * the folder that the sequence installs into; it is kept in the sequence
 * file as its TARGET line. */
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
lf = '0a'x

seqname = arg(1)
if seqname = '' | pos('/', seqname) > 0 | translate(right(seqname, 4)) <> '.SEQ' then do
  call TolSend 'scansettings.cmd: "'seqname'" is not the name of a sequence file.'
  exit 1
end
seqfile = progdir'/'seqname
if stream(seqfile, 'C', 'QUERY EXISTS') = '' then do
  call TolSend 'The sequence file "'seqname'" is not in 'progdir'.'
  exit 1
end

/* The file's lines, and where its TITLE and TARGET lines are. */
title = left(seqname, length(seqname) - 4)
target = ''
ititle = 0
itarget = 0
n = 0
do while lines(seqfile) > 0
  n = n + 1
  line.n = linein(seqfile)
  parse var line.n kw rest
  if translate(kw) = 'TITLE' then do; title = strip(rest); ititle = n; end
  if translate(kw) = 'TARGET' then do; target = strip(rest); itarget = n; end
end
line.0 = n
call stream seqfile, 'C', 'CLOSE'

if target = '' then target = DefaultTarget()
shown = target
if left(shown, 1) <> '/' then shown = progdir'/'shown

answer = strip(TolAsk('!query Settings of 'title || lf || shown || lf ||,
                      'The folder that "'title'" installs into (Browse to pick one):'lf'D'))
if answer = '' | answer = shown then do
  call TolSend 'The settings of "'title'" are unchanged.'
  exit 0
end
if pos('/../', answer'/') > 0 | left(answer, 3) = '../' then do
  call TolAsk '!message Settings of 'title || lf'The folder must not climb with "..": 'answer
  exit 1
end
/* Folders below the program directory are kept relative, so that the kit
 * can move. */
if left(answer, length(progdir) + 1) = progdir'/' then
  answer = substr(answer, length(progdir) + 2)

tmp = seqfile'.new'
call stream tmp, 'C', 'CLOSE'
'rm -f --' Q(tmp)
do i = 1 to line.0
  if i = itarget then call lineout tmp, 'TARGET' answer
  else call lineout tmp, line.i
  if itarget = 0 & i = ititle then call lineout tmp, 'TARGET' answer
end
if itarget = 0 & ititle = 0 then call lineout tmp, 'TARGET' answer
call lineout tmp
'mv -f --' Q(tmp) Q(seqfile)
if rc <> 0 then do
  call TolSend 'The settings of "'title'" could not be saved (code 'rc').'
  exit 1
end
call TolSend '"'title'" now installs into 'answer'.'
exit 0

DefaultTarget: procedure expose progdir
  value = 'installed'
  sfile = progdir'/settings.dat'
  do while lines(sfile) > 0
    parse value linein(sfile) with key '=' val
    if translate(strip(key)) = 'TARGET' & strip(val) <> '' then value = strip(val)
  end
  call stream sfile, 'C', 'CLOSE'
  return value

Q: procedure
  parse arg text
  return "'"changestr("'", text, "'\''")"'"

/* SetEd.cmd: the settings of the installer kit, kept in settings.dat: the
 * folder that sequences without a TARGET line install into, and the seconds
 * to wait between two steps. */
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
sfile = progdir'/settings.dat'

target = 'installed'
delay = 0
do while lines(sfile) > 0
  sline = strip(linein(sfile))
  if sline = '' | left(sline, 1) = '#' then iterate
  parse var sline key '=' val
  key = translate(strip(key))
  if key = 'TARGET' then target = strip(val)
  if key = 'DELAY' then delay = strip(val)
end
call stream sfile, 'C', 'CLOSE'

shown = target
if left(shown, 1) <> '/' then shown = progdir'/'shown
answer = strip(TolAsk('!query Settings'lf || shown || lf ||,
                      'The folder that sequences without a folder of their own install into:'lf'D'))
if answer <> '' & answer <> shown then do
  if pos('/../', answer'/') > 0 | left(answer, 3) = '../' then
    call TolAsk '!message Settings'lf'The folder must not climb with "..": 'answer
  else do
    if left(answer, length(progdir) + 1) = progdir'/' then
      answer = substr(answer, length(progdir) + 2)
    target = answer
  end
end

answer = strip(TolAsk('!query Settings'lf || delay || lf ||,
                      'Seconds to wait between two steps (0 to 60):'lf'T'))
if answer <> '' then do
  if datatype(answer, 'N') & answer >= 0 & answer <= 60 then delay = answer
  else call TolAsk '!message Settings'lf'"'answer'" is no number of seconds from 0 to 60; the wait stays 'delay'.'
end

tmp = sfile'.new'
call stream tmp, 'C', 'CLOSE'
'rm -f --' Q(tmp)
call lineout tmp, '# Settings of the sample installer kit (SetEd.cmd edits them).'
call lineout tmp, '# target: the folder that sequences without a TARGET line install into,'
call lineout tmp, '#         relative to the program directory or absolute.'
call lineout tmp, '# delay:  seconds to wait between two steps.'
call lineout tmp, 'target='target
call lineout tmp, 'delay='delay
call lineout tmp
'mv -f --' Q(tmp) Q(sfile)
if rc <> 0 then do
  call TolSend 'The settings could not be saved (code 'rc').'
  exit 1
end
call TolSend 'Settings saved: sequences install into 'target' and wait 'delay' seconds between steps.'
exit 0

Q: procedure
  parse arg text
  return "'"changestr("'", text, "'\''")"'"

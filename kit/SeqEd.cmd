/* SeqEd.cmd name.seq: switches the steps of a sequence on and off. The
 * steps are shown as a check list; a step without a tick stays in the file,
 * written with a leading "-", and the run skips it. */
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
  call TolSend 'SeqEd.cmd: "'seqname'" is not the name of a sequence file.'
  exit 1
end
seqfile = progdir'/'seqname
if stream(seqfile, 'C', 'QUERY EXISTS') = '' then do
  call TolSend 'The sequence file "'seqname'" is not in 'progdir'.'
  exit 1
end
if stream(progdir'/context.dat', 'C', 'QUERY EXISTS') <> '' then do
  call TolAsk '!message Edit sequence'lf'A sequence is running. Edit "'seqname'" when it has ended.'
  exit 1
end

/* Lines of the file; the steps are the lines that are neither empty, nor
 * comments, nor TITLE or TARGET. */
title = left(seqname, length(seqname) - 4)
n = 0
nsteps = 0
do while lines(seqfile) > 0
  n = n + 1
  line.n = linein(seqfile)
  text = strip(translate(line.n, '  ', '090d'x))
  parse var text kw rest
  kw = translate(kw)
  if text = '' | left(text, 1) = '#' then iterate
  if kw = 'TITLE' then do; title = strip(rest); iterate; end
  if kw = 'TARGET' then iterate
  nsteps = nsteps + 1
  stepline.nsteps = n
  on.nsteps = left(text, 1) <> '-'
  steptext.nsteps = strip(strip(text, 'L', '-'))
end
line.0 = n
call stream seqfile, 'C', 'CLOSE'
if nsteps = 0 then do
  call TolAsk '!message Edit sequence'lf'"'title'" has no steps.'
  exit 1
end

request = '!twopanel Edit 'title || lf ||,
          'Tick the steps that "'title'" runs. Select a step to read what it does.' || lf ||,
          'SeqEdInfo.cmd' || lf || ';'title
do k = 1 to nsteps
  mark = ''
  if \on.k then mark = '!'
  request = request || lf || mark || k'.' steptext.k
end
answer = TolAsk(request)
if answer = '' then do
  call TolSend '"'title'" is unchanged.'
  exit 0
end

/* The answer lists the items in order, separated by "#", an unticked one
 * with a leading "!". A "#" inside a step's text splits it further; such
 * pieces do not begin with the next step's number and are passed over. */
k = 1
rest = answer
do while rest <> '' & k <= nsteps
  parse var rest piece '#' rest
  ticked = left(piece, 1) <> '!'
  if \ticked then piece = substr(piece, 2)
  if left(piece, length(k'. ')) = k'. ' then do
    on.k = ticked
    k = k + 1
  end
end
if k <= nsteps then do
  call TolSend 'SeqEd.cmd: the answer did not name every step; "'title'" is unchanged.'
  exit 1
end

tmp = seqfile'.new'
call stream tmp, 'C', 'CLOSE'
'rm -f --' Q(tmp)
k = 1
non = 0
do i = 1 to line.0
  if k <= nsteps & stepline.k = i then do
    if on.k then do; call lineout tmp, steptext.k; non = non + 1; end
    else call lineout tmp, '-'steptext.k
    k = k + 1
  end
  else call lineout tmp, line.i
end
call lineout tmp
'mv -f --' Q(tmp) Q(seqfile)
if rc <> 0 then do
  call TolSend '"'title'" could not be saved (code 'rc').'
  exit 1
end
call TolSend '"'title'" saved: 'non' of 'nsteps' steps switched on.'
exit 0

Q: procedure
  parse arg text
  return "'"changestr("'", text, "'\''")"'"

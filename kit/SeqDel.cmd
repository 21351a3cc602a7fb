/* SeqDel.cmd name.seq: deletes a sequence file of the program directory
 * once the user has agreed, then has the monitor list the sequences anew. */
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
  call TolSend 'SeqDel.cmd: "'seqname'" is not the name of a sequence file.'
  exit 1
end
seqfile = progdir'/'seqname
name = left(seqname, length(seqname) - 4)
if stream(seqfile, 'C', 'QUERY EXISTS') = '' then do
  call TolSend 'The sequence "'name'" is no longer there.'
  call TolSend '!scanseq'
  exit 1
end
if RunningSequence() = seqname then do
  call TolAsk '!message Delete sequence'lf'The sequence "'name'" is running. Stop it before you delete it.'
  exit 1
end

answer = TolAsk('!okcancel Delete sequence'lf'Delete the sequence "'name'"?' ||,
                'Its file 'seqname' is removed from 'progdir'.')
if answer <> 'OK' then do
  call TolSend 'The sequence "'name'" was kept.'
  exit 0
end
'rm -f --' Q(seqfile)
if rc <> 0 | stream(seqfile, 'C', 'QUERY EXISTS') <> '' then do
  call TolSend 'The sequence "'name'" could not be deleted (code 'rc').'
  exit 1
end
call TolSend 'The sequence "'name'" was deleted.'
call TolSend '!scanseq'
exit 0

/* The file name of the sequence that runs now, if any. */
RunningSequence: procedure expose progdir
  ctx = progdir'/context.dat'
  running = ''
  do while lines(ctx) > 0
    parse value linein(ctx) with key '=' val
    if key = 'sequence' then running = val
  end
  call stream ctx, 'C', 'CLOSE'
  return running

Q: procedure
  parse arg text
  return "'"changestr("'", text, "'\''")"'"

/* SeqImport.cmd: copies a sequence file that the user picks into the
 * program directory, then has the monitor list the sequences anew. */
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

start = value('HOME', , 'ENVIRONMENT')
if start <> '' then start = start'/'
/* Browse (the last field: anything but T or D) picks a file. */
file = TolAsk('!query Import sequence'lf || start || lf ||,
              'The sequence file (*.seq) to import; Browse to look for it:'lf'F')
file = strip(file)
if file = '' | file = start then do
  call TolSend 'No sequence was imported.'
  exit 0
end

base = substr(file, lastpos('/', file) + 1)
if translate(right(base, 4)) <> '.SEQ' | length(base) < 5 then do
  call Tell 'Only sequence files (*.seq) can be imported; "'base'" is not one.'
  exit 1
end
'test -f' Q(file) '&& test -r' Q(file)
if rc <> 0 then do
  call Tell 'The file "'file'" cannot be read.'
  exit 1
end
/* The monitor lists "*.seq" exactly so. */
seqname = left(base, length(base) - 4)'.seq'
name = left(seqname, length(seqname) - 4)
dest = progdir'/'seqname
if stream(dest, 'C', 'QUERY EXISTS') <> '' then do
  answer = TolAsk('!okcancel Import sequence'lf'The sequence "'name'" exists already. Replace it?')
  if answer <> 'OK' then do
    call TolSend 'The sequence "'name'" was kept; nothing was imported.'
    exit 0
  end
end
'cp --remove-destination --' Q(file) Q(dest)  /* a link there is replaced, not written through */
if rc <> 0 then do
  call Tell 'The sequence "'name'" could not be copied (code 'rc').'
  exit 1
end
call TolSend 'The sequence "'name'" was imported from 'file'.'
call TolSend '!scanseq'
exit 0

/* What the user must see: a message page, then the log once it is read. */
Tell: procedure expose lf
  parse arg text
  call TolAsk '!message Import sequence'lf || text
  call TolSend text
  return

Q: procedure
  parse arg text
  return "'"changestr("'", text, "'\''")"'"

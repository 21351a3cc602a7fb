/* SeqEdInfo.cmd item: tells the sequence editor's page what a step does.
 * The item is a step as SeqEd.cmd shows it: its number, then the step. */
if RxFuncQuery('TolSend') then do
  call RxFuncAdd 'TolLoadFuncs', 'rxtolvane', 'TolLoadFuncs'
  call TolLoadFuncs
end
parse arg . kw args
kw = translate(kw)
args = strip(args)
select
  when kw = 'APP' then text = 'Shows "'args'" as the application being worked on.'
  when kw = 'MKDIR' then text = 'Makes the folder 'args' in the target folder.'
  when kw = 'UNPACK' then do
    parse var args archive into
    if into = '' then text = 'Unpacks the archive 'archive' into the target folder.'
    else text = 'Unpacks the archive 'archive' into 'into' in the target folder.'
  end
  when kw = 'COPY' then do
    parse var args from to
    text = 'Copies 'from' of the kit to 'to' in the target folder.'
  end
  when kw = 'WRITE' then do
    parse var args file line
    text = 'Writes the line "'line'" to 'file' in the target folder.'
  end
  when kw = 'LOG' then text = 'Adds the line "'args'" to the log.'
  when kw = 'WAIT' then text = 'Waits 'args' seconds.'
  otherwise text = 'An unknown step: a run of the sequence refuses to start.'
end
call TolSend '!tpcallback 'text
exit 0

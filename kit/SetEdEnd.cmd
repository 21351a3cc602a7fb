/* SetEdEnd.cmd: started by the monitor when a List page that was requested
 * with "Wait" is closed, that is when the user has finished going through a
 * list of settings. The settings may name other folders or steps, so the
 * Sequence page lists the sequences anew. */
if RxFuncQuery('TolSend') then do
  call RxFuncAdd 'TolLoadFuncs', 'rxtolvane', 'TolLoadFuncs'
  call TolLoadFuncs
end
call TolSend 'Settings editing finished.'
call TolSend '!scanseq'
exit 0

/* ListDescribe.cmd: the select and enter callback of a List page. Started
 * with an item's text when the item is selected, it answers the item's
 * description from describe.dat with "!listcallback"; started with "ENTER"
 * and the item's text (second button, double click, Enter), it notes the
 * choice in the log and says so in the description panel.
 *
 *   !listpanel Title<LF>Message<LF>ListDescribe.cmd<LF>ListDescribe.cmd<LF>Choose<LF>Wait<LF>items...
 */
if RxFuncQuery('TolSend') then do
  call RxFuncAdd 'TolLoadFuncs', 'rxtolvane', 'TolLoadFuncs'
  call TolLoadFuncs
end
parse arg sArg
if left(sArg, 6) = 'ENTER ' then do
  sItem = substr(sArg, 7)
  call TolSend 'Chosen from the list: 'sItem
  call TolSend '!listcallback' sItem 'is chosen.' || '0a'x || Describe(sItem)
end
else call TolSend '!listcallback' Describe(sArg)
exit 0

/* The lines "name=text" of describe.dat for the name, joined with line feeds. */
Describe: procedure
  parse arg sName
  sDir = value('TOLVANE_PROGRAM_DIR', , 'ENVIRONMENT')
  if sDir = '' then do
    parse source . . sMe
    sDir = left(sMe, lastpos('/', sMe) - 1)
  end
  sFile = sDir'/describe.dat'
  sText = ''
  do while lines(sFile) > 0
    parse value linein(sFile) with sKey '=' sLine
    if left(sKey, 1) = '#' | translate(strip(sKey)) \= translate(strip(sName)) then iterate
    if sText = '' then sText = sLine
    else sText = sText || '0a'x || sLine
  end
  call stream sFile, 'C', 'CLOSE'
  if sText = '' then sText = 'No description of "'sName'" is at hand.'
  return sText

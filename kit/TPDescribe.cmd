/* TPDescribe.cmd: the description callback of a Two Panel page. The page
 * starts it with the selected item's text (without the "!" of an unchecked
 * item); the description is looked up in describe.dat and goes back to the
 * page's description panel with "!tpcallback".
 *
 *   !twopanel Title<LF>Message<LF>TPDescribe.cmd<LF>item<LF>!item<LF>;Heading...
 */
if RxFuncQuery('TolSend') then do
  call RxFuncAdd 'TolLoadFuncs', 'rxtolvane', 'TolLoadFuncs'
  call TolLoadFuncs
end
parse arg sItem
call TolSend '!tpcallback' Describe(sItem)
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

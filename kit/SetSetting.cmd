/* SetSetting.cmd: the installer's settings, kept in appsettings.txt in the
   program directory, one "key=value" a line.

     SetSetting.cmd key=value    stores the value
     SetSetting.cmd key          returns the stored value, or its default

   The monitor runs this script on its main thread while the window waits,
   so it does its work quietly and quickly: no messages to the monitor. */
sArg = arg(1)
fStore = pos('=', sArg) > 0
parse var sArg sKey '=' sValue
sKey = strip(sKey)
if sKey = '' then return ''
sFile = ProgramDir()'/appsettings.txt'

nLines = 0
nAt = 0
do while lines(sFile) > 0
  sLine = linein(sFile)
  nLines = nLines + 1
  aLine.nLines = sLine
  parse var sLine sThisKey '=' sThisValue
  if translate(strip(sThisKey)) == translate(sKey) then do
    nAt = nLines
    sFound = sThisValue
  end
end
call stream sFile, 'c', 'close'

if \fStore then do
  if nAt > 0 then return sFound
  return DefaultOf(sKey)
end

if nAt = 0 then do
  nLines = nLines + 1
  nAt = nLines
end
aLine.nAt = sKey'='sValue
call stream sFile, 'c', 'open write replace'
do i = 1 to nLines
  call lineout sFile, aLine.i
end
call stream sFile, 'c', 'close'
return sValue

/* Every category is shown until the user hides it; applications go into
   a folder of their own under "installed" in the program directory, beside
   what the sample sequences install. */
DefaultOf: procedure
  if translate(arg(1)) = 'INSTALLDIR' then return ProgramDir()'/installed'
  return 1

ProgramDir: procedure
  sDir = value('TOLVANE_PROGRAM_DIR',, 'ENVIRONMENT')
  if sDir = '' then do
    parse source . . sMe
    sDir = left(sMe, lastpos('/', sMe) - 1)
  end
  return strip(sDir, 'T', '/')

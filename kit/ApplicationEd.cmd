/* ApplicationEd.cmd: the catalogue behind the Application page.

     INIT, REFRESH   the category boxes ("!apped B"), the applications that
                     the five category settings let through ("!apped L")
                     and a status text ("!apped S")
     SELECT name     the application's description ("!apped D")
     INSTALL name    asks for a target folder and a confirmation, copies the
                     application's files there and records the install;
                     returns installed, cancelled, failed, or unknown for a
                     name that is not in the catalogue
     EDIT            a List page of the installer's settings

   The catalogue is catalogue/catalogue.txt; what is installed is recorded
   in installed-apps.txt; the settings are kept by SetSetting.cmd. All three
   live in the program directory. */
if RxFuncQuery('TolSend') then do
  call RxFuncAdd 'TolLoadFuncs', 'rxtolvane', 'TolLoadFuncs'
  call TolLoadFuncs
end

LF = '0a'x
parse arg sVerb ' ' sArg
sVerb = translate(strip(sVerb))
sDir = ProgramDir()
call LoadCatalogue
call LoadInstalled

select
  when sVerb = 'INIT' | sVerb = 'REFRESH' then call SendList 'Ready:'
  when sVerb = 'SELECT' then call Describe sArg
  when sVerb = 'INSTALL' then do
    sOutcome = 'unknown'
    call Install sArg
    return sOutcome
  end
  when sVerb = 'EDIT' then call EditSettings
  otherwise call Send 'ApplicationEd.cmd: unknown request "'sVerb'"'
end
return 0

/* ------------------------------------------------------------ the list */

SendList:
  parse arg sStatusWord
  sList = ''
  nShown = 0
  do n = 1 to cat.0
    if IsShown(n) then do
      sList = sList || cat.n.NAME || LF
      nShown = nShown + 1
    end
  end
  call Send '!apped B' || Bits()
  call Send '!apped L' || sList
  call Send '!apped S' || sStatusWord nShown 'of' cat.0
  return

/* The digits in the order the page takes them: Local, Web, Update
   Available, Not Installed, Up to Date. */
Bits:
  return Flag('showLocalApps') || Flag('showWebApps') ||,
         Flag('showUpdateAvailable') || Flag('showNotInstalled') || Flag('showUptoDate')

Flag: procedure expose sDir
  return Setting(arg(1)) = 1

IsShown: procedure expose cat. sDir
  parse arg n
  if cat.n.SOURCE = 'Web' then fSource = Flag('showWebApps')
  else fSource = Flag('showLocalApps')
  select
    when StateOf(n) = 'NEW' then fState = Flag('showNotInstalled')
    when StateOf(n) = 'UPDATE' then fState = Flag('showUpdateAvailable')
    otherwise fState = Flag('showUptoDate')
  end
  return fSource & fState

StateOf: procedure expose cat.
  parse arg n
  if cat.n.INSTVER = '' then return 'NEW'
  if VersionLess(cat.n.INSTVER, cat.n.VERSION) then return 'UPDATE'
  return 'CURRENT'

/* Dotted versions, part by part as numbers: 1.10 is newer than 1.9. */
VersionLess: procedure
  parse arg sA, sB
  do while sA \= '' | sB \= ''
    parse var sA nA '.' sA
    parse var sB nB '.' sB
    if \datatype(nA, 'W') then nA = 0
    if \datatype(nB, 'W') then nB = 0
    if nA < nB then return 1
    if nA > nB then return 0
  end
  return 0

/* ------------------------------------------------------------ description */

Describe:
  parse arg sName
  n = FindApp(sName)
  if n = 0 then do
    call Send '!apped DThere is no application named "'sName'" in the catalogue.'
    return
  end
  call Send '!apped D' || DescriptionOf(n)
  return

DescriptionOf: procedure expose cat. LF
  parse arg n
  sText = cat.n.NAME cat.n.VERSION || LF
  if cat.n.SOURCE = 'Web' then sText = sText || 'Source: the maker''s web site' || LF
  else sText = sText || 'Source: this installer' || LF
  select
    when StateOf(n) = 'NEW' then sText = sText || 'Not installed'
    when StateOf(n) = 'UPDATE' then
      sText = sText || 'Installed: version' cat.n.INSTVER || WhereOf(n) ||,
              '; version' cat.n.VERSION 'is available'
    otherwise sText = sText || 'Installed and up to date' || WhereOf(n)
  end
  return sText || LF || LF || cat.n.DESC

WhereOf: procedure expose cat.
  parse arg n
  if cat.n.INSTPATH = '-' | cat.n.INSTPATH = '' then return ''
  return ' in' cat.n.INSTPATH

/* ------------------------------------------------------------ install */

Install:
  parse arg sName
  n = FindApp(sName)
  if n = 0 then do
    call Describe sName
    return
  end
  sApp = cat.n.NAME cat.n.VERSION
  sDefault = cat.n.INSTPATH
  if sDefault = '' | sDefault = '-' then sDefault = Setting('installDir')'/'cat.n.FOLDER
  call Send '!apped SInstalling' cat.n.NAME
  sTarget = strip(TolAsk('!query Install' cat.n.NAME || LF || sDefault || LF ||,
                         'Install' sApp 'into this folder:' || LF || 'D'))
  sOutcome = 'cancelled'
  if sTarget = '' then do
    call Cancelled n
    return
  end
  if left(sTarget, 2) = '~/' then sTarget = value('HOME',, 'ENVIRONMENT') || substr(sTarget, 2)
  if left(sTarget, 1) \= '/' then do
    call TolAsk '!message Install' cat.n.NAME || LF ||,
                '"'sTarget'" is not a full path. Please give a folder starting with "/".'
    call Cancelled n
    return
  end
  sTarget = strip(sTarget, 'T', '/')
  if TolAsk('!okcancel Install' cat.n.NAME || LF ||,
            'Install' sApp 'into' sTarget'?') \= 'OK' then do
    call Cancelled n
    return
  end

  call Send 'Installing' sApp 'into' sTarget
  sOutcome = 'failed'
  if \MakeDir(sTarget) then do
    call Failed n, 'Could not create the folder' sTarget'.'
    return
  end
  sFrom = sDir'/catalogue/'cat.n.FOLDER
  nFiles = words(cat.n.FILES)
  do i = 1 to nFiles
    sFile = word(cat.n.FILES, i)
    if pos('/', sFile) > 0 then
      if \MakeDir(sTarget'/'left(sFile, lastpos('/', sFile) - 1)) then do
        call Failed n, 'Could not create a folder in' sTarget'.'
        return
      end
    'cp --' ShQuote(sFrom'/'sFile) ShQuote(sTarget'/'sFile)
    if rc \= 0 then do
      call Failed n, 'Could not copy' sFile 'to' sTarget '(return code' rc').'
      return
    end
    call Send 'Copied' sFile
    call Send '!apped SInstalling' cat.n.NAME':' ((i * 100) % nFiles)'%'
    /* A moment per file, so that the progress can be followed. */
    'sleep 0.3'
  end
  call RecordInstall n, sTarget
  sOutcome = 'installed'
  call Send sApp 'installed in' sTarget
  call Send '!apped D' || DescriptionOf(n)
  call SendList cat.n.NAME 'installed. Shown:'
  return

Cancelled: procedure expose cat. sDir LF
  parse arg n
  call Send '!apped SInstallation cancelled'
  call Send '!apped D' || DescriptionOf(n)
  return

Failed: procedure expose cat. sDir LF
  parse arg n, sWhy
  call Send 'Installing' cat.n.NAME 'failed:' sWhy
  call Send '!apped SInstallation failed'
  call TolAsk '!message Install' cat.n.NAME || LF || sWhy
  call Send '!apped D' || DescriptionOf(n)
  return

MakeDir: procedure
  parse arg sPath
  'mkdir -p --' ShQuote(sPath)
  return rc = 0

/* Paths typed by the user reach the shell only inside single quotes. */
ShQuote: procedure
  return "'" || changestr("'", arg(1), "'\''") || "'"

/* installed-apps.txt keeps one line per application; a new install
   replaces the application's old line. */
RecordInstall: procedure expose cat. sDir
  parse arg n, sTarget
  sFile = sDir'/installed-apps.txt'
  nLines = 0
  do while lines(sFile) > 0
    sLine = linein(sFile)
    if left(sLine, 1) \= '#' & word(sLine, 1) == cat.n.FOLDER then iterate
    nLines = nLines + 1
    aLine.nLines = sLine
  end
  call stream sFile, 'c', 'close'
  nLines = nLines + 1
  aLine.nLines = cat.n.FOLDER cat.n.VERSION sTarget
  call stream sFile, 'c', 'open write replace'
  do i = 1 to nLines
    call lineout sFile, aLine.i
  end
  call stream sFile, 'c', 'close'
  cat.n.INSTVER = cat.n.VERSION
  cat.n.INSTPATH = sTarget
  return

/* ------------------------------------------------------------ settings */

EditSettings:
  sItems = 'Local applications' || LF || 'Web applications' || LF ||,
           'Applications up to date' || LF || 'Applications with an update' || LF ||,
           'Applications not installed' || LF || 'Install folder'
  call Send '!listpanel Settings' || LF ||,
            'Select a setting to see its value; Change switches it or asks for a new one.' ||,
            LF || 'AppSettings.cmd' || LF || 'AppSettings.cmd' || LF || 'Change' || LF ||,
            'NoWait' || LF || sItems
  return

Setting: procedure expose sDir
  interpret "sValue = '"changestr("'", sDir'/SetSetting.cmd', "''")"'(arg(1))"
  return sValue

/* ------------------------------------------------------------ catalogue */

LoadCatalogue:
  cat.0 = 0
  sFile = sDir'/catalogue/catalogue.txt'
  fInBlock = 0
  do while lines(sFile) > 0
    sLine = linein(sFile)
    if left(sLine, 1) = '#' then iterate
    if strip(sLine) = '' then do
      fInBlock = 0
      iterate
    end
    if \fInBlock then do
      fInBlock = 1
      n = cat.0 + 1
      cat.0 = n
      cat.n.NAME = ''
      cat.n.FOLDER = ''
      cat.n.VERSION = ''
      cat.n.SOURCE = 'Local'
      cat.n.FILES = ''
      cat.n.DESC = ''
      cat.n.INSTVER = ''
      cat.n.INSTPATH = ''
    end
    parse var sLine sKey ':' sValue
    sKey = translate(strip(sKey))
    sValue = strip(sValue)
    if sKey = 'DESCRIPTION' then do
      if cat.n.DESC \= '' then cat.n.DESC = cat.n.DESC || LF
      cat.n.DESC = cat.n.DESC || sValue
    end
    else if wordpos(sKey, 'NAME FOLDER VERSION SOURCE FILES') > 0 then cat.n.sKey = sValue
  end
  call stream sFile, 'c', 'close'
  return

LoadInstalled:
  sFile = sDir'/installed-apps.txt'
  do while lines(sFile) > 0
    sLine = linein(sFile)
    if left(sLine, 1) = '#' then iterate
    parse var sLine sFolder sVersion sPath
    do n = 1 to cat.0
      if cat.n.FOLDER == sFolder then do
        cat.n.INSTVER = sVersion
        cat.n.INSTPATH = strip(sPath)
      end
    end
  end
  call stream sFile, 'c', 'close'
  return

/* The page passes the list item's text; letter case does not matter. */
FindApp: procedure expose cat.
  parse arg sName
  do n = 1 to cat.0
    if translate(cat.n.NAME) == translate(sName) then return n
  end
  return 0

/* ------------------------------------------------------------ helpers */

/* The monitor may still be starting when INIT runs: wait for its endpoint
   a little while. */
Send: procedure
  parse arg sText
  do nTry = 1 to 50
    nRc = TolSend(sText)
    if nRc = 0 | nRc \= 1 then return nRc
    'sleep 0.1'
  end
  return nRc

ProgramDir: procedure
  sDir = value('TOLVANE_PROGRAM_DIR',, 'ENVIRONMENT')
  if sDir = '' then do
    parse source . . sMe
    sDir = left(sMe, lastpos('/', sMe) - 1)
  end
  return strip(sDir, 'T', '/')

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
   live in the program directory.

   Names and paths from the catalogue are outside text: they reach the log
   only through "!log" or behind text of this script's own, so that a name
   that looks like a command stays a name. */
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
  otherwise call Log 'ApplicationEd.cmd: unknown request "'sVerb'"'
end
return 0

/* ------------------------------------------------------------ the list */

SendList:
  parse arg sStatusWord
  sList = ''
  nShown = 0
  nGood = 0
  do n = 1 to cat.0
    if cat.n.BAD \= '' then iterate
    nGood = nGood + 1
    if IsShown(n) then do
      sList = sList || cat.n.NAME || LF
      nShown = nShown + 1
    end
  end
  call Send '!apped B' || Bits()
  call Send '!apped L' || sList
  if catProblem \= '' then do
    call Send '!apped SCatalogue not usable'
    call Log catProblem
    return
  end
  call Send '!apped S' || sStatusWord nShown 'of' nGood
  /* Refused entries last, so that the page's message line shows one. */
  do n = 1 to cat.0
    if cat.n.BAD \= '' then
      call Log 'Catalogue entry "'cat.n.NAME'" (line 'cat.n.LINE') refused: 'cat.n.BAD'.'
  end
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
  if cat.n.BAD \= '' then do
    call Log 'Catalogue entry "'cat.n.NAME'" (line 'cat.n.LINE') refused: 'cat.n.BAD'.'
    call Send '!apped SInstallation refused'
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

  call Log 'Installing' sApp 'into' sTarget
  sOutcome = 'failed'
  sFrom = sDir'/catalogue/'cat.n.FOLDER
  sWhy = CheckPlaces(n, sFrom, sTarget)
  if sWhy \= '' then do
    call Failed n, sWhy
    return
  end
  if \MakeDir(sTarget) then do
    call Failed n, 'Could not create the folder' sTarget'.'
    return
  end
  nFiles = words(cat.n.FILES)
  do i = 1 to nFiles
    sFile = word(cat.n.FILES, i)
    if pos('/', sFile) > 0 then
      if \MakeDir(sTarget'/'left(sFile, lastpos('/', sFile) - 1)) then do
        call Failed n, 'Could not create a folder in' sTarget'.'
        return
      end
    'cp --remove-destination --' ShQuote(sFrom'/'sFile) ShQuote(sTarget'/'sFile)
    if rc \= 0 then do
      call Failed n, 'Could not copy' sFile 'to' sTarget '(return code' rc').'
      return
    end
    call Log 'Copied' sFile
    call Send '!apped SInstalling' cat.n.NAME':' ((i * 100) % nFiles)'%'
    /* A moment per file, so that the progress can be followed. */
    'sleep 0.3'
  end
  call RecordInstall n, sTarget
  sOutcome = 'installed'
  call Log 'Installed' sApp 'in' sTarget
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
  call Log 'Installing' cat.n.NAME 'failed:' sWhy
  call Send '!apped SInstallation failed'
  call TolAsk '!message Install' cat.n.NAME || LF || sWhy
  call Send '!apped D' || DescriptionOf(n)
  return

/* Before anything is written: every file of the entry is a file below its
   catalogue folder, and every place it goes to stays below the target
   folder, symbolic links followed. The empty text when all is well. */
CheckPlaces: procedure expose cat. sDir
  parse arg n, sFrom, sTarget
  sCatalogue = sDir'/catalogue'
  if \Inside(sFrom, sCatalogue) | \IsDir(sFrom) then
    return 'The catalogue folder "'cat.n.FOLDER'" is not a folder inside' sCatalogue'.'
  do i = 1 to words(cat.n.FILES)
    sFile = word(cat.n.FILES, i)
    if \Inside(sFrom'/'sFile, sFrom) | \IsFile(sFrom'/'sFile) then
      return 'The file "'sFile'" is not a file inside' sFrom'.'
    if \Inside(sTarget'/'sFile, sTarget) then
      return 'The file "'sFile'" would be written outside' sTarget'.'
  end
  return ''

/* Whether a path, its symbolic links followed, lies below a folder. */
Inside: procedure
  parse arg sPath, sBase
  'p=$(realpath -m --' ShQuote(sPath)') && b=$(realpath -m --' ShQuote(sBase)') &&',
    'case "$p" in "$b"/*) exit 0;; esac; exit 1'
  return rc = 0

IsDir: procedure
  'test -d' ShQuote(arg(1))
  return rc = 0

IsFile: procedure
  'test -f' ShQuote(arg(1))
  return rc = 0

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
  catProblem = ''
  sFile = sDir'/catalogue/catalogue.txt'
  if stream(sFile, 'c', 'query exists') = '' then do
    catProblem = 'The catalogue' sFile 'is missing: no application can be listed.'
    return
  end
  fInBlock = 0
  nLine = 0
  do while lines(sFile) > 0
    sLine = linein(sFile)
    nLine = nLine + 1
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
      cat.n.BAD = ''
      cat.n.LINE = nLine
    end
    if pos(':', sLine) = 0 then do
      call NoteBad n, 'line' nLine 'is no "Key: value" line'
      iterate
    end
    parse var sLine sWritten ':' sValue
    sKey = translate(strip(sWritten))
    sValue = strip(sValue)
    if sKey = 'DESCRIPTION' then do
      if cat.n.DESC \= '' then cat.n.DESC = cat.n.DESC || LF
      cat.n.DESC = cat.n.DESC || sValue
    end
    else if wordpos(sKey, 'NAME FOLDER VERSION SOURCE FILES') > 0 then cat.n.sKey = sValue
    else call NoteBad n, 'line' nLine 'has the unknown key "'strip(sWritten)'"',
      '(the keys are Name, Folder, Version, Source, Files and Description)'
  end
  call stream sFile, 'c', 'close'
  do n = 1 to cat.0
    call CheckEntry n
  end
  if cat.0 = 0 then
    catProblem = 'The catalogue' sFile 'holds no application: it is empty or not a catalogue.'
  return

/* What an entry must hold before it is offered. */
CheckEntry: procedure expose cat.
  parse arg n
  if cat.n.NAME = '' then call NoteBad n, 'it has no Name'
  if cat.n.VERSION = '' then call NoteBad n, 'it has no Version'
  sWhy = CheckRelative(cat.n.FOLDER)
  if sWhy \= '' then call NoteBad n, 'Folder "'cat.n.FOLDER'"' sWhy
  do i = 1 to words(cat.n.FILES)
    sWhy = CheckRelative(word(cat.n.FILES, i))
    if sWhy \= '' then call NoteBad n, 'Files entry "'word(cat.n.FILES, i)'"' sWhy
  end
  return

/* A path meant to stay below its folder: the empty text when it does. */
CheckRelative: procedure
  parse arg sPath
  if sPath = '' then return 'is empty'
  if left(sPath, 1) = '/' | left(sPath, 1) = '~' then return 'must be a relative path'
  if pos('/../', '/'sPath'/') > 0 | pos('/./', '/'sPath'/') > 0 | pos('//', sPath) > 0 then
    return 'must not contain "..", "." or empty parts'
  if verify(sPath, xrange('00'x, '1f'x), 'M') > 0 then return 'must not contain control characters'
  return ''

/* The first fault of an entry is the one reported. */
NoteBad: procedure expose cat.
  parse arg n, sWhy
  if cat.n.BAD = '' then cat.n.BAD = sWhy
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

/* Every log line goes through "!log": what follows it is logged as it
   stands, whatever a catalogue name in it looks like. */
Log: procedure
  return Send('!log' arg(1))

ProgramDir: procedure
  sDir = value('TOLVANE_PROGRAM_DIR',, 'ENVIRONMENT')
  if sDir = '' then do
    parse source . . sMe
    sDir = left(sMe, lastpos('/', sMe) - 1)
  end
  return strip(sDir, 'T', '/')

/* AppSettings.cmd: the List page of the installer's settings (opened by
   ApplicationEd.cmd EDIT). With a setting's name it describes the setting;
   with "ENTER" and the name it switches the setting, or asks for a new
   install folder, and brings the Application page up to date. */
if RxFuncQuery('TolSend') then do
  call RxFuncAdd 'TolLoadFuncs', 'rxtolvane', 'TolLoadFuncs'
  call TolLoadFuncs
end

LF = '0a'x
sDir = ProgramDir()
sItem = arg(1)
fChange = 0
if left(sItem, 6) = 'ENTER ' then do
  fChange = 1
  sItem = substr(sItem, 7)
end

select
  when sItem = 'Local applications' then sKey = 'showLocalApps'
  when sItem = 'Web applications' then sKey = 'showWebApps'
  when sItem = 'Applications up to date' then sKey = 'showUptoDate'
  when sItem = 'Applications with an update' then sKey = 'showUpdateAvailable'
  when sItem = 'Applications not installed' then sKey = 'showNotInstalled'
  when sItem = 'Install folder' then sKey = 'installDir'
  otherwise do
    call TolSend '!listcallback There is no setting named "'sItem'".'
    return 0
  end
end

if fChange then do
  if sKey = 'installDir' then do
    sNew = strip(TolAsk('!query Install folder' || LF || Setting(sKey) || LF ||,
                        'Folder for new installs:' || LF || 'D'))
    if left(sNew, 1) = '/' then call Store sKey'='strip(sNew, 'T', '/')
    else if sNew \= '' then
      call TolSend '"'sNew'" is not a full path; the install folder stays as it was.'
  end
  else call Store sKey || '=' || (Setting(sKey) \= 1)
  /* The Application page shows the new list and category boxes. */
  interpret "call '"changestr("'", sDir'/ApplicationEd.cmd', "''")"' 'INIT'"
end

sValue = Setting(sKey)
if sKey = 'installDir' then
  sText = 'New applications are installed in a folder of their own in' sValue'.' ||,
          LF || 'Change asks for another folder.'
else do
  if sValue = 1 then sText = sItem 'are listed on the Application page.'
  else sText = sItem 'are not listed on the Application page.'
  sText = sText || LF || 'Change switches this; so do the boxes on the Application page.'
end
call TolSend '!listcallback' sText
return 0

Store: procedure expose sDir
  interpret "call '"changestr("'", sDir'/SetSetting.cmd', "''")"' arg(1)"
  call TolSend 'Setting' arg(1) 'saved'
  return

Setting: procedure expose sDir
  interpret "sValue = '"changestr("'", sDir'/SetSetting.cmd', "''")"'(arg(1))"
  return sValue

ProgramDir: procedure
  sDir = value('TOLVANE_PROGRAM_DIR',, 'ENVIRONMENT')
  if sDir = '' then do
    parse source . . sMe
    sDir = left(sMe, lastpos('/', sMe) - 1)
  end
  return strip(sDir, 'T', '/')

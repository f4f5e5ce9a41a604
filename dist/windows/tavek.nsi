; The Windows installer: the program, its console twin, SDL2.dll and the
; game's data in Program Files\tavek (or where the last install went), a
; Start-menu entry with the game's icon, and an uninstaller in Apps &
; features. The player's own folder, %APPDATA%\tavek, with their best times,
; is theirs: the uninstaller leaves it. Neither changes anything while the
; game runs from the folder: they ask for it to be closed, and run silently
; (/S) they fail.
;   makensis -DSOURCE=folder -DIDENTITY=identity.nsh -DOUTFILE=setup.exe tavek.nsi
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true

!include "${IDENTITY}"
!include "FileFunc.nsh"
!include "LogicLib.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\tavek"
!define UNINSTALL_COPY "tavek-uninstall.exe"

Name "tavek ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\tavek"
; An update goes where the game is already, a folder of the player's own too.
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin
Icon "${SOURCE}\tavek.ico"
UninstallIcon "${SOURCE}\tavek.ico"
ShowInstDetails show

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "tavek"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "${COPYRIGHT}"
VIAddVersionKey /LANG=1033 "FileDescription" "tavek ${VERSION} setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

; $0 gets the name of `file` in $INSTDIR when a program holds it (a
; running game): a program's file cannot be opened for writing while it runs.
!macro HELD file
  ${If} ${FileExists} "$INSTDIR\${file}"
    ClearErrors
    FileOpen $1 "$INSTDIR\${file}" a
    ${If} ${Errors}
      StrCpy $0 "${file}"
    ${Else}
      FileClose $1
    ${EndIf}
  ${EndIf}
!macroend

; Waits until no game runs from $INSTDIR, asking the player to close it;
; without one to ask (/S), or when they cancel, it ends the setup with
; status 2 before anything has changed.
!macro GAME_IS_CLOSED un
Function ${un}GameIsClosed
  retry:
  StrCpy $0 ""
  !insertmacro HELD "tavek.exe"
  !insertmacro HELD "tavek-cli.exe"
  !insertmacro HELD "SDL2.dll"
  ${If} $0 != ""
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
      "tavek is running from $INSTDIR ($0 is in use). Close the game, then choose Retry." \
      /SD IDCANCEL IDRETRY retry
    DetailPrint "tavek is running from $INSTDIR ($0 is in use); nothing was changed"
    SetErrorLevel 2
    Quit
  ${EndIf}
FunctionEnd
!macroend
!insertmacro GAME_IS_CLOSED ""
!insertmacro GAME_IS_CLOSED "un."

Section "tavek"
  SetRegView 64
  Call GameIsClosed
  SetOutPath "$INSTDIR"
  File "${SOURCE}\tavek.exe"
  File "${SOURCE}\tavek-cli.exe"
  File "${SOURCE}\SDL2.dll"
  File "${SOURCE}\README.txt"
  File "${SOURCE}\LICENSE.txt"
  SetOutPath "$INSTDIR\data"
  File "${SOURCE}\data\*.*"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  SetShellVarContext all
  CreateShortCut "$SMPROGRAMS\tavek.lnk" "$INSTDIR\tavek.exe" "" "$INSTDIR\tavek.exe" 0
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "tavek"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tavek.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  ; The uninstaller started as it is copies itself away and returns at once,
  ; its files still there; a script that runs the entry waits for the end.
  ; So the entry copies it away itself and waits for that copy, which runs
  ; on the folder (_?=) and can delete every file there, the uninstaller's
  ; too; its status is the entry's.
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" \
    '"$SYSDIR\cmd.exe" /d /c copy /y "$INSTDIR\uninstall.exe" "%TEMP%\${UNINSTALL_COPY}" >nul && start "" /wait "%TEMP%\${UNINSTALL_COPY}" /S _?=$INSTDIR'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

Function un.onInit
  Call un.GameIsClosed
FunctionEnd

; Only what the installer put in place goes; %APPDATA%\tavek stays.
Section "Uninstall"
  SetRegView 64
  SetShellVarContext all
  Delete "$SMPROGRAMS\tavek.lnk"
  Delete "$INSTDIR\data\*.*"
  RMDir "$INSTDIR\data"
  Delete "$INSTDIR\tavek.exe"
  Delete "$INSTDIR\tavek-cli.exe"
  Delete "$INSTDIR\SDL2.dll"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\LICENSE.txt"
  ; Started in its folder (_?=) by hand, it goes at the next start.
  Delete /REBOOTOK "$INSTDIR\uninstall.exe"
  RMDir /REBOOTOK "$INSTDIR"
  ; The entry's copy, in the temporary folder, too.
  ${If} $EXEFILE == "${UNINSTALL_COPY}"
    Delete /REBOOTOK "$EXEPATH"
  ${EndIf}
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd

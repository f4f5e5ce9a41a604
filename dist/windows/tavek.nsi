; The Windows installer: the program, SDL2.dll and the game's data in
; Program Files\tavek, a Start-menu entry with the game's icon, and an
; uninstaller in Apps & features. The player's own folder, %APPDATA%\tavek,
; with their best times, is theirs: the uninstaller leaves it.
;   makensis -DVERSION=0.1.0 -DSOURCE=folder -DOUTFILE=setup.exe tavek.nsi
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma

!include "x64.nsh"

Name "tavek ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\tavek"
RequestExecutionLevel admin
Icon "${SOURCE}\tavek.ico"
UninstallIcon "${SOURCE}\tavek.ico"
ShowInstDetails show

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\tavek"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "tavek"
  SetRegView 64
  SetOutPath "$INSTDIR"
  File "${SOURCE}\tavek.exe"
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
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Only what the installer put in place goes; %APPDATA%\tavek stays.
Section "Uninstall"
  SetRegView 64
  SetShellVarContext all
  Delete "$SMPROGRAMS\tavek.lnk"
  Delete "$INSTDIR\data\*.*"
  RMDir "$INSTDIR\data"
  Delete "$INSTDIR\tavek.exe"
  Delete "$INSTDIR\SDL2.dll"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd

; The Russian installer, for labs that prefer one to carrying the program: it puts the program
; for the machine's Windows (64- or 32-bit) into Program Files for every user, with a Start-menu
; entry and an uninstaller under "Programs and Features". The program itself needs none of it.
;
; makensis -DVERSION=1.0.0 -DVERSION_QUAD=1.0.0.0 -DPROGRAMS=dir -DICON=file.ico -DOUTFILE=setup.exe
; [-DTARGET=amd64-unicode] installer.nsi
Unicode true
!ifdef TARGET
Target ${TARGET}
!endif
; A 64-bit stub knows it runs on 64-bit Windows, and LogicLib then warns of branches never taken.
!pragma warning disable 6012
SetCompressor /SOLID lzma

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "WinVer.nsh"
!include "x64.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quorvel"

Name "Quorvel"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES\Quorvel"
RequestExecutionLevel admin
ManifestSupportedOS all
ManifestDPIAware true
BrandingText "Quorvel ${VERSION}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Russian"

VIProductVersion "${VERSION_QUAD}"
VIFileVersion "${VERSION_QUAD}"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "ProductName" "Quorvel"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "FileDescription" "Установка Quorvel"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "LegalCopyright" "© 2026 Quorvel developers, GNU GPL 3 or later"

Function .onInit
  ${IfNot} ${AtLeastWin7}
    MessageBox MB_OK|MB_ICONSTOP "Quorvel работает в Windows 7 и более новых версиях." /SD IDOK
    Abort
  ${EndIf}
  ${If} ${RunningX64}
    StrCpy $INSTDIR "$PROGRAMFILES64\Quorvel"
  ${EndIf}
FunctionEnd

Function un.onInit
  ${If} ${RunningX64}
    SetRegView 64
  ${EndIf}
FunctionEnd

Section "Quorvel"
  SetShellVarContext all
  ${If} ${RunningX64}
    SetRegView 64
  ${EndIf}
  SetOutPath "$INSTDIR"
  ; The program's own name either way: its help, its shortcut and a teacher's Quorvel.hlp beside
  ; it do not care which Windows it is.
  ${If} ${RunningX64}
    File "/oname=Quorvel.exe" "${PROGRAMS}/Quorvel.exe"
  ${Else}
    File "/oname=Quorvel.exe" "${PROGRAMS}/Quorvel-x86.exe"
  ${EndIf}
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Quorvel.lnk" "$INSTDIR\Quorvel.exe" "" "$INSTDIR\Quorvel.exe" 0 \
      SW_SHOWNORMAL "" "Уроки о спросе, предложении и рыночном равновесии"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Quorvel"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Quorvel.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Quorvel developers"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  Delete "$SMPROGRAMS\Quorvel.lnk"
  Delete "$INSTDIR\Quorvel.exe"
  Delete "$INSTDIR\Uninstall.exe"
  ; Not recursive: a help file a teacher put beside the program stays, and so does its folder.
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd

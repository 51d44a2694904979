; The Windows installer of Kelvaro, built by `./setup windows` with Debian's makensis:
;   makensis -DVERSION=2.6 -DSTAGE=<folder with lib\kelvaro and share\kelvaro> -DOUTFILE=<setup.exe> kelvaro.nsi
; It installs for the current user (no administrator needed), into the same layout as on Linux:
; the program folder lib\kelvaro (program, Qt, help, template, "10.wav") and share\kelvaro\media.
; The settings key HKEY_CURRENT_USER\Software\kelvaro belongs to the user and stays at uninstall.
; A 64-bit installer for the 64-bit program (Debian's makensis brings the amd64 stubs).
Target amd64-unicode
!include "MUI2.nsh"

Name "Kelvaro ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Kelvaro"
RequestExecutionLevel user
SetCompressor /SOLID lzma

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Kelvaro"

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "German"

Section "Kelvaro"
    SetOutPath "$INSTDIR"
    File /r "${STAGE}\*.*"
    WriteUninstaller "$INSTDIR\Uninstall.exe"
    CreateShortCut "$SMPROGRAMS\Kelvaro.lnk" "$INSTDIR\lib\kelvaro\kelvaro.exe" "" "$INSTDIR\lib\kelvaro\kelvaro.exe" 0
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Kelvaro ${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\lib\kelvaro\kelvaro.exe"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
    Delete "$SMPROGRAMS\Kelvaro.lnk"
    RMDir /r "$INSTDIR\lib"
    RMDir /r "$INSTDIR\share"
    Delete "$INSTDIR\Uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd

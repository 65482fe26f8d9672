; The installer of Il Gioco dell'Ombrastro for 64-bit Windows, in Italian.
; scripts/windows runs makensis on it with these defined:
;   VERSION    the release, from debian/changelog
;   PUBLISHER  the maintainer's name, from debian/changelog
;   STAGE      the folder that `cmake --install` filled
;   ICON       the program's icon, for the installer and the uninstaller
;   FILES      an include file of scripts/windows: the macros InstallFiles
;              and RemoveFiles, one line per file and folder of STAGE
;   OUTFILE    the installer to write
; The uninstaller removes exactly what the installer wrote: a file the
; player put into the program's folder stays, and so does that folder then.
; The player's own word file lives under %APPDATA%, which it never touches.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma

!define NAME "Il Gioco dell'Ombrastro"
!define MENU_FOLDER "$SMPROGRAMS\Il Gioco dell'Ombrastro"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Ombrastro"

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "${FILES}"

Name "${NAME}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Ombrastro"
RequestExecutionLevel admin
BrandingText "${NAME} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1040 "ProductName" "${NAME}"
VIAddVersionKey /LANG=1040 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1040 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1040 "FileDescription" "Installazione di ${NAME}"
VIAddVersionKey /LANG=1040 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1040 "LegalCopyright" "Copyright 2026 the Ombrastro developers"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\ombrastro.exe"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Italian"

Section "Il gioco"
    SetShellVarContext all
    !insertmacro InstallFiles
    WriteUninstaller "$INSTDIR\uninstall.exe"

    CreateDirectory "${MENU_FOLDER}"
    CreateShortcut "${MENU_FOLDER}\Gioco dell'Ombrastro.lnk" "$INSTDIR\ombrastro.exe"
    CreateShortcut "${MENU_FOLDER}\Scrivi le tue parole.lnk" "$INSTDIR\ombrastro.exe" \
        "--modifica-parole" "$INSTDIR\ombrastro.exe" 0

    SetRegView 64
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\ombrastro.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
    SetShellVarContext all
    Delete "${MENU_FOLDER}\Gioco dell'Ombrastro.lnk"
    Delete "${MENU_FOLDER}\Scrivi le tue parole.lnk"
    RMDir "${MENU_FOLDER}"

    SetRegView 64
    DeleteRegKey HKLM "${UNINSTALL_KEY}"

    !insertmacro RemoveFiles
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
SectionEnd

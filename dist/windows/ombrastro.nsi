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
;
; The game's name begins with an article, and NSIS's Italian texts put the
; name after a preposition ("Installazione di ..."): every text of the pages
; that names the game is written out here, with the article joined to the
; preposition as Italian does ("del Gioco dell'Ombrastro") and in lower case
; inside a sentence ("installerà il Gioco dell'Ombrastro"). Name stays the
; full name, which the list of installed programs shows.
; tests/wine/installer-pages.sh reads these texts on the pages under Wine.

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
Caption "Installazione del Gioco dell'Ombrastro"
UninstallCaption "Disinstallazione del Gioco dell'Ombrastro"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Ombrastro"
RequestExecutionLevel admin
BrandingText "${NAME} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1040 "ProductName" "${NAME}"
VIAddVersionKey /LANG=1040 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1040 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1040 "FileDescription" "Installazione del Gioco dell'Ombrastro"
VIAddVersionKey /LANG=1040 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1040 "LegalCopyright" "Copyright 2026 the Ombrastro developers"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"

; Each page's texts come right before the page they belong to.
!define MUI_WELCOMEPAGE_TITLE "Installazione del Gioco dell'Ombrastro"
!define MUI_WELCOMEPAGE_TEXT "Questo programma installerà il Gioco dell'Ombrastro nel computer.$\r$\n$\r$\n\
Si raccomanda di chiudere tutte le altre applicazioni prima di iniziare l'installazione. \
Questo permetterà al programma di installazione di aggiornare i file di sistema \
senza dover riavviare il computer.$\r$\n$\r$\n$_CLICK"
!insertmacro MUI_PAGE_WELCOME

!define MUI_PAGE_HEADER_SUBTEXT "Seleziona la cartella nella quale installare il Gioco dell'Ombrastro."
!define MUI_DIRECTORYPAGE_TEXT_TOP "Questa procedura installerà il Gioco dell'Ombrastro in questa cartella.$\r$\n\
Per installare in una cartella diversa, seleziona 'Sfoglia' e scegli un'altra cartella.$\r$\n$_CLICK"
!insertmacro MUI_PAGE_DIRECTORY

!define MUI_PAGE_HEADER_SUBTEXT "Attendi il completamento dell'installazione del Gioco dell'Ombrastro."
!insertmacro MUI_PAGE_INSTFILES

!define MUI_FINISHPAGE_TITLE "Installazione del Gioco dell'Ombrastro completata."
!define MUI_FINISHPAGE_TEXT "Il Gioco dell'Ombrastro è stato installato.$\r$\n$\r$\n\
Scegli 'Chiudi' per chiudere il programma di installazione."
!define MUI_FINISHPAGE_TEXT_REBOOT "Per completare l'installazione del Gioco dell'Ombrastro \
il computer deve essere riavviato. Vuoi riavviarlo ora?"
!define MUI_FINISHPAGE_RUN "$INSTDIR\ombrastro.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Avvia il Gioco dell'Ombrastro"
!insertmacro MUI_PAGE_FINISH

!define MUI_PAGE_HEADER_SUBTEXT "Disinstalla il Gioco dell'Ombrastro dal computer."
!define MUI_UNCONFIRMPAGE_TEXT_TOP "Il Gioco dell'Ombrastro verrà disinstallato da questa cartella.$\r$\n$_CLICK"
!insertmacro MUI_UNPAGE_CONFIRM

!define MUI_PAGE_HEADER_SUBTEXT "Attendi il completamento della disinstallazione del Gioco dell'Ombrastro."
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "Italian"

; The text over the folders of "Sfoglia", which the directory page's
; defines do not reach.
LangString ^DirBrowseText ${LANG_ITALIAN} "Seleziona la cartella dove installare il Gioco dell'Ombrastro:"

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

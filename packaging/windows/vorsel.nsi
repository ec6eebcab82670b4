; The installer of Vorsel for Windows, made by scripts/windows-package.sh
; with makensis, which defines:
;   VERSION   the program's version (0.1.0)
;   STAGE     the folder that `cmake --install` filled (vorsel.exe, huf.exe, Qt)
;   FILES     an include file with the Install and Uninstall macros that add
;             and remove exactly the files of STAGE
;   OUTFILE   the installer to write
;   ICON      the program's icon
;   INSTALLED_KB  the size of STAGE, which Windows shows beside the uninstaller
; For the user who runs it (the default, no administrator needed) into
; %LOCALAPPDATA%\Programs\Vorsel, or for all users into Program Files; /S
; installs silently, /AllUsers and /CurrentUser choose without the page.
; The uninstaller takes away every file, shortcut and registry entry it added.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true

!define PRODUCT Vorsel
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Vorsel"
; The programmatic names of the file types.
!define ARCHIVE_TYPE "Vorsel.Archive"
!define VIEWED_TYPE "Vorsel.File"

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODE_DEFAULT_CURRENTUSER
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "${PRODUCT}"
; The uninstaller finds the mode of the installation here.
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallMode"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!include MultiUser.nsh
!include MUI2.nsh
!include LogicLib.nsh
!include "${FILES}"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1049 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1049 "FileDescription" "Установка ${PRODUCT} ${VERSION}"
VIAddVersionKey /LANG=1049 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "LegalCopyright" "MIT"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\vorsel.exe"

!insertmacro MUI_PAGE_LICENSE "${STAGE}/LICENSE"
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Russian"

Function .onInit
  !insertmacro MULTIUSER_INIT
FunctionEnd

Function un.onInit
  !insertmacro MULTIUSER_UNINIT
FunctionEnd

; "Open with" offers Vorsel for files of `extension`; the uninstaller takes
; the offer back, and the extension's key too when nothing else is left in it.
!macro OpenWith extension
  WriteRegStr SHCTX "Software\Classes\${extension}\OpenWithProgids" "${VIEWED_TYPE}" ""
  WriteRegStr SHCTX "Software\Classes\Applications\vorsel.exe\SupportedTypes" "${extension}" ""
!macroend
!macro ForgetOpenWith extension
  DeleteRegValue SHCTX "Software\Classes\${extension}\OpenWithProgids" "${VIEWED_TYPE}"
  DeleteRegKey /ifempty SHCTX "Software\Classes\${extension}\OpenWithProgids"
  DeleteRegKey /ifempty SHCTX "Software\Classes\${extension}"
!macroend

; Explorer reads the file types again.
!macro NotifyShell
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
!macroend

Section
  SetOutPath "$INSTDIR"
  !insertmacro Install
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\vorsel.exe"

  ; SHCTX is HKLM for all users, HKCU for one.
  WriteRegStr SHCTX "Software\Classes\.HUF" "" "${ARCHIVE_TYPE}"
  WriteRegStr SHCTX "Software\Classes\${ARCHIVE_TYPE}" "" "Архив Vorsel"
  WriteRegStr SHCTX "Software\Classes\${ARCHIVE_TYPE}\DefaultIcon" "" "$INSTDIR\vorsel.exe,0"
  WriteRegStr SHCTX "Software\Classes\${ARCHIVE_TYPE}\shell\open\command" "" '"$INSTDIR\vorsel.exe" "%1"'
  ; "Open with" for the files the window shows.
  WriteRegStr SHCTX "Software\Classes\${VIEWED_TYPE}" "" "Файл, открытый в Vorsel"
  WriteRegStr SHCTX "Software\Classes\${VIEWED_TYPE}\DefaultIcon" "" "$INSTDIR\vorsel.exe,0"
  WriteRegStr SHCTX "Software\Classes\${VIEWED_TYPE}\shell\open\command" "" '"$INSTDIR\vorsel.exe" "%1"'
  WriteRegStr SHCTX "Software\Classes\Applications\vorsel.exe\shell\open\command" "" '"$INSTDIR\vorsel.exe" "%1"'
  WriteRegStr SHCTX "Software\Classes\Applications\vorsel.exe" "FriendlyAppName" "${PRODUCT}"
  !insertmacro OpenWith .bmp
  !insertmacro OpenWith .jpg
  !insertmacro OpenWith .txt
  !insertmacro OpenWith .rtf

  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\vorsel.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "Vorsel developers"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallMode" "$MultiUser.InstallMode"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" ${INSTALLED_KB}
  !insertmacro NotifyShell
SectionEnd

Section "Uninstall"
  !insertmacro Uninstall
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"

  !insertmacro ForgetOpenWith .bmp
  !insertmacro ForgetOpenWith .jpg
  !insertmacro ForgetOpenWith .txt
  !insertmacro ForgetOpenWith .rtf
  ; .HUF is left to whichever program took it over since.
  ReadRegStr $0 SHCTX "Software\Classes\.HUF" ""
  ${If} $0 == "${ARCHIVE_TYPE}"
    DeleteRegValue SHCTX "Software\Classes\.HUF" ""
  ${EndIf}
  DeleteRegKey /ifempty SHCTX "Software\Classes\.HUF"
  DeleteRegKey SHCTX "Software\Classes\${ARCHIVE_TYPE}"
  DeleteRegKey SHCTX "Software\Classes\${VIEWED_TYPE}"
  DeleteRegKey SHCTX "Software\Classes\Applications\vorsel.exe"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  !insertmacro NotifyShell
SectionEnd

; The setup program of VESTRIX PC for Windows, made by scripts/package-windows:
;   makensis -DVERSION=1.10 -DSTAGE=folder -DFILES=files.nsh -DOUTFILE=setup.exe vestrix-pc.nsi
; STAGE holds what is installed; FILES, written by the script from STAGE,
; installs each file and names it again for the uninstaller, which removes
; exactly those: whatever else is in the folder (and the users' settings
; and records, which never live there) stays.
Unicode true
; A 64-bit setup for 64-bit programs: Program Files and the registry are
; the 64-bit ones without redirection.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestDPIAware true

!define PRODUCT "VESTRIX PC"
!define COMPANY "The VESTRIX PC developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\VESTRIX PC"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "${PRODUCT} setup"
VIAddVersionKey "CompanyName" "${COMPANY}"
VIAddVersionKey "LegalCopyright" "2026 ${COMPANY}"

!include "MUI2.nsh"
!define MUI_ICON "${STAGE}\vestrix-pc.ico"
!define MUI_UNICON "${STAGE}\vestrix-pc.ico"
!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${STAGE}\licences\NOTICE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
; No "run it now": the setup program runs as an administrator, and the
; program would run as one too, not as the user.
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Polish"

; INSTALL_FILES and UNINSTALL_FILES
!include "${FILES}"

; A program of ours that runs holds this mutex (in every session): its
; files are not removed or replaced under it. The user closes it and
; retries, or cancels; a silent run cancels (and fails: nothing is said to
; have worked that did not).
!define RUNNING_MUTEX "Global\VESTRIX PC is running"
!macro WAIT_UNTIL_CLOSED
  retry:
    System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${RUNNING_MUTEX}") p .r0'
    IntPtrCmp $0 0 closed
    System::Call 'kernel32::CloseHandle(p r0)'
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
      "VESTRIX PC is running. Close it (and the demo and vestrix-cli), then choose Retry." \
      /SD IDCANCEL IDRETRY retry
    SetErrorLevel 2
    Quit
  closed:
!macroend

Function .onInit
  SetShellVarContext all
  !insertmacro WAIT_UNTIL_CLOSED
FunctionEnd

Function un.onInit
  SetShellVarContext all
  !insertmacro WAIT_UNTIL_CLOSED
FunctionEnd

Section "VESTRIX PC"
  ; An earlier version goes first, by its own uninstaller (its own list of
  ; files): nothing it had that this one has not stays behind.
  IfFileExists "$INSTDIR\uninstall.exe" 0 fresh
    ExecWait '"$INSTDIR\uninstall.exe" /S _?=$INSTDIR' $0
    Delete "$INSTDIR\uninstall.exe"
  fresh:
  !insertmacro INSTALL_FILES
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateDirectory "$SMPROGRAMS\${PRODUCT}"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk" "$INSTDIR\vestrix-pc.exe"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\${PRODUCT} demo.lnk" "$INSTDIR\vestrix-pc-demo.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${COMPANY}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\vestrix-pc.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
SectionEnd

Section "Uninstall"
  Delete "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk"
  Delete "$SMPROGRAMS\${PRODUCT}\${PRODUCT} demo.lnk"
  RMDir "$SMPROGRAMS\${PRODUCT}"
  !insertmacro UNINSTALL_FILES
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd


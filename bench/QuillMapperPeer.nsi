; The peer installer for the bench: the same three files, folder, registry
; values, uninstall entry, shortcuts and prerequisite probes as the package,
; as a Windows shop would write it in NSIS. makensis -DPAYLOAD=dir -DOUT=file
; [-DCOMPRESSOR=zlib|lzma].
!ifndef COMPRESSOR
  !define COMPRESSOR zlib
!endif
SetCompressor /SOLID ${COMPRESSOR}
Unicode false
Name "QuillMapper Version 3.0"
OutFile "${OUT}"
InstallDir "$PROGRAMFILES\Corvane\QuillMapper"
RequestExecutionLevel admin
SilentInstall normal
ShowInstDetails nevershow

!define GLOBALS "Software\Corvane\QuillMapper Globals"
!define UNINSTALL "Software\Microsoft\Windows\CurrentVersion\Uninstall\QuillMapper"

Page directory
Page instfiles

Section "QuillMapper"
  SetOutPath "$INSTDIR"
  File "${PAYLOAD}\Setup.exe"
  File "${PAYLOAD}\QuillMapper.exe"
  File "${PAYLOAD}\qmap_default.htm"
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  SetShellVarContext current
  CreateShortCut "$DESKTOP\QuillMapper.LNK" "$INSTDIR\QuillMapper.exe"
  CreateDirectory "$SMPROGRAMS\Corvane"
  CreateShortCut "$SMPROGRAMS\Corvane\QuillMapper.LNK" "$INSTDIR\QuillMapper.exe"

  WriteRegStr HKLM "${GLOBALS}" "BasicDir" "$INSTDIR"
  WriteRegStr HKLM "${GLOBALS}" "BasicVer" "3.00.005.02"
  WriteRegStr HKLM "${UNINSTALL}" "DisplayName" "QuillMapper 3.0"
  WriteRegStr HKLM "${UNINSTALL}" "UninstallString" '"$INSTDIR\Uninstall.exe"'

  ; The same two prerequisite probes: DirectDraw and the web browser control.
  System::Call 'ddraw::DirectDrawCreate(i 0, *i .r0, i 0) i .r1'
  StrCmp $1 0 0 +2
  System::Call '$0->2()'
  System::Call 'ole32::CoInitialize(i 0)'
  System::Call 'ole32::CoCreateInstance(g "{8856F961-340A-11D0-A96B-00C04FD705A2}", i 0, i 1, g "{EAB22AC1-30C1-11CF-A7EB-0000C05BAE0B}", *i .r2) i .r3'
  StrCmp $3 0 0 +2
  System::Call '$2->2()'
  System::Call 'ole32::CoUninitialize()'
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  Delete "$DESKTOP\QuillMapper.LNK"
  Delete "$SMPROGRAMS\Corvane\QuillMapper.LNK"
  RMDir "$SMPROGRAMS\Corvane"
  DeleteRegKey HKLM "${GLOBALS}"
  DeleteRegKey HKLM "${UNINSTALL}"
  Delete "$INSTDIR\Setup.exe"
  Delete "$INSTDIR\QuillMapper.exe"
  Delete "$INSTDIR\qmap_default.htm"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
SectionEnd

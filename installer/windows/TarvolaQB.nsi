; The Windows installer of the TarvolaQB link. Built by scripts/package-windows.sh,
; which stages the distribution and defines:
;   STAGE   the staged files: program\ (replaced on every install) and
;           data\ACLINK.FDB (installed only where there is none yet), and
;           uninstall-files.nsh (what the uninstaller removes of program\)
;   OUTDIR  where TarvolaQB-Setup-<version>.exe is written
; The version is the link's own, read from tarvolaqb.exe's version resource.
;
; The link keeps everything in its executable's folder (staging database,
; settings, mappings, lookup files, logs), so the folder must be writable by
; whoever runs the link: the default is C:\TarvolaQB, and the installer grants
; Modify on it to a group (default the local Users group, by its SID so that
; the name's language does not matter).
;
; Silent use (an administrator's deployment):
;   TarvolaQB-Setup-<version>.exe /S [/GROUP=name] [/TASKUSER=DOMAIN\user [/TASKTIME=HH:MM]] [/D=C:\Folder]
;   uninstall.exe /S [/REMOVEDATA]
; Exit status: 0 done; 1 cancelled or failed; 2 installed, but the folder's
; permission or the scheduled task could not be set (see the details).

Unicode true
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel admin
SetCompressor /SOLID lzma

!ifndef STAGE | OUTDIR
  !error "Build with scripts/package-windows.sh: it defines STAGE and OUTDIR"
!endif

!getdllversion "${STAGE}/program/tarvolaqb.exe" VERSION_
!define VERSION "${VERSION_1}.${VERSION_2}.${VERSION_3}.${VERSION_4}"
!define PRODUCT "TarvolaQB link"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\TarvolaQB"
!define TASK_NAME "Tarvola Reckon link"
!define USERS_GROUP "*S-1-5-32-545"

Name "${PRODUCT}"
OutFile "${OUTDIR}/TarvolaQB-Setup-${VERSION}.exe"
InstallDir "C:\TarvolaQB"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
ShowInstDetails show
ShowUninstDetails show

!pragma warning disable 9100 ; no LegalCopyright key
VIProductVersion "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} setup"

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"
!include "nsDialogs.nsh"

Var Group
Var TaskUser
Var TaskTime
Var GroupField
Var TaskBox
Var TaskUserField
Var TaskTimeField
Var CreateTask

!define MUI_ABORTWARNING
!define MUI_DIRECTORYPAGE_TEXT_TOP "The link keeps its staging database, settings, mappings and logs in its own folder, so every user who runs it (and the nightly task) must be able to change that folder. Choose a folder outside Program Files; the next page grants the link's users the right to change it. An existing installation is upgraded in place: its database, settings, mappings and logs are kept."
!insertmacro MUI_PAGE_DIRECTORY
Page custom AccessPageCreate AccessPageLeave
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!define MUI_COMPONENTSPAGE_TEXT_TOP "The uninstaller removes the program. The staging database, settings, mappings, lookup files and logs stay in the folder unless you tick the second item."
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

; ---------------------------------------------------------------- installer

Function .onInit
  SetRegView 64
  SetShellVarContext all
  ; An upgrade keeps the group an earlier install was given (empty: none), so
  ; it never widens who may change the folder.
  StrCpy $Group "${USERS_GROUP}"
  ClearErrors
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "ModifyGroup"
  ${IfNot} ${Errors}
    StrCpy $Group $0
  ${EndIf}
  StrCpy $TaskTime "02:00"
  ReadEnvStr $0 "USERDOMAIN"
  ReadEnvStr $1 "USERNAME"
  StrCpy $TaskUser "$0\$1"
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/GROUP=" $0
  ${IfNot} ${Errors}
    StrCpy $Group $0
  ${EndIf}
  ; The task is created only when asked for: a silent install names its user.
  StrCpy $CreateTask ""
  ClearErrors
  ${GetOptions} $R0 "/TASKUSER=" $0
  ${IfNot} ${Errors}
    StrCpy $TaskUser $0
    StrCpy $CreateTask "yes"
  ${EndIf}
  ClearErrors
  ${GetOptions} $R0 "/TASKTIME=" $0
  ${IfNot} ${Errors}
    StrCpy $TaskTime $0
  ${EndIf}
FunctionEnd

; A drive's root is refused: the uninstaller may remove the whole folder.
Function .onVerifyInstDir
  ${GetParent} "$INSTDIR" $0
  StrCmp $0 "" 0 +2
    Abort
FunctionEnd

Function AccessPageCreate
  !insertmacro MUI_HEADER_TEXT "Access and schedule" "Who may change the program folder, and the nightly run"
  nsDialogs::Create 1018
  Pop $0
  ${NSD_CreateLabel} 0 0 100% 30u "Group granted Modify on $INSTDIR (the link writes its database, settings and logs there). ${USERS_GROUP} is the local Users group in any language; name a narrower group (for example DOMAIN\Bookkeepers) on a shared machine, or leave empty to grant nothing."
  Pop $0
  ${NSD_CreateText} 0 32u 100% 12u "$Group"
  Pop $GroupField
  ${NSD_CreateCheckbox} 0 54u 100% 10u "Create the nightly task: tarvolaqb.exe BACKGROUND, every day"
  Pop $TaskBox
  ${If} $CreateTask == "yes"
    ${NSD_Check} $TaskBox
  ${EndIf}
  ${NSD_CreateLabel} 0 68u 100% 20u "Run as this Windows user, who may open the Reckon company file and stays logged on (the task runs only while the user is logged on, so Reckon can be started in the user's session):"
  Pop $0
  ${NSD_CreateText} 0 90u 60% 12u "$TaskUser"
  Pop $TaskUserField
  ${NSD_CreateLabel} 0 108u 20% 10u "At (HH:MM):"
  Pop $0
  ${NSD_CreateText} 20% 106u 15% 12u "$TaskTime"
  Pop $TaskTimeField
  nsDialogs::Show
FunctionEnd

Function AccessPageLeave
  ${NSD_GetText} $GroupField $Group
  ${NSD_GetText} $TaskUserField $TaskUser
  ${NSD_GetText} $TaskTimeField $TaskTime
  ${NSD_GetState} $TaskBox $0
  ${If} $0 == ${BST_CHECKED}
    StrCpy $CreateTask "yes"
    ${If} $TaskUser == ""
      MessageBox MB_ICONEXCLAMATION "Name the Windows user the nightly task runs as."
      Abort
    ${EndIf}
  ${Else}
    StrCpy $CreateTask ""
  ${EndIf}
FunctionEnd

; A running link (a window or the nightly task) holds its executable open.
!macro DEFINE_WAIT_FOR_LINK_TO_CLOSE un
Function ${un}WaitForLinkToClose
  ${Do}
    ${IfNot} ${FileExists} "$INSTDIR\tarvolaqb.exe"
      ${ExitDo}
    ${EndIf}
    ClearErrors
    FileOpen $0 "$INSTDIR\tarvolaqb.exe" a
    ${IfNot} ${Errors}
      FileClose $0
      ${ExitDo}
    ${EndIf}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "The link is running ($INSTDIR\tarvolaqb.exe): close its window or wait for the nightly run to end, then press Retry." /SD IDCANCEL IDRETRY retry
    SetErrorLevel 1
    Quit
    retry:
  ${Loop}
FunctionEnd
!macroend
!insertmacro DEFINE_WAIT_FOR_LINK_TO_CLOSE ""
!insertmacro DEFINE_WAIT_FOR_LINK_TO_CLOSE "un."

Section "Program"
  SetRegView 64
  SetShellVarContext all
  Call WaitForLinkToClose
  SetOutPath "$INSTDIR"
  SetOverwrite on
  File /r "${STAGE}/program/*"
  ; The staging database holds the posting history: installed once, never replaced.
  SetOverwrite off
  File "${STAGE}/data/ACLINK.FDB"
  SetOverwrite on

  WriteUninstaller "$INSTDIR\uninstall.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tarvolaqb.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "ModifyGroup" "$Group"
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1

  CreateDirectory "$SMPROGRAMS\TarvolaQB"
  CreateShortcut "$SMPROGRAMS\TarvolaQB\${PRODUCT}.lnk" "$INSTDIR\tarvolaqb.exe" "" "$INSTDIR\tarvolaqb.exe" 0 \
    SW_SHOWNORMAL "" "Post Tarvola batches to Reckon"
  CreateShortcut "$SMPROGRAMS\TarvolaQB\Program folder (logs and reports).lnk" "$INSTDIR"
  CreateShortcut "$SMPROGRAMS\TarvolaQB\Uninstall ${PRODUCT}.lnk" "$INSTDIR\uninstall.exe"

  ; Inherited by every file in the folder, those the link writes later included.
  ${If} $Group != ""
    DetailPrint "Granting Modify on $INSTDIR to $Group"
    nsExec::ExecToLog '"$SYSDIR\icacls.exe" "$INSTDIR" /grant "$Group:(OI)(CI)M"'
    Pop $0
    ${If} $0 != 0
      DetailPrint "icacls failed ($0): the link's users may not be able to write $INSTDIR"
      MessageBox MB_ICONEXCLAMATION "Could not grant $Group the right to change $INSTDIR (icacls: $0). Grant it by hand, or the link cannot write its database, settings and logs." /SD IDOK
      SetErrorLevel 2
    ${EndIf}
  ${EndIf}

  ${If} $CreateTask == "yes"
    DetailPrint "Creating the task ${TASK_NAME}: every day at $TaskTime as $TaskUser"
    nsExec::ExecToLog '"$SYSDIR\schtasks.exe" /Create /F /TN "${TASK_NAME}" /SC DAILY /ST $TaskTime /TR "\"$INSTDIR\tarvolaqb.exe\" BACKGROUND" /RU "$TaskUser" /IT'
    Pop $0
    ${If} $0 != 0
      DetailPrint "schtasks failed ($0): the nightly task was not created"
      MessageBox MB_ICONEXCLAMATION "Could not create the task ${TASK_NAME} (schtasks: $0). Create it in Task Scheduler by hand: every day, $INSTDIR\tarvolaqb.exe BACKGROUND, as $TaskUser, run only when the user is logged on." /SD IDOK
      SetErrorLevel 2
    ${EndIf}
  ${EndIf}
SectionEnd

; ---------------------------------------------------------------- uninstaller

Section "-un.Program"
  SetRegView 64
  SetShellVarContext all
  Call un.WaitForLinkToClose
  nsExec::ExecToLog '"$SYSDIR\schtasks.exe" /Delete /F /TN "${TASK_NAME}"'
  Pop $0
  !include "${STAGE}/uninstall-files.nsh"
  Delete "$INSTDIR\uninstall.exe"
  RMDir /r "$SMPROGRAMS\TarvolaQB"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  ; Removed only when nothing of the user's is left in it.
  RMDir "$INSTDIR"
SectionEnd

Section /o "un.Also delete the staging database, settings, mappings, lookup files and logs (the whole program folder)" RemoveData
  ${GetParent} "$INSTDIR" $0
  ${If} $0 != ""
    DetailPrint "Removing $INSTDIR with the user's data"
    RMDir /r "$INSTDIR"
  ${EndIf}
SectionEnd

Function un.onInit
  SetRegView 64
  SetShellVarContext all
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/REMOVEDATA" $0
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${RemoveData}
  ${EndIf}
FunctionEnd

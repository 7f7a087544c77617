; The Windows installer of the TarvolaQB link. Built by scripts/package-windows.sh,
; which stages the distribution and defines:
;   STAGE   the staged files: program\ (replaced on every install) and
;           data\ACLINK.FDB (installed only where there is none yet), and the
;           lists made from program\: uninstall-files.nsh (what the uninstaller
;           removes), program-rights.nsh (the program files and folders that
;           users may read and run but not change) and field-definition-files.nsh
;           (the link's data files named after the transformation objects)
;   OUTDIR  where TarvolaQB-Setup-<version>.exe is written
; The version is the link's own, read from tarvolaqb.exe's version resource.
;
; The link keeps everything in its executable's folder (staging database,
; settings, mappings, lookup files, logs). The program files in it are
; readable and runnable by users but changeable only by administrators; the
; link's data is changeable by one group (default the local Users group, by its
; SID so that the name's language does not matter). docs/windows.md lists the
; rights each file ends with.
;
; Several folders may hold the link (one per company file): each installation
; has its own uninstall entry, Start menu folder and task, named after its
; folder ("TarvolaQB (C_Books_TarvolaQB)" for C:\Books\TarvolaQB).
;
; Silent use (an administrator's deployment):
;   TarvolaQB-Setup-<version>.exe /S [/GROUP=name] [/TASKUSER=DOMAIN\user [/TASKTIME=HH:MM]] [/D=C:\Folder]
;   uninstall.exe /S [/REMOVEDATA]
; A silent run writes what it would have shown in a box to its standard output.
; Exit status: 0 done; 1 cancelled, refused or failed; 2 installed, but the
; rights or the scheduled task could not be set (see the details).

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
!define UNINSTALL_ROOT "Software\Microsoft\Windows\CurrentVersion\Uninstall"
; The one entry and task of the installers before several folders were kept apart.
!define LEGACY_KEY "TarvolaQB"
!define LEGACY_TASK "Tarvola Reckon link"
!define DEFAULT_FOLDER "C:\TarvolaQB"
; Well-known SIDs, the same in every Windows language.
!define SYSTEM_SID "*S-1-5-18"
!define ADMINS_SID "*S-1-5-32-544"
!define USERS_GROUP "*S-1-5-32-545"

Name "${PRODUCT}"
OutFile "${OUTDIR}/TarvolaQB-Setup-${VERSION}.exe"
; No InstallDir: an empty $INSTDIR in .onInit means no /D= was given, and the
; folder is then the earlier installation's (or C:\TarvolaQB).
; NSIS itself would replace a drive's root silently by the default folder:
; CheckFolder refuses it instead, saying why.
AllowRootDirInstall true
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
Var GroupGiven
Var EarlierGroup
Var TaskUser
Var TaskTime
Var CreateTask
Var GroupField
Var TaskBox
Var TaskUserField
Var TaskTimeField
Var Label
Var EntryKey
Var StartFolder
Var TaskName
Var LegacyHere
Var Installations
Var RightsFailed

!define MUI_ABORTWARNING
!define DIRECTORY_TEXT "The link keeps its staging database, settings, mappings and logs in its own folder. Choose a new or empty folder outside Program Files, or the folder of an earlier installation to upgrade it (its database, settings, mappings and logs are kept). Each folder is an installation of its own, with its own Start menu folder, task and uninstaller."
!define MUI_DIRECTORYPAGE_TEXT_TOP "${DIRECTORY_TEXT}"
!define MUI_PAGE_CUSTOMFUNCTION_SHOW DirectoryPageShow
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE DirectoryPageLeave
!insertmacro MUI_PAGE_DIRECTORY
Page custom AccessPageCreate AccessPageLeave
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!define MUI_COMPONENTSPAGE_TEXT_TOP "The uninstaller removes the program. The staging database, settings, mappings, lookup files and logs stay in the folder unless you tick the second item; files that are not the link's always stay."
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

; ---------------------------------------------------------------- shared

; Functions both the installer and the uninstaller call (un = "" or "un.").
!macro DEFINE_SHARED un

; Say TEXT: a box in a run with pages, the standard output in a silent one
; (where an administrator's script reads it).
Function ${un}Say
  Exch $0
  Push $1
  Push $2
  Push $3
  Push $4
  ${If} ${Silent}
    System::Call 'kernel32::GetStdHandle(i -11) p.r1'
    ${If} $1 P<> 0
      ; The text goes by register: quotes in it would end an inline string.
      StrCpy $0 "$0$\r$\n"
      System::Call 'kernel32::WideCharToMultiByte(i 65001, i 0, w r0, i -1, p 0, i 0, p 0, p 0) i.r3'
      System::Alloc $3
      Pop $4
      System::Call 'kernel32::WideCharToMultiByte(i 65001, i 0, w r0, i -1, p r4, i r3, p 0, p 0)'
      IntOp $3 $3 - 1
      System::Call 'kernel32::WriteFile(p r1, p r4, i r3, *i .r2, p 0)'
      System::Free $4
    ${EndIf}
  ${Else}
    MessageBox MB_ICONEXCLAMATION "$0"
  ${EndIf}
  Pop $4
  Pop $3
  Pop $2
  Pop $1
  Pop $0
FunctionEnd

; $INSTDIR as Windows spells it in full: "." and ".." resolved, "/" as "\",
; short names long, no trailing "\" but on a drive's root ("C:" is read as
; "C:\", not as the drive's current folder). The uninstaller names its entry
; and task after the same spelling, however it was started.
Function ${un}NormaliseFolder
  Push $0
  Push $1
  StrLen $0 "$INSTDIR"
  StrCpy $1 "$INSTDIR" 1 1
  ${If} $0 == 2
  ${AndIf} $1 == ":"
    StrCpy $INSTDIR "$INSTDIR\"
  ${EndIf}
  System::Call 'kernel32::GetFullPathNameW(w "$INSTDIR", i ${NSIS_MAX_STRLEN}, w .r0, p 0) i.r1'
  ${If} $1 > 0
    StrCpy $INSTDIR $0
  ${EndIf}
  ; A short name (C:\PROGRA~1) as the long one it stands for.
  System::Call 'kernel32::GetLongPathNameW(w "$INSTDIR", w .r0, i ${NSIS_MAX_STRLEN}) i.r1'
  ${If} $1 > 0
    StrCpy $INSTDIR $0
  ${EndIf}
  ${Do}
    StrLen $0 "$INSTDIR"
    StrCpy $1 "$INSTDIR" 1 -1
    ${If} $0 <= 3
    ${OrIf} $1 != "\"
      ${ExitDo}
    ${EndIf}
    StrCpy $INSTDIR "$INSTDIR" -1
  ${Loop}
  Pop $1
  Pop $0
FunctionEnd

; The folder's label names its entry, Start menu folder and task:
; C:\Books\TarvolaQB gives C_Books_TarvolaQB (":" dropped, "_" doubled, "\"
; as "_"), so that two folders never share a label.
Function ${un}FolderLabel
  Push $0
  Push $1
  Push $2
  StrCpy $Label ""
  StrCpy $0 0
  ${Do}
    StrCpy $1 "$INSTDIR" 1 $0
    ${If} $1 == ""
      ${ExitDo}
    ${ElseIf} $1 == ":"
      StrCpy $2 ""
    ${ElseIf} $1 == "_"
      StrCpy $2 "__"
    ${ElseIf} $1 == "\"
      StrCpy $2 "_"
    ${Else}
      StrCpy $2 $1
    ${EndIf}
    StrCpy $Label "$Label$2"
    IntOp $0 $0 + 1
  ${Loop}
  StrCpy $EntryKey "${UNINSTALL_ROOT}\TarvolaQB ($Label)"
  StrCpy $StartFolder "$SMPROGRAMS\TarvolaQB ($Label)"
  ; An installation upgraded from the single-entry installers keeps its task's
  ; name: the task holds its user's settings, which only Task Scheduler can move.
  StrCpy $LegacyHere ""
  ReadRegStr $0 HKLM "${UNINSTALL_ROOT}\${LEGACY_KEY}" "InstallLocation"
  ${If} $0 == "$INSTDIR"
    StrCpy $LegacyHere "yes"
  ${EndIf}
  ClearErrors
  ReadRegStr $TaskName HKLM "$EntryKey" "TaskName"
  ${If} ${Errors}
  ${OrIf} $TaskName == ""
    ${If} $LegacyHere == "yes"
      StrCpy $TaskName "${LEGACY_TASK}"
    ${Else}
      StrCpy $TaskName "${LEGACY_TASK} ($Label)"
    ${EndIf}
  ${EndIf}
  Pop $2
  Pop $1
  Pop $0
FunctionEnd

; A running link (a window or the nightly task) holds its executable open.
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
    ${If} ${Silent}
      Push "The link is running ($INSTDIR\tarvolaqb.exe): nothing was changed."
      Call ${un}Say
    ${EndIf}
    SetErrorLevel 1
    Quit
    retry:
  ${Loop}
FunctionEnd
!macroend
!insertmacro DEFINE_SHARED ""
!insertmacro DEFINE_SHARED "un."

; ---------------------------------------------------------------- installer

; $0: how many installations the uninstall entries name, $1: the first one's
; folder, $Installations: all of them, for the messages.
Function FindInstallations
  Push $2
  Push $3
  Push $4
  StrCpy $0 0
  StrCpy $1 ""
  StrCpy $Installations ""
  StrCpy $2 0
  ${Do}
    EnumRegKey $3 HKLM "${UNINSTALL_ROOT}" $2
    ${If} $3 == ""
      ${ExitDo}
    ${EndIf}
    IntOp $2 $2 + 1
    StrCpy $4 $3 11
    ${If} $3 == "${LEGACY_KEY}"
    ${OrIf} $4 == "TarvolaQB ("
      ReadRegStr $4 HKLM "${UNINSTALL_ROOT}\$3" "InstallLocation"
      ${If} $4 != ""
        IntOp $0 $0 + 1
        ${If} $1 == ""
          StrCpy $1 $4
          StrCpy $Installations $4
        ${Else}
          StrCpy $Installations "$Installations, $4"
        ${EndIf}
      ${EndIf}
    ${EndIf}
  ${Loop}
  Pop $4
  Pop $3
  Pop $2
FunctionEnd

; $0 is FOLDER, or a folder inside it (SAME: only FOLDER itself): $1 "yes" or "".
!macro IS_FOLDER_OR_INSIDE FOLDER INSIDE
  StrCpy $1 ""
  ${If} "${FOLDER}" != ""
    StrLen $2 "${FOLDER}"
    StrCpy $3 $0 $2
    StrCpy $4 $0 1 $2
    ${If} $3 == "${FOLDER}"
      ${If} $4 == ""
        StrCpy $1 "yes"
      ${ElseIf} $4 == "\"
      ${AndIf} "${INSIDE}" == "inside"
        StrCpy $1 "yes"
      ${EndIf}
    ${EndIf}
  ${EndIf}
!macroend
!define IsFolderOrInside "!insertmacro IS_FOLDER_OR_INSIDE"

; One of Windows' own folders: refused with what it is.
!macro REFUSE_SHELL_FOLDER FOLDER WHAT INSIDE
  ${If} $R9 == ""
    ${IsFolderOrInside} "${FOLDER}" "${INSIDE}"
    ${If} $1 == "yes"
      StrCpy $R9 "$INSTDIR is ${WHAT}. The uninstaller may remove the link's folder, and the installer sets who may change it: choose a folder of the link's own, such as ${DEFAULT_FOLDER}."
    ${EndIf}
  ${EndIf}
!macroend

; $R9: why $INSTDIR cannot take the link, or "" when it can. A folder that is
; not empty takes it only when it holds an earlier installation: the link
; itself or the staging database an uninstall kept.
Function CheckFolder
  Push $0
  Push $1
  Push $2
  Push $3
  Push $4
  Push $5
  StrCpy $R9 ""
  StrCpy $0 "$INSTDIR"
  ${GetParent} "$0" $2
  StrLen $3 "$0"
  StrCpy $4 "$0" 1 1
  ${If} $3 <= 3
  ${AndIf} $4 == ":"
    StrCpy $2 ""
  ${EndIf}
  ${If} $2 == ""
    StrCpy $R9 "$INSTDIR is a drive's root. The uninstaller may remove the link's folder, and the installer sets who may change it: choose a folder of the link's own, such as ${DEFAULT_FOLDER}."
  ${EndIf}
  !insertmacro REFUSE_SHELL_FOLDER "$WINDIR" "the Windows folder or inside it" "inside"
  !insertmacro REFUSE_SHELL_FOLDER "$PROGRAMFILES64" "the Program Files folder" ""
  !insertmacro REFUSE_SHELL_FOLDER "$PROGRAMFILES32" "the Program Files (x86) folder" ""
  !insertmacro REFUSE_SHELL_FOLDER "$COMMONFILES64" "the Common Files folder" ""
  !insertmacro REFUSE_SHELL_FOLDER "$COMMONFILES32" "the Common Files (x86) folder" ""
  !insertmacro REFUSE_SHELL_FOLDER "$TEMP" "the folder for temporary files" ""
  ; The profiles' folder, each profile and what lies directly in one
  ; (Documents, Desktop, Downloads, AppData, ...), whoever's they are.
  SetShellVarContext current
  ${GetParent} "$PROFILE" $5
  SetShellVarContext all
  !insertmacro REFUSE_SHELL_FOLDER "$5" "the folder of the users' profiles" ""
  ${If} $R9 == ""
  ${AndIf} $5 != ""
    ${GetParent} "$0" $2
    ${GetParent} "$2" $3
    ${If} $2 == $5
      StrCpy $R9 "$INSTDIR is a user's profile. The uninstaller may remove the link's folder, and the installer sets who may change it: choose a folder of the link's own, such as ${DEFAULT_FOLDER}."
    ${ElseIf} $3 == $5
    ${AndIfNot} ${FileExists} "$0\tarvolaqb.exe"
    ${AndIfNot} ${FileExists} "$0\ACLINK.FDB"
      ; (A folder such as C:\Users\bob\TarvolaQB that an earlier install used
      ; is upgraded where it is.)
      StrCpy $R9 "$INSTDIR is one of a user's own folders (such as Documents or Desktop). The uninstaller may remove the link's folder, and the installer sets who may change it: choose a folder of the link's own, such as ${DEFAULT_FOLDER}."
    ${EndIf}
  ${EndIf}
  ; The folders of the user running the installer and of all users.
  SetShellVarContext current
  !insertmacro REFUSE_SHELL_FOLDER "$DOCUMENTS" "a Documents folder" ""
  !insertmacro REFUSE_SHELL_FOLDER "$DESKTOP" "a Desktop folder" ""
  !insertmacro REFUSE_SHELL_FOLDER "$APPDATA" "an application data folder" ""
  !insertmacro REFUSE_SHELL_FOLDER "$LOCALAPPDATA" "an application data folder" ""
  !insertmacro REFUSE_SHELL_FOLDER "$PICTURES" "a Pictures folder" ""
  !insertmacro REFUSE_SHELL_FOLDER "$MUSIC" "a Music folder" ""
  !insertmacro REFUSE_SHELL_FOLDER "$VIDEOS" "a Videos folder" ""
  !insertmacro REFUSE_SHELL_FOLDER "$SMPROGRAMS" "a Start menu folder" ""
  !insertmacro REFUSE_SHELL_FOLDER "$STARTMENU" "a Start menu folder" ""
  SetShellVarContext all
  !insertmacro REFUSE_SHELL_FOLDER "$DOCUMENTS" "the public Documents folder" ""
  !insertmacro REFUSE_SHELL_FOLDER "$DESKTOP" "the public Desktop folder" ""
  !insertmacro REFUSE_SHELL_FOLDER "$APPDATA" "the ProgramData folder" ""
  !insertmacro REFUSE_SHELL_FOLDER "$SMPROGRAMS" "a Start menu folder" ""
  !insertmacro REFUSE_SHELL_FOLDER "$STARTMENU" "a Start menu folder" ""

  ${If} $R9 == ""
    ${If} ${FileExists} "$0"
    ${AndIfNot} ${FileExists} "$0\*.*"
      StrCpy $R9 "$INSTDIR is a file, not a folder: choose a new or empty folder, such as ${DEFAULT_FOLDER}."
    ${ElseIf} ${FileExists} "$0\*.*"
    ${AndIfNot} ${FileExists} "$0\tarvolaqb.exe"
    ${AndIfNot} ${FileExists} "$0\ACLINK.FDB"
      ClearErrors
      FindFirst $2 $3 "$0\*.*"
      ${Do}
        ${If} ${Errors}
        ${OrIf} $3 == ""
          ${ExitDo}
        ${EndIf}
        ${If} $3 != "."
        ${AndIf} $3 != ".."
          StrCpy $R9 "$INSTDIR already holds files ($3, ...) and no installation of the link. The uninstaller may remove the link's folder, and the installer sets who may change it: choose a new or empty folder, such as ${DEFAULT_FOLDER}."
          ${ExitDo}
        ${EndIf}
        FindNext $2 $3
      ${Loop}
      FindClose $2
    ${EndIf}
  ${EndIf}
  Pop $5
  Pop $4
  Pop $3
  Pop $2
  Pop $1
  Pop $0
FunctionEnd

; What the folder's earlier installation recorded: the group (kept unless
; another is given, so an upgrade never widens who may change the data) and
; the task's name.
Function ReadEarlierInstallation
  Call FolderLabel
  StrCpy $EarlierGroup ""
  ${If} $GroupGiven != "yes"
    StrCpy $Group "${USERS_GROUP}"
  ${EndIf}
  ; (Testing the error flag clears it: each read is tested once.)
  StrCpy $1 ""
  ClearErrors
  ReadRegStr $0 HKLM "$EntryKey" "ModifyGroup"
  ${IfNot} ${Errors}
    StrCpy $1 "found"
  ${ElseIf} $LegacyHere == "yes"
    ClearErrors
    ReadRegStr $0 HKLM "${UNINSTALL_ROOT}\${LEGACY_KEY}" "ModifyGroup"
    ${IfNot} ${Errors}
      StrCpy $1 "found"
    ${EndIf}
  ${EndIf}
  ${If} $1 == "found"
    StrCpy $EarlierGroup $0
    ${If} $GroupGiven != "yes"
      StrCpy $Group $0
    ${EndIf}
  ${EndIf}
FunctionEnd

Function .onInit
  SetRegView 64
  SetShellVarContext all
  StrCpy $Group "${USERS_GROUP}"
  StrCpy $TaskTime "02:00"
  ReadEnvStr $0 "USERDOMAIN"
  ReadEnvStr $1 "USERNAME"
  StrCpy $TaskUser "$0\$1"
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/GROUP=" $0
  ${IfNot} ${Errors}
    StrCpy $Group $0
    StrCpy $GroupGiven "yes"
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

  ; NSIS drops a /D= folder it cannot use (a drive that does not exist) and
  ; would go to the default one: the command line as given tells.
  ${If} $INSTDIR == ""
    System::Call 'kernel32::GetCommandLineW() w.r0'
    StrLen $2 $0
    StrCpy $1 0
    ${DoWhile} $1 < $2
      StrCpy $3 $0 4 $1
      ${If} $3 S== " /D="
        IntOp $1 $1 + 4
        StrCpy $3 $0 "" $1
        Push "The folder $3 (/D=) cannot take the link: its drive does not exist here, or Windows does not accept the name. Choose another, such as ${DEFAULT_FOLDER}. Nothing was changed."
        Call Say
        SetErrorLevel 1
        Quit
      ${EndIf}
      IntOp $1 $1 + 1
    ${Loop}
  ${EndIf}

  ; No /D=: an upgrade goes where the link is; with several installations a
  ; silent run must be told which.
  Call FindInstallations
  ${If} $INSTDIR == ""
    ${If} $0 == 0
      StrCpy $INSTDIR "${DEFAULT_FOLDER}"
    ${ElseIf} $0 == 1
    ${OrIfNot} ${Silent}
      StrCpy $INSTDIR $1
    ${Else}
      Push "The link is installed in several folders ($Installations): name the one to install or upgrade with /D=. Nothing was changed."
      Call Say
      SetErrorLevel 1
      Quit
    ${EndIf}
  ${EndIf}

  ${If} ${Silent}
    Call NormaliseFolder
    Call CheckFolder
    ${If} $R9 != ""
      Push "$R9 Nothing was changed."
      Call Say
      SetErrorLevel 1
      Quit
    ${EndIf}
    Call ReadEarlierInstallation
  ${EndIf}
FunctionEnd

Function DirectoryPageShow
  ${If} $Installations != ""
    ; The page's text names every installation, so that the one to upgrade is picked.
    FindWindow $0 "#32770" "" $HWNDPARENT
    GetDlgItem $0 $0 1006
    SendMessage $0 ${WM_SETTEXT} 0 "STR:${DIRECTORY_TEXT} Installed in: $Installations."
  ${EndIf}
FunctionEnd

Function DirectoryPageLeave
  Call NormaliseFolder
  Call CheckFolder
  ${If} $R9 != ""
    MessageBox MB_ICONEXCLAMATION "$R9"
    Abort
  ${EndIf}
  Call ReadEarlierInstallation
FunctionEnd

Function AccessPageCreate
  !insertmacro MUI_HEADER_TEXT "Access and schedule" "Who may change the link's data, and the nightly run"
  nsDialogs::Create 1018
  Pop $0
  ${NSD_CreateLabel} 0 0 100% 30u "Group that may change the link's data in $INSTDIR (its database, settings, mappings and logs; the program files stay for administrators to change). ${USERS_GROUP} is the local Users group in any language; name a narrower group (for example DOMAIN\Bookkeepers) on a shared machine, or leave empty to grant nothing."
  Pop $0
  ${NSD_CreateText} 0 32u 100% 12u "$Group"
  Pop $GroupField
  ${NSD_CreateCheckbox} 0 54u 100% 10u "Create the nightly task $TaskName: tarvolaqb.exe BACKGROUND, every day"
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

; Icacls ARGUMENTS: runs icacls; a failure is noted (exit status 2 at the end).
!macro ICACLS ARGUMENTS
  nsExec::ExecToLog '"$SYSDIR\icacls.exe" ${ARGUMENTS}'
  Pop $0
  ${If} $0 != 0
    DetailPrint `icacls ${ARGUMENTS} failed ($0)`
    StrCpy $RightsFailed `$RightsFailed$\r$\nicacls ${ARGUMENTS}: $0`
  ${EndIf}
!macroend
!define Icacls "!insertmacro ICACLS"

; A program file: read and run by users, changed by administrators only,
; whatever the folder's rights.
!macro PROTECT_PROGRAM_FILE NAME
  ${Icacls} '"$INSTDIR\${NAME}" /inheritance:r /grant:r ${SYSTEM_SID}:F ${ADMINS_SID}:F ${USERS_GROUP}:RX /Q'
!macroend
; A folder of program files (Qt's plugins, Firebird's): the same for all in it.
!macro PROTECT_PROGRAM_FOLDER NAME
  ${Icacls} '"$INSTDIR\${NAME}" /inheritance:r /grant:r ${SYSTEM_SID}:(OI)(CI)F ${ADMINS_SID}:(OI)(CI)F ${USERS_GROUP}:(OI)(CI)RX /Q'
!macroend

; Before any file is written: the folder belongs to the administrators (a
; folder a user made beforehand is no longer theirs), the earlier group's grant
; goes when another group is named, nothing is inherited from the drive, wide
; grants made by hand go, and nobody but the administrators may change
; anything in it yet.
Function LockFolder
  ${Icacls} '"$INSTDIR" /setowner ${ADMINS_SID} /T /C /Q'
  ${If} $EarlierGroup != ""
  ${AndIf} $EarlierGroup != $Group
  ${AndIf} $EarlierGroup != "${USERS_GROUP}"
    ${Icacls} '"$INSTDIR" /remove:g "$EarlierGroup" /Q'
  ${EndIf}
  ${Icacls} '"$INSTDIR" /inheritance:r /grant:r ${SYSTEM_SID}:(OI)(CI)F ${ADMINS_SID}:(OI)(CI)F ${USERS_GROUP}:RX /Q'
  ${Icacls} '"$INSTDIR" /remove:g *S-1-1-0 *S-1-5-11 *S-1-5-4 /Q'
FunctionEnd

; After the files are written: everything in the folder loses the rights set
; on it by hand or by an earlier install and inherits the folder's; the program
; files and folders are then closed to users; last, the group may change the
; rest (the link's data, those files it writes later included).
Function SetRights
  ${Icacls} '"$INSTDIR\*" /reset /T /C /Q'
  !include "${STAGE}/program-rights.nsh"
  !insertmacro PROTECT_PROGRAM_FILE "uninstall.exe"
  ${If} $Group != ""
    DetailPrint "Granting Modify on the link's data in $INSTDIR to $Group"
    ${Icacls} '"$INSTDIR" /grant:r "$Group:(OI)(CI)M" /Q'
  ${EndIf}
  ${If} $RightsFailed != ""
    StrCpy $0 "$Group may change the rest"
    ${If} $Group == ""
      StrCpy $0 "only administrators may change the rest"
    ${EndIf}
    Push "Could not set the rights on $INSTDIR as planned. Check the folder's Security tab: users may read and run the program files, $0. What failed:$RightsFailed"
    Call Say
    SetErrorLevel 2
  ${EndIf}
FunctionEnd

Section "Program"
  SetRegView 64
  SetShellVarContext all
  Call WaitForLinkToClose
  CreateDirectory "$INSTDIR"
  Call LockFolder
  SetOutPath "$INSTDIR"
  SetOverwrite on
  File /r "${STAGE}/program/*"
  ; The staging database holds the posting history: installed once, never replaced.
  SetOverwrite off
  File "${STAGE}/data/ACLINK.FDB"
  SetOverwrite on
  WriteUninstaller "$INSTDIR\uninstall.exe"
  Call SetRights

  ; The single entry of the earlier installers, when it is this folder's, gives
  ; way to the folder's own; its task keeps its name (FolderLabel).
  ${If} $LegacyHere == "yes"
    DeleteRegKey HKLM "${UNINSTALL_ROOT}\${LEGACY_KEY}"
    RMDir /r "$SMPROGRAMS\TarvolaQB"
  ${EndIf}
  WriteRegStr HKLM "$EntryKey" "DisplayName" "${PRODUCT} ($INSTDIR)"
  WriteRegStr HKLM "$EntryKey" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "$EntryKey" "DisplayIcon" "$INSTDIR\tarvolaqb.exe"
  WriteRegStr HKLM "$EntryKey" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "$EntryKey" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "$EntryKey" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegStr HKLM "$EntryKey" "ModifyGroup" "$Group"
  WriteRegStr HKLM "$EntryKey" "TaskName" "$TaskName"
  WriteRegDWORD HKLM "$EntryKey" "NoModify" 1
  WriteRegDWORD HKLM "$EntryKey" "NoRepair" 1

  CreateDirectory "$StartFolder"
  CreateShortcut "$StartFolder\${PRODUCT}.lnk" "$INSTDIR\tarvolaqb.exe" "" "$INSTDIR\tarvolaqb.exe" 0 \
    SW_SHOWNORMAL "" "Post Tarvola batches to Reckon ($INSTDIR)"
  CreateShortcut "$StartFolder\Program folder (logs and reports).lnk" "$INSTDIR"
  CreateShortcut "$StartFolder\Uninstall ${PRODUCT}.lnk" "$INSTDIR\uninstall.exe"

  ${If} $CreateTask == "yes"
    DetailPrint "Creating the task $TaskName: every day at $TaskTime as $TaskUser"
    nsExec::ExecToLog '"$SYSDIR\schtasks.exe" /Create /F /TN "$TaskName" /SC DAILY /ST $TaskTime /TR "\"$INSTDIR\tarvolaqb.exe\" BACKGROUND" /RU "$TaskUser" /IT'
    Pop $0
    ${If} $0 != 0
      DetailPrint "schtasks failed ($0): the nightly task was not created"
      Push "Could not create the task $TaskName (schtasks: $0). Create it in Task Scheduler by hand: every day, $INSTDIR\tarvolaqb.exe BACKGROUND, as $TaskUser, run only when the user is logged on."
      Call Say
      SetErrorLevel 2
    ${EndIf}
  ${EndIf}
SectionEnd

; ---------------------------------------------------------------- uninstaller

Section "-un.Program"
  SetRegView 64
  SetShellVarContext all
  Call un.WaitForLinkToClose
  Call un.FolderLabel
  nsExec::ExecToLog '"$SYSDIR\schtasks.exe" /Delete /F /TN "$TaskName"'
  Pop $0
  !include "${STAGE}/uninstall-files.nsh"
  Delete "$INSTDIR\uninstall.exe"
  RMDir /r "$StartFolder"
  DeleteRegKey HKLM "$EntryKey"
  ${If} $LegacyHere == "yes"
    DeleteRegKey HKLM "${UNINSTALL_ROOT}\${LEGACY_KEY}"
    RMDir /r "$SMPROGRAMS\TarvolaQB"
  ${EndIf}
SectionEnd

!macro REMOVE_DATA_FILE NAME
  Delete "$INSTDIR\${NAME}"
!macroend

; $0: "yes" when FOLDER holds only files whose names end in one of the
; extensions (".dat" or ".dat .lup"), no folder and nothing else.
Function un.HoldsOnly
  Exch $1 ; extensions
  Exch
  Exch $2 ; folder
  Push $3
  Push $4
  Push $5
  StrCpy $0 "yes"
  ClearErrors
  FindFirst $3 $4 "$2\*.*"
  ${Do}
    ${If} ${Errors}
    ${OrIf} $4 == ""
      ${ExitDo}
    ${EndIf}
    ${If} $4 != "."
    ${AndIf} $4 != ".."
      StrCpy $5 $4 "" -4
      ${If} ${FileExists} "$2\$4\*.*"
        StrCpy $0 ""
      ${ElseIf} $5 == ".dat"
      ${ElseIf} $5 == ".lup"
      ${AndIf} $1 == ".dat .lup"
      ${Else}
        StrCpy $0 ""
      ${EndIf}
    ${EndIf}
    FindNext $3 $4
  ${Loop}
  FindClose $3
  Pop $5
  Pop $4
  Pop $3
  Pop $2
  Pop $1
FunctionEnd

; A batch folder at its usual place inside the program folder goes when it
; holds nothing but batch, result or lookup files; any other file keeps it.
!macro REMOVE_BATCH_FOLDER FOLDER EXTENSIONS
  ${If} ${FileExists} "$INSTDIR\${FOLDER}\*.*"
    Push "$INSTDIR\${FOLDER}"
    Push "${EXTENSIONS}"
    Call un.HoldsOnly
    ${If} $0 == "yes"
      Delete "$INSTDIR\${FOLDER}\*.dat"
      Delete "$INSTDIR\${FOLDER}\*.lup"
      RMDir "$INSTDIR\${FOLDER}"
    ${EndIf}
  ${EndIf}
!macroend

; The link's data, by name: what it writes in its folder, and the batch
; folders at their usual places. Where the settings put the Pending and
; Processed folders elsewhere, they are not the uninstaller's to remove.
Section /o "un.Also delete the link's data: staging database, settings, mappings, lookup files and logs" RemoveData
  DetailPrint "Removing the link's data from $INSTDIR"
  !insertmacro REMOVE_DATA_FILE "ACLINK.FDB"
  !insertmacro REMOVE_DATA_FILE "aclink.ini"
  !insertmacro REMOVE_DATA_FILE "alsetup.cfg"
  !insertmacro REMOVE_DATA_FILE "accmap.cfg"
  !insertmacro REMOVE_DATA_FILE "taxmap.cfg"
  !insertmacro REMOVE_DATA_FILE "termsmap.cfg"
  !insertmacro REMOVE_DATA_FILE "costcentre.lup"
  !insertmacro REMOVE_DATA_FILE "taxcodes.lup"
  !insertmacro REMOVE_DATA_FILE "creditterms.lup"
  !insertmacro REMOVE_DATA_FILE "xmllog.txt"
  !insertmacro REMOVE_DATA_FILE "log1.txt"
  !insertmacro REMOVE_DATA_FILE "Journals.txt"
  !insertmacro REMOVE_DATA_FILE "TxnIDs.txt"
  !insertmacro REMOVE_DATA_FILE "POBill-TxnIDs.txt"
  !insertmacro REMOVE_DATA_FILE "tarvolaqb.lock"
  !insertmacro REMOVE_DATA_FILE "tarvolaqb.lock.holder"
  !include "${STAGE}/field-definition-files.nsh"
  ; The run logs and reports (DDMMYYYY_HHMM*.log, .html, .json).
  Delete "$INSTDIR\Background_Logs\*.log"
  Delete "$INSTDIR\Background_Logs\*.html"
  Delete "$INSTDIR\Background_Logs\*.json"
  RMDir "$INSTDIR\Background_Logs"
  !insertmacro REMOVE_BATCH_FOLDER "Pending\History" ".dat"
  !insertmacro REMOVE_BATCH_FOLDER "Pending" ".dat .lup"
  !insertmacro REMOVE_BATCH_FOLDER "Processed" ".dat"
SectionEnd

; The folder goes only when nothing is left in it; otherwise the uninstaller
; names what stays.
Section "-un.Folder"
  RMDir "$INSTDIR"
  ${If} ${FileExists} "$INSTDIR\*.*"
    StrCpy $1 ""
    ClearErrors
    FindFirst $2 $3 "$INSTDIR\*.*"
    ${Do}
      ${If} ${Errors}
      ${OrIf} $3 == ""
        ${ExitDo}
      ${EndIf}
      ${If} $3 != "."
      ${AndIf} $3 != ".."
        ${If} $1 == ""
          StrCpy $1 "$3"
        ${Else}
          StrCpy $1 "$1, $3"
        ${EndIf}
      ${EndIf}
      FindNext $2 $3
    ${Loop}
    FindClose $2
    DetailPrint "Kept $INSTDIR: $1"
    Push "The program was removed. $INSTDIR stays, since it still holds: $1"
    Call un.Say
  ${EndIf}
SectionEnd

Function un.onInit
  SetRegView 64
  SetShellVarContext all
  Call un.NormaliseFolder
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/REMOVEDATA" $0
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${RemoveData}
  ${EndIf}
FunctionEnd

// Names shared with the product application and between the programs: its
// event and the registry keys and values of an installation; and the keys and
// values of the platform that the programs read.
#pragma once

constexpr char kRunningEventName[] = "Quill is Running";
constexpr char kGlobalsKey[] = "Software\\Corvane\\QuillMapper Globals";
constexpr char kMainFrameValue[] = "Main Frame hWnd";
constexpr char kNewQmhNameValue[] = "New QMH Name";
constexpr char kBasicDirValue[] = "BasicDir";
constexpr char kBasicVerValue[] = "BasicVer";
// "BasicDir" as the package asks for it; value names match without regard to
// case.
constexpr char kBasicdirValue[] = "Basicdir";
constexpr char kUninstallRoot[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
constexpr char kUninstallKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\QuillMapper";
// The other edition's uninstall entry: while both editions are installed they
// share the settings key.
constexpr char kProUninstallKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\QuillMapper Pro";
constexpr char kDisplayNameValue[] = "DisplayName";
constexpr char kUninstallStringValue[] = "UninstallString";
// What "Apps & features", inventory tools and package managers read of the
// uninstall entry besides.
constexpr char kQuietUninstallStringValue[] = "QuietUninstallString";
constexpr char kDisplayVersionValue[] = "DisplayVersion";
constexpr char kPublisherValue[] = "Publisher";
constexpr char kDisplayIconValue[] = "DisplayIcon";
constexpr char kInstallLocationValue[] = "InstallLocation";
constexpr char kEstimatedSizeValue[] = "EstimatedSize";
constexpr char kNoModifyValue[] = "NoModify";
constexpr char kNoRepairValue[] = "NoRepair";
constexpr char kPublisherName[] = "Corvane";
// What the quiet uninstall command adds to the uninstall command.
constexpr char kQuietUninstallSwitches[] = " [SW]{SILENT}{QUIET}";
constexpr char kProductName[] = "QuillMapper";
// Document type of the ".fly" and ".qmh" files, under HKCR and HKLM "Software\CLASSES".
constexpr char kHeaderFileType[] = "QuillHeader";
// Browser trust entry: value named after the full program path, data "Yes".
constexpr char kTrustedApplicationsKey[] =
    "Software\\Netscape\\Netscape Navigator\\User Trusted External Applications";
// The in-process COM server that the uninstall has unregister itself (HKCR).
constexpr char kComServerKey[] = "CLSID\\{18D9C485-7EEC-4395-95DA-DC3875B10E81}\\InprocServer32";

// The platform's own: where Program Files lies (and the other shared
// folders), and where the users' profiles lie.
constexpr char kCurrentVersionKey[] = "Software\\Microsoft\\Windows\\CurrentVersion";
constexpr char kProgramFilesDirValue[] = "ProgramFilesDir";
constexpr char kProfileListKey[] = "Software\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList";
constexpr char kProfilesDirectoryValue[] = "ProfilesDirectory";

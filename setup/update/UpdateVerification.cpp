// The first update stage's checks of what it downloaded: the cabinet's
// signature when this setup program carries the vendor's update key, and the
// unpacked setup program's version, language and key before it is started.
#include "Bounded.h"
#include "Handle.h"
#include "ProductRegistry.h"
#include "OwnedText.h"
#include "Registry.h"
#include "Report.h"
#include "SetupSizes.h"
#include "UpdateAcceptance.h"
#include "UpdateSignature.h"
#include "Updater.h"

namespace {

const char kErrorCaption[] = "QuillMapper Update Error";
const char kUnverified[] =
    "The update could not be verified: its signature is missing or does not match the vendor's key. "
    "Nothing was installed.";
const char kNoProvider[] =
    "The update could not be verified: this system has no cryptographic provider for RSA signatures with "
    "SHA-256 (Windows XP Service Pack 3 or later). Nothing was installed.";

// The installation's "BasicVer" into version; false when there is none.
bool ReadInstalledVersion(char (&version)[kStringSize])
{
    RegKey globals;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kGlobalsKey, 0, KEY_READ, globals.Out()) != ERROR_SUCCESS)
        return false;
    return ReadRegistryText(globals.Get(), kBasicVerValue, version, RegistryType::String);
}

}  // namespace

// The download's own boxes are not shown: a missing signature is reported
// as an update that could not be verified.
int Updater::DownloadSignature(const char* url, const char* fileName)
{
    QuietReports quiet;
    return DownloadFile(url, fileName);
}

int Updater::VerifyCabinet(const char* cabinetFile, FileHandle* held)
{
    const UpdateKey key = FindUpdateKey(nullptr);
    // A build without the vendor's key installs updates as earlier builds do.
    if (!key.blob)
        return 1;
    // Held with write and delete sharing denied from here to the end of the
    // extraction, so the verified bytes are the ones unpacked.
    held->Reset(CreateFileA(cabinetFile, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    char signatureUrl[kUrlSize];
    char signatureFile[kPathSize] = "";
    SignatureCheck check = SignatureCheck::Invalid;
    if (held->Valid() && MakeSignatureUrl(cabinetUrl, signatureUrl, sizeof(signatureUrl)) &&
        FormatBounded(signatureFile, sizeof(signatureFile), "%s.sig", cabinetFile) &&
        DownloadSignature(signatureUrl, signatureFile))
        check = VerifyCabinetSignature(held->Get(), signatureFile, key);
    // The signature has served its purpose; the clean-up need not know it.
    if (signatureFile[0])
        DeleteFileA(signatureFile);
    if (check == SignatureCheck::Valid)
        return 1;
    held->Reset();
    ShowMessage(kErrorCaption, check == SignatureCheck::NoProvider ? kNoProvider : kUnverified);
    CleanUpWorkFolder();
    return 0;
}

int Updater::AcceptUnpackedUpdate(const char* setupProgram)
{
    Library update(LoadLibraryExA(setupProgram, nullptr, LOAD_LIBRARY_AS_DATAFILE));
    // A cabinet without a setup program fails when the program is started,
    // which reports it.
    if (!update && GetLastError() == ERROR_FILE_NOT_FOUND)
        return 1;
    // Copies, so that the update's texts outlive its module.
    const OwnedText runningVersion = LoadResourceText("QM_VERSION", kIdVersion);
    const OwnedText runningLanguage = LoadResourceText("LANGUAGE", kIdLanguage);
    OwnedText updateVersion;
    OwnedText updateLanguage;
    if (update) {
        updateVersion = LoadResourceText("QM_VERSION", kIdVersion, update.Get());
        updateLanguage = LoadResourceText("LANGUAGE", kIdLanguage, update.Get());
    }
    const SetupIdentity running = {runningVersion.Get(), runningLanguage.Get(),
                                   FindUpdateKey(nullptr).blob != nullptr};
    const SetupIdentity candidate = {updateVersion.Get(), updateLanguage.Get(),
                                     update && FindUpdateKey(update.Get()).blob != nullptr};
    char installed[kStringSize];
    const char* installedVersion = ReadInstalledVersion(installed) ? installed : runningVersion.Get();
    const UpdateRefusal refusal = JudgeUpdate(running, installedVersion, candidate);
    if (refusal == UpdateRefusal::None)
        return 1;
    char text[kCommandSize];
    DescribeRefusal(refusal, installedVersion, running, candidate, text, sizeof(text));
    update.Reset();
    ShowMessage(kErrorCaption, text);
    CleanUpWorkFolder();
    return 0;
}

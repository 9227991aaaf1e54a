// Which unpacked updates the first update stage lets run, decided without the
// platform: the new setup program's version against the installed one, its
// language against the running program's, and its update key when the
// running program carries one; and where an update cabinet's signature lies.
#pragma once
#include <cstddef>

// What a setup program says about itself through its resources; a null text
// is a resource it does not carry.
struct SetupIdentity {
    const char* version;   // "QM_VERSION"
    const char* language;  // "LANGUAGE"
    bool hasUpdateKey;     // "UPDATEKEY"
};

enum class UpdateRefusal { None, NoVersion, OlderVersion, OtherLanguage, NoUpdateKey };

// installedVersion: the installation's "BasicVer" (or, without one, the
// running program's version). The same version is accepted: it repairs.
UpdateRefusal JudgeUpdate(const SetupIdentity& running, const char* installedVersion, const SetupIdentity& update);

// The box text for a refusal (caption "QuillMapper Update Error"), naming the
// versions or languages involved, cut to what the box can show.
void DescribeRefusal(UpdateRefusal refusal, const char* installedVersion, const SetupIdentity& running,
                     const SetupIdentity& update, char* text, std::size_t size);

// The signature's address: cabinetUrl with ".sig" appended to its path, before
// any query or fragment. False (signatureUrl empty) when it does not fit.
bool MakeSignatureUrl(const char* cabinetUrl, char* signatureUrl, std::size_t size);

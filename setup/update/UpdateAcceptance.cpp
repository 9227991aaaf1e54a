/*
 * Decides whether an unpacked update may run, words the refusal shown in its box, and derives
 * where a cabinet's signature lies. JudgeUpdate applies its checks in a fixed order, and the first
 * one that fails names the refusal. DescribeRefusal turns that refusal into bounded text for the
 * box, falling back to a bare sentence when the details do not fit.
 */
#include "UpdateAcceptance.h"

#include <cstring>

#include "Bounded.h"
#include "VersionCompare.h"

namespace {

// Texts from resources are shown at most this long, so that a box stays
// readable whatever an update carries.
constexpr int kShownLength = 40;

bool SameText(const char* a, const char* b)
{
    // Two null texts count as the same, since neither program carries the resource; a null text
    // against a real one counts as different.
    if (!a || !b)
        return a == b;
    return std::strcmp(a, b) == 0;
}

const char* Shown(const char* text)
{
    return text ? text : "none";
}

}  // namespace

UpdateRefusal JudgeUpdate(const SetupIdentity& running, const char* installedVersion, const SetupIdentity& update)
{
    // The version is checked first because the version comparison below needs the update's text.
    if (!update.version)
        return UpdateRefusal::NoVersion;
    if (CompareVersions(update.version, installedVersion) < 0)
        return UpdateRefusal::OlderVersion;
    if (!SameText(update.language, running.language))
        return UpdateRefusal::OtherLanguage;
    // Without its own key the new program would install any later update
    // unverified.
    if (running.hasUpdateKey && !update.hasUpdateKey)
        return UpdateRefusal::NoUpdateKey;
    return UpdateRefusal::None;
}

void DescribeRefusal(UpdateRefusal refusal, const char* installedVersion, const SetupIdentity& running,
                     const SetupIdentity& update, char* text, std::size_t size)
{
    bool fits = true;
    switch (refusal) {
    case UpdateRefusal::None:
        // No refusal leaves the buffer holding an empty text.
        fits = CopyBounded(text, size, "");
        break;
    case UpdateRefusal::NoVersion:
        fits = CopyBounded(text, size, "The update was not installed: its setup program carries no version.");
        break;
    case UpdateRefusal::OlderVersion:
        // Each %.*s with kShownLength prints at most 40 characters of its text, so a long version
        // string cannot crowd out the sentence.
        fits = FormatBounded(text, size,
                             "The update was not installed: its version %.*s is older than the installed "
                             "version %.*s.",
                             kShownLength, update.version, kShownLength, Shown(installedVersion));
        break;
    case UpdateRefusal::OtherLanguage:
        fits = FormatBounded(text, size,
                             "The update was not installed: it is for the language %.*s, this installation "
                             "is %.*s.",
                             kShownLength, Shown(update.language), kShownLength, Shown(running.language));
        break;
    case UpdateRefusal::NoUpdateKey:
        fits = CopyBounded(text, size,
                           "The update was not installed: its setup program carries no update key, so later "
                           "updates could not be verified.");
        break;
    }
    // A buffer too small for the details still says that it was refused.
    if (!fits)
        CopyBounded(text, size, "The update was not installed.");
}

bool MakeSignatureUrl(const char* cabinetUrl, char* signatureUrl, std::size_t size)
{
    const std::size_t pathEnd = std::strcspn(cabinetUrl, "?#");
    return FormatBounded(signatureUrl, size, "%.*s.sig%s", static_cast<int>(pathEnd), cabinetUrl,
                         cabinetUrl + pathEnd);
}

#include "CommandLine.h"

#include <cstring>

namespace {

RunMode OptionMode(const char* option)
{
    char text[3] = {option[0], option[0] ? option[1] : '\0', '\0'};
    for (char& c : text) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    static const struct {
        const char* text;
        RunMode mode;
    } kOptions[] = {
        {"/C", RunMode::CleanUp},      {"/U", RunMode::Uninstall}, {"/B", RunMode::UninstallStage2},
        {"/P", RunMode::Update},       {"/V", RunMode::UpdateStage2},
    };
    for (const auto& entry : kOptions) {
        if (std::strcmp(text, entry.text) == 0)
            return entry.mode;
    }
    return RunMode::Install;
}

// The first section marker in text, or null. A "[" that begins none of them
// belongs to the text (a folder such as "C:\Apps [x]").
const char* NextSection(const char* text)
{
    const char* first = nullptr;
    static const char* const kMarkers[] = {"[OP]", "[SW]", "[FN]"};
    for (const char* marker : kMarkers) {
        const char* found = std::strstr(text, marker);
        if (found && (!first || found < first))
            first = found;
    }
    return first;
}

// Copies the "[FN]" value into target unless it is too long or was cut by the
// line limit; fullLine is the whole line, work its first 599 characters.
void ReadFileName(const char* work, const char* fullLine, char* target)
{
    const char* marker = std::strstr(work, "[FN]");
    if (!marker)
        return;
    // The end is looked for in the whole line, so that a section marker cut
    // by the limit still ends the value; a value that runs past the limit was
    // cut and is refused.
    const char* value = fullLine + (marker - work) + 4;
    const char* end = NextSection(value);
    if (!end)
        end = value + std::strlen(value);
    if (end - fullLine > kCommandLineLimit)
        return;
    const size_t length = static_cast<size_t>(end - value);
    if (length > static_cast<size_t>(kFileNameLimit))
        return;
    std::memcpy(target, value, length);
    target[length] = '\0';
}

}  // namespace

CommandLineFields ParseSetupCommandLine(const char* commandLine)
{
    CommandLineFields fields;
    const char* line = commandLine ? commandLine : "";
    char work[kCommandLineLimit + 1];
    std::strncpy(work, line, kCommandLineLimit);
    work[kCommandLineLimit] = '\0';

    if (const char* switches = std::strstr(work, "[SW]")) {
        fields.noCab = std::strstr(switches, "{NOCAB}") ? 1 : 0;
        fields.silent = std::strstr(switches, "{SILENT}") ? 1 : 0;
    }
    if (const char* option = std::strstr(work, "[OP]"))
        fields.mode = OptionMode(option + 4);
    ReadFileName(work, line, fields.targetFile);
    return fields;
}

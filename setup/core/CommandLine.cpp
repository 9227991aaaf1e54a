/*
 * Reads the setup command line. The switches and the "[OP]" option come from a copy cut to the
 * command-line limit, while "[FN]" and "[LOG]" are read from the full line with that limit passed
 * in. An "[OP]" value picks the run mode, and for the uninstall's second stage it also carries the
 * first stage's process id.
 */
#include "CommandLine.h"

#include <cstring>

#include "CommandSections.h"

namespace {

RunMode OptionMode(const char* option)
{
    // Only the first two characters count, and the second is read only after a non-NUL first. Both
    // are upper-cased, so "/b" matches "/B".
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

// The decimal digits right after the two option characters; 0 for none, or
// for a number beyond the 32-bit range.
unsigned long OptionProcessId(const char* option)
{
    if (!option[0] || !option[1])
        return 0;
    unsigned long id = 0;
    // Overflow is checked before each step: from 429496729, digit 5 gives 4294967295, while digit
    // 6 makes the whole id 0.
    for (const char* digit = option + 2; *digit >= '0' && *digit <= '9'; ++digit) {
        if (id > (0xFFFFFFFFUL - static_cast<unsigned long>(*digit - '0')) / 10)
            return 0;
        id = id * 10 + static_cast<unsigned long>(*digit - '0');
    }
    return id;
}

}  // namespace

CommandLineFields ParseSetupCommandLine(const char* commandLine)
{
    CommandLineFields fields;
    const char* line = commandLine ? commandLine : "";
    char work[kCommandLineLimit + 1];
    // strncpy writes no NUL when the line reaches the limit, so the last byte is set by hand.
    std::strncpy(work, line, kCommandLineLimit);
    work[kCommandLineLimit] = '\0';

    const RunSwitches switches = ReadRunSwitches(work);
    fields.silent = switches.silent;
    fields.noCab = switches.noCab;
    fields.quiet = switches.quiet;
    if (const char* option = std::strstr(work, "[OP]")) {
        fields.mode = OptionMode(option + 4);
        if (fields.mode == RunMode::UninstallStage2)
            fields.firstStageId = OptionProcessId(option + 4);
    }
    ReadSectionValue(line, kCommandLineLimit, "[FN]", fields.targetFile, sizeof(fields.targetFile));
    ReadLogSection(line, kCommandLineLimit, fields.logFile, sizeof(fields.logFile));
    return fields;
}

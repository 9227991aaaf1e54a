/*
 * Turns qm-makecab's argument list into MakeCabOptions. ParseCommandLine separates options from
 * operands, and ApplyOption hands each option to its own parser. The operands become the output
 * path and the InputSpec entries. Each parser checks the whole text before storing its result, and
 * every refusal comes back as a message, with an empty string meaning success.
 */
#include "CommandLine.h"

#include <cstdlib>

const char kUsage[] =
    "usage: qm-makecab [--compression lzx[:BITS]|mszip|none] [--time YYYY-MM-DDTHH:MM:SS]\n"
    "                  [--attributes HEX] OUTPUT.cab FILE[=NAME]...\n"
    "  Writes one cabinet with one folder holding the files in the order given.\n"
    "  --compression  lzx:15 to lzx:21 (window of 2^BITS bytes; lzx is lzx:21, the\n"
    "                 default), mszip or none\n"
    "  --time         the local date and time stored for every file\n"
    "                 (default 2004-06-01T12:00:00)\n"
    "  --attributes   the attribute word stored for every file (default 20)\n"
    "  NAME           the name stored in the cabinet (default: FILE's last component)\n";

namespace {

bool ParseNumber(const std::string& text, std::size_t at, std::size_t digits, int& value)
{
    // Reads exactly digits characters starting at at, so callers must first check that the text is
    // long enough, as ParseDosTime and ParseCompression do through their size tests.
    value = 0;
    for (std::size_t i = at; i < at + digits; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

int DaysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Gregorian rule: 2000 and 2004 are leap years and 2100 is not, and 2100 lies within the
    // accepted range of 1980 to 2107.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

bool ParseCompression(const std::string& text, CompressionChoice& choice)
{
    if (text == "none" || text == "mszip") {
        choice = {text == "none" ? Compression::None : Compression::Mszip, 0};
        return true;
    }
    if (text == "lzx") {
        choice = {Compression::Lzx, 21};
        return true;
    }
    int bits = 0;
    // Only the exact form lzx:NN is accepted: "lzx:7" fails the size test, and "lzx:09" parses to
    // 9, which is below 15.
    if (text.size() != 6 || text.compare(0, 4, "lzx:") != 0 || !ParseNumber(text, 4, 2, bits) || bits < 15 ||
        bits > 21)
        return false;
    choice = {Compression::Lzx, bits};
    return true;
}

bool ParseAttributes(const std::string& text, std::uint16_t& attributes)
{
    // An optional 0x prefix, then one to four hex digits, so the value always fits 16 bits; "0x"
    // on its own leaves no digits and is refused.
    const std::string digits = text.compare(0, 2, "0x") == 0 || text.compare(0, 2, "0X") == 0 ? text.substr(2) : text;
    if (digits.empty() || digits.size() > 4 || digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return false;
    attributes = static_cast<std::uint16_t>(std::strtoul(digits.c_str(), nullptr, 16));
    return true;
}

InputSpec ParseInput(const std::string& argument)
{
    // The split is at the last '=', so "dir/a=b=c.txt" reads the path dir/a=b and stores it as
    // c.txt. Without '=', only '/' separates path components.
    const std::size_t equals = argument.rfind('=');
    if (equals != std::string::npos)
        return {argument.substr(0, equals), argument.substr(equals + 1)};
    const std::size_t slash = argument.rfind('/');
    return {argument, slash == std::string::npos ? argument : argument.substr(slash + 1)};
}

// Applies option name (with its value); returns "" or the refusal.
std::string ApplyOption(const std::string& name, const std::string& value, MakeCabOptions& options)
{
    if (name == "--compression")
        return ParseCompression(value, options.compression) ? "" : "bad compression \"" + value + "\"";
    if (name == "--time")
        return ParseDosTime(value, options.date, options.time) ? "" : "bad time \"" + value + "\"";
    if (name == "--attributes")
        return ParseAttributes(value, options.attributes) ? "" : "bad attributes \"" + value + "\"";
    return "unknown option \"" + name + "\"";
}

}  // namespace

bool ParseDosTime(const std::string& text, std::uint16_t& date, std::uint16_t& time)
{
    int year, month, day, hour, minute, second;
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':' || !ParseNumber(text, 0, 4, year) || !ParseNumber(text, 5, 2, month) ||
        !ParseNumber(text, 8, 2, day) || !ParseNumber(text, 11, 2, hour) || !ParseNumber(text, 14, 2, minute) ||
        !ParseNumber(text, 17, 2, second))
        return false;
    // An MS-DOS date holds the year as an offset from 1980 in seven bits, so only 1980 to 2107 can
    // be encoded.
    if (year < 1980 || year > 2107 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour > 23 || minute > 59 || second > 59)
        return false;
    // The default 2004-06-01T12:00:00 gives date 24 << 9 | 6 << 5 | 1 = 0x30C1 and time 12 << 11 =
    // 0x6000. Seconds are stored halved, so 59 becomes 29.
    date = static_cast<std::uint16_t>((year - 1980) << 9 | month << 5 | day);
    time = static_cast<std::uint16_t>(hour << 11 | minute << 5 | second / 2);
    return true;
}

std::string ParseCommandLine(const std::vector<std::string>& args, MakeCabOptions& options)
{
    std::vector<std::string> operands;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" counts as an operand, and options may come after operands as well as before
        // them.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            operands.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // The value is either the text after '=' or the whole next argument, which is taken even
        // if it starts with a dash. A single-dash argument such as -v also reaches here and is
        // refused.
        const std::size_t equals = arg.find('=');
        std::string name = arg.substr(0, equals), value;
        if (equals != std::string::npos)
            value = arg.substr(equals + 1);
        else if (i + 1 < args.size())
            value = args[++i];
        else
            return "option \"" + arg + "\" needs a value";
        const std::string refusal = ApplyOption(name, value, options);
        if (!refusal.empty())
            return refusal;
    }
    if (operands.size() < 2)
        return operands.empty() ? "no output cabinet named" : "no input file named";
    options.output = operands[0];
    options.inputs.clear();
    for (std::size_t i = 1; i < operands.size(); ++i)
        options.inputs.push_back(ParseInput(operands[i]));
    return "";
}

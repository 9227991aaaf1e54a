// One line of the run log, in UTF-8:
//   2024-05-01T09:30:12.345+02:00 Setup 1234 what happened
// the local time with its offset from UTC (ISO 8601), the program, its
// process id, then the text, ending in CR LF. Platform-free.
#pragma once
#include <cstddef>

// A moment in local time, and how far local time is ahead of UTC.
struct LogTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    int offsetMinutes = 0;
};

// Bytes of a composed line, the terminating NUL included.
constexpr std::size_t kLogLineSize = 4096;

// Composes the line for text (UTF-16, length units) into buffer (size bytes,
// NUL-terminated) and returns its length; 0 when not even the line's start
// fits. So that one entry stays one line, a line feed in text is written as
// "\n", a carriage return as "\r" and any other control character as "?";
// trailing blanks and line breaks are left out (the platform's error texts
// end in one), an unpaired surrogate becomes U+FFFD, and a text that does not
// fit is cut after a whole character and ends in "...".
std::size_t ComposeLogLine(char* buffer, std::size_t size, const LogTime& time, const char* program,
                           unsigned long processId, const char16_t* text, std::size_t length);

// Comparison of dotted product versions ("3.00.005.02"). Platform-free.
#pragma once

// Compares the first four dot-separated fields of a and b, each read like the
// runtime's atoi (leading blanks, a sign, digits; none gives 0; values beyond
// the 32-bit range saturate). Missing fields are 0, fields after the fourth are
// ignored. A field's end is searched from its second character, so an empty
// field between two dots swallows the field after it ("3..5" reads 3.0.0.0).
// A null text reads as empty. Returns -1, 0 or 1 as a is lower, equal, higher.
int CompareVersions(const char* a, const char* b);

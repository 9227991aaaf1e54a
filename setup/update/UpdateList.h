// The update list "Updates.txt" read without the platform: its tokens taken
// three at a time, the record keys that suit a DirectX level and language, the
// byte complement that hides addresses in the list and in the program, and
// the plain check that an address is an HTTP one.
#pragma once
#include <cstddef>
#include <cstdio>

// Longest tokens of a record: key, ignored second token, cabinet address.
constexpr std::size_t kMaxKeyLength = 99;
constexpr std::size_t kMaxSecondLength = 99;
constexpr std::size_t kMaxAddressLength = 2083;

// Replaces every byte of text, in place, by its bitwise complement (up to its
// terminating NUL). A null text is left alone. Twice gives the text back.
void ComplementText(char* text);

// Size of the host-name copy that the list address is composed from.
constexpr std::size_t kHostNameSize = 260;

// Composes "http://" + host + "/Updates.txt" into url (size bytes). The
// address is kept complemented in the program file and the host is put in
// complemented, so the whole text is complemented back once. False (url
// empty) for a null host, a host of kHostNameSize characters or more, or an
// address that would not fit.
bool ComposeListUrl(const char* host, char* url, std::size_t size);

// The keys of the records for DirectX level 3 and level 5.
struct UpdateKeys {
    const char* dx3;
    const char* dx5;
};

// "DX3"/"DX5", or their "_French", "_Spanish", "_German" forms for those
// languages (compared exactly); language may be null.
UpdateKeys ChooseUpdateKeys(const char* language);

// Reads list to its end, three tokens a record, and copies the third token of
// the last record keyed keys.dx3 into dx3Url and of the last keyed keys.dx5
// into dx5Url (each of kMaxAddressLength + 1 bytes, left as they are when no
// record names them). A record with a token over its limit is skipped whole,
// and so is an incomplete record at the end of the list.
void ReadUpdateRecords(std::FILE* list, const UpdateKeys& keys, char* dx3Url, char* dx5Url);

// True when url starts with "http://" (any case), names something after it,
// and holds no control characters or blanks, which would otherwise reach the
// request line as they are.
bool IsHttpUrl(const char* url);

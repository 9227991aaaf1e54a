// Verification of an update cabinet's detached signature with the platform's
// CryptoAPI (RSA, PKCS #1 v1.5, SHA-256), against the vendor's public key
// that a setup program may carry as its "UPDATEKEY" resource.
#pragma once
#include <windows.h>

// The "UPDATEKEY" resource (id 1) of module: a CryptoAPI PUBLICKEYBLOB.
struct UpdateKey {
    const BYTE* blob;  // inside the module's resources; null: no key
    DWORD size;
};

// The update key of module (null: the running program). A module without
// one gives a key with a null blob.
UpdateKey FindUpdateKey(HMODULE module);

enum class SignatureCheck {
    Valid,
    Invalid,     // missing, unreadable, or not made over these bytes with this key
    NoProvider,  // the platform has no RSA provider with SHA-256
};

// Checks signatureFile (the raw RSA signature, most significant byte first,
// as `openssl dgst -sha256 -sign` writes it) over every byte of the open
// file cabinet, read from its start.
SignatureCheck VerifyCabinetSignature(HANDLE cabinet, const char* signatureFile, const UpdateKey& key);

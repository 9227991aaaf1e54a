#include "UpdateSignature.h"

#include <wincrypt.h>

#include "Handle.h"
#include "SystemLibrary.h"

namespace {

// The largest key the providers take is 16384 bits.
constexpr DWORD kMaxSignatureSize = 2048;
constexpr DWORD kReadChunk = 16384;

// CryptoAPI entry points, looked up at run time: Windows 95 before OSR2 has
// an advapi32 without them, and the program must still start there.
struct CryptoBinding {
    decltype(&CryptAcquireContextA) acquireContext;
    decltype(&CryptReleaseContext) releaseContext;
    decltype(&CryptImportKey) importKey;
    decltype(&CryptDestroyKey) destroyKey;
    decltype(&CryptCreateHash) createHash;
    decltype(&CryptHashData) hashData;
    decltype(&CryptDestroyHash) destroyHash;
    decltype(&CryptVerifySignatureA) verifySignature;
};

CryptoBinding crypto;

bool BindCrypto()
{
    // advapi32 is loaded already: the program imports its registry calls.
    const HMODULE advapi = GetModuleHandleA("advapi32.dll");
    return advapi && BindEntry(advapi, "CryptAcquireContextA", &crypto.acquireContext) &&
           BindEntry(advapi, "CryptReleaseContext", &crypto.releaseContext) &&
           BindEntry(advapi, "CryptImportKey", &crypto.importKey) && BindEntry(advapi, "CryptDestroyKey", &crypto.destroyKey) &&
           BindEntry(advapi, "CryptCreateHash", &crypto.createHash) && BindEntry(advapi, "CryptHashData", &crypto.hashData) &&
           BindEntry(advapi, "CryptDestroyHash", &crypto.destroyHash) &&
           BindEntry(advapi, "CryptVerifySignatureA", &crypto.verifySignature);
}

struct ContextTraits {
    static HCRYPTPROV Invalid() { return 0; }
    static void Close(HCRYPTPROV context) { crypto.releaseContext(context, 0); }
};
struct KeyTraits {
    static HCRYPTKEY Invalid() { return 0; }
    static void Close(HCRYPTKEY key) { crypto.destroyKey(key); }
};
struct HashTraits {
    static HCRYPTHASH Invalid() { return 0; }
    static void Close(HCRYPTHASH hash) { crypto.destroyHash(hash); }
};
using ContextHandle = Holder<HCRYPTPROV, ContextTraits>;
using KeyHandle = Holder<HCRYPTKEY, KeyTraits>;
using HashHandle = Holder<HCRYPTHASH, HashTraits>;

// Reads the signature file whole and reverses it: CryptoAPI reads signatures
// least significant byte first. 0 when it is missing, empty or too large.
DWORD ReadSignature(const char* signatureFile, BYTE (&signature)[kMaxSignatureSize])
{
    FileHandle file(CreateFileA(signatureFile, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return 0;
    DWORD size = 0;
    // A file larger than the buffer reads short of its size and is refused.
    if (!ReadFile(file.Get(), signature, sizeof(signature), &size, nullptr) || size == 0 ||
        GetFileSize(file.Get(), nullptr) != size)
        return 0;
    for (DWORD low = 0, high = size - 1; low < high; ++low, --high) {
        const BYTE byte = signature[low];
        signature[low] = signature[high];
        signature[high] = byte;
    }
    return size;
}

bool HashFile(HCRYPTHASH hash, HANDLE file)
{
    if (SetFilePointer(file, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER)
        return false;
    BYTE chunk[kReadChunk];
    for (;;) {
        DWORD read = 0;
        if (!ReadFile(file, chunk, sizeof(chunk), &read, nullptr))
            return false;
        if (read == 0)
            return true;
        if (!crypto.hashData(hash, chunk, read, 0))
            return false;
    }
}

}  // namespace

UpdateKey FindUpdateKey(HMODULE module)
{
    UpdateKey key = {nullptr, 0};
    const HMODULE source = module ? module : GetModuleHandleA(nullptr);
    const HRSRC found = FindResourceA(source, MAKEINTRESOURCEA(1), "UPDATEKEY");
    if (!found)
        return key;
    const HGLOBAL loaded = LoadResource(source, found);
    key.blob = loaded ? static_cast<const BYTE*>(LockResource(loaded)) : nullptr;
    key.size = key.blob ? SizeofResource(source, found) : 0;
    return key;
}

SignatureCheck VerifyCabinetSignature(HANDLE cabinet, const char* signatureFile, const UpdateKey& key)
{
    if (!BindCrypto())
        return SignatureCheck::NoProvider;
    // No provider name: the AES provider's name differs on Windows XP.
    ContextHandle context;
    if (!crypto.acquireContext(context.Out(), nullptr, nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT))
        return SignatureCheck::NoProvider;
    HashHandle hash;
    if (!crypto.createHash(context.Get(), CALG_SHA_256, 0, 0, hash.Out()))
        return SignatureCheck::NoProvider;
    BYTE signature[kMaxSignatureSize];
    const DWORD signatureSize = ReadSignature(signatureFile, signature);
    KeyHandle publicKey;
    if (!signatureSize || !key.blob || !crypto.importKey(context.Get(), key.blob, key.size, 0, 0, publicKey.Out()) ||
        !HashFile(hash.Get(), cabinet))
        return SignatureCheck::Invalid;
    return crypto.verifySignature(hash.Get(), signature, signatureSize, publicKey.Get(), nullptr, 0)
               ? SignatureCheck::Valid
               : SignatureCheck::Invalid;
}

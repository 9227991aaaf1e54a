// Move-only holders that close Win32 handles, keys, searches, libraries,
// objects made with new and COM pointers on every path out of a scope, and
// the guard of a thread's COM initialisation.
#pragma once
#include <windows.h>
#include <objbase.h>

#include <cstdio>

template <typename T, typename Traits>
class Holder {
public:
    Holder() : value_(Traits::Invalid()) {}
    explicit Holder(T value) : value_(value) {}
    ~Holder() { Reset(); }
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;
    Holder(Holder&& other) : value_(other.Release()) {}
    Holder& operator=(Holder&& other)
    {
        if (this != &other)
            Reset(other.Release());
        return *this;
    }

    T Get() const { return value_; }
    bool Valid() const { return value_ != Traits::Invalid(); }
    explicit operator bool() const { return Valid(); }

    // For calls that hand the handle back through a pointer.
    T* Out()
    {
        Reset();
        return &value_;
    }
    T Release()
    {
        T value = value_;
        value_ = Traits::Invalid();
        return value;
    }
    void Reset(T value = Traits::Invalid())
    {
        if (Valid())
            Traits::Close(value_);
        value_ = value;
    }

private:
    T value_;
};

struct KernelHandleTraits {
    static HANDLE Invalid() { return nullptr; }
    static void Close(HANDLE h) { CloseHandle(h); }
};
struct FileHandleTraits {
    static HANDLE Invalid() { return INVALID_HANDLE_VALUE; }
    static void Close(HANDLE h) { CloseHandle(h); }
};
struct FindHandleTraits {
    static HANDLE Invalid() { return INVALID_HANDLE_VALUE; }
    static void Close(HANDLE h) { FindClose(h); }
};
struct RegKeyTraits {
    static HKEY Invalid() { return nullptr; }
    static void Close(HKEY key) { RegCloseKey(key); }
};
struct LocalMemoryTraits {
    static HLOCAL Invalid() { return nullptr; }
    static void Close(HLOCAL memory) { LocalFree(memory); }
};
struct LibraryTraits {
    static HMODULE Invalid() { return nullptr; }
    static void Close(HMODULE module) { FreeLibrary(module); }
};

// An object made with new (std::nothrow), deleted with its holder.
template <typename T>
struct OwnedTraits {
    static T* Invalid() { return nullptr; }
    static void Close(T* object) { delete object; }
};
template <typename T>
using Owned = Holder<T*, OwnedTraits<T>>;

struct MappedViewTraits {
    static void* Invalid() { return nullptr; }
    static void Close(void* view) { UnmapViewOfFile(view); }
};

using KernelHandle = Holder<HANDLE, KernelHandleTraits>;  // events, processes, threads, mappings
using FileHandle = Holder<HANDLE, FileHandleTraits>;      // CreateFileA results
using FindHandle = Holder<HANDLE, FindHandleTraits>;      // FindFirstFileA results
using RegKey = Holder<HKEY, RegKeyTraits>;
using Library = Holder<HMODULE, LibraryTraits>;
using MappedView = Holder<void*, MappedViewTraits>;       // MapViewOfFile results
using LocalMemory = Holder<HLOCAL, LocalMemoryTraits>;  // blocks the platform allocates for LocalFree

struct FileStreamTraits {
    static std::FILE* Invalid() { return nullptr; }
    static void Close(std::FILE* stream) { std::fclose(stream); }
};
using FileStream = Holder<std::FILE*, FileStreamTraits>;  // the runtime's fopen results

// Releases one COM interface pointer.
template <typename I>
class ComPtr {
public:
    ComPtr() : p_(nullptr) {}
    ~ComPtr() { Reset(); }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;

    I* Get() const { return p_; }
    I* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    void** OutVoid()
    {
        Reset();
        return reinterpret_cast<void**>(&p_);
    }
    void Reset()
    {
        if (p_)
            p_->Release();
        p_ = nullptr;
    }

private:
    I* p_;
};

// COM initialised on this thread (apartment-threaded) for the guard's
// lifetime. Only a successful initialisation is balanced; one that found COM
// already initialised (S_FALSE) counts, and is balanced too.
class ComInitialization {
public:
    ComInitialization() : initialised_(SUCCEEDED(CoInitialize(nullptr))) {}
    ~ComInitialization()
    {
        if (initialised_)
            CoUninitialize();
    }
    ComInitialization(const ComInitialization&) = delete;
    ComInitialization& operator=(const ComInitialization&) = delete;

private:
    bool initialised_;
};

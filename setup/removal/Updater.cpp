#include "Updater.h"

WinInetBinding winInet = {nullptr};

Updater::Updater()
    : downloadBuffer(nullptr), hostName(), urlPath(), cabinetUrl(), dx3Url(), dx5Url()
{
}

Updater::~Updater()
{
    if (winInet.module) {
        FreeLibrary(winInet.module);
        winInet.module = nullptr;
    }
    delete[] downloadBuffer;
}

// The internet update is not part of this build yet: it reports failure and
// touches nothing.
int Updater::RunUpdate(const char*, int, const char*, const char*)
{
    return 0;
}

void Updater::CleanUpWorkFolder()
{
}

/*
 * Construction with empty buffers and teardown of the update worker.
 */
#include "Updater.h"

Updater::Updater()
    : downloadBuffer(nullptr), hostName(), urlPath(), cabinetUrl(), dx3Url(), dx5Url()
{
}

Updater::~Updater()
{
    ReleaseWinInet();
    delete[] downloadBuffer;
}

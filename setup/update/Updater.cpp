#include "Updater.h"

Updater::Updater()
    : hostName(), urlPath(), cabinetUrl(), dx3Url(), dx5Url()
{
}

Updater::~Updater()
{
    ReleaseWinInet();
}

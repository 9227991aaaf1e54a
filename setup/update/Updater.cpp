#include "Updater.h"

Updater::Updater(ProgressCallback progress)
    : hostName(), urlPath(), cabinetUrl(), dx3Url(), dx5Url(), progress_(progress)
{
}

Updater::~Updater()
{
    ReleaseWinInet();
}

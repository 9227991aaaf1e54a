/*
 * Starts with empty addresses and no failure noted; destruction releases the process-wide HTTP
 * client binding.
 */
#include "Updater.h"

#include "ExitCodes.h"

Updater::Updater(ProgressCallback progress)
    : hostName(),
      urlPath(),
      cabinetUrl(),
      dx3Url(),
      dx5Url(),
      quiet(0),
      downloadFailure(kExitSuccess),
      progress_(progress)
{
}

Updater::~Updater()
{
    ReleaseWinInet();
}

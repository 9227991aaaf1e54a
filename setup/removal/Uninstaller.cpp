#include "Uninstaller.h"

// Removal is not part of this build yet: it reports failure, so the dispatcher
// tells the user that nothing was uninstalled.
int Uninstaller::RunUninstall(const char*, int, int)
{
    return 0;
}

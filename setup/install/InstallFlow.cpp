#include "SetupContext.h"

void SetupContext::RunInstall()
{
    showExtracting = 0;
    PostQuitMessage(0);
}

int SetupContext::OpenUrl(const char*)
{
    return 0;
}

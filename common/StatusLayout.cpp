/*
 * Centres the fixed status size: a 1024 x 768 desktop puts the window at 412, 334.
 */
#include "StatusLayout.h"

WindowRect StatusWindowRect(int desktopRight, int desktopBottom)
{
    return {desktopRight / 2 - kStatusWidth / 2, desktopBottom / 2 - kStatusHeight / 2, kStatusWidth,
            kStatusHeight};
}

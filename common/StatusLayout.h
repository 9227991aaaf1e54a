// Where both programs' status windows stand: 200 x 100, centred on the
// desktop. Platform-free.
#pragma once

constexpr int kStatusWidth = 200;
constexpr int kStatusHeight = 100;

struct WindowRect {
    int left;
    int top;
    int width;
    int height;
};

// The window's outer rectangle, centred on a desktop whose rectangle ends at
// (right, bottom), with halves truncated toward zero.
WindowRect StatusWindowRect(int desktopRight, int desktopBottom);

// Which DirectX level the machine offers, judged from the system's DirectDraw
// library: 5, 3 or 0. Used by the install flow and by the update.
#pragma once

constexpr int kDirectXNone = 0;
constexpr int kDirectX3 = 3;  // surfaces answer IDirectDrawSurface2
constexpr int kDirectX5 = 5;  // surfaces answer IDirectDrawSurface3

// Creates a small system-memory surface through "ddraw.dll" in the system
// folder and asks it for the newer surface interfaces. Shows nothing.
int ProbeDirectX();

/*
 * Judges the DirectX level. It loads the system's DirectDraw library, creates a DirectDraw object
 * and a 16 x 16 surface, and asks that surface for two interfaces in turn; any failure on the way
 * yields kDirectXNone.
 */
#include "DirectXProbe.h"

#include <windows.h>
#include <ddraw.h>

#include "Handle.h"
#include "SystemLibrary.h"

namespace {

// Interface ids asked of the surface: an answer to the first means level 5; otherwise an answer to
// the second means level 3.
const GUID kIidSurface3 = {0xDA044E00, 0x69B2, 0x11D0, {0xA1, 0xD5, 0x00, 0xAA, 0x00, 0xB8, 0xDF, 0xBB}};
const GUID kIidSurface2 = {0x57805885, 0x6EEC, 0x11CF, {0x94, 0x41, 0xA8, 0x23, 0x03, 0xC1, 0x0E, 0x27}};

using DirectDrawCreateFunction = HRESULT(WINAPI*)(GUID*, IDirectDraw**, IUnknown*);

// Whether the surface answers the interface; the answer is released.
bool Answers(IDirectDrawSurface* surface, const GUID& iid)
{
    void* answer = nullptr;
    // Only S_OK counts; any other result, other success codes included, is no answer.
    if (surface->QueryInterface(iid, &answer) != S_OK)
        return false;
    static_cast<IUnknown*>(answer)->Release();
    return true;
}

// The level offered by a DirectDraw object: by the interfaces of a 16 x 16
// back buffer in system memory for 3D rendering.
int SurfaceLevel(IDirectDraw* directDraw)
{
    // Asks for normal, non-exclusive cooperation, with the desktop window as the window.
    if (directDraw->SetCooperativeLevel(GetDesktopWindow(), DDSCL_NORMAL) != DD_OK)
        return kDirectXNone;
    DDSURFACEDESC description;
    ZeroMemory(&description, sizeof(description));
    description.dwSize = sizeof(description);
    description.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
    description.dwHeight = 16;
    description.dwWidth = 16;
    description.ddsCaps.dwCaps = DDSCAPS_BACKBUFFER | DDSCAPS_SYSTEMMEMORY | DDSCAPS_3DDEVICE;
    ComPtr<IDirectDrawSurface> surface;
    if (directDraw->CreateSurface(&description, reinterpret_cast<IDirectDrawSurface**>(surface.OutVoid()),
                                  nullptr) != DD_OK)
        return kDirectXNone;
    if (Answers(surface.Get(), kIidSurface3))
        return kDirectX5;
    return Answers(surface.Get(), kIidSurface2) ? kDirectX3 : kDirectXNone;
}

}  // namespace

// dwSize is taken from sizeof, so the structure must keep this 108-byte layout.
static_assert(sizeof(DDSURFACEDESC) == 108, "DirectDraw surface description of 108 bytes");

int ProbeDirectX()
{
    // Loaded from the system folder only, so a ddraw.dll beside the program is not used.
    Library library(LoadSystemLibrary("ddraw.dll"));
    if (!library)
        return kDirectXNone;
    const auto create = LibraryEntry<DirectDrawCreateFunction>(library.Get(), "DirectDrawCreate");
    if (!create)
        return kDirectXNone;
    ComPtr<IDirectDraw> directDraw;
    if (create(nullptr, reinterpret_cast<IDirectDraw**>(directDraw.OutVoid()), nullptr) != DD_OK)
        return kDirectXNone;
    // The DirectDraw object is released before the library is unloaded.
    return SurfaceLevel(directDraw.Get());
}

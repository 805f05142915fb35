#pragma once
#include <SDL.h>

// Whether GL on this window could only draw on the CPU, told from the window
// system alone, before any GL driver is loaded. A GL driver that draws in
// software (Mesa's llvmpipe, as under a virtual display) maps its compiler
// and driver code, some 60 MB resident, and keeps them to the end of the
// process, though the window then draws with SDL's software renderer. False
// when it cannot tell: the GL driver is then tried and asked.
bool WindowHasOnlySoftwareGl(SDL_Window* window);

#pragma once

namespace nuko {

// The window build's part of the host: windows for `nuko open` and `nuko
// play --window`, shown by the window front end, and the picture of `nuko
// curves --png`. Called after registerHostCommands(), only by `nuko-window`.
void registerWindowCommands();

}  // namespace nuko

#pragma once

// Who this game is to the system and to its maker's catalogue: its default
// data folder is named after it, and the more-apps list leaves out the entry
// that carries it.
inline constexpr const char* GameIdentifier = "com.pimogames.pimoletters";

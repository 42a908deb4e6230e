// The sizes of the tables that more than one layer indexes.
#pragma once

// Key states by SDL 1.2 key symbol 0..322: the crafts' key tables and the
// key codes the settings accept.
const int KeyStateCount = 323;

// Entries of the texture table; block textures index it (0..37).
const int TextureCount = 38;

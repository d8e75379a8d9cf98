#pragma once

#include <string>

// The package item of a theme's icon. The tile themes number their picture sets from 1; the
// package holds them from 0 ("tj_0" is set 1), as it does the tiles themselves.
std::string ThemeIconName(int set);
// The same as a package address ("ui://Game/tj_0").
std::string ThemeIcon(int set);

#include "windows/ThemeIcon.h"

std::string ThemeIcon(int set) {
    return "ui://Game/tj_" + std::to_string(set - 1);
}

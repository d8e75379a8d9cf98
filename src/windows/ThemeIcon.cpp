#include "windows/ThemeIcon.h"

std::string ThemeIconName(int set) {
    return "tj_" + std::to_string(set - 1);
}

std::string ThemeIcon(int set) {
    return "ui://Game/" + ThemeIconName(set);
}

#pragma once

#include <string>

// The task and achievement texts of the Language table, found by their Simplified Chinese key, in
// the current language.
namespace task_texts {

// The key's text; the key itself, with one error in the log, when the table lacks it.
std::string Text(const std::string& key);
// Whether the table has the key.
bool Has(const std::string& key);
// Whether the current language reads right to left (the designs are then mirrored).
bool RightToLeft();

}  // namespace task_texts

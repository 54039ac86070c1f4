#pragma once

#include <vector>

struct ProfileRecord;
class TextTable;

// After a language switch the labels the program gave follow the new language: a button's function
// caption (and the prefix of a macro button's label), a profile's default name, a lighting effect's
// name. A stored label is the program's own when it equals the program's caption for its code in
// one of the known languages; any other label was typed by the user and stays. Nothing else of the
// profile changes, and nothing is written: the profile files keep the text until they are next
// saved. Returns how many labels changed.
int RetranslateOwnCaptions(ProfileRecord& profile, const std::vector<const TextTable*>& known,
                           const TextTable& now);

#pragma once

#include <string>
#include <vector>

#include "script/StoryLayout.h"

namespace nuko {

// Puts a compiled story's texts into the translation table (the
// "languages" data asset, as the content build writes it): the group's
// entries in each language are replaced where they stand; a group new to
// the table goes among the other stories' (`storyGroups`) in name order,
// before the app's own texts, where the content build puts it. `texts` is
// {id: {"group", code: text, ...}}.
void mergeStoryTexts(storylayout::Json& table, const std::string& group,
                     const storylayout::Json& texts, const std::vector<std::string>& storyGroups);

}  // namespace nuko

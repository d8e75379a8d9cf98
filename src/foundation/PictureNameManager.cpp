#include "foundation/PictureNameManager.h"

#include <memory>

#include "platform/engine/StaticReset.h"

namespace {

const engine::StaticReset kProcessReset(engine::StaticReset::Stage::Values,
                                        &PictureNameManager::ResetInstance);

}  // namespace

TableRowType PictureNameManager::GetTableType() const {
    // The rows have the Language table's shape: an ID and one text per language.
    return {"PictureName", &Language::Members(), [] { return std::make_unique<Language>(); }};
}

std::string PictureNameManager::Name(int set, int picture, const std::string& language) {
    if (set < 0 || picture < 0 || picture >= 100) {
        return {};
    }
    const Language* row = GetSingleData(KeyOf(set, picture));
    return row != nullptr ? row->Item(language) : std::string();
}

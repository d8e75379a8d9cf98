#pragma once

#include <string>

#include "foundation/Language.h"
#include "foundation/TableBaseManager.h"

// The "PictureName" table: the name of every tile picture in the ten interface languages, one
// row per picture keyed by set * 100 + picture (its Item column is the package item "s_i", its
// Source column where the names came from; tools/picture_names writes it).
class PictureNameManager : public TableManagerOf<PictureNameManager, Language> {
  public:
    std::string GetTableName() const override { return "PictureName"; }
    TableRowType GetTableType() const override;

    static int KeyOf(int set, int picture) { return set * 100 + picture; }
    // The picture's name in that language; empty when the table has no row for it.
    static std::string Name(int set, int picture, const std::string& language);
};

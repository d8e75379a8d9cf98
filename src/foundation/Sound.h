#pragma once

#include <vector>

#include "foundation/TableBase.h"
#include "platform/engine/Audio.h"

// A row of the "Sound" table: a sound's name and the resource of its clip below "Sound/".
class Sound : public TableBase {
  public:
    static const std::vector<TableMember>& Members();

    int Key() const override { return ID; }

    std::int32_t ID = 0;
    TableText Name;
    TableText URL;
    // Loaded on first use and kept; not a column.
    engine::AudioClipPtr _Clip;
};

/*
 * Lists the stored columns of a sound row, built once and shared by later calls.
 */
#include "foundation/Sound.h"

const std::vector<TableMember>& Sound::Members() {
    namespace m = table_member;
    static const std::vector<TableMember> members = {
        m::Int32("ID", &Sound::ID),
        m::Text("Name", &Sound::Name),
        m::Text("URL", &Sound::URL),
    };
    return members;
}

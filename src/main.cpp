#include "platform/engine/Log.h"

int main(int /*argc*/, char** /*argv*/) {
    engine::Log::Info("Pelmora " PELMORA_VERSION);
    return 0;
}
